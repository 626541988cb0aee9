// The bench's renderer: draws placed gauges from their elements' last
// results with the drawing layer's own painters, the way the host reads
// each element kind, the same to the pixel on every build.
//
// The host's readings that are ours to fix:
// - Chain order is drawing order. Draw flag 0x1: pure black pixels are not
//   drawn. 0x4: full brightness whatever the panel lighting; every other
//   element is shown in the lighting's light (lighting.h): at dusk and at
//   night its light markings glow warm on a dark ground. 0x2, 0x10, 0x80:
//   no effect.
// - Needle: the bench's shown angle (degrees clockwise from +x, after the
//   nonlinearity table and the turn-rate limit: ElementState::angle in
//   bench/host/gauge.h); the bitmap is turned about
//   its pivot, which sits at the element's position.
// - Icon: image k is bitmap id + k; an index outside 0 … n-1 (taken as the
//   whole number at or below the result) or an image the module does not
//   carry draws nothing.
// - Moving image and sprite: mask pixels of colour (1,1,1) show the picture,
//   pure black mask pixels show nothing, other mask colours are drawn as
//   they are over the picture. The picture's offset along its travel is
//   proportional between min and max and stops at the ends; an axis with min
//   and max both 0 stays (geometry::travel_offset).
// - Sprite: turned by rotation × rotation scale radians about its texture
//   centre, counter-clockwise for a positive value (so a card printed
//   clockwise shows the value's heading at its top), the texture centre
//   sitting on the mask's point of the same offset, shifted by x and y ×
//   their scales.
// - Slider: shifted by the bench's x and y (source value × scale).
// - String: the text in its box, its colours, text flags 1 (centred), 2
//   (right-aligned), 4 (vertically centred), 8 (bottom); font size in gauge
//   pixels; the face "quartz" is DSEG7 Classic (its 1 drawn in the middle
//   of its cell, as a digit sits), every other DejaVu Sans;
//   the background is left out under draw flag 0x1 when it is pure black;
//   highlight entries whose id equals the tuning selection draw their
//   characters in the highlight colour.
// - Failure action 3: the element is not drawn (the bench keeps the rest).
// - A gauge is scaled from its pixel space to its placed size (each pixel
//   the average of what it covers, bilinear where it grows: resample.h), and
//   clipped to its box. Each bitmap is scaled once per placement (and
//   lighting) and kept, so a frame is mostly copies.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "bench/host/gauge.h"
#include "bench/draw/image.h"
#include "bench/draw/lighting.h"
#include "bench/draw/png.h"
#include "bench/draw/render_bitmap.h"
#include "bench/draw/text.h"

namespace bench::draw {

struct Fonts {
  std::filesystem::path quartz;  // seven segments, for the face "quartz"
  std::filesystem::path text;    // every other face, and labels
};
// The fonts the bench draws with (Debian's fonts-dseg and DejaVu Sans): on
// Windows those in the folder fonts/ beside the program, else the build's.
Fonts default_fonts();

// Throws std::invalid_argument naming `what` when a picture of `size` is
// beyond what the bench draws: more than MAX_PLACED_SIDE pixels on a side or
// MAX_PICTURE_PIXELS in all (bench/host/gauge.h).
void check_picture_size(host::Size size, const std::string& what);

class Renderer {
 public:
  explicit Renderer(BitmapStore& bitmaps, Fonts fonts = default_fonts());

  Lighting lighting = Lighting::day;
  int tuning_selection = 0;  // the host's tuning selection, 0 for none

  // The gauge drawn into the rectangle (x, y, w, h) of the canvas's units:
  // its elements from chain index `first` up to `end`.
  void draw(const Canvas& canvas, host::Gauge& gauge, double x, double y, double w, double h, std::size_t first = 0,
            std::size_t end = SIZE_MAX);
  // How many elements at the start of the gauge's chain are static images:
  // drawn the same in every frame of one lighting.
  static std::size_t fixed_elements(const host::Gauge& gauge);
  // How many elements at the start of the gauge's chain a kept layer may
  // hold: the static images, then those drawn from the same state in each
  // of the last STEADY_FRAMES calls (a switch, a radio's display). One call
  // a frame; the count falls in the call that sees one of them change.
  std::size_t steady_elements(const host::Gauge& gauge);
  static constexpr int STEADY_FRAMES = 30;

  // Windows drawn again and again (a live view) keep their ground with the
  // gauges' steady elements as one picture, copied at each frame (screen.h).
  bool keep_layers = true;
  // The picture kept for `owner` if it was made for `key`, else null.
  Image* layer(const void* owner, const std::vector<long>& key);
  Image* keep_layer(const void* owner, std::vector<long> key, Surface picture);
  // A live view that draws each window into a picture of its own, which
  // keeps what the last frame drew: over a kept layer, only the pixels the
  // gauges painted in the last frame or paint in this one are drawn again.
  // The caller promises that nothing else drew over the window since.
  bool keep_frames = false;
  // When set, the frames of a pre-scaled gauge's masks (static, drawn over
  // what the mask shows) are drawn only within this box and never measured:
  // a live view draws them again only where what lies under them changed.
  const Box* frames_within = nullptr;
  // Gauges up to this many pixels keep pre-scaled bitmaps: their static
  // images are copied at whole pixels, the same however they are clipped.
  static constexpr double PRESCALED_PIXELS = 2048.0 * 2048.0;
  // Where the last window drawn may differ from its previous frame, in the
  // target's pixels (with keep_frames; else the whole window).
  std::vector<Box> changed;
  // What a window's last frame painted over its layer, one box a gauge.
  struct LastFrame {
    const Image* target = nullptr;
    const Image* layer = nullptr;
    Box clip;
    std::vector<Box> painted;
    std::vector<char> shown;  // whether each static image over moving elements, and each mask, was drawn
    std::vector<std::string> drawn_from;  // each gauge's state when drawn (unchanged_since)
  };
  LastFrame& last_frame(const void* owner) { return frames_[owner]; }
  // Whether the gauge would be drawn now from what `seen` holds (as this
  // left it the last time): every element's state, the bitmaps and its
  // pixel space. `seen` then holds what it is drawn from now.
  bool unchanged_since(host::Gauge& gauge, std::string& seen);
  // The gauge alone at its placed size on a transparent ground.
  Surface render(host::Gauge& gauge);
  // The size of the gauge's pixel space: from the bench, else its root bitmap.
  host::Size pixel_space(host::Gauge& gauge);

  BitmapStore& bitmaps() { return bitmaps_; }
  const Fonts& fonts() const { return fonts_; }
  const Font& face_for(const std::string& face_name);
  // Bitmaps named by elements that no file held, as "module:id".
  const std::set<std::string>& missing() const { return missing_; }

 private:
  // A placed gauge: its origin and scale in pixels, and whether its bitmaps
  // are pre-scaled.
  struct Place {
    double x, y, sx, sy;
    bool prescaled;
    bool uniform() const;
  };
  Bitmap* bitmap(const host::Gauge& gauge, int32_t id);
  void draw_element(const Canvas& c, const host::Gauge& gauge, const host::ElementState& e, const Place& place);
  void draw_picture(const Canvas& c, Bitmap* b, uint32_t flags, const Place& place, double gx, double gy, bool fixed);
  void draw_masked(const Canvas& c, const host::Gauge& gauge, const host::ElementState& e, const Place& place);
  void draw_string(const Canvas& c, const host::ElementState& e, const Place& place);

  BitmapStore& bitmaps_;
  Fonts fonts_;
  std::set<std::string> missing_;
  struct Layer {
    std::vector<long> key;
    Surface picture;
  };
  std::map<const void*, Layer> layers_;
  std::map<const void*, LastFrame> frames_;
  // Each element's state when last seen, and for how many calls in a row.
  struct Steady {
    std::string drawn_from;
    int calls = 0;
  };
  std::map<const host::Gauge*, std::vector<Steady>> steady_;
  std::string scratch_;
  // The bitmaps found for each module by id (null where none is), so that a
  // frame looks each up by number, not by the module's name: valid while the
  // module's file and the store's generation stay the same.
  struct Found {
    std::filesystem::path file;
    std::string name;
    std::unordered_map<int32_t, Bitmap*> ids;
  };
  std::map<const host::Module*, Found> found_;
  std::size_t found_generation_ = 0;
  Found* module_ = nullptr;  // of the gauge being drawn
};

}  // namespace bench::draw
