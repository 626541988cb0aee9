/*
 * Writes and reads a trace as a compact binary stream: a magic, a table of gauges, then tagged
 * records for host calls, updates and element changes, closed by an end record. Encoder and
 * Decoder keep the same running state (the previous update's calls with a cursor into them, the
 * current slot, numbered lines and texts), so records carry only what differs. A change to how one
 * side moves that state must be made in the other too, or later records decode wrongly. The calls
 * of an update come before its update record and its element records after it.
 */
#include "bench/sim/compact_trace.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <stdexcept>

#include "bench/host/text.h"

namespace bench::sim::compact {

namespace {

constexpr std::size_t MAGIC_SIZE = sizeof MAGIC - 1;
// Longer than any line or text a flight writes, as the text form's reader
// bounds its lines.
constexpr uint64_t MAX_STRING = 64 * 1024;
// The tag byte has five bits for the advance: 0 to 30 stand for themselves, and 31 says that the
// full advance follows as a number.
constexpr unsigned ADVANCE_FOLLOWS = 31;

uint64_t to_bits(double v) { return std::bit_cast<uint64_t>(v); }

}  // namespace

// Writing ---------------------------------------------------------------------

Encoder::Encoder(std::ostream& out) : out_(out) {
  room(MAGIC_SIZE);
  std::memcpy(buffer_, MAGIC, MAGIC_SIZE);
  used_ = MAGIC_SIZE;
}

// Must directly follow construction, because the decoder reads this table straight after the
// magic. The element counts also fix which slot belongs to which gauge.
void Encoder::gauges(const std::vector<std::pair<std::string, std::size_t>>& gauges) {
  number(gauges.size());
  for (const auto& [name, elements] : gauges) {
    bytes(name);
    number(elements);
  }
}

// Pending repeats go out first to keep the calls in order. A new line gets the next free number,
// and that number alone tells the decoder that the text follows. calls_ grows only with new lines,
// so a line's number is also its index there.
void Encoder::new_call(const host::LogEntry& e, const std::string& line) {
  end_repeats();
  const auto [it, added] = lines_.try_emplace(line, static_cast<uint32_t>(calls_.size()));
  room(1);
  buffer_[used_++] = CALL;
  number(it->second);
  if (added) {
    bytes(line);
    calls_.push_back(e);
  }
  block_.push_back(it->second);
  // A call in place of another: the block goes on beside the previous one.
  if (cursor_ < previous_.size()) ++cursor_;
}

void Encoder::end_repeats() {
  if (repeats_ == 0) return;
  room(1);
  buffer_[used_++] = REPEAT;
  number(repeats_);
  repeats_ = 0;
}

// The finished block becomes the one the next update is compared with. Swapping before clearing
// keeps the room of both vectors.
void Encoder::update() {
  end_repeats();
  room(1);
  buffer_[used_++] = UPDATE;
  previous_.swap(block_);
  block_.clear();
  cursor_ = 0;
  slot_ = 0;
}

// Slots number the elements of all gauges in one run and must not go down within an update, as the
// unsigned advance would wrap. Pending repeats are not flushed here, so elements belong after
// update(). Going from slot 3 to 45 writes the marker 31 and then 42, the whole advance.
void Encoder::element(ElementKind kind, std::size_t slot) {
  const std::size_t advance = slot - slot_;
  slot_ = slot;
  room(1);
  if (advance < ADVANCE_FOLLOWS) {
    buffer_[used_++] = static_cast<unsigned char>(ELEMENT | kind << 5 | advance);
  } else {
    buffer_[used_++] = static_cast<unsigned char>(ELEMENT | kind << 5 | ADVANCE_FOLLOWS);
    number(advance);
  }
}

// `before` must be the value last written for this slot, since the decoder applies the difference
// to the one it last decoded there.
void Encoder::value(std::size_t slot, double before, double now) {
  element(VALUE, slot);
  bits(before, now);
}

void Encoder::move(std::size_t slot, const double before[3], const double now[3]) {
  element(MOVE, slot);
  for (int i = 0; i < 3; ++i) bits(before[i], now[i]);
}

void Encoder::text(std::size_t slot, const std::string& text) {
  element(TEXT, slot);
  const auto [it, added] = texts_.try_emplace(text, static_cast<uint32_t>(texts_.size()));
  number(it->second);
  if (added) bytes(text);
}

void Encoder::drawn(std::size_t slot, bool drawn) {
  element(DRAWN, slot);
  room(1);
  buffer_[used_++] = drawn ? 1 : 0;
}

// Seven bits per byte, lowest first, with the top bit set on every byte but the last: 300 becomes
// 0xAC 0x02. A full 64-bit value takes ten bytes, hence the room asked for.
void Encoder::number(uint64_t v) {
  room(10);
  while (v >= 0x80) {
    buffer_[used_++] = static_cast<unsigned char>(v | 0x80);
    v >>= 7;
  }
  buffer_[used_++] = static_cast<unsigned char>(v);
}

// Stores the XOR of the two bit patterns without its zero bytes at either end; the head byte holds
// the leading count in its high half and the trailing count in its low half. From 1.0 to 1.5 the
// XOR is 0x0008000000000000, written as 0x16 0x08. An unchanged value is the single byte 0x80.
void Encoder::bits(double before, double now) {
  room(9);
  const uint64_t x = to_bits(before) ^ to_bits(now);
  const int lead = x == 0 ? 8 : std::countl_zero(x) / 8;
  const int trail = x == 0 ? 0 : std::countr_zero(x) / 8;
  buffer_[used_++] = static_cast<unsigned char>(lead << 4 | trail);
  for (int b = 7 - lead; b >= trail; --b) buffer_[used_++] = static_cast<unsigned char>(x >> (8 * b));
}

void Encoder::bytes(const std::string& s) {
  number(s.size());
  // A long string goes straight to the stream; the buffer, which holds its length, has to be
  // written out before it.
  if (s.size() > sizeof buffer_ / 2) {
    spill();
    out_.write(s.data(), static_cast<std::streamsize>(s.size()));
    return;
  }
  room(s.size());
  std::memcpy(buffer_ + used_, s.data(), s.size());
  used_ += s.size();
}

void Encoder::spill() {
  out_.write(reinterpret_cast<const char*>(buffer_), static_cast<std::streamsize>(used_));
  used_ = 0;
}

// Must be the last call: without the end record the decoder reports the file as cut short. A
// failed write leaves the stream in a failed state, so this one result covers the earlier writes
// too.
bool Encoder::finish() {
  end_repeats();
  room(1);
  buffer_[used_++] = END;
  spill();
  return static_cast<bool>(out_.flush());
}

// Reading ---------------------------------------------------------------------

Decoder::Decoder(const std::filesystem::path& file) : file_(file), in_(file, std::ios::binary), buffer_(1 << 16) {
  if (!in_) throw std::runtime_error(file.string() + ": cannot be read");
  in_.seekg(0, std::ios::end);
  const auto size = in_.tellg();
  in_.seekg(0);
  if (size < 0 || !in_) throw std::runtime_error(file.string() + ": cannot be read");
  size_ = static_cast<uint64_t>(size);
  // Another kind of file is no error here: construction ends early without setting compact_.
  for (std::size_t i = 0; i < MAGIC_SIZE; ++i)
    if (byte() != static_cast<unsigned char>(MAGIC[i])) return;
  compact_ = true;
  // record_ is the file position that fail() names, so it is moved to the start of each piece
  // before reading it.
  record_ = offset_ + at_;
  const uint64_t count = number();
  first_slot_.push_back(0);
  for (uint64_t g = 0; g < count; ++g) {
    record_ = offset_ + at_;
    Gauge gauge{read_string("gauge name"), 0};
    record_ = offset_ + at_;
    const uint64_t elements = number();
    if (elements > UINT32_MAX) fail(host::strprintf("gauge %llu claims %llu elements", static_cast<unsigned long long>(g),
                                              static_cast<unsigned long long>(elements)));
    gauge.elements = static_cast<std::size_t>(elements);
    gauges.push_back(std::move(gauge));
    // Running totals with one entry more than there are gauges: gauges of 3 and 2 elements give 0,
    // 3, 5. The last entry is the total number of slots.
    first_slot_.push_back(first_slot_.back() + elements);
  }
}

void Decoder::fail(const std::string& what) const {
  throw std::runtime_error(
      host::strprintf("%s: at byte %llu: %s", file_.string().c_str(), static_cast<unsigned long long>(record_), what.c_str()));
}

// Looks at the next byte without taking it, refilling the buffer when it is used up; offset_ moves
// on first so that offset_ + at_ stays the position in the file. A short read at the end of the
// file is normal, and -1 means nothing is left.
int Decoder::peek() {
  if (at_ == end_) {
    offset_ += end_;
    at_ = end_ = 0;
    if (!in_.read(reinterpret_cast<char*>(buffer_.data()), static_cast<std::streamsize>(buffer_.size())) &&
        !in_.eof())
      fail("cannot be read");
    end_ = static_cast<std::size_t>(in_.gcount());
    if (end_ == 0) return -1;
  }
  return buffer_[at_];
}

int Decoder::byte() {
  const int b = peek();
  if (b >= 0) ++at_;
  return b;
}

unsigned char Decoder::must_byte() {
  const int b = byte();
  if (b < 0) fail("the file ends within a record");
  return static_cast<unsigned char>(b);
}

uint64_t Decoder::number() {
  uint64_t v = 0;
  for (int shift = 0;; shift += 7) {
    const unsigned char b = must_byte();
    // The tenth byte has room for one bit only. Refusing anything above 1 also refuses a
    // continuation bit, so the loop ends here at the latest.
    if (shift == 63 && b > 1) fail("a number too large");
    v |= static_cast<uint64_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return v;
  }
}

double Decoder::bits(double before) {
  const unsigned char head = must_byte();
  const int lead = head >> 4, trail = head & 0xf;
  // The zero bytes at both ends cannot add up to more than the eight bytes of a double.
  if (lead + trail > 8 || (lead == 8) != (head == 0x80)) fail(host::strprintf("a malformed value (%#x)", head));
  uint64_t x = 0;
  for (int b = 7 - lead; b >= trail; --b) x |= static_cast<uint64_t>(must_byte()) << (8 * b);
  return std::bit_cast<double>(to_bits(before) ^ x);
}

std::string Decoder::read_string(const char* what) {
  const uint64_t length = number();
  // Both limits are checked before the string is allocated, so a damaged length cannot ask for a
  // huge one.
  const uint64_t left = size_ - (offset_ + at_);
  if (length > MAX_STRING) fail(host::strprintf("a %s of %llu bytes", what, static_cast<unsigned long long>(length)));
  if (length > left)
    fail(host::strprintf("a %s of %llu bytes, where the file holds %llu more", what, static_cast<unsigned long long>(length),
                   static_cast<unsigned long long>(left)));
  std::string s(static_cast<std::size_t>(length), '\0');
  for (auto& c : s) c = static_cast<char>(must_byte());
  return s;
}

// A line or text by its number; the next number brings its text.
uint32_t Decoder::interned(std::deque<std::string>& table, const char* what) {
  const uint64_t id = number();
  if (id > table.size())
    fail(host::strprintf("%s %llu before %s %zu", what, static_cast<unsigned long long>(id), what, table.size()));
  // A number equal to the table's size is new and brings its string. The deque leaves existing
  // strings in place as it grows, so the pointers handed out in records stay valid.
  if (id == table.size()) table.push_back(read_string(what));
  return static_cast<uint32_t>(id);
}

// Tells whether the next record is a call or the update that closes the block, without consuming
// it. Repeats still to be handed out count as calls.
bool Decoder::block_next() {
  if (repeats_ > 0) return true;
  const int b = peek();
  return b == REPEAT || b == CALL || b == UPDATE;
}

Decoder::Record Decoder::next() {
  Record r;
  // A repeat record is handed out as one call per next(), taken from the previous block; its count
  // was checked against that block when it was read.
  if (repeats_ > 0) {
    --repeats_;
    block_.push_back(previous_[cursor_++]);
    r.kind = Kind::call;
    r.text = &lines_[block_.back()];
    return r;
  }
  // Once the end record has been read, further calls keep returning a default record.
  if (ended_) return r;
  record_ = offset_ + at_;
  const int tag = byte();
  if (tag < 0) fail("the file ends before its end record: cut short");
  if (tag == END) {
    if (peek() >= 0) {
      record_ = offset_ + at_;
      fail("more after the end record");
    }
    ended_ = true;
    return r;
  }
  if (tag == UPDATE) {
    previous_.swap(block_);
    block_.clear();
    cursor_ = 0;
    slot_ = 0;
    r.kind = Kind::update;
    return r;
  }
  if (tag == CALL || tag == REPEAT)
    if (block_.size() >= MAX_BLOCK_CALLS) fail(host::strprintf("an update with more than %zu host calls", MAX_BLOCK_CALLS));
  if (tag == REPEAT) {
    const uint64_t n = number();
    if (n > MAX_BLOCK_CALLS - block_.size())
      fail(host::strprintf("an update with more than %zu host calls", MAX_BLOCK_CALLS));
    if (n == 0 || n > previous_.size() - cursor_)
      fail(host::strprintf("%llu calls repeated where the previous update had %zu more", static_cast<unsigned long long>(n),
                     previous_.size() - cursor_));
    // With A, B, C, D in the previous update, repeat 2, call X, repeat 1 reads back as A, B, X, D,
    // because X also moves the cursor past C. The count is not zero, so the call below returns the
    // first repeated line at once.
    repeats_ = n;
    return next();
  }
  if (tag == CALL) {
    const uint32_t id = interned(lines_, "call");
    // As the text form holds it: one line.
    if (lines_[id].find('\n') != std::string::npos) fail("a call with a line break");
    block_.push_back(id);
    if (cursor_ < previous_.size()) ++cursor_;
    r.kind = Kind::call;
    r.text = &lines_[id];
    return r;
  }
  if ((tag & ELEMENT) == 0) fail(host::strprintf("an unknown record (%#x)", tag));
  r.kind = Kind::element;
  r.element = static_cast<ElementKind>((tag >> 5) & 3);
  uint64_t advance = tag & 0x1f;
  if (advance == ADVANCE_FOLLOWS) advance = number();
  // Compared by subtraction because slot_ + advance could overflow. slot_ stays below the total,
  // and with no elements at all every element record is refused.
  if (advance >= first_slot_.back() - slot_) fail("an element record past the last element");
  slot_ += advance;
  // The first gauge starting beyond the slot, less one, owns it: with starts 0, 3, 5, slot 3 is
  // element 0 of gauge 1. Gauges without elements share a start with the next one and are skipped.
  const auto g = static_cast<std::size_t>(std::upper_bound(first_slot_.begin(), first_slot_.end(), slot_) -
                                          first_slot_.begin() - 1);
  r.gauge = g;
  r.index = static_cast<std::size_t>(slot_ - first_slot_[g]);
  switch (r.element) {
    case VALUE: {
      Last& last = last_[slot_];
      // The decoded value becomes the base for this slot's next difference, just as the writer
      // passes it as `before`.
      last.value = r.values[0] = bits(last.value);
      break;
    }
    case MOVE: {
      Last& last = last_[slot_];
      for (int i = 0; i < 3; ++i) last.move[i] = r.values[i] = bits(last.move[i]);
      break;
    }
    case TEXT:
      r.text = &texts_[interned(texts_, "text")];
      break;
    case DRAWN: {
      const unsigned char d = must_byte();
      if (d > 1) fail("a drawn flag other than 0 or 1");
      r.drawn = d == 1;
      break;
    }
  }
  return r;
}

}  // namespace bench::sim::compact
