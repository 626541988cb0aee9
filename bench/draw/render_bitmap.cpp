/*
 * Reads and writes uncompressed BMP files, and turns a bitmap's pixels into the surfaces the
 * painters copy. BitmapStore finds a Bitmap by module and id and keeps it. The Bitmap builds a
 * surface for a variant, light, scale and phase when first asked, and hands out the same one until
 * a release. A scaled request goes through a short list of recent answers, then a map, and only
 * then to sorting and resampling the pixels. Surface pointers and run lists handed out belong to
 * the Bitmap, so a release may end them.
 */
#include "bench/draw/render_bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "bench/draw/resample.h"
#include "bench/host/text.h"

namespace bench::draw {

namespace {

// The largest BMP header there is (BITMAPV5HEADER) is 124 bytes; pixels
// may follow the palette after a gap (an alignment, a profile), not a far
// one.
constexpr std::size_t MAX_BMP_HEADER = 1024, MAX_BMP_GAP = 64 * 1024;

// Little-endian with no bounds check: the caller must have checked that the bytes exist.
uint32_t u16(const std::vector<uint8_t>& b, std::size_t at) { return b[at] | (b[at + 1] << 8); }
// The top byte is widened before its shift, since a byte of 0x80 or more, promoted to int, would
// run into the sign bit.
uint32_t u32(const std::vector<uint8_t>& b, std::size_t at) {
  return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
int32_t s32(const std::vector<uint8_t>& b, std::size_t at) { return static_cast<int32_t>(u32(b, at)); }

// Low byte first, whatever the byte order of the machine; put32 builds on this and writes the low
// half first.
void put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v) {
  put16(b, v & 0xFFFF);
  put16(b, v >> 16);
}

// The top three bits are repeated at the bottom so that the range is filled: 0 stays 0, 16 gives
// 128 | 4 = 132 and 31 gives 248 | 7 = 255.
uint8_t five_to_eight(uint32_t v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }

// The match is exact: (1,0,0) is neither black nor window and counts as an ordinary colour.
bool is_black(const uint8_t* p) { return p[0] == 0 && p[1] == 0 && p[2] == 0; }
bool is_window(const uint8_t* p) { return p[0] == 1 && p[1] == 1 && p[2] == 1; }

}  // namespace

namespace {

// How much of a file the bitmap its header describes takes: header,
// palette and pixel rows. The header's own bytes where it makes no sense
// (read_bmp then says what is wrong).
std::size_t bmp_extent(const std::vector<uint8_t>& b) {
  // 54 bytes are the file header (14) and the smallest info header taken (40); every field read
  // below lies within them.
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') return b.size();
  const std::size_t data_at = u32(b, 10), header_size = u32(b, 14);
  const int32_t width = s32(b, 18), raw_height = s32(b, 22);
  const uint32_t bpp = u16(b, 28);
  // INT32_MIN is ruled out before std::abs, as it has no positive counterpart. The same limits
  // stand in read_bmp, which turns them into errors.
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN || width > 16384 || std::abs(raw_height) > 16384 ||
      bpp > 32 || header_size > MAX_BMP_HEADER)
    return b.size();
  // Rows are padded to whole groups of 4 bytes: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32
  // = 4 groups, so 16 bytes.
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  // A full palette of 256 entries is always allowed for, even where the pixels end sooner. The sum
  // may exceed the file's length; the caller trims to what was read.
  return std::max<std::size_t>(14 + header_size + 256 * 4, data_at + stride * static_cast<std::size_t>(std::abs(raw_height)));
}

}  // namespace

Pixels read_bmp(const std::filesystem::path& file) {
  // Only what the header says is read: a panel may name any file at all as
  // its background, a sparse one of gigabytes or a FIFO.
  std::error_code ec;
  // Tested before opening, because opening a FIFO that has no writer would block. With the error
  // code, a failed test gives false and ends as a BitmapError too.
  if (!std::filesystem::is_regular_file(file, ec)) throw BitmapError(file.string() + ": not a plain file");
  std::ifstream in(file, std::ios::binary);
  if (!in) throw BitmapError(file.string() + ": cannot be read");
  std::vector<uint8_t> b(54);
  in.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(b.size()));
  b.resize(static_cast<std::size_t>(in.gcount()));
  // For a file under 54 bytes the extent equals what was read, so the ended stream is not read
  // again.
  if (const std::size_t extent = bmp_extent(b); extent > b.size()) {
    const std::size_t had = b.size();
    b.resize(extent);
    in.read(reinterpret_cast<char*>(b.data() + had), static_cast<std::streamsize>(extent - had));
    // Cut to the bytes that arrived, so that the length checks in read_bmp see a short file as
    // short and not as padded with zeros.
    b.resize(had + static_cast<std::size_t>(in.gcount()));
  }
  return read_bmp(b, file);
}

// The path only names the picture in errors; the bytes may as well come from inside a module. All
// lengths are checked before the pixel loop, which then indexes without checks, save for palette
// indices.
Pixels read_bmp(const std::vector<uint8_t>& b, const std::filesystem::path& file) {
  const auto fail = [&](const char* fault) { return BitmapError(file.string() + ": " + fault); };
  if (b.size() < 54 || b[0] != 'B' || b[1] != 'M') throw fail("not a BMP file");
  const uint32_t data_at = u32(b, 10);
  const uint32_t header_size = u32(b, 14);
  if (header_size < 40 || header_size > MAX_BMP_HEADER) throw fail("not a BITMAPINFOHEADER bitmap");
  const int32_t width = s32(b, 18);
  const int32_t raw_height = s32(b, 22);
  const uint32_t bpp = u16(b, 28);
  const uint32_t compression = u32(b, 30);
  uint32_t colours = u32(b, 46);
  if (compression != 0) throw fail("compressed bitmaps are not supported (BI_RGB only)");
  if (bpp != 8 && bpp != 16 && bpp != 24) throw fail("only 8, 16 and 24 bits per pixel are supported");
  if (width <= 0 || raw_height == 0 || raw_height == INT32_MIN || width > 16384 || std::abs(raw_height) > 16384)
    throw fail("bad size");
  const bool top_down = raw_height < 0;
  const int height = std::abs(raw_height);
  // In an 8-bit BMP a colour count of 0 means the full 256.
  if (bpp == 8 && colours == 0) colours = 256;
  const std::size_t palette_at = 14 + header_size;
  // The count is tested first, so colours * 4 cannot wrap around in 32 bits.
  if (bpp == 8 && (colours > 256 || palette_at + colours * 4 > b.size())) throw fail("bad palette");
  const std::size_t stride = ((static_cast<std::size_t>(width) * bpp + 31) / 32) * 4;
  // Pixels far beyond the header and palette are no bitmap's.
  if (data_at > palette_at + 256 * 4 + MAX_BMP_GAP) throw fail("pixel data lies far beyond the header");
  if (data_at + stride * height > b.size()) throw fail("pixel data is cut short");

  // The result is RGB, top row first, without row padding, whichever way the file stores it.
  Pixels out{width, height, std::vector<uint8_t>(static_cast<std::size_t>(width) * height * 3)};
  for (int y = 0; y < height; ++y) {
    // A positive height means the bottom row comes first: with height 3, y = 0 reads stored row 2.
    const std::size_t row = data_at + stride * static_cast<std::size_t>(top_down ? y : height - 1 - y);
    uint8_t* dst = &out.rgb[static_cast<std::size_t>(y) * width * 3];
    for (int x = 0; x < width; ++x, dst += 3) {
      if (bpp == 24) {
        const uint8_t* p = &b[row + x * 3u];
        dst[0] = p[2], dst[1] = p[1], dst[2] = p[0];
      } else if (bpp == 16) {
        // Five bits a channel, red highest, the top bit ignored: 0x7C00 gives (255, 0, 0).
        const uint32_t v = u16(b, row + x * 2u);
        dst[0] = five_to_eight((v >> 10) & 31), dst[1] = five_to_eight((v >> 5) & 31), dst[2] = five_to_eight(v & 31);
      } else {
        const uint32_t index = b[row + x];
        // Only `colours` entries were checked to lie in the file, so a larger index could read
        // past its end.
        if (index >= colours) throw fail("pixel names a colour beyond the palette");
        const uint8_t* p = &b[palette_at + index * 4];
        dst[0] = p[2], dst[1] = p[1], dst[2] = p[0];
      }
    }
  }
  return out;
}

// Writes 24 bits per pixel, uncompressed, with the pixels straight after the 54 header bytes, a
// form read_bmp takes back.
void write_bmp(const std::filesystem::path& file, const Pixels& px) {
  const std::size_t stride = ((static_cast<std::size_t>(px.width) * 24 + 31) / 32) * 4;
  const auto image_size = static_cast<uint32_t>(stride * px.height);
  std::vector<uint8_t> b = {'B', 'M'};
  put32(b, 54 + image_size);
  put32(b, 0);
  put32(b, 54);
  put32(b, 40);
  put32(b, static_cast<uint32_t>(px.width));
  put32(b, static_cast<uint32_t>(px.height));
  put16(b, 1);
  put16(b, 24);
  put32(b, 0);
  put32(b, image_size);
  put32(b, 2835);
  put32(b, 2835);
  put32(b, 0);
  put32(b, 0);
  // The height was written as positive, so the bottom row must go first.
  for (int y = px.height - 1; y >= 0; --y) {
    for (int x = 0; x < px.width; ++x) {
      const uint8_t* p = &px.rgb[(static_cast<std::size_t>(y) * px.width + x) * 3];
      b.push_back(p[2]);
      b.push_back(p[1]);
      b.push_back(p[0]);
    }
    // Fills the row up to the stride: 5 pixels take 15 bytes and get one zero.
    for (std::size_t pad = static_cast<std::size_t>(px.width) * 3; pad < stride; ++pad) b.push_back(0);
  }
  std::ofstream out(file, std::ios::binary);
  out.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // A failed open is noticed here too, since the stream stays in its failed state.
  if (!out) throw BitmapError(file.string() + ": cannot be written");
}

// With no file to read again, file_ stays empty, and that keeps the pixels from being dropped
// later. The size is taken from pixels_, which must therefore be declared before width_ and
// height_.
Bitmap::Bitmap(Pixels pixels) : pixels_(std::move(pixels)), width_(pixels_->width), height_(pixels_->height) {}

// Reading at once makes a bad file throw here, and the size is known even after the pixels are
// dropped. file_ must be declared before pixels_.
Bitmap::Bitmap(std::filesystem::path file)
    : file_(std::move(file)), pixels_(read_bmp(file_)), width_(pixels_->width), height_(pixels_->height) {}

// Reads the file again if the pixels were dropped. The reference holds only until the next build,
// has_frame or release, which may drop them again.
const Pixels& Bitmap::pixels() {
  if (!pixels_) {
    pixels_ = read_bmp(file_);
    // Surfaces already built and copies still to come rely on the first size.
    if (pixels_->width != width_ || pixels_->height != height_)
      throw BitmapError(file_.string() + ": changed its size while the bench was drawing");
  }
  return *pixels_;
}

// Sorting pixels into the variants is a colour rule; every geometric step
// (scaling, turning, shifting) is the painters'.
Surface Bitmap::build(Variant variant) {
  // This refers into pixels_, so it must not be used after the reset at the end.
  const Pixels& px = pixels();
  Surface s = make_surface(variant == Variant::window ? Format::a8 : Format::argb32, px.width, px.height);
  for (int y = 0; y < px.height; ++y) {
    for (int x = 0; x < px.width; ++x) {
      const uint8_t* p = &px.rgb[(static_cast<std::size_t>(y) * px.width + x) * 3];
      if (variant == Variant::window) {
        s->row8(y)[x] = is_window(p) ? 255 : 0;
        continue;
      }
      // Variants other than keyed and frame show every pixel, black and (1,1,1) included.
      bool shown = true;
      if (variant == Variant::keyed) shown = !is_black(p);
      if (variant == Variant::frame) shown = !is_black(p) && !is_window(p);
      // A hidden pixel is 0 in all channels, not just in alpha; a shown (16, 32, 48) becomes
      // 0xFF102030.
      s->row32(y)[x] = shown ? (0xFFu << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2] : 0u;
    }
  }
  // A bitmap read from a file reads it again for its next variant.
  if (!file_.empty()) pixels_.reset();
  return s;
}

namespace {

// std::llround inline (the nearest whole number, halves away from zero;
// 0 beyond 2^62): a frame makes keys of each picture's scale and phase.
int64_t nearest(double v) {
  // Written as a negation so that NaN, which fails every comparison, also gives 0 and never
  // reaches the cast.
  if (!(std::abs(v) < 0x1p62)) return 0;
  auto t = static_cast<int64_t>(v);
  // The cast cuts towards zero, so the rest has the sign of v: 2.5 leaves 0.5 and gives 3, -2.5
  // leaves -0.5 and gives -3.
  const double rest = v - static_cast<double>(t);
  if (rest >= 0.5) ++t;
  if (rest <= -0.5) --t;
  return t;
}
// Phases that round to the same step share one surface: 0.25 and 0.26 both give 8.
int in_32nds(double phase) { return static_cast<int>(nearest(phase * 32)); }

// A mask's window is coverage alone: no light changes it.
Light for_variant(Variant variant, Light light) { return variant == Variant::window ? Light{} : light; }

}  // namespace

Image* Bitmap::surface(Variant variant, Light light) {
  light = for_variant(variant, light);
  const std::pair<int, Light> key{static_cast<int>(variant), light};
  auto it = surfaces_.find(key);
  if (it != surfaces_.end()) return it->second.get();
  Surface s;
  if (light.full()) {
    s = build(variant);
  } else {
    // The full-light surface is made and kept first; the light changes pixels in place, so it
    // works on a copy.
    Image* full = surface(variant);
    s = make_surface(Format::argb32, width_, height_);
    copy(Canvas(*s), *full, 0, 0);
    light.apply(*s);
  }
  return surfaces_.emplace(key, std::move(s)).first->second.get();
}

Image* Bitmap::scaled(Variant variant, Light light, double sx, double sy, double phase_x,
                                double phase_y) {
  light = for_variant(variant, light);
  const int qx = in_32nds(phase_x), qy = in_32nds(phase_y);
  // Unscaled and unshifted, the full-size surface serves as it is. A phase of 0.01 counts as none,
  // as 0.32 rounds to 0.
  if (std::abs(sx - 1.0) < 1e-9 && std::abs(sy - 1.0) < 1e-9 && qx == 0 && qy == 0) return surface(variant, light);
  return kept(variant, light, sx, sy, qx, qy).surface.get();
}

// Also gives the box of pixels that are not 0, measured once and kept with the surface. That is
// why this overload goes through kept() even at scale 1.
Image* Bitmap::scaled(Variant variant, Light light, double sx, double sy, double phase_x,
                                double phase_y, Bounds& shown) {
  light = for_variant(variant, light);
  Kept& k = kept(variant, light, sx, sy, in_32nds(phase_x), in_32nds(phase_y));
  if (!k.shown) {
    const Image& s = *k.surface;
    // Starts inside out so that the first pixel found sets all four sides. The right and bottom
    // ends are exclusive: a lone pixel at (3, 5) gives 3, 5, 4, 6.
    Bounds b{s.width(), s.height(), 0, 0};
    for (int y = 0; y < s.height(); ++y)
      for (int x = 0; x < s.width(); ++x) {
        if (s.pixel(x, y) == 0) continue;
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
      }
    // With nothing shown the box is still inside out; it becomes all zeros.
    if (b.x0 >= b.x1 || b.y0 >= b.y1) b = {};
    k.shown = b;
  }
  shown = *k.shown;
  return k.surface.get();
}

const MaskRuns& Bitmap::window_runs(double sx, double sy, double phase_x, double phase_y) {
  Kept& k = kept(Variant::window, Light{}, sx, sy, in_32nds(phase_x), in_32nds(phase_y));
  // Worked out on the first request only, then kept and dropped together with the surface.
  if (!k.runs) k.runs = runs_of(*k.surface);
  return *k.runs;
}

// The surface and its runs come from the same entry, so they match and last equally long.
std::pair<Image*, const PictureRuns*> Bitmap::scaled_runs(Variant variant, Light light, double sx,
                                                                     double sy, double phase_x, double phase_y) {
  light = for_variant(variant, light);
  Kept& k = kept(variant, light, sx, sy, in_32nds(phase_x), in_32nds(phase_y));
  if (!k.picture_runs) k.picture_runs = picture_runs(*k.surface);
  return {k.surface.get(), &*k.picture_runs};
}

// Tries the recent answers before the map, comparing scales exactly. A scale that differs by a
// hair misses here but can still meet its entry in the map, where scales are rounded.
Bitmap::Kept& Bitmap::kept(Variant variant, Light light, double sx, double sy, int qx, int qy) {
  for (const Recent& r : recent_)
    if (r.kept != nullptr && r.variant == variant && r.sx == sx && r.sy == sy && r.qx == qx && r.qy == qy &&
        r.light == light) {
      // A hit here bypasses the map, so it must set the mark itself, or release_unused would drop
      // a surface in use.
      r.kept->used = true;
      return *r.kept;
    }
  Kept& k = kept_in_map(variant, light, sx, sy, qx, qy);
  // The counter runs round the list, so the oldest answer is overwritten.
  recent_[next_recent_++ % recent_.size()] = {variant, light, sx, sy, qx, qy, &k};
  return k;
}

Bitmap::Kept& Bitmap::kept_in_map(Variant variant, Light light, double sx, double sy, int qx, int qy) {
  // Scales are told apart to a millionth: 0.5 and 0.5000001 both give 500000 and share the surface
  // made for whichever came first.
  const auto key = std::make_tuple(static_cast<int>(variant), light, nearest(sx * 1e6), nearest(sy * 1e6), qx, qy);
  if (auto it = scaled_.find(key); it != scaled_.end()) {
    it->second.used = true;
    return it->second;
  }
  // Scaled from the picture in full light, then lit: no full-size
  // copy is kept for a picture that is only drawn scaled.
  Surface built;
  Image* full = nullptr;
  // A full-size surface that is already kept is used; otherwise one is built just for this call
  // and freed on return.
  if (auto it = surfaces_.find({static_cast<int>(variant), Light{}}); it != surfaces_.end()) {
    full = it->second.get();
  } else {
    built = build(variant);
    full = built.get();
  }
  // The phase is taken from the rounded steps, not from the caller's value, so that requests with
  // one key get the same pixels: step 8 is 0.25.
  Surface s = resample(*full, {sx, sy, qx / 32.0, qy / 32.0}, variant == Variant::window ? 0 : MARGIN);
  light.apply(*s);
  return scaled_.emplace(key, Kept{std::move(s)}).first->second;
}

// Tells whether a mask has any colour to draw besides its window and black. The search stops at
// the first such pixel and the answer outlives every release.
bool Bitmap::has_frame() {
  if (!has_frame_) {
    const Pixels& px = pixels();
    bool any = false;
    for (std::size_t i = 0; i + 2 < px.rgb.size() && !any; i += 3) any = !is_black(&px.rgb[i]) && !is_window(&px.rgb[i]);
    has_frame_ = any;
    if (!file_.empty()) pixels_.reset();
  }
  return *has_frame_;
}

// Drops the scaled surfaces not marked as used since the last call, and all full-size ones. Two
// calls with no drawing between them leave nothing scaled.
void Bitmap::release_unused() {
  if (!file_.empty()) pixels_.reset();
  surfaces_.clear();
  // The list points into scaled_, so it must be emptied whenever entries there are erased.
  recent_ = {};
  // Erasing comes before the marks are cleared; the other way round every entry would go.
  std::erase_if(scaled_, [](const auto& kept) { return !kept.second.used; });
  for (auto& [key, kept] : scaled_) kept.used = false;
}

// Pixels without a file stay, since nothing could bring them back.
void Bitmap::release_all() {
  if (!file_.empty()) pixels_.reset();
  surfaces_.clear();
  recent_ = {};
  scaled_.clear();
}

namespace {
std::size_t surface_bytes(const Image* s) { return s->bytes(); }
}  // namespace

// Counts pixel storage only; run lists and boxes are left out.
std::size_t Bitmap::kept_bytes() const {
  std::size_t bytes = pixels_ ? pixels_->rgb.size() : 0;
  for (const auto& [key, s] : surfaces_) bytes += surface_bytes(s.get());
  for (const auto& [key, kept] : scaled_) bytes += surface_bytes(kept.surface.get());
  return bytes;
}

BitmapStore::BitmapStore(std::vector<std::filesystem::path> directories) : directories_(std::move(directories)) {}

// Directories are searched in order, and in each the module's own folder comes before the plain
// one. A miss is kept as null, so it costs one search; a file that cannot be read throws and
// leaves no entry.
Bitmap* BitmapStore::find(const std::string& module, int32_t id) {
  const auto key = std::make_pair(module, id);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second.get();
  std::unique_ptr<Bitmap> found;
  const std::string name = std::to_string(id) + ".bmp";
  for (const auto& dir : directories_) {
    for (const auto& candidate : {dir / module / name, dir / name}) {
      std::error_code ec;
      if (std::filesystem::is_regular_file(candidate, ec)) {
        found = std::make_unique<Bitmap>(candidate);
        break;
      }
    }
    if (found) break;
  }
  return cache_.emplace(key, std::move(found)).first->second.get();
}

Bitmap* BitmapStore::find(const host::Module& module, int32_t id) { return find(module, module.name(), id); }

// Loose files win over the bitmaps the module carries itself.
Bitmap* BitmapStore::find(const host::Module& module, const std::string& name, int32_t id) {
  if (Bitmap* b = find(name, id)) return b;
  auto file = module.bitmap_file(id);
  if (!file) return nullptr;
  // The search above left a null under this key, which is now replaced. If reading throws, the
  // null stays and the next call tries the module again.
  auto& kept = cache_[{name, id}];
  // The path made here serves error messages only; the Bitmap is built from pixels and so keeps
  // them in memory.
  kept = std::make_unique<Bitmap>(read_bmp(*file, module.file() / std::to_string(id)));
  return kept.get();
}

// Replacing an entry destroys the old Bitmap, so its pointers end here. The raised generation
// tells those who keep such pointers to look them up again.
void BitmapStore::add(const std::string& module, int32_t id, Pixels pixels) {
  cache_[{module, id}] = std::make_unique<Bitmap>(std::move(pixels));
  ++generation_;
}

// The Bitmaps themselves stay, so pointers from find remain valid; only what they hold is thinned
// out. Entries kept as null are passed over.
void BitmapStore::release_unused() {
  for (auto& [key, b] : cache_)
    if (b) b->release_unused();
}

void BitmapStore::release_all() {
  for (auto& [key, b] : cache_)
    if (b) b->release_all();
}

std::size_t BitmapStore::kept_bytes() const {
  std::size_t bytes = 0;
  for (const auto& [key, b] : cache_)
    if (b) bytes += b->kept_bytes();
  return bytes;
}

}  // namespace bench::draw
