// Text drawn with the bench's own rasteriser (stb_truetype, Debian's
// libstb-dev): the same glyph coverage on every build, from the font files
// the bench carries or the system's.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "bench/draw/image.h"

namespace bench::draw {

class Font {
 public:
  // Throws std::runtime_error naming the file.
  explicit Font(const std::filesystem::path& file);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Above and below the baseline, in pixels at `size` pixels to the em.
  double ascent(double size) const;
  double descent(double size) const;
  // How far the pen moves over `text` (UTF-8).
  double advance(std::string_view text, double size) const;
  // The left and right ends of a character's outline, in ems from the pen
  // (both 0 for one without an outline).
  std::pair<double, double> ink(uint32_t codepoint) const;
  // `text` with its baseline starting at pixel (x, y) of the target, at
  // `size_x` by `size_y` pixels to the em, within the clip; the character
  // starting at byte i in the colour `colour_at(i)` (premultiplied ARGB).
  // With `shift`, each character is drawn shift(character) ems to the right
  // of its place, the pen moving on as without it.
  void draw(const Canvas& canvas, double x, double y, double size_x, double size_y, std::string_view text,
            const std::function<uint32_t(std::size_t)>& colour_at,
            const std::function<double(uint32_t)>& shift = {}) const;

 private:
  struct Glyph {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<uint8_t> coverage;
  };
  const Glyph& glyph(int index, double scale_x, double scale_y, int qx, int qy) const;
  int index_of(uint32_t codepoint) const;
  std::vector<unsigned char> bytes_;
  struct Info;
  std::unique_ptr<Info> info_;
  double units_per_em_scale_ = 0;  // em scale for a size of 1
  int ascent_ = 0, descent_ = 0;
  mutable std::map<std::tuple<int, long, long, int, int>, Glyph> glyphs_;
};

// The font in `file`, read once per process and kept. Throws
// std::runtime_error naming the file.
const Font& font(const std::filesystem::path& file);

}  // namespace bench::draw
