// Bitmaps for the renderer: uncompressed Windows BMP files (or a Windows
// module's bitmap resources) read into pictures, with the variants the
// drawing rules need, cached per id.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "bench/draw/image.h"
#include "bench/draw/lighting.h"
#include "bench/draw/render_runs.h"
#include "bench/draw/turned_paint.h"
#include "bench/host/module.h"

namespace bench::draw {

class BitmapError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Pixels as read, top row first, 8 bits per channel.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3
  uint8_t r(int x, int y) const { return rgb[(static_cast<std::size_t>(y) * width + x) * 3]; }
};

// Reads a BITMAPINFOHEADER bitmap of 8 (palette), 16 (5-5-5) or 24 bits per
// pixel, BI_RGB, bottom-up or top-down. Throws BitmapError naming the file.
Pixels read_bmp(const std::filesystem::path& file);
// The same from the file's bytes; `file` names it in errors.
Pixels read_bmp(const std::vector<uint8_t>& bytes, const std::filesystem::path& file);
// Writes 24-bit BI_RGB, bottom-up (for test pictures).
void write_bmp(const std::filesystem::path& file, const Pixels& pixels);

// The ways one bitmap is drawn.
enum class Variant {
  opaque,  // every pixel
  keyed,   // pure black (0,0,0) left out: draw flag 0x1
  window,  // alpha only: where a mask has the colour (1,1,1)
  frame,   // a mask's other colours: neither black nor (1,1,1)
};

class Bitmap {
 public:
  explicit Bitmap(Pixels pixels);
  // A bitmap read from `file`, and read again whenever its pixels are
  // needed: they are dropped once a variant is built from them.
  explicit Bitmap(std::filesystem::path file);
  int width() const { return width_; }
  int height() const { return height_; }
  // A picture for drawing, shown in `light` for colour variants; built once
  // per variant and light.
  Image* surface(Variant variant, Light light = {});
  // The same scaled by (sx, sy) (bench/draw/resample.h) and shifted right
  // and down by a sub-pixel phase (0 … 1, in 1/32 steps), so that a placed
  // gauge draws it with whole-pixel copies; built once per set of values.
  Image* scaled(Variant variant, Light light, double sx, double sy, double phase_x = 0,
                          double phase_y = 0);
  // Scaled colour pictures have this many transparent pixels around them,
  // readable beyond their edges (paint_turned's margin).
  static constexpr int MARGIN = 2;
  // The box of a scaled surface's pixels that are not fully transparent:
  // [x0, x1) × [y0, y1), empty when all are.
  struct Bounds {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // The same as scaled, with the box of what it shows (for the window
  // variant, of what it lets through).
  Image* scaled(Variant variant, Light light, double sx, double sy, double phase_x, double phase_y,
                          Bounds& shown);
  // The runs of the scaled window variant's rows that let anything through.
  const MaskRuns& window_runs(double sx, double sy, double phase_x, double phase_y);
  // The same as scaled, a copy of its own even when not scaled, with the
  // runs of its rows that show anything (for a variant other than window).
  std::pair<Image*, const PictureRuns*> scaled_runs(Variant variant, Light light, double sx, double sy,
                                                               double phase_x, double phase_y);
  // Whether any pixel is neither pure black nor the window colour (1,1,1):
  // a mask with a frame to draw.
  bool has_frame();
  // Drops the full-size surfaces, and every scaled surface not used since
  // the last call.
  void release_unused();
  // Drops every surface: the next drawing builds what it needs again.
  void release_all();
  // Bytes of pixels kept now.
  std::size_t kept_bytes() const;

 private:
  const Pixels& pixels();
  Surface build(Variant variant);
  std::filesystem::path file_;  // empty: the pixels were given and are kept
  std::optional<Pixels> pixels_;
  int width_ = 0, height_ = 0;
  std::optional<bool> has_frame_;
  struct Kept {
    Surface surface;
    bool used = true;
    std::optional<Bounds> shown;
    std::optional<MaskRuns> runs;
    std::optional<PictureRuns> picture_runs;
  };
  Kept& kept(Variant variant, Light light, double sx, double sy, int qx, int qy);
  Kept& kept_in_map(Variant variant, Light light, double sx, double sy, int qx, int qy);
  std::map<std::pair<int, Light>, Surface> surfaces_;
  std::map<std::tuple<int, Light, int64_t, int64_t, int, int>, Kept> scaled_;
  // The last few kept surfaces asked for, by the very values asked with: a
  // frame asks for each several times (measured, drawn; a mask's window,
  // runs and frame), and the map's key costs more to make than to compare.
  struct Recent {
    Variant variant;
    Light light;
    double sx, sy;
    int qx, qy;
    Kept* kept = nullptr;
  };
  std::array<Recent, 4> recent_{};
  std::size_t next_recent_ = 0;
};

// Bitmap files by module and id: `<dir>/<module>/<id>.bmp` or `<dir>/<id>.bmp`
// under each directory in turn. A missing file is remembered as missing.
class BitmapStore {
 public:
  explicit BitmapStore(std::vector<std::filesystem::path> directories);
  // Null when no file holds the bitmap; throws BitmapError for a bad file.
  Bitmap* find(const std::string& module, int32_t id);
  // The same, and where no file holds it, the bitmap the module carries as
  // a resource (a Windows module, on Windows).
  Bitmap* find(const host::Module& module, int32_t id);
  // The same with the module's name already at hand.
  Bitmap* find(const host::Module& module, const std::string& name, int32_t id);
  // Adds a bitmap directly (tests).
  void add(const std::string& module, int32_t id, Pixels pixels);
  // Counts the calls to add: a bitmap found before may have been replaced.
  std::size_t generation() const { return generation_; }
  const std::vector<std::filesystem::path>& directories() const { return directories_; }
  // Bitmap::release_unused for every bitmap: after a picture, what the next
  // one does not use again is not kept.
  void release_unused();
  void release_all();
  std::size_t kept_bytes() const;

 private:
  std::vector<std::filesystem::path> directories_;
  std::map<std::pair<std::string, int32_t>, std::unique_ptr<Bitmap>> cache_;
  std::size_t generation_ = 0;
};

}  // namespace bench::draw
