/*
 * Walks a DLL image held in memory and reports the first structural fault as text. Checker reads
 * the headers and section table first, then proves the sections ordered and inside both file and
 * image; the later table checks rest on that, so the order in run() matters. Those checks turn
 * addresses in the loaded image into file offsets before reading the bytes behind them. A failed
 * check throws Fault, which pe_fault catches and returns as its phrase; a full walk without a
 * throw gives nullopt.
 */
#include "bench/host/pe_check.h"

#include <cstring>
#include <vector>

#include "bench/host/text.h"

namespace bench::host {

namespace {

constexpr uint32_t MAX_IMAGE = uint32_t{1} << 30;
// Limits the counts the export table claims and the lists that end only at a zero entry, so a list
// without an end is refused rather than walked on and on.
constexpr uint32_t MAX_ENTRIES = 1 << 16;
constexpr uint32_t SCN_MEM_EXECUTE = 0x20000000, SCN_CNT_CODE = 0x20;
enum : unsigned { DIR_EXPORT = 0, DIR_IMPORT = 1, DIR_RESOURCE = 2, DIR_SECURITY = 4, DIR_RELOC = 5, DIR_TLS = 9 };

struct Fault {
  std::string text;
};
[[noreturn]] void fault(std::string text) { throw Fault{std::move(text)}; }

// Taking one away flips the lowest set bit and the bits below it, so a power of two shares no bit
// with v - 1: 512 & 511 is 0, while 768 & 767 is 512. Zero would pass that test and is excluded by
// itself.
bool power_of_two(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

struct Section {
  std::string name;
  // va and vsize place the section in memory relative to the image base; raw_at and raw_size place
  // its bytes in the file. The two sizes may differ.
  uint32_t va, vsize, raw_size, raw_at, flags;
};

class Checker {
 public:
  explicit Checker(std::span<const uint8_t> file) : file_(file) {}

  void run() {
    headers();
    sections();
    entry_point();
    exports();
    imports();
    relocations();
    resources();
    tls();
  }

 private:
  std::span<const uint8_t> file_;
  uint32_t image_base_ = 0, image_size_ = 0, headers_size_ = 0, section_align_ = 0, entry_ = 0;
  uint32_t directories_ = 0;
  uint64_t directory_at_ = 0;
  std::vector<Section> sections_;

  bool in_file(uint64_t offset, uint64_t length) const {
    // Subtracts instead of adding, so that a huge length cannot wrap round; the first test keeps
    // the subtraction from going below zero. In a file of 1000 bytes, 4 bytes at 996 fit and 4
    // bytes at 997 do not.
    return offset <= file_.size() && length <= file_.size() - offset;
  }
  uint16_t u16(uint64_t offset) const {
    if (!in_file(offset, 2)) fault("the headers are cut short");
    const uint8_t* p = file_.data() + offset;
    // Put together byte by byte, low byte first, so neither the host's byte order nor the
    // alignment of the offset matters: 4C 01 reads as 0x14C.
    return static_cast<uint16_t>(p[0] | p[1] << 8);
  }
  uint32_t u32(uint64_t offset) const {
    if (!in_file(offset, 4)) fault("the headers are cut short");
    const uint8_t* p = file_.data() + offset;
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
  }

  // The section (or the headers, as null) holding [rva, rva + length) in memory.
  const Section* section_of(uint64_t rva, uint64_t length, bool& found) const {
    // Null stands both for the headers and for no match, so callers must look at found before they
    // use the pointer. A range that runs from one section into the next is not found, even when
    // the two touch.
    found = true;
    if (rva < headers_size_ && length <= headers_size_ - rva) return nullptr;
    for (const Section& s : sections_)
      if (rva >= s.va && rva - s.va <= s.vsize && length <= s.vsize - (rva - s.va)) return &s;
    found = false;
    return nullptr;
  }
  bool mapped(uint64_t rva, uint64_t length) const {
    bool found = false;
    section_of(rva, length, found);
    return found;
  }
  // Either flag is enough. An address in the headers is never code, since section_of gives null
  // for it.
  bool code(uint64_t rva) const {
    bool found = false;
    const Section* s = section_of(rva, 1, found);
    return found && s != nullptr && (s->flags & (SCN_MEM_EXECUTE | SCN_CNT_CODE)) != 0;
  }
  // The file offset of memory the loader reads from the file's bytes.
  uint64_t offset_of(uint64_t rva, uint64_t length, const std::string& what) const {
    bool found = false;
    const Section* s = section_of(rva, length, found);
    // The headers are mapped from the start of the file, so address and offset are the same number
    // there.
    if (found && s == nullptr && in_file(rva, length)) return rva;
    // A section may be larger in memory than in the file, and its tail then has no bytes to read.
    // With va 0x2000, raw_size 0x200 and raw_at 0x600, address 0x2010 gives offset 0x610, while
    // 0x2200 is refused for any length above zero. That the result lies in the file was settled by
    // sections().
    if (found && s != nullptr && rva - s->va <= s->raw_size && length <= s->raw_size - (rva - s->va))
      return s->raw_at + (rva - s->va);
    fault(what + " lies outside the part of the image the file fills");
  }
  std::string string_at(uint64_t rva, const std::string& what) const {
    bool found = false;
    const Section* s = section_of(rva, 1, found);
    if (!found) fault(what + ": its name lies outside the image");
    const uint64_t at = offset_of(rva, 1, what + "'s name");
    // The search for the closing zero stops where the file's bytes for this section or the headers
    // stop. offset_of has already accepted one byte at rva, so room is at least 1.
    const uint64_t room = s == nullptr ? std::min<uint64_t>(headers_size_, file_.size()) - rva : s->raw_size - (rva - s->va);
    const auto* begin = reinterpret_cast<const char*>(file_.data() + at);
    const auto* end = static_cast<const char*>(std::memchr(begin, 0, static_cast<std::size_t>(room)));
    if (end == nullptr) fault(what + ": its name has no end");
    return std::string(begin, end);
  }
  std::pair<uint32_t, uint32_t> directory(unsigned index) const {
    // An index past the table reads as an absent directory, which the callers skip.
    if (index >= directories_) return {0, 0};
    return {u32(directory_at_ + index * 8), u32(directory_at_ + index * 8 + 4)};
  }

  void headers() {
    // 64 bytes are enough to hold the field at 0x3C, which says where the PE header starts.
    if (file_.size() < 64 || file_[0] != 'M' || file_[1] != 'Z') fault("not a Windows DLL");
    const uint32_t pe = u32(0x3C);
    if (!in_file(pe, 24) || std::memcmp(file_.data() + pe, "PE\0\0", 4) != 0) fault("not a PE file");
    if (u16(pe + 4) != 0x14C) fault(strprintf("built for another machine (0x%X)", u16(pe + 4)));
    const uint16_t count = u16(pe + 6), optional_size = u16(pe + 20), flags = u16(pe + 22);
    if ((flags & 0x2000) == 0 || (flags & 0x0002) == 0) fault("not a DLL");
    if (count == 0 || count > 96) fault(strprintf("%u sections", count));
    const uint64_t opt = pe + 24;
    if (optional_size < 96 || !in_file(opt, optional_size)) fault("the optional header is cut short");
    if (u16(opt) != 0x10B) fault("not a 32-bit image");
    entry_ = u32(opt + 16);
    image_base_ = u32(opt + 28);
    section_align_ = u32(opt + 32);
    const uint32_t file_align = u32(opt + 36);
    image_size_ = u32(opt + 56);
    headers_size_ = u32(opt + 60);
    directories_ = std::min<uint32_t>(u32(opt + 92), 16);
    directory_at_ = opt + 96;
    if (96 + uint64_t{directories_} * 8 > optional_size) fault("the data directories do not fit the optional header");
    if (!power_of_two(section_align_) || !power_of_two(file_align) || file_align > section_align_ || file_align < 512 ||
        file_align > 0x10000)
      fault("section or file alignment is not a power of two");
    if (image_base_ % 0x10000 != 0) fault("the image base is not a multiple of 64 KiB");
    if (image_size_ == 0 || image_size_ > MAX_IMAGE) fault("an image larger than 1 GiB");
    if (image_size_ % section_align_ != 0) fault("the image size is not a multiple of the section alignment");
    const uint64_t table = opt + optional_size;
    if (!in_file(table, uint64_t{count} * 40)) fault("the section table lies past the end of the file");
    // The section table must lie within the headers' own size, and that size within both the file
    // and the image; section_of and string_at count on this when an address falls in the headers.
    if (headers_size_ < table + uint64_t{count} * 40 || headers_size_ > file_.size() || headers_size_ > image_size_)
      fault("the headers' size does not match the file");
    for (uint16_t i = 0; i < count; ++i) {
      const uint64_t at = table + uint64_t{i} * 40;
      // A name of the full eight bytes has no closing zero in the file; the ninth byte here
      // supplies it.
      char name[9] = {};
      std::memcpy(name, file_.data() + at, 8);
      const uint32_t vsize = u32(at + 8), raw_size = u32(at + 16);
      // A virtual size of zero means the raw size counts as the size in memory.
      sections_.push_back({name, u32(at + 12), vsize != 0 ? vsize : raw_size, raw_size, u32(at + 20), u32(at + 36)});
    }
  }

  void sections() {
    // Rounds the headers up to the next section boundary, the lowest address the first section may
    // take: 0x400 with an alignment of 0x1000 gives 0x1000. After a section at 0x1000 of size
    // 0x1234 the next may start at 0x3000. Gaps are allowed, overlaps are not.
    uint64_t end = (uint64_t{headers_size_} + section_align_ - 1) / section_align_ * section_align_;
    for (std::size_t i = 0; i < sections_.size(); ++i) {
      const Section& s = sections_[i];
      const std::string name = strprintf("section %zu (%s)", i + 1, s.name.c_str());
      if (s.va % section_align_ != 0) fault(name + " is not aligned");
      if (s.va < end) fault(name + " overlaps or comes before the one before it");
      if (uint64_t{s.va} + s.vsize > image_size_) fault(name + " ends past the image's size");
      // A section without raw data has no bytes in the file, so its raw_at is not looked at.
      if (s.raw_size > 0 && !in_file(s.raw_at, s.raw_size))
        fault(name + strprintf(" ends past the end of the file: at byte %llu of %zu",
                               static_cast<unsigned long long>(uint64_t{s.raw_at} + s.raw_size), file_.size()));
      end = (uint64_t{s.va} + s.vsize + section_align_ - 1) / section_align_ * section_align_;
    }
  }

  // DllMain runs when the loader maps the module.
  void entry_point() {
    // Zero means the DLL has no entry point.
    if (entry_ != 0 && !code(entry_)) fault("the entry point is not code");
  }

  void exports() {
    const auto [rva, size] = directory(DIR_EXPORT);
    if (rva == 0) return;
    const std::string what = "the export table";
    offset_of(rva, 40, what);
    const uint64_t at = offset_of(rva, 40, what);
    string_at(u32(at + 12), what);
    const uint32_t functions = u32(at + 20), names = u32(at + 24);
    if (functions > MAX_ENTRIES || names > MAX_ENTRIES) fault(what + " has too many entries");
    // The counts are widened before they are multiplied, and offset_of proves each whole array at
    // once, so the loops below can index from these offsets directly.
    const uint64_t addresses = offset_of(u32(at + 28), uint64_t{functions} * 4, what + "'s addresses");
    const uint64_t name_rvas = offset_of(u32(at + 32), uint64_t{names} * 4, what + "'s names");
    const uint64_t ordinals = offset_of(u32(at + 36), uint64_t{names} * 2, what + "'s ordinals");
    for (uint32_t i = 0; i < names; ++i) {
      string_at(u32(name_rvas + i * 4), what);
      // An ordinal here is an index into the address array, counted from 0: with 5 functions, 4 is
      // the last one accepted.
      if (u16(ordinals + i * 2) >= functions) fault(what + " names an export beyond its addresses");
    }
    for (uint32_t i = 0; i < functions; ++i) {
      const uint32_t f = u32(addresses + i * 4);
      if (f == 0) continue;
      // An address that points back into the export directory is no function but the text of a
      // forwarder, naming an export of another DLL. A zero address, skipped above, is an unused
      // slot.
      if (f >= rva && f - rva < size)
        string_at(f, what + "'s forwarder");
      else if (!mapped(f, 1))
        fault(strprintf("export %u lies outside the image", i + 1));
    }
  }

  void imports() {
    const auto [rva, size] = directory(DIR_IMPORT);
    if (rva == 0) return;
    for (uint32_t i = 0;; ++i) {
      if (i > MAX_ENTRIES) fault("the import table has no end");
      const std::string what = strprintf("import %u", i + 1);
      const uint64_t at = offset_of(uint64_t{rva} + i * 20, 20, "the import table");
      const uint32_t lookup = u32(at), name = u32(at + 12), thunks = u32(at + 16);
      // An entry with these three fields zero ends the table.
      if (lookup == 0 && name == 0 && thunks == 0) break;
      string_at(name, what);
      // The lookup list may be missing; the address table then holds the same entries in the file,
      // until the loader overwrites them.
      const uint32_t names = lookup != 0 ? lookup : thunks;
      uint32_t n = 0;
      for (;; ++n) {
        if (n > MAX_ENTRIES) fault(what + "'s list of functions has no end");
        const uint32_t entry = u32(offset_of(uint64_t{names} + n * 4, 4, what + "'s functions"));
        if (entry == 0) break;
        // With the top bit set the function is imported by ordinal and has no name. Otherwise the
        // entry leads to a two-byte hint with the name after it, hence the + 2.
        if ((entry & 0x80000000) == 0) string_at(uint64_t{entry} + 2, what + "'s function");
      }
      // The loader writes each function's address there.
      if (!mapped(thunks, (uint64_t{n} + 1) * 4)) fault(what + "'s address table lies outside the image");
    }
  }

  void relocations() {
    const auto [rva, size] = directory(DIR_RELOC);
    if (rva == 0 || size == 0) return;
    const uint64_t at = offset_of(rva, size, "the base relocations");
    for (uint64_t i = 0; i < size;) {
      if (size - i < 8) fault("a base relocation block is cut short");
      const uint32_t page = u32(at + i), block = u32(at + i + 4);
      // A block counts its own 8 bytes of header, so the lower limit also makes sure that i moves
      // on; a size of 0 would loop forever.
      if (block < 8 || block % 2 != 0 || block > size - i) fault("a base relocation block of a wrong size");
      for (uint64_t k = 8; k < block; k += 2) {
        const uint16_t e = u16(at + i + k);
        // The top four bits are the kind, the low twelve the offset in the page: 0x3010 on page
        // 0x1000 is kind 3 and patches the four bytes from 0x1010. Kind 0 is padding.
        const unsigned type = e >> 12;
        if (type == 0) continue;
        if (type != 3) fault(strprintf("a base relocation of kind %u", type));
        if (!mapped(uint64_t{page} + (e & 0xFFF), 4)) fault("a base relocation writes outside the image");
      }
      i += block;
    }
  }

  // The tree FindResource walks: type, name, language, then the data.
  void resources() {
    const auto dir = directory(DIR_RESOURCE);
    const uint32_t rva = dir.first, size = dir.second;
    if (rva == 0) return;
    const uint64_t base = offset_of(rva, size, "the resources");
    // Offsets in the tree count from the start of the resources, not of the image. The lambda gets
    // itself as self in order to recurse. The root is depth 1, so a directory that points back to
    // itself is stopped at depth 4.
    const auto directory_at = [&](uint32_t offset, int depth, const auto& self) -> void {
      if (depth > 3) fault("the resource tree is too deep");
      if (offset > size || size - offset < 16) fault("a resource directory lies outside the resources");
      const uint32_t entries = uint32_t{u16(base + offset + 12)} + u16(base + offset + 14);
      if ((uint64_t{size} - offset - 16) / 8 < entries) fault("a resource directory's entries lie outside the resources");
      for (uint32_t i = 0; i < entries; ++i) {
        const uint64_t e = base + offset + 16 + uint64_t{i} * 8;
        const uint32_t name = u32(e), target = u32(e + 4);
        if ((name & 0x80000000) != 0) {
          const uint32_t at = name & 0x7FFFFFFF;
          // A name is a 16-bit count followed by that many 16-bit units; the room left is halved
          // rather than the count doubled.
          if (at > size || size - at < 2 || (size - at - 2) / 2 < u16(base + at)) fault("a resource name lies outside the resources");
        }
        // The top bit marks a further directory; without it the target is a 16-byte data entry.
        if ((target & 0x80000000) != 0) {
          self(target & 0x7FFFFFFF, depth + 1, self);
        } else {
          if (target > size || size - target < 16) fault("a resource entry lies outside the resources");
          // The data's own address is relative to the image, unlike the offsets in the tree, so it
          // goes through offset_of.
          offset_of(u32(base + target), u32(base + target + 4), "a resource's data");
        }
      }
    };
    directory_at(0, 1, directory_at);
  }

  // Thread-local storage: its callbacks run when the module loads.
  void tls() {
    const uint32_t rva = directory(DIR_TLS).first;
    if (rva == 0) return;
    const uint64_t at = offset_of(rva, 24, "the thread-local storage table");
    // This table holds full addresses that assume the preferred image base, so the base comes off
    // first: with base 0x10000000, 0x10003000 becomes 0x3000. An address below the base is refused
    // before the subtraction could wrap.
    const auto to_rva = [&](uint32_t va, uint64_t length, const char* what) -> uint64_t {
      if (va < image_base_ || !mapped(uint64_t{va} - image_base_, length)) fault(std::string(what) + " lies outside the image");
      return uint64_t{va} - image_base_;
    };
    const uint32_t start = u32(at), end = u32(at + 4);
    if (end < start) fault("the thread-local storage template ends before it starts");
    // The template is the initial data copied for a thread, so its bytes must be in the file; the
    // index need only be mapped, as the loader writes it.
    if (end > start) offset_of(to_rva(start, end - start, "the thread-local storage template"), end - start, "the thread-local storage template");
    to_rva(u32(at + 8), 4, "the thread-local storage index");
    if (u32(at + 12) == 0) return;
    const uint64_t callbacks = to_rva(u32(at + 12), 4, "the thread-local storage callbacks");
    for (uint32_t n = 0;; ++n) {
      if (n > MAX_ENTRIES) fault("the thread-local storage callbacks have no end");
      const uint32_t cb = u32(offset_of(callbacks + n * 4, 4, "the thread-local storage callbacks"));
      if (cb == 0) break;
      if (cb < image_base_ || !code(uint64_t{cb} - image_base_)) fault("a thread-local storage callback is not code");
    }
  }
};

}  // namespace

// Only Fault is caught; other exceptions, such as a failed allocation, pass on to the caller.
std::optional<std::string> pe_fault(std::span<const uint8_t> file) {
  try {
    Checker(file).run();
    return std::nullopt;
  } catch (const Fault& f) {
    return f.text;
  }
}

}  // namespace bench::host
