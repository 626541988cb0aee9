/*
 * Decodes UTF-8 text, looks up each character's glyph in a TrueType file, rasterises it once per
 * size and quarter-pixel position, and blends the coverage into a 32-bit image. The constructor
 * keeps the whole file in memory and derives the em scale that the measuring and drawing methods
 * multiply by. Drawing goes from decoded character to glyph index to cached coverage to clipped
 * blend, with the pen kept as an unrounded double. A process-wide table hands out one instance per
 * path.
 */
#include "bench/draw/text.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

// stb_truetype's code in this file alone, its names private to it: the
// viewer's Dear ImGui links Debian's own stb, whose records differ.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace bench::draw {

// Defined here so that the header needs no stb type; the record points into bytes_, which must
// therefore stay unchanged for as long as it is used.
struct Font::Info {
  stbtt_fontinfo stb;
};

namespace {

// The next character of UTF-8 text at `at`; a byte that starts no sequence
// stands for itself (Latin-1).
uint32_t next_char(std::string_view s, std::size_t& at) {
  const auto b = static_cast<unsigned char>(s[at]);
  const std::size_t more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  // A sequence cut short by the end of the text falls back to its lead byte alone, so nothing past
  // the end is read.
  if (more == 0 || at + more >= s.size()) {
    ++at;
    return b;
  }
  // Keeps the lead byte's payload: 5, 4 or 3 bits for 1, 2 or 3 following bytes. C3 A9 gives 3,
  // then 3 << 6 | 0x29 = 0xE9.
  uint32_t c = b & (0x3Fu >> more);
  for (std::size_t k = 1; k <= more; ++k) {
    const auto n = static_cast<unsigned char>(s[at + k]);
    if ((n & 0xC0) != 0x80) {
      // Only the lead byte is consumed, so the byte that broke the sequence is decoded afresh next
      // time.
      ++at;
      return b;
    }
    c = c << 6 | (n & 0x3F);
  }
  at += more + 1;
  return c;
}

// Sub-pixel positions in quarters of a pixel: glyphs are kept per quarter.
constexpr int STEPS = 4;

}  // namespace

Font::Font(const std::filesystem::path& file) : info_(std::make_unique<Info>()) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error(file.string() + ": the font cannot be read");
  bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // stb gets no length, so a file too short for the 12-byte header is turned away before stb reads
  // it.
  const int offset = bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(bytes_.data(), 0) : -1;
  if (offset < 0 || stbtt_InitFont(&info_->stb, bytes_.data(), offset) == 0)
    throw std::runtime_error(file.string() + ": not a TrueType font file");
  units_per_em_scale_ = stbtt_ScaleForMappingEmToPixels(&info_->stb, 1.0f);
  int gap = 0;
  stbtt_GetFontVMetrics(&info_->stb, &ascent_, &descent_, &gap);
}

// Must stay in this file: destroying the unique_ptr needs Info complete.
Font::~Font() = default;

double Font::ascent(double size) const { return ascent_ * units_per_em_scale_ * size; }
double Font::descent(double size) const { return -descent_ * units_per_em_scale_ * size; }

int Font::index_of(uint32_t codepoint) const {
  return stbtt_FindGlyphIndex(&info_->stb, static_cast<int>(codepoint));
}

double Font::advance(std::string_view text, double size) const {
  double pen = 0;
  for (std::size_t at = 0; at < text.size();) {
    int adv = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->stb, index_of(next_char(text, at)), &adv, &bearing);
    // Summed in whole font units and scaled once at the end, without kerning.
    pen += adv;
  }
  return pen * units_per_em_scale_ * size;
}

std::pair<double, double> Font::ink(uint32_t codepoint) const {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (stbtt_GetGlyphBox(&info_->stb, index_of(codepoint), &x0, &y0, &x1, &y1) == 0) return {0, 0};
  return {x0 * units_per_em_scale_, x1 * units_per_em_scale_};
}

const Font::Glyph& Font::glyph(int index, double scale_x, double scale_y, int qx, int qy) const {
  // Scales are rounded to whole billionths so that they compare exactly as key parts.
  const auto key = std::make_tuple(index, std::lround(scale_x * 1e9), std::lround(scale_y * 1e9), qx, qy);
  if (auto it = glyphs_.find(key); it != glyphs_.end()) return it->second;
  Glyph g;
  const auto fx = static_cast<float>(scale_x), fy = static_cast<float>(scale_y);
  const float shift_x = static_cast<float>(qx) / STEPS, shift_y = static_cast<float>(qy) / STEPS;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  stbtt_GetGlyphBitmapBoxSubpixel(&info_->stb, index, fx, fy, shift_x, shift_y, &x0, &y0, &x1, &y1);
  // A glyph without an outline, or 8192 pixels or more on a side, is cached with empty coverage,
  // which draw skips.
  if (x1 > x0 && y1 > y0 && (x1 - x0) < 8192 && (y1 - y0) < 8192) {
    g = {x0, y0, x1 - x0, y1 - y0, std::vector<uint8_t>(static_cast<std::size_t>(x1 - x0) * (y1 - y0))};
    stbtt_MakeGlyphBitmapSubpixel(&info_->stb, g.coverage.data(), g.w, g.h, g.w, fx, fy, shift_x, shift_y, index);
  }
  // Map nodes don't move on insertion, so references returned earlier stay valid.
  return glyphs_.emplace(key, std::move(g)).first->second;
}

void Font::draw(const Canvas& canvas, double x, double y, double size_x, double size_y, std::string_view text,
                const std::function<uint32_t(std::size_t)>& colour_at,
                const std::function<double(uint32_t)>& shift) const {
  Image& t = *canvas.target;
  // Written as !(size > 0) so that NaN is refused too.
  if (t.format() == Format::a8 || !(size_x > 0) || !(size_y > 0) || size_x > 16384 || size_y > 16384) return;
  const Box clip = canvas.clip.meet({0, 0, t.width(), t.height()});
  const double scale_x = units_per_em_scale_ * size_x, scale_y = units_per_em_scale_ * size_y;
  // Snaps the baseline to the nearest quarter: y = 10.3 gives 10.25, hence by = 10 and qy = 1.
  const double base = std::floor(y * STEPS + 0.5) / STEPS;
  if (!(std::abs(base) < 1e9) || !(std::abs(x) < 1e9)) return;
  const auto by = static_cast<int>(std::floor(base));
  const int qy = static_cast<int>(std::lround((base - by) * STEPS));
  double pen = x;
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t start = at;
    const uint32_t character = next_char(text, at);
    const int index = index_of(character);
    const double moved = shift ? shift(character) * size_x : 0.0;
    const double place = std::floor((pen + moved) * STEPS + 0.5) / STEPS;
    const auto bx = static_cast<int>(std::floor(place));
    const int qx = static_cast<int>(std::lround((place - bx) * STEPS));
    const Glyph& g = glyph(index, scale_x, scale_y, qx, qy);
    int adv = 0, bearing = 0;
    stbtt_GetGlyphHMetrics(&info_->stb, index, &adv, &bearing);
    // Advances before the empty-glyph check, so spaces still move the pen; the snapping of `place`
    // never feeds back into it.
    pen += adv * scale_x;
    if (g.coverage.empty()) continue;
    const uint32_t c = colour_at(start);
    const Box box = clip.meet({bx + g.x0, by + g.y0, bx + g.x0 + g.w, by + g.y0 + g.h});
    if (canvas.measured(box)) continue;
    for (int py = box.y0; py < box.y1; ++py) {
      uint32_t* row = t.row32(py);
      // Offset so that target column px indexes the glyph's row directly; box lies within the
      // glyph's rectangle, which keeps the index in range.
      const uint8_t* cover = &g.coverage[static_cast<std::size_t>(py - by - g.y0) * g.w] - (bx + g.x0);
      for (int px = box.x0; px < box.x1; ++px)
        if (cover[px] != 0) row[px] = over(times(c, cover[px]), row[px]);
    }
  }
}

const Font& font(const std::filesystem::path& file) {
  static std::mutex lock;
  static std::map<std::filesystem::path, std::unique_ptr<Font>> fonts;
  std::lock_guard<std::mutex> guard(lock);
  auto& f = fonts[file];
  if (!f) {
    try {
      f = std::make_unique<Font>(file);
    } catch (...) {
      // Removes the null entry, so a later call for this path tries the file again.
      fonts.erase(file);
      throw;
    }
  }
  return *f;
}

}  // namespace bench::draw
