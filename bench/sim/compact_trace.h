// The compact form of a whole flight trace: the same records as the text
// form (flight_trace.h), in the same order, as bytes. A flight repeats
// itself from one update to the next (the same host calls, needles that move
// a little), so the form says what repeats in a byte and a number by the
// bits that changed:
//
//   "gauge-bench compact trace 1\n"
//   count, then per gauge: name length, name, element count
//   records to the end of the file, each opened by one byte:
//     0x01                 the next update (numbered from 1)
//     0x02 N               N host calls as the previous update's block had
//                          them, from where this block stands in it
//     0x03 ID [LEN TEXT]   a host call, by its line's number among the lines
//                          so far; the next new number brings its line
//                          (the text form's, sender after a tab)
//     0x04                 the end: the last record, so that a file cut
//                          short between records is told from a whole one
//     0x80 | K<<5 | A      element record of kind K (0 v, 1 m, 2 t, 3 d), at
//                          slot A past the previous record's slot in this
//                          update (the first from slot 0; A = 31: the
//                          advance follows as a number). A slot counts the
//                          elements of every gauge in gauge order.
//                          v: one value; m: x, y, rotation; t: a text's
//                          number, as calls number lines; d: a byte 0|1
// Numbers are unsigned LEB128. A value is its bits XORed with the bits the
// element's record of that kind last gave (0 at first): one byte
// LEAD<<4 | TRAIL counts the zero bytes at the top and bottom of those bits,
// the bytes between follow, top first.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/host/log.h"

namespace bench::sim::compact {

inline constexpr char MAGIC[] = "gauge-bench compact trace 1\n";
enum : uint8_t { UPDATE = 0x01, REPEAT = 0x02, CALL = 0x03, END = 0x04, ELEMENT = 0x80 };
enum ElementKind : uint8_t { VALUE = 0, MOVE = 1, TEXT = 2, DRAWN = 3 };
// More than a flight's script can make between two updates; a block
// repeated costs a reader what the file is worth, not more.
inline constexpr std::size_t MAX_BLOCK_CALLS = std::size_t{1} << 20;

// Writes the form to a stream in large pieces.
class Encoder {
 public:
  explicit Encoder(std::ostream& out);
  void gauges(const std::vector<std::pair<std::string, std::size_t>>& gauges);
  // A host call; `line` makes its text-form line, asked only for a call
  // unlike the previous block's at this place.
  template <typename Line>
  void call(const host::LogEntry& e, const Line& line) {
    if (cursor_ < previous_.size() && same_call(e, calls_[previous_[cursor_]])) {
      block_.push_back(previous_[cursor_++]);
      ++repeats_;
      return;
    }
    new_call(e, line(e));
  }
  void update();
  void value(std::size_t slot, double before, double now);
  void move(std::size_t slot, const double before[3], const double now[3]);
  void text(std::size_t slot, const std::string& text);
  void drawn(std::size_t slot, bool drawn);
  // Writes the end and what is held; false when the stream failed. Last.
  bool finish();

 private:
  // Whether two calls have one line: what their kind writes is equal.
  static bool same_call(const host::LogEntry& a, const host::LogEntry& b) {
    if (a.kind != b.kind || a.id != b.id) return false;
    switch (a.kind) {
      case host::LogEntry::Kind::key_event:
        return a.value == b.value && a.from_area == b.from_area && same(a.sender, b.sender);
      case host::LogEntry::Kind::window_toggle:
        return a.shown == b.shown && same(a.sender, b.sender);
      case host::LogEntry::Kind::sound:
        return a.value == b.value && same(a.text, b.text) && same(a.sender, b.sender);
      case host::LogEntry::Kind::element_list:
        return same(a.text, b.text) && same(a.gauge, b.gauge);
    }
    return false;
  }
  // The names calls carry are short: compared here rather than in a call.
  static bool same(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if (a[i] != b[i]) return false;
    return true;
  }
  void new_call(const host::LogEntry& e, const std::string& line);
  void end_repeats();
  void element(ElementKind kind, std::size_t slot);
  void number(uint64_t v);
  void bits(double before, double now);
  void bytes(const std::string& s);
  void room(std::size_t n) {
    if (used_ + n > sizeof buffer_) spill();
  }
  void spill();

  std::ostream& out_;
  unsigned char buffer_[1 << 16];
  std::size_t used_ = 0;
  std::vector<host::LogEntry> calls_;  // by line number
  std::unordered_map<std::string, uint32_t> lines_, texts_;
  std::vector<uint32_t> previous_, block_;  // line numbers of the previous block and this one
  std::size_t cursor_ = 0;                  // where this block stands in the previous one
  uint64_t repeats_ = 0;                    // calls repeated, not yet written
  std::size_t slot_ = 0;                    // the last element record's slot in this update
};

// Reads the form a record at a time, never further than the file holds and
// never trusting a length beyond what is left of it. Faults throw
// std::runtime_error "FILE: at byte N: what", N where the record began.
class Decoder {
 public:
  // Throws for a file that cannot be read; false from is_compact() for
  // one that does not begin with MAGIC (nothing else is read then).
  explicit Decoder(const std::filesystem::path& file);
  bool is_compact() const { return compact_; }

  struct Gauge {
    std::string name;
    std::size_t elements;
  };
  std::vector<Gauge> gauges;  // read by the constructor

  enum class Kind { update, call, element, end };
  struct Record {
    Kind kind = Kind::end;
    ElementKind element = VALUE;
    std::size_t gauge = 0, index = 0;  // the element's, from 0
    double values[3] = {0, 0, 0};      // v: [0]; m: x, y, rotation
    const std::string* text = nullptr;  // a call's line, a t record's text
    bool drawn = false;
  };
  // The next record; kind end at the end record, which must end the file.
  // An update's block holds at most MAX_BLOCK_CALLS host calls.
  Record next();
  // Whether the next record is a host call or an update, which begin the
  // next block of the text form's reader (without reading it).
  bool block_next();

 private:
  [[noreturn]] void fail(const std::string& what) const;
  int byte();  // -1 at the end
  int peek();
  unsigned char must_byte();
  uint64_t number();
  double bits(double before);
  std::string read_string(const char* what);
  uint32_t interned(std::deque<std::string>& table, const char* what);

  std::filesystem::path file_;
  std::ifstream in_;
  std::vector<unsigned char> buffer_;
  std::size_t at_ = 0, end_ = 0;  // within buffer_
  uint64_t offset_ = 0;           // of buffer_[0] in the file
  uint64_t size_ = 0;             // of the file
  uint64_t record_ = 0;           // where the record being read began
  bool compact_ = false, ended_ = false;
  std::vector<uint64_t> first_slot_;  // per gauge, and the total last
  std::deque<std::string> lines_, texts_;  // where records' texts point
  std::vector<uint32_t> previous_, block_;
  std::size_t cursor_ = 0;
  uint64_t repeats_ = 0;  // calls of a REPEAT still to give
  uint64_t slot_ = 0;
  // The last values per slot and kind, few of the slots a file may claim.
  struct Last {
    double value = 0, move[3] = {0, 0, 0};
  };
  std::unordered_map<uint64_t, Last> last_;
};

}  // namespace bench::sim::compact
