/*
 * Decides from the bytes of a shared object whether the host's dynamic loader could take it,
 * without mapping the file or running its code. elf_fault runs one Checker with the record layout
 * of the machine this is built for; the first broken rule throws a Fault, whose text is returned,
 * and no value means that none was broken. The checks run in a fixed order because each leans on
 * the ones before. The load segments turn addresses into file offsets, the dynamic entries then
 * lead to strings, symbols, versions and relocations, and the relocations noted on the way are
 * what the init and fini arrays are held against.
 */
#include "bench/host/elf_check.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <array>
#include <map>
#include <tuple>
#include <vector>

#include "bench/host/text.h"

namespace bench::host {

namespace {

// The records of both word sizes, as the ELF standard lays them out; read
// from the file with memcpy, so in the host's byte order, which the file
// must share.
struct Elf64 {
  using Addr = uint64_t;
  struct Ehdr {
    uint8_t ident[16];
    uint16_t type, machine;
    uint32_t version;
    uint64_t entry, phoff, shoff;
    uint32_t flags;
    uint16_t ehsize, phentsize, phnum, shentsize, shnum, shstrndx;
  };
  struct Phdr {
    uint32_t type, flags;
    uint64_t offset, vaddr, paddr, filesz, memsz, align;
  };
  struct Shdr {
    uint32_t name, type;
    uint64_t flags, addr, offset, size;
    uint32_t link, info;
    uint64_t addralign, entsize;
  };
  struct Dyn {
    int64_t tag;
    uint64_t val;
  };
  struct Sym {
    uint32_t name;
    uint8_t info, other;
    uint16_t shndx;
    uint64_t value, size;
  };
  // Needed although 64-bit hosts here use RELA: relocations() picks the form with a plain if, so
  // both branches must compile for either word size.
  struct Rel {
    uint64_t offset, info;
  };
  struct Rela {
    uint64_t offset, info;
    int64_t addend;
  };
  [[maybe_unused]] static constexpr uint8_t CLASS = 2;
  // The symbol index is the upper half and the type the lower: info 0x0000000500000007 gives
  // symbol 5, type 7.
  static uint32_t sym_of(uint64_t info) { return static_cast<uint32_t>(info >> 32); }
  static uint32_t type_of(uint64_t info) { return static_cast<uint32_t>(info); }
};

struct Elf32 {
  using Addr = uint32_t;
  struct Ehdr {
    uint8_t ident[16];
    uint16_t type, machine;
    uint32_t version, entry, phoff, shoff, flags;
    uint16_t ehsize, phentsize, phnum, shentsize, shnum, shstrndx;
  };
  // The flags come near the end here but second in the 64-bit record, so the checks reach fields
  // by name and take no offset for granted.
  struct Phdr {
    uint32_t type, offset, vaddr, paddr, filesz, memsz, flags, align;
  };
  struct Shdr {
    uint32_t name, type, flags, addr, offset, size, link, info, addralign, entsize;
  };
  struct Dyn {
    int32_t tag;
    uint32_t val;
  };
  struct Sym {
    uint32_t name, value, size;
    uint8_t info, other;
    uint16_t shndx;
  };
  struct Rel {
    uint32_t offset, info;
  };
  struct Rela {
    uint32_t offset, info;
    int32_t addend;
  };
  [[maybe_unused]] static constexpr uint8_t CLASS = 1;
  // The 32-bit form packs both into one word, the type in the low byte: info 0x507 gives symbol 5,
  // type 7.
  static uint32_t sym_of(uint32_t info) { return info >> 8; }
  static uint32_t type_of(uint32_t info) { return info & 0xFF; }
};

// Records are copied raw from the file, so padding put in by the compiler would shift the fields.
// The same sizes are also compared with the entry sizes the file declares.
static_assert(sizeof(Elf64::Ehdr) == 64 && sizeof(Elf64::Phdr) == 56 && sizeof(Elf64::Shdr) == 64);
static_assert(sizeof(Elf64::Sym) == 24 && sizeof(Elf64::Rela) == 24 && sizeof(Elf64::Dyn) == 16);
static_assert(sizeof(Elf32::Ehdr) == 52 && sizeof(Elf32::Phdr) == 32 && sizeof(Elf32::Shdr) == 40);
static_assert(sizeof(Elf32::Sym) == 16 && sizeof(Elf32::Rel) == 8 && sizeof(Elf32::Dyn) == 8);

// What the host's loader accepts: its word size, machine and relocation form.
struct Machine {
  uint16_t id;
  bool rela;  // RELA relocations (else REL)
  // The HOST initialisers below fill these by position, so reordering the fields means reordering
  // the numbers in each of them.
  uint32_t copy, relative, irelative, word, glob_dat, jump_slot;
  // The kinds a position-independent module has, besides the above (thread-
  // local storage); others would put what is no address into a word.
  uint32_t tls[4];
  // Copy relocations are left out on purpose of this list; relocation_table() tests for them first
  // and gives them their own message.
  bool known(uint32_t type) const {
    return type == 0 || type == relative || type == irelative || type == word || type == glob_dat || type == jump_slot ||
           std::find(std::begin(tls), std::end(tls), type) != std::end(tls);
  }
};
#if defined(__x86_64__)
using HostElf = Elf64;
constexpr Machine HOST{62, true, 5, 8, 37, 1, 6, 7, {16, 17, 18, 36}};
#elif defined(__aarch64__)
using HostElf = Elf64;
constexpr Machine HOST{183, true, 1024, 1027, 1032, 257, 1025, 1026, {1028, 1029, 1030, 1031}};
#else
using HostElf = Elf32;
// Any build for neither x86-64 nor AArch64 lands here, with 32-bit records and REL entries, whose
// addends lie in the relocated words themselves.
constexpr Machine HOST{3, false, 5, 8, 42, 1, 6, 7, {35, 36, 37, 41}};
#endif

enum : uint32_t { PT_LOAD = 1, PT_DYNAMIC = 2, PT_INTERP = 3, PT_NOTE = 4, PT_PHDR = 6, PT_TLS = 7 };
enum : uint32_t { PT_GNU_EH_FRAME = 0x6474E550, PT_GNU_RELRO = 0x6474E552, PT_GNU_PROPERTY = 0x6474E553 };
enum : uint32_t { PF_X = 1, PF_W = 2 };
// 64 bits wide and signed so that tags of both word sizes can be compared after widening. The
// largest, 0x7FFFFFFF, is still positive as a 32-bit tag, so sign extension changes none of them.
enum : int64_t {
  DT_NULL = 0, DT_NEEDED = 1, DT_PLTRELSZ = 2, DT_PLTGOT = 3, DT_HASH = 4, DT_STRTAB = 5, DT_SYMTAB = 6,
  DT_RELA = 7, DT_RELASZ = 8, DT_RELAENT = 9, DT_STRSZ = 10, DT_SYMENT = 11, DT_INIT = 12, DT_FINI = 13,
  DT_SONAME = 14, DT_RPATH = 15, DT_REL = 17, DT_RELSZ = 18, DT_RELENT = 19, DT_PLTREL = 20, DT_TEXTREL = 22,
  DT_JMPREL = 23, DT_INIT_ARRAY = 25, DT_FINI_ARRAY = 26, DT_INIT_ARRAYSZ = 27, DT_FINI_ARRAYSZ = 28,
  DT_RUNPATH = 29, DT_FLAGS = 30, DT_RELRSZ = 35, DT_RELR = 36, DT_RELRENT = 37,
  DT_GNU_HASH = 0x6FFFFEF5, DT_VERSYM = 0x6FFFFFF0, DT_RELACOUNT = 0x6FFFFFF9, DT_RELCOUNT = 0x6FFFFFFA, DT_VERDEF = 0x6FFFFFFC, DT_VERNEED = 0x6FFFFFFE,
  DT_AUXILIARY = 0x7FFFFFFD, DT_FILTER = 0x7FFFFFFF,
};
constexpr uint64_t DF_TEXTREL = 0x4;
constexpr uint16_t SHN_UNDEF = 0, SHN_LORESERVE = 0xFF00, SHN_ABS = 0xFFF1;
constexpr uint8_t STT_TLS = 6, STT_GNU_IFUNC = 10;
constexpr uint8_t STB_LOCAL = 0, STB_GLOBAL = 1, STB_WEAK = 2, STB_GNU_UNIQUE = 10;
constexpr uint8_t STV_DEFAULT = 0;
constexpr uint32_t SHT_NULL = 0, SHT_STRTAB = 3, SHT_RELA = 4, SHT_HASH = 5, SHT_DYNAMIC = 6, SHT_NOBITS = 8,
                   SHT_REL = 9, SHT_DYNSYM = 11, SHT_INIT_ARRAY = 14, SHT_FINI_ARRAY = 15, SHT_RELR = 19,
                   SHT_GNU_HASH = 0x6FFFFFF6, SHT_GNU_VERDEF = 0x6FFFFFFD, SHT_GNU_VERNEED = 0x6FFFFFFE,
                   SHT_GNU_VERSYM = 0x6FFFFFFF;
constexpr uint64_t SHF_ALLOC = 0x2, SHF_TLS = 0x400;

// Limits no module comes near; past them the file is taken as broken.
constexpr uint64_t MAX_IMAGE = uint64_t{1} << 30;
// Bounds the steps over the chains of one hash table together, not those of a single chain.
constexpr uint64_t MAX_CHAIN_STEPS = 1 << 22;
// One budget of 4096 for a whole file: needs, their auxiliary entries and definitions are counted
// together in versions().
constexpr uint64_t MAX_VERSION_RECORDS = 1 << 12;
constexpr uint64_t PAGE = 4096;

struct Fault {
  std::string text;
};
// Being noreturn, it lets callers use a pointer straight after the test that faults on null.
[[noreturn]] void fault(std::string text) { throw Fault{std::move(text)}; }

// Clearing the lowest set bit leaves zero only for a power of two: 8 & 7 is 0, 12 & 11 is 8. Zero
// would pass that test too, so it is excluded first.
bool power_of_two(uint64_t v) { return v != 0 && (v & (v - 1)) == 0; }

// One instance checks one file once: the members fill up during run() and are not cleared for a
// second pass.
template <class E>
class Checker {
 public:
  explicit Checker(std::span<const uint8_t> file) : file_(file) {}

  // The order matters. header() bounds the program header table, program_headers() collects the
  // load segments that address lookups go through, section_headers() compares sections with those
  // segments, and dynamic_section() needs the segments, the sections and the dynamic segment's
  // address.
  void run() {
    header();
    program_headers();
    section_headers();
    dynamic_section();
  }

 private:
  using Addr = typename E::Addr;
  using Ehdr = typename E::Ehdr;
  using Phdr = typename E::Phdr;
  using Shdr = typename E::Shdr;
  using Dyn = typename E::Dyn;
  using Sym = typename E::Sym;
  using Rel = typename E::Rel;
  using Rela = typename E::Rela;

  // Borrowed, not copied: the bytes must outlive the checker.
  std::span<const uint8_t> file_;
  Ehdr eh_{};
  // In ascending address order without overlap, which program_headers() enforces before adding
  // each one.
  std::vector<Phdr> loads_;
  std::vector<Phdr> relro_;
  std::map<int64_t, uint64_t> dyn_;  // the last value of each tag, as the loader keeps it
  std::vector<uint64_t> names_;   // string offsets: needed libraries, soname, search paths
  std::vector<uint64_t> needed_;  // of the needed libraries alone
  uint64_t strtab_ = 0, strsz_ = 0;  // file offset and size of the string table
  // Unlike strtab_, symtab_ is an address in memory, which symbol() translates at each read.
  // symbols_ is the larger of the counts the hash tables yield.
  uint64_t symtab_ = 0, symbols_ = 0;
  // False until the dynamic entries are read, so the checks in program_headers() demand segments
  // that are really writable; only later ones may rely on text relocations.
  bool textrel_ = false;

  // Compares with what is left instead of adding, since offset + length could wrap round. In a
  // file of 100 bytes, offset 90 with length 20 fails because 20 exceeds the remaining 10.
  bool in_file(uint64_t offset, uint64_t length) const {
    return offset <= file_.size() && length <= file_.size() - offset;
  }
  template <class T>
  T read(uint64_t offset) const {
    // Does no bounds check of its own: callers must have shown that the range is in the file. The
    // copy also allows for offsets that are not aligned for T.
    T v;
    std::memcpy(&v, file_.data() + offset, sizeof(T));
    return v;
  }

  // The load segment holding [addr, addr + length) in memory; with
  // `from_file`, within the part the file fills.
  const Phdr* segment(uint64_t addr, uint64_t length, bool from_file) const {
    // The range must fit in a single segment; one that straddles two adjoining segments is not
    // found. With vaddr 0x1000, filesz 0x200 and memsz 0x300, 0x80 bytes at 0x1200 are found in
    // memory but not with from_file. An empty range at a segment's very end counts as inside.
    for (const Phdr& p : loads_) {
      const uint64_t size = from_file ? p.filesz : p.memsz;
      if (addr >= p.vaddr && addr - p.vaddr <= size && length <= size - (addr - p.vaddr)) return &p;
    }
    return nullptr;
  }
  // The file offset of memory the loader reads; a fault naming `what` when
  // the file does not fill it.
  uint64_t offset_of(uint64_t addr, uint64_t length, const std::string& what) const {
    // For a segment at vaddr 0x2000 and file offset 0x1000, address 0x2010 gives 0x1010. The
    // result can be read without a further check because program_headers() has already shown that
    // the segment's file part lies in the file. Several callers drop the result and want only the
    // fault.
    const Phdr* p = segment(addr, length, true);
    if (p == nullptr) fault(what + " lies outside the part of the load segments the file fills");
    return p->offset + (addr - p->vaddr);
  }
  template <class T>
  T read_at(uint64_t addr, const std::string& what) const {
    return read<T>(offset_of(addr, sizeof(T), what));
  }
  // Looks at the size in memory, so zero-filled data counts. With text relocations declared,
  // read-only segments count as well, because the loader makes them writable while it relocates.
  bool writable(uint64_t addr, uint64_t length) const {
    const Phdr* p = segment(addr, length, false);
    return p != nullptr && ((p->flags & PF_W) != 0 || textrel_);
  }
  // Asks only that the address lies in an executable segment, not that a routine begins there.
  bool code(uint64_t addr) const {
    const Phdr* p = segment(addr, 1, false);
    return p != nullptr && (p->flags & PF_X) != 0;
  }

  void header() {
    static constexpr uint8_t MAGIC[4] = {0x7F, 'E', 'L', 'F'};
    // The 16 identification bytes are judged before the full header is read, since they are the
    // same for both word sizes and decide which layout applies.
    if (file_.size() < 16 || std::memcmp(file_.data(), MAGIC, 4) != 0) fault("not an ELF file");
    if (file_[4] != E::CLASS) fault(file_[4] == 1 ? "a 32-bit ELF file" : file_[4] == 2 ? "a 64-bit ELF file" : "an ELF file of unknown word size");
    constexpr uint8_t host_order = std::endian::native == std::endian::little ? 1 : 2;
    if (file_[5] != host_order) fault("an ELF file of the other byte order");
    if (file_[6] != 1) fault("an ELF file of unknown version");
    if (file_.size() < sizeof(Ehdr)) fault("the ELF header is cut short");
    eh_ = read<Ehdr>(0);
    if (eh_.type != 3) fault(strprintf("not a shared object (ELF type %u)", eh_.type));
    if (eh_.machine != HOST.id) fault(strprintf("built for another machine (ELF machine %u)", eh_.machine));
    if (eh_.version != 1) fault("an ELF file of unknown version");
    if (eh_.ehsize != sizeof(Ehdr)) fault(strprintf("ELF header size %u, expected %zu", eh_.ehsize, sizeof(Ehdr)));
    if (eh_.phnum == 0) fault("no program headers");
    if (eh_.phentsize != sizeof(Phdr))
      fault(strprintf("program header size %u, expected %zu", eh_.phentsize, sizeof(Phdr)));
    // In ELF this value means that the real count is kept elsewhere, so it can't be used as a
    // count.
    if (eh_.phnum == 0xFFFF) fault("too many program headers");
    if (!in_file(eh_.phoff, uint64_t{eh_.phnum} * sizeof(Phdr))) fault("the program headers lie past the end of the file");
  }

  void program_headers() {
    // Two passes, because the other headers are checked through loads_ and may stand before the
    // load segments in the table.
    std::vector<Phdr> phdrs;
    for (uint16_t i = 0; i < eh_.phnum; ++i) phdrs.push_back(read<Phdr>(eh_.phoff + uint64_t{i} * sizeof(Phdr)));
    uint64_t end = 0;
    for (uint16_t i = 0; i < eh_.phnum; ++i) {
      const Phdr& p = phdrs[i];
      if (p.type != PT_LOAD) continue;
      const std::string name = strprintf("load segment %zu", loads_.size() + 1);
      if (p.filesz > p.memsz) fault(name + " has more bytes in the file than in memory");
      // The loader fills the rest with zeros: code cut short by that.
      if ((p.flags & PF_X) != 0 && p.filesz != p.memsz) fault(name + " holds code that is not all in the file");
      if (!in_file(p.offset, p.filesz))
        fault(name + strprintf(" ends past the end of the file: at byte %llu of %zu",
                               static_cast<unsigned long long>(uint64_t{p.offset} + p.filesz), file_.size()));
      // Alignments 0 and 1 both mean none. The subtraction is unsigned and may wrap, which leaves
      // the remainder right for a power of two: vaddr 0x1000 less offset 0x3000 is still a
      // multiple of 0x1000.
      if (p.align > 1 && (!power_of_two(p.align) || (p.vaddr - p.offset) % p.align != 0))
        fault(name + " is not aligned as it says");
      // Files are mapped by whole pages, so an address and its offset must sit at the same place
      // within a page: 0x2010 with 0x1010 passes, 0x2010 with 0x1000 does not.
      if ((p.vaddr - p.offset) % PAGE != 0) fault(name + "'s address and file offset differ within a page");
      // This also keeps the sum for the segment's end at 1 GiB at most, so it can't overflow.
      if (p.vaddr > MAX_IMAGE || p.memsz > MAX_IMAGE - p.vaddr) fault(name + " lies beyond the 1 GiB a module may span");
      // A segment may start exactly where the previous one ends.
      if (!loads_.empty() && p.vaddr < end) fault(name + " overlaps or comes before the one before it");
      end = uint64_t{p.vaddr} + p.memsz;
      loads_.push_back(p);
    }
    if (loads_.empty()) fault("no load segments");

    int dynamics = 0;
    for (uint16_t i = 0; i < eh_.phnum; ++i) {
      const Phdr& p = phdrs[i];
      const std::string name = strprintf("program header %u", i + 1);
      switch (p.type) {
        case PT_DYNAMIC:
          ++dynamics;
          if (p.filesz < sizeof(Dyn)) fault("the dynamic section is empty");
          // Called only for its fault: the entries are read from the file, so a part of the
          // section left to zero fill is refused.
          offset_of(p.vaddr, p.filesz, "the dynamic section");
          // The loader relocates the entries where they lie.
          if (!writable(p.vaddr, p.filesz)) fault("the dynamic section lies in read-only memory");
          dyn_addr_ = p.vaddr;
          dyn_size_ = p.filesz;
          break;
        case PT_NOTE:
        case PT_GNU_PROPERTY:
          notes(p, name);
          break;
        case PT_PHDR:
          // Compares file offsets: the address has to lead back to the very table that header()
          // bounded and the loop above read.
          if (offset_of(p.vaddr, uint64_t{eh_.phnum} * sizeof(Phdr), "the program header table's place in memory") !=
              eh_.phoff)
            fault("the program header table's place in memory holds something else");
          break;
        case PT_TLS:
          if (p.filesz > p.memsz || (p.align > 1 && !power_of_two(p.align))) fault("the TLS segment is malformed");
          // Only the initial values have to be in the file; the rest of each thread's block starts
          // as zeros.
          if (p.filesz > 0) offset_of(p.vaddr, p.filesz, "the TLS segment");
          break;
        case PT_GNU_RELRO:
          // Made read-only after relocation: outside the module it would
          // take the write permission from someone else's memory.
          if (!writable(p.vaddr, p.memsz)) fault("the read-only-after-relocation range lies outside the writable segments");
          // The linker puts it at the start of a writable segment, over what
          // only relocation writes: anywhere else it would take the write
          // permission from the module's own variables (and its unloading
          // code, which writes one, would crash).
          if (const Phdr* s = segment(p.vaddr, p.memsz, true); s == nullptr || s->vaddr != p.vaddr)
            fault("the read-only-after-relocation range does not start where a writable segment starts");
          relro_.push_back(p);
          break;
        case PT_GNU_EH_FRAME:
          if (segment(p.vaddr, p.memsz, false) == nullptr) fault("the unwind table lies outside the load segments");
          break;
        case PT_INTERP:
          if (!in_file(p.offset, p.filesz)) fault(name + " ends past the end of the file");
          break;
        default:
          break;
      }
    }
    if (dynamics == 0) fault("no dynamic section");
    if (dynamics > 1) fault("more than one dynamic section");
  }

  void notes(const Phdr& p, const std::string& name) {
    if (p.memsz != p.filesz) fault(name + ": notes not all in the file");
    const uint64_t at = offset_of(p.vaddr, p.filesz, name + " (notes)");
    // As the loader steps from note to note: the description and the next
    // note start at the segment's alignment.
    const uint64_t align = p.align == 8 ? 8 : 4;
    // Rounds up to the alignment: with 4, 17 becomes 20 and 20 stays 20.
    const auto padded = [&](uint64_t v) { return (v + align - 1) / align * align; };
    for (uint64_t i = 0; i < p.filesz;) {
      if (p.filesz - i < 12) fault(name + ": a note is cut short");
      const uint64_t namesz = read<uint32_t>(at + i), descsz = read<uint32_t>(at + i + 4);
      // A header of 12 bytes, the name, then the description, each padded. With alignment 4, a
      // name of 5 and a description of 6 bytes, 17 is padded to 20, and 26 to 28. The sums are 64
      // bits wide, so two 32-bit lengths can't overflow them, and each note moves i on by at least
      // 12, so the loop ends.
      const uint64_t size = padded(padded(12 + namesz) + descsz);
      if (size > p.filesz - i) fault(name + ": a note runs past its segment");
      i += size;
    }
  }

  void section_headers() {
    // Section headers are optional to the loader. Without them sections_ stays empty, and the
    // comparisons with sections pass.
    if (eh_.shnum == 0) return;
    if (eh_.shentsize != sizeof(Shdr))
      fault(strprintf("section header size %u, expected %zu", eh_.shentsize, sizeof(Shdr)));
    if (!in_file(eh_.shoff, uint64_t{eh_.shnum} * sizeof(Shdr))) fault("the section headers lie past the end of the file");
    // 0xFFFF is let through because in ELF it says that the real index is kept elsewhere.
    if (eh_.shstrndx >= eh_.shnum && eh_.shstrndx != 0xFFFF)
      fault(strprintf("section name table %u of %u sections", eh_.shstrndx, eh_.shnum));
    for (uint16_t i = 0; i < eh_.shnum; ++i) {
      const auto s = read<Shdr>(eh_.shoff + uint64_t{i} * sizeof(Shdr));
      if (s.type != SHT_NULL && s.type != SHT_NOBITS && !in_file(s.offset, s.size))
        fault(strprintf("section %u ends past the end of the file", i));
      // Sections that aren't loaded or are empty have no place to compare. Zero-filled
      // thread-local data is left out too: it takes no room in the image, and its addresses may
      // coincide with those of the sections after it.
      if ((s.flags & SHF_ALLOC) == 0 || s.size == 0 || ((s.flags & SHF_TLS) != 0 && s.type == SHT_NOBITS)) continue;
      // The loader maps segments, the linker wrote sections: the two views
      // of the same bytes agree in a sound file.
      const Phdr* p = segment(s.addr, s.size, s.type != SHT_NOBITS);
      // Zero-filled sections lie past the file's part: there the file's
      // bytes would stand in for the zeros.
      if (p == nullptr || (s.type != SHT_NOBITS && s.addr - p->vaddr != s.offset - p->offset) ||
          (s.type == SHT_NOBITS && s.addr - p->vaddr < p->filesz))
        fault(strprintf("section %u's place in memory does not match the load segments", i));
      sections_.push_back(s);
    }
  }

  // The sections the loader's tables must coincide with, where the file has
  // section headers at all.
  std::vector<Shdr> sections_;
  bool section_starts(uint64_t addr, uint32_t type) const {
    // Several sections may share an address, so one of the right type among them is enough.
    return sections_.empty() || std::any_of(sections_.begin(), sections_.end(), [&](const Shdr& s) {
             return s.addr == addr && s.type == type;
           });
  }
  // Whether [addr, addr + size) is exactly one section of one of `types`,
  // or several of them one after another: a table that begins or ends
  // inside a section is one the loader would read from the wrong place.
  bool covers_sections(uint64_t addr, uint64_t size, const std::array<uint32_t, 2>& types) const {
    if (sections_.empty()) return true;
    // Empty sections are passed over because they would not advance the loop below.
    const auto at = [&](uint64_t start) -> const Shdr* {
      for (const Shdr& s : sections_)
        if (s.addr == start && s.size > 0 && std::find(types.begin(), types.end(), s.type) != types.end()) return &s;
      return nullptr;
    };
    // Walks from section to section. A table of 0x90 bytes over sections of 0x60 and 0x30 ends
    // exactly at 0x90 and passes; declared as 0x80 it fails, since the second section is larger
    // than the 0x20 left.
    for (uint64_t covered = 0; covered < size;) {
      const Shdr* s = at(addr + covered);
      if (s == nullptr || s->size > size - covered) return false;
      covered += s->size;
    }
    return size > 0 || at(addr) != nullptr;
  }
  void matches_sections() const {
    const std::pair<int64_t, uint32_t> starts[] = {
        {DT_SYMTAB, SHT_DYNSYM}, {DT_STRTAB, SHT_STRTAB}, {DT_HASH, SHT_HASH}, {DT_GNU_HASH, SHT_GNU_HASH},
        {DT_VERSYM, SHT_GNU_VERSYM}, {DT_VERNEED, SHT_GNU_VERNEED}, {DT_VERDEF, SHT_GNU_VERDEF}};
    for (const auto& [tag, type] : starts)
      if (has(tag) && !section_starts(value(tag), type))
        fault(strprintf("the dynamic section's entry %lld does not name the section it should", static_cast<long long>(tag)));
    if (!section_starts(dyn_addr_, SHT_DYNAMIC)) fault("the dynamic section does not lie where its section does");
    // Each range allows two section types. PLT relocations may be in either form, so they use
    // both; the other rows repeat their one type. A table without its size entry is passed over
    // here and refused where the table is read.
    const std::tuple<int64_t, int64_t, std::array<uint32_t, 2>> ranges[] = {
        {DT_STRTAB, DT_STRSZ, {SHT_STRTAB, SHT_STRTAB}},
        {DT_RELA, DT_RELASZ, {SHT_RELA, SHT_RELA}},
        {DT_REL, DT_RELSZ, {SHT_REL, SHT_REL}},
        {DT_JMPREL, DT_PLTRELSZ, {SHT_RELA, SHT_REL}},
        {DT_RELR, DT_RELRSZ, {SHT_RELR, SHT_RELR}},
        {DT_INIT_ARRAY, DT_INIT_ARRAYSZ, {SHT_INIT_ARRAY, SHT_INIT_ARRAY}},
        {DT_FINI_ARRAY, DT_FINI_ARRAYSZ, {SHT_FINI_ARRAY, SHT_FINI_ARRAY}}};
    for (const auto& [tag, size_tag, types] : ranges)
      if (has(tag) && has(size_tag) && !covers_sections(value(tag), value(size_tag), types))
        fault(strprintf("the dynamic section's entry %lld does not name whole sections", static_cast<long long>(tag)));
  }

  // Set from the one dynamic program header. The address is one in memory, so entries are read
  // through read_at().
  uint64_t dyn_addr_ = 0, dyn_size_ = 0;

  bool has(int64_t tag) const { return dyn_.contains(tag); }
  // Throws std::out_of_range for a missing tag, which elf_fault does not catch, so each call must
  // come after has() for the same tag.
  uint64_t value(int64_t tag) const { return dyn_.at(tag); }

  std::string string_at(uint64_t offset, const std::string& what) const {
    // Usable only once dynamic_section() has set strtab_ and strsz_. An offset equal to the size
    // is already outside, and the search for the terminator stops at the table's end, so a last
    // string without one can't run into the bytes behind it.
    if (offset >= strsz_) fault(what + ": its name lies outside the string table");
    const auto* begin = reinterpret_cast<const char*>(file_.data() + strtab_ + offset);
    const auto* end = static_cast<const char*>(std::memchr(begin, 0, static_cast<std::size_t>(strsz_ - offset)));
    if (end == nullptr) fault(what + ": its name has no end within the string table");
    return std::string(begin, end);
  }

  void dynamic_section() {
    bool ended = false;
    // Entries after the terminating one are not looked at, and a remainder too short for a whole
    // entry is not read, so a terminator cut off there does not count.
    for (uint64_t i = 0; i + sizeof(Dyn) <= dyn_size_; i += sizeof(Dyn)) {
      const auto d = read_at<Dyn>(dyn_addr_ + i, "the dynamic section");
      if (d.tag == DT_NULL) {
        ended = true;
        break;
      }
      const auto tag = static_cast<int64_t>(d.tag);
      // Only the offsets are kept for now, because the entries that locate the string table may
      // come later in the section.
      if (tag == DT_NEEDED || tag == DT_SONAME || tag == DT_RPATH || tag == DT_RUNPATH || tag == DT_AUXILIARY ||
          tag == DT_FILTER)
        names_.push_back(d.val);
      // Kept apart because versions() has to match against libraries, not against search paths.
      if (tag == DT_NEEDED) needed_.push_back(d.val);
      dyn_[tag] = d.val;
    }
    if (!ended) fault("the dynamic section has no end");
    textrel_ = has(DT_TEXTREL) || (has(DT_FLAGS) && (value(DT_FLAGS) & DF_TEXTREL) != 0);

    matches_sections();
    if (!has(DT_STRTAB) || !has(DT_STRSZ)) fault("no dynamic string table");
    strsz_ = value(DT_STRSZ);
    // Resolved once for the whole table, so string_at() needs to compare offsets only with strsz_.
    strtab_ = offset_of(value(DT_STRTAB), strsz_, "the dynamic string table");
    for (uint64_t n : names_) string_at(n, "a needed library or search path");

    if (!has(DT_SYMTAB)) fault("no dynamic symbol table");
    if (has(DT_SYMENT) && value(DT_SYMENT) != sizeof(Sym))
      fault(strprintf("symbol size %llu, expected %zu", static_cast<unsigned long long>(value(DT_SYMENT)), sizeof(Sym)));
    symtab_ = value(DT_SYMTAB);
    // Each step leaves something for the next. The hash tables give the number of symbols,
    // versions() sets the highest version that check_symbol() allows, and relocations() fills
    // relocated_, without which routines() would refuse every array entry.
    hash_tables();
    versions();
    symbols();
    relocations();
    routines();
  }

  // The number of symbols is known only from the hash tables.
  void hash_tables() {
    if (!has(DT_HASH) && !has(DT_GNU_HASH)) fault("no symbol hash table");
    if (has(DT_HASH)) {
      const uint64_t at = value(DT_HASH);
      const auto nbucket = read_at<uint32_t>(at, "the symbol hash table");
      const auto nchain = read_at<uint32_t>(at + 4, "the symbol hash table");
      if (nbucket == 0) fault("the symbol hash table has no buckets");
      // Bounds the whole table at once: two counts, then buckets, then chains. With 3 buckets and
      // 10 chain entries that is 8 + 13 * 4 = 60 bytes. entry() relies on it and checks nothing
      // itself.
      const uint64_t base = offset_of(at, 8 + (uint64_t{nbucket} + nchain) * 4, "the symbol hash table");
      const auto entry = [&](uint64_t i) { return read<uint32_t>(base + 8 + i * 4); };
      uint64_t steps = 0;
      for (uint64_t b = 0; b < nbucket; ++b) {
        for (uint32_t s = entry(b); s != 0; s = entry(nbucket + s)) {
          // Must come before the loop's next step, which reads the chain entry of s and is in
          // bounds only for s below nchain.
          if (s >= nchain) fault("the symbol hash table names a symbol beyond its chains");
          // A loop never comes to symbol 0, so only a step count can end it. The second bound
          // scales with the table: 10 chain entries and 3 buckets allow 23 steps.
          if (++steps > MAX_CHAIN_STEPS || steps > uint64_t{nchain} * 2 + nbucket) fault("the symbol hash table's chains loop");
        }
      }
      // This table has one chain entry for each symbol, so their number is the number of symbols.
      symbols_ = std::max<uint64_t>(symbols_, nchain);
    }
    if (has(DT_GNU_HASH)) {
      const uint64_t at = value(DT_GNU_HASH);
      const std::string what = "the GNU symbol hash table";
      const auto nbuckets = read_at<uint32_t>(at, what);
      const auto symoffset = read_at<uint32_t>(at + 4, what);
      const auto bloom_size = read_at<uint32_t>(at + 8, what);
      const auto bloom_shift = read_at<uint32_t>(at + 12, what);
      if (nbuckets == 0) fault(what + " has no buckets");
      // The loader picks a filter word by masking with the size less one, which works only for a
      // power of two. A size of zero is refused as well.
      if (!power_of_two(bloom_size)) fault(what + "'s filter size is not a power of two");
      // Shifting a word by its own width or more is undefined in C++.
      if (bloom_shift >= 8 * sizeof(Addr)) fault(what + "'s filter shift is too large");
      // Four 32-bit words, then filter words as wide as an address, then the buckets. On a 64-bit
      // host, 2 filter words and 3 buckets put the buckets at at + 32 and the chains at at + 44.
      const uint64_t buckets = at + 16 + uint64_t{bloom_size} * sizeof(Addr);
      const uint64_t chains = buckets + uint64_t{nbuckets} * 4;
      // Covers the table up to the chains. Their length isn't stored anywhere, so each chain entry
      // is bounds-checked as it is read.
      offset_of(at, chains - at, what);
      // Symbols below symoffset are in the symbol table but not hashed, so they count even if
      // every bucket is empty.
      uint64_t count = symoffset, steps = 0;
      for (uint64_t b = 0; b < nbuckets; ++b) {
        uint64_t s = read_at<uint32_t>(buckets + b * 4, what);
        if (s == 0) continue;
        // Below symoffset the chain index s - symoffset would wrap round.
        if (s < symoffset) fault(what + " names a symbol below its first hashed one");
        // A chain ends at an entry with its lowest bit set.
        for (;; ++s) {
          if (++steps > MAX_CHAIN_STEPS) fault(what + " has chains without an end");
          if ((read_at<uint32_t>(chains + (s - symoffset) * 4, what + "'s chains") & 1) != 0) break;
        }
        // The highest symbol at the end of a chain gives the count. With symoffset 5 and a bucket
        // naming symbol 7, chain entries 2 and 3 are read; if entry 3 is odd, the chain ends at
        // symbol 8 and the count is at least 9.
        count = std::max(count, s + 1);
      }
      symbols_ = std::max(symbols_, count);
    }
    if (symbols_ > (uint64_t{1} << 24)) fault("more symbols than a module may have");
    // After this, reading a symbol below symbols_ can't fail. A relocation may name a higher one,
    // which symbol() bounds by itself.
    offset_of(symtab_, symbols_ * sizeof(Sym), "the dynamic symbol table");
  }

  Sym symbol(uint64_t i) const { return read_at<Sym>(symtab_ + i * sizeof(Sym), "the dynamic symbol table"); }

  // A symbol the hash tables count or a relocation names, checked once.
  std::vector<bool> checked_;
  void check_symbol(uint64_t i) {
    if (i >= (uint64_t{1} << 24)) fault("a relocation names a symbol beyond the symbol table");
    const auto index = static_cast<std::size_t>(i);
    if (index == 0) return;  // the null symbol, which symbols() checks
    if (index < checked_.size() && checked_[index]) return;
    // Grown on demand, since a relocation may name a symbol past the number the hash tables gave.
    if (index >= checked_.size()) checked_.resize(index + 1);
    // Marking before the checks is enough: a failed check throws and ends the whole run.
    checked_[index] = true;
    const Sym s = symbol(i);
    const std::string name = string_at(s.name, strprintf("symbol %llu", static_cast<unsigned long long>(i)));
    // The top bit of a version entry is a flag, not part of the number: 0x8003 means version 3.
    // versym_ is 0 for a module without versions, which skips the test.
    if (versym_ != 0 &&
        (read_at<uint16_t>(versym_ + i * 2, "the symbol version table") & 0x7FFF) > highest_version_)
      fault("symbol " + name + " has a version the module does not define or need");
    // Binding and type share one byte: info 0x12 is binding 1, type 2.
    const unsigned bind = s.info >> 4, type = s.info & 0xF, visibility = s.other & 3;
    if (bind != STB_LOCAL && bind != STB_GLOBAL && bind != STB_WEAK && bind != STB_GNU_UNIQUE)
      fault("symbol " + name + strprintf(" has a binding the loader does not know (%u)", bind));
    if (type > 6 && type != STT_GNU_IFUNC) fault("symbol " + name + strprintf(" is of a kind the loader does not know (%u)", type));
    if (s.shndx == SHN_UNDEF) {
      // An import that is local or not visible is taken for one of the
      // module's own, at offset 0: the loader's init or fini would call
      // the module's first byte.
      if (bind != STB_GLOBAL && bind != STB_WEAK) fault("symbol " + name + " is an import that is neither global nor weak");
      if (visibility != STV_DEFAULT) fault("symbol " + name + " is an import that is not of default visibility");
      return;
    }
    // These values aren't addresses relative to the module: one is absolute, the other an offset
    // into the thread-local block, so neither can be looked up in the segments.
    if (s.shndx == SHN_ABS || type == STT_TLS) return;
    // Any other index, reserved ones too, is the module's own: the loader
    // adds the module's base to the value.
    if (segment(s.value, s.size, false) == nullptr) fault("symbol " + name + " lies outside the load segments");
    // The loader calls it to learn the symbol's address.
    if ((s.info & 0xF) == STT_GNU_IFUNC && !code(s.value)) fault("symbol " + name + " has a resolver that is not code");
  }

  void symbols() {
    // Relocations that name no symbol take the first one's value.
    const Sym null = symbol(0);
    if (null.name != 0 || null.info != 0 || null.other != 0 || null.shndx != 0 || null.value != 0 || null.size != 0)
      fault("the first dynamic symbol is not the null symbol");
    for (uint64_t i = 1; i < symbols_; ++i) check_symbol(i);
  }

  // The loader looks each relocated symbol's version up by its index in
  // the version table without a bound, follows the records by their next
  // offsets (not by their counts) and asserts that every library a need
  // names is one the module needs.
  void versions() {
    // Leaves versym_ at 0, by which check_symbol() knows that there are no versions to compare.
    if (!has(DT_VERSYM) && !has(DT_VERNEED) && !has(DT_VERDEF)) return;
    // With either kind of version records the loader reads the table.
    if (!has(DT_VERSYM)) fault("version records without a symbol version table");
    uint64_t highest = 0, records = 0;
    // The records are followed until a next offset of 0, so this count is what ends a chain that
    // goes on too long.
    const auto count_record = [&](const char* what) {
      if (++records > MAX_VERSION_RECORDS) fault(std::string("too many ") + what);
    };
    if (has(DT_VERNEED)) {
      std::vector<std::string> needed;
      for (uint64_t n : needed_) needed.push_back(string_at(n, "a needed library"));
      const std::string what = "a version need";
      for (uint64_t at = value(DT_VERNEED);;) {
        count_record("version needs");
        // Fields are read at fixed offsets because these records have the same layout in both word
        // sizes. aux and next are byte distances from the start of the record they stand in.
        const auto version = read_at<uint16_t>(at, what);
        const auto file = read_at<uint32_t>(at + 4, what), aux = read_at<uint32_t>(at + 8, what);
        const auto next = read_at<uint32_t>(at + 12, what);
        if (version != 1) fault("a version need of unknown version");
        if (std::find(needed.begin(), needed.end(), string_at(file, what)) == needed.end())
          fault("a version need names a library the module does not need");
        for (uint64_t a = at + aux;;) {
          count_record("version needs");
          const auto other = read_at<uint16_t>(a + 6, what);
          const auto name = read_at<uint32_t>(a + 8, what);
          const auto anext = read_at<uint32_t>(a + 12, what);
          string_at(name, what);
          // Keeps the low 15 bits, as check_symbol() does, so the two numbers compare like with
          // like.
          highest = std::max<uint64_t>(highest, other & 0x7FFF);
          if (anext == 0) break;
          a += anext;
        }
        if (next == 0) break;
        at += next;
      }
    }
    if (has(DT_VERDEF)) {
      const std::string what = "a version definition";
      for (uint64_t at = value(DT_VERDEF);;) {
        count_record("version definitions");
        const auto version = read_at<uint16_t>(at, what), index = read_at<uint16_t>(at + 4, what);
        const auto aux = read_at<uint32_t>(at + 12, what), next = read_at<uint32_t>(at + 16, what);
        if (version != 1) fault("a version definition of unknown version");
        // The definition's own name is the first word of its first auxiliary record, hence two
        // reads before the string is checked.
        string_at(read_at<uint32_t>(at + aux, what), what);
        highest = std::max<uint64_t>(highest, index & 0x7FFF);
        if (next == 0) break;
        at += next;
      }
    }
    // Reached only with a version table present; a highest number of 0 means that no record gave
    // its symbols a version.
    if (highest == 0) fault("symbol versions without version definitions or needs");
    versym_ = value(DT_VERSYM);
    highest_version_ = highest;
  }
  uint64_t versym_ = 0, highest_version_ = 0;

  // Where relocations put addresses: the init and fini arrays' entries are
  // checked against them.
  // address -> whether every relocation there puts a routine's address
  // (code of the module, or a symbol of another object) there
  std::map<uint64_t, bool> relocated_;
  void relocated(uint64_t addr, bool routine) {
    // try_emplace leaves an existing entry alone, so a second relocation of the same address can
    // only turn its answer from true to false.
    const auto [it, first] = relocated_.try_emplace(addr, routine);
    if (!first) it->second = it->second && routine;
  }

  template <class R>
  void relocation_table(int64_t tag, int64_t size_tag, const char* what, uint64_t relative_count = 0) {
    if (!has(tag)) return;
    if (!has(size_tag)) fault(std::string(what) + " without their size");
    const uint64_t at = value(tag), size = value(size_tag);
    if (size % sizeof(R) != 0) fault(std::string(what) + " of a size that is not a whole number of entries");
    const uint64_t base = offset_of(at, size, what);
    for (uint64_t i = 0; i < size / sizeof(R); ++i) {
      const R r = read<R>(base + i * sizeof(R));
      const uint32_t type = E::type_of(r.info), sym = E::sym_of(r.info);
      const std::string name = strprintf("%s entry %llu", what, static_cast<unsigned long long>(i + 1));
      // With a relative_count of 3, the first three entries must be relative. The test comes
      // before the one for type 0, so an empty entry can't hide among them.
      if (i < relative_count && type != HOST.relative)
        fault(name + " is not relative, though the dynamic section counts it among the relative ones");
      if (type == 0) continue;
      if (!writable(r.offset, sizeof(Addr))) fault(name + " writes outside the module's writable segments");
      check_symbol(sym);
      if (type == HOST.copy) fault(name + " is a copy relocation, which a shared object may not have");
      if (!HOST.known(type)) fault(name + strprintf(" is of a kind a module does not have (%u)", type));
      uint64_t addend = 0;
      // RELA entries carry the addend, and sign extension makes a negative one work by wrapping:
      // 0x1100 plus -8 is 0x10F8. REL keeps it in the word to be relocated, which must therefore
      // be in the part of the segment the file fills.
      if constexpr (requires { r.addend; })
        addend = static_cast<uint64_t>(static_cast<int64_t>(r.addend));
      else
        addend = read_at<Addr>(r.offset, name);
      // The loader calls this address while it relocates.
      if (type == HOST.irelative && !code(addend)) fault(name + " calls a resolver that is not code");
      if (type == HOST.relative) {
        // The word becomes the module's base plus the addend, so the addend alone, as a
        // module-relative address, tells whether it leads to code.
        relocated(r.offset, code(addend));
      } else if (sym != 0 && (type == HOST.word || type == HOST.glob_dat || type == HOST.jump_slot)) {
        const Sym s = symbol(sym);
        // An absolute address would be written as it is, wherever it leads.
        if (s.shndx == SHN_ABS) fault(name + " names a symbol at an absolute address");
        const bool here = s.shndx != SHN_UNDEF;
        // An import counts as a routine because its definition is in another object. For the
        // module's own symbols only a word relocation adds the addend: value 0x1100 with addend
        // 0x20 is tested at 0x1120, while the table slots take the value alone.
        relocated(r.offset, !here || code(s.value + (type == HOST.word ? addend : 0)));
      } else {
        // Resolver results, thread-local values and words without a symbol are noted as no
        // routine, so an init or fini array entry can't rest on them.
        relocated(r.offset, false);
      }
    }
  }

  void relocations() {
    // The loader takes this many relocations for relative ones unseen.
    const int64_t count_tag = HOST.rela ? DT_RELACOUNT : DT_RELCOUNT;
    uint64_t relative_count = 0;
    if (has(count_tag)) {
      const int64_t table = HOST.rela ? DT_RELASZ : DT_RELSZ;
      // Divides the table's size instead of multiplying the count, which could overflow. A table
      // of 240 bytes with 24-byte entries allows a count of 10; 11 is refused.
      relative_count = value(count_tag);
      if (!has(table) || relative_count > value(table) / (HOST.rela ? sizeof(Rela) : sizeof(Rel)))
        fault("the dynamic section counts more relative relocations than there are");
    }
    if (HOST.rela) {
      if (has(DT_RELA) && (!has(DT_RELAENT) || value(DT_RELAENT) != sizeof(Rela))) fault("relocation entries of the wrong size");
      relocation_table<Rela>(DT_RELA, DT_RELASZ, "relocations", relative_count);
    } else {
      if (has(DT_REL) && (!has(DT_RELENT) || value(DT_RELENT) != sizeof(Rel))) fault("relocation entries of the wrong size");
      relocation_table<Rel>(DT_REL, DT_RELSZ, "relocations", relative_count);
    }
    if (has(DT_PLTREL) || has(DT_JMPREL)) {
      // Either of the first two tags calls for all three.
      if (!has(DT_PLTREL) || !has(DT_JMPREL) || !has(DT_PLTGOT)) fault("PLT relocations without their table");
      if (value(DT_PLTREL) != static_cast<uint64_t>(HOST.rela ? DT_RELA : DT_REL)) fault("PLT relocations of the wrong kind");
      // Covers only the table's first three words; further slots are checked as the targets of
      // their own relocations.
      if (!writable(value(DT_PLTGOT), 3 * sizeof(Addr))) fault("the PLT's table lies outside the writable segments");
      if (HOST.rela)
        relocation_table<Rela>(DT_JMPREL, DT_PLTRELSZ, "PLT relocations");
      else
        relocation_table<Rel>(DT_JMPREL, DT_PLTRELSZ, "PLT relocations");
    }
    if (has(DT_RELR)) {
      if (!has(DT_RELRSZ) || !has(DT_RELRENT) || value(DT_RELRENT) != sizeof(Addr)) fault("relative relocations of the wrong size");
      const uint64_t at = value(DT_RELR), size = value(DT_RELRSZ);
      if (size % sizeof(Addr) != 0) fault("relative relocations of a size that is not a whole number of entries");
      const uint64_t base = offset_of(at, size, "relative relocations");
      uint64_t where = 0;
      bool started = false;
      for (uint64_t i = 0; i < size / sizeof(Addr); ++i) {
        const uint64_t entry = read<Addr>(base + i * sizeof(Addr));
        const auto relocate = [&](uint64_t addr) {
          if (!writable(addr, sizeof(Addr))) fault("a relative relocation writes outside the module's writable segments");
          // This form has no room for an addend, so it is read from the word itself, which the
          // file must therefore fill.
          relocated(addr, code(read_at<Addr>(addr, "a relative relocation")));
        };
        // An even entry is an address to relocate; an odd one is a bitmap for the words that
        // follow the last position.
        if ((entry & 1) == 0) {
          relocate(entry);
          where = entry + sizeof(Addr);
          started = true;
        } else {
          // A bitmap has no address of its own and counts from the position an earlier entry set.
          if (!started) fault("relative relocations begin with a bitmap");
          // Bit 0 only marks the bitmap, so bit 1 stands for the word at where. On a 64-bit host,
          // address 0x3000 followed by bitmap 0xB relocates 0x3000, 0x3008 and 0x3018. The
          // position then moves on by 63 words, set or not, from 0x3008 to 0x3200, where a further
          // bitmap goes on.
          for (unsigned bit = 1; bit < 8 * sizeof(Addr); ++bit)
            if (((entry >> bit) & 1) != 0) relocate(where + (bit - 1) * sizeof(Addr));
          where += (8 * sizeof(Addr) - 1) * sizeof(Addr);
        }
      }
    }
  }

  // The loader calls these at load and unload.
  void routines() {
    // These two entries hold the routines' addresses directly, so no relocation is involved and
    // the address itself is tested.
    for (const auto& [tag, what] : {std::pair{DT_INIT, "init"}, std::pair{DT_FINI, "fini"}})
      if (has(tag) && !code(value(tag))) fault(std::string("the ") + what + " routine is not code");
    for (const auto& [tag, size_tag, what] :
         {std::tuple{DT_INIT_ARRAY, DT_INIT_ARRAYSZ, "init"}, std::tuple{DT_FINI_ARRAY, DT_FINI_ARRAYSZ, "fini"}}) {
      if (!has(tag)) continue;
      const std::string name = std::string("the ") + what + " array";
      if (!has(size_tag)) fault(name + " without its size");
      const uint64_t at = value(tag), size = value(size_tag);
      // The array need only lie in memory, because its contents are judged by the relocations that
      // set them and not by the file's bytes.
      if (size % sizeof(Addr) != 0 || segment(at, size, false) == nullptr) fault(name + " lies outside the load segments");
      for (uint64_t i = 0; i < size / sizeof(Addr); ++i) {
        // Looked up by the exact start of the entry; a relocation that begins at another byte does
        // not count.
        const auto r = relocated_.find(at + i * sizeof(Addr));
        // Without a relocation the entry would keep the file's value, to which the module's base
        // has not been added.
        if (r == relocated_.end()) fault(name + " holds an entry no relocation sets");
        if (!r->second) fault(name + " holds an entry that is not code");
      }
    }
  }
};

}  // namespace

// Only a Fault becomes a result; other exceptions, such as a failed allocation, pass on to the
// caller. The returned text is a copy and does not depend on the file's bytes.
std::optional<std::string> elf_fault(std::span<const uint8_t> file) {
  try {
    Checker<HostElf>(file).run();
    return std::nullopt;
  } catch (const Fault& f) {
    return f.text;
  }
}

}  // namespace bench::host
