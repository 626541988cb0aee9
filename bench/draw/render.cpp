/*
 * Draws a gauge's elements, in their order, onto a canvas at any size and under the chosen
 * lighting. Renderer::draw works out the scale from the gauge's own pixels, points module_ at the
 * bitmaps already found for its module, and passes each drawn element to draw_element, which
 * paints it as a picture, a needle, a masked picture or text. Bitmap lookups go through module_,
 * so they need draw to have set it. Beside this, the fields that drawing reads are written out as
 * bytes and compared between calls, which tells a caller how many leading elements have settled
 * and whether anything changed; finished layers are kept by owner and key.
 */
#include "bench/draw/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <stdexcept>

#include "bench/draw/render_runs.h"
#include "bench/draw/turned_paint.h"
#include "bench/draw/resample.h"
#include "bench/host/text.h"

#include "geometry.h"

#ifndef QUARTZ_FONT_FILE
#define QUARTZ_FONT_FILE "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"
#endif
#ifndef TEXT_FONT_FILE
#define TEXT_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif
#ifdef _WIN32
#include <windows.h>
#endif

namespace bench::draw {

namespace {

// Windows colour values are 0x00BBGGRR.
uint32_t colour_of(uint32_t c, const Light& light) {
  // Red and blue change places and the colour is made opaque: 0x000000FF, Windows' red, becomes
  // 0xFFFF0000 before the light is applied. The top byte of c is ignored.
  return light.apply(0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | ((c >> 16) & 0xFF));
}

}  // namespace

#ifdef _WIN32
// The fonts travel with the program, in fonts/ beside it; a program of the
// build (a test) that has none there takes the build's.
Fonts default_fonts() {
  std::wstring exe(MAX_PATH, L'\0');
  const DWORD n = GetModuleFileNameW(nullptr, exe.data(), static_cast<DWORD>(exe.size()));
  // A path cut short is reported as the full buffer size, so n must be below it for the name to be
  // whole.
  if (n > 0 && n < exe.size()) {
    exe.resize(n);
    const auto folder = std::filesystem::path(exe).parent_path() / "fonts";
    const Fonts beside{folder / std::filesystem::path(QUARTZ_FONT_FILE).filename(),
                       folder / std::filesystem::path(TEXT_FONT_FILE).filename()};
    std::error_code ec;
    // The text font decides for both: where it is found, the quartz path is taken from the same
    // folder. The error code keeps a failed lookup from throwing.
    if (std::filesystem::is_regular_file(beside.text, ec)) return beside;
  }
  return {QUARTZ_FONT_FILE, TEXT_FONT_FILE};
}
#else
Fonts default_fonts() { return {QUARTZ_FONT_FILE, TEXT_FONT_FILE}; }
#endif

Renderer::Renderer(BitmapStore& bitmaps, Fonts fonts) : bitmaps_(bitmaps), fonts_(std::move(fonts)) {}

namespace {
bool seven_segment(const std::string& face_name) { return host::lower_case(face_name) == "quartz"; }
}  // namespace

const Font& Renderer::face_for(const std::string& face_name) {
  return font(seven_segment(face_name) ? fonts_.quartz : fonts_.text);
}

// Looks a bitmap up once and remembers the answer, null included, so an absent picture is not
// searched for at every frame; draw drops these answers when the store's generation changes. Only
// a picture the store could not find goes into missing_, not one the module says it does not
// carry.
Bitmap* Renderer::bitmap(const host::Gauge& gauge, int32_t id) {
  if (auto it = module_->ids.find(id); it != module_->ids.end()) return it->second;
  // A picture the module does not carry is not drawn, even if a file has it.
  Bitmap* b = nullptr;
  if (gauge.module().carries_bitmap(id) != false) {
    b = bitmaps_.find(gauge.module(), module_->name, id);
    if (b == nullptr) missing_.insert(module_->name + ":" + std::to_string(id));
  }
  module_->ids.emplace(id, b);
  return b;
}

// Falls back to the size of the first element's bitmap where the gauge gives none. It asks
// bitmaps_ directly because draw calls it before module_ is set. A gauge without elements makes
// at(0) throw in that case.
host::Size Renderer::pixel_space(host::Gauge& gauge) {
  if (auto px = gauge.pixel_size()) return *px;
  if (Bitmap* root = bitmaps_.find(gauge.module(), gauge.elements().at(0).bitmap_id))
    return {root->width(), root->height()};
  return {};
}

// The area is computed in long long, since two sides that each fit an int can have a product that
// does not. render calls this before it allocates the picture.
void check_picture_size(host::Size size, const std::string& what) {
  if (size.w <= 0 || size.h <= 0 || size.w > host::MAX_PLACED_SIDE || size.h > host::MAX_PLACED_SIDE ||
      static_cast<long long>(size.w) * size.h > host::MAX_PICTURE_PIXELS)
    throw std::invalid_argument(host::strprintf("%s: a picture of %dx%d pixels is beyond what the bench draws (at most %d "
                                          "pixels on a side and %lld pixels in all)",
                                          what.c_str(), size.w, size.h, host::MAX_PLACED_SIDE, host::MAX_PICTURE_PIXELS));
}

// Counts only the unbroken run of static images at the front: static, static, needle, static gives
// 2, because the last one has to be painted over the needle.
std::size_t Renderer::fixed_elements(const host::Gauge& gauge) {
  std::size_t n = 0;
  while (n < gauge.elements().size() && gauge.elements()[n].kind == ELEMENT_STATIC_IMAGE) ++n;
  return n;
}

namespace {

template <typename T>
void add(std::string& bytes, const T& v) {
  bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// Fields written one after another into a buffer on the stack, appended to
// the bytes at once: a frame writes every moving element's so.
class Fields {
 public:
  template <typename T>
  void add(const T& v) {
    // A field added to drawn_from that no longer fits throws instead of writing past the buffer;
    // buffer_ has to grow with it.
    if (size_ + sizeof v > sizeof buffer_) throw std::logic_error("an element's drawn-from fields outgrew their buffer");
    std::memcpy(buffer_ + size_, &v, sizeof v);
    size_ += sizeof v;
  }
  void append_to(std::string& bytes) const { bytes.append(buffer_, size_); }

 private:
  char buffer_[192];
  std::size_t size_ = 0;
};

// What drawing an element reads: its state, the fields of its record the
// renderer uses, and the tuning selection for a string.
// Appended to `bytes`.
void drawn_from(const host::ElementState& e, int selection, std::string& bytes) {
  // Anything new that drawing an element reads has to be added here too, or steady_elements and
  // unchanged_since will take a changed element for an unchanged one.
  Fields f;
  f.add(e.kind);
  f.add(e.bitmap_id);
  f.add(e.drawn);
  // The values are compared as bytes, so a NaN that stays the same counts as unchanged, where ==
  // would report a change at every call.
  for (double v : {e.value, e.x, e.y, e.rotation, e.angle}) f.add(v);
  const ELEMENT_HEADER& h = *e.record;
  f.add(h.position);
  f.add(h.offset);
  f.add(h.draw_flags);
  switch (e.kind) {
    case ELEMENT_STRING: {
      const auto& s = *reinterpret_cast<const STRING*>(e.record);
      for (auto v : {s.box_w, s.box_h, s.font_size}) f.add(v);
      for (auto v : {s.text_colour, s.background_colour, s.highlight_colour, s.text_flags}) f.add(v);
      f.add(s.font_face);
      // The highlight list goes in as a pointer: a different list is noticed, different entries at
      // the same address are not.
      f.add(s.highlights);
      f.add(selection);
      f.append_to(bytes);
      bytes += e.text;  // last: its length is the rest
      return;
    }
    case ELEMENT_ICON:
      f.add(reinterpret_cast<const ICON*>(e.record)->count);
      break;
    case ELEMENT_MOVING_IMAGE: {
      const auto& m = *reinterpret_cast<const MOVING_IMAGE*>(e.record);
      for (double v : {m.x_min, m.x_max, m.y_min, m.y_max}) f.add(v);
      break;
    }
    case ELEMENT_SPRITE: {
      const auto& sp = *reinterpret_cast<const SPRITE*>(e.record);
      for (double v : {sp.x_scale, sp.y_scale, sp.rotation_scale}) f.add(v);
      for (float v : {sp.texture_scale_x, sp.texture_scale_y}) f.add(v);
      break;
    }
    default:
      break;
  }
  f.append_to(bytes);
}

}  // namespace

// Returns how many leading elements can be kept as one layer: the static images at the front, then
// each element seen with the same bytes in more than STEADY_FRAMES calls running. The counts are
// kept per gauge and start again when its number of elements changes, so it is meant to be called
// once a frame.
std::size_t Renderer::steady_elements(const host::Gauge& gauge) {
  const auto& elements = gauge.elements();
  std::vector<Steady>& seen = steady_[&gauge];
  if (seen.size() != elements.size()) seen.assign(elements.size(), {});
  const std::size_t fixed = fixed_elements(gauge);
  std::size_t n = fixed;
  // Up to the first element that changed: those after it cannot join the
  // layer before it does. The ones before it count together, and join it
  // together.
  for (std::size_t i = fixed; i < elements.size(); ++i) {
    scratch_.clear();
    drawn_from(elements[i], tuning_selection, scratch_);
    Steady& s = seen[i];
    if (s.calls == 0 || s.drawn_from != scratch_) {
      const bool moved = s.calls > 0;
      // The swap stores the new bytes and leaves the old string's memory in scratch_ for the next
      // element.
      s.drawn_from.swap(scratch_);
      s.calls = 1;
      // An element that changed ends the count for this call, and those after it keep their counts
      // as they were. One seen for the first time does not end it, so that all of them get
      // recorded on the first call.
      if (moved) break;
      continue;
    }
    s.calls = std::min(s.calls + 1, STEADY_FRAMES + 1);
    // The count stops one above the limit and so cannot overflow. n == i lets an element join only
    // when all before it have: with two static images, element 2 settled, 3 not yet and 4 settled,
    // the result is 3.
    if (s.calls > STEADY_FRAMES && n == i) n = i + 1;
  }
  return n;
}

// Compares with the bytes in seen and then replaces them, so each call asks about the time since
// the one before it. An empty seen never matches, which makes the first call report a change.
// Neither the lighting nor the place on the canvas is among the bytes, so a caller has to watch
// those itself.
bool Renderer::unchanged_since(host::Gauge& gauge, std::string& seen) {
  scratch_.clear();
  add(scratch_, bitmaps_.generation());
  const host::Size px = pixel_space(gauge);
  add(scratch_, px.w);
  add(scratch_, px.h);
  for (const host::ElementState& e : gauge.elements()) {
    // A string's text is last in its bytes: its length goes first.
    if (e.kind == ELEMENT_STRING) add(scratch_, e.text.size());
    drawn_from(e, tuning_selection, scratch_);
  }
  const bool same = seen == scratch_;
  seen.swap(scratch_);
  return same;
}

// Null when nothing is kept for the owner or when its key differs; the caller then draws the layer
// anew and hands it to keep_layer. There is one layer for each owner, so a new key replaces the
// old picture.
Image* Renderer::layer(const void* owner, const std::vector<long>& key) {
  auto it = layers_.find(owner);
  return it != layers_.end() && it->second.key == key ? it->second.picture.get() : nullptr;
}

Image* Renderer::keep_layer(const void* owner, std::vector<long> key, Surface picture) {
  Layer& l = layers_[owner];
  l.key = std::move(key);
  l.picture = std::move(picture);
  return l.picture.get();
}

// Paints the elements from first up to but not including end, so a gauge can be drawn in parts,
// such as a kept layer and then the rest.
void Renderer::draw(const Canvas& canvas, host::Gauge& gauge, double x, double y, double w, double h, std::size_t first,
                    std::size_t end) {
  const host::Size px = pixel_space(gauge);
  // Written as !(w > 0) so that a NaN is turned away as well as zero and negative sizes.
  if (px.w <= 0 || px.h <= 0 || !(w > 0) || !(h > 0)) return;
  const double dx = canvas.px(x), dy = canvas.py(y), dw = w * canvas.sx, dh = h * canvas.sy;
  if (!(dw > 0 && dh > 0) || !std::isfinite(dx) || !std::isfinite(dy)) return;
  const Canvas c = canvas.clipped(x, y, w, h).in_pixels();
  if (c.clip.empty()) return;
  // A gauge far larger than what is seen of it is scaled on the fly within
  // the clip: pre-scaling it whole would cost memory for pixels never seen.
  const Place place{dx, dy, dw / px.w, dh / px.h, dw * dh <= PRESCALED_PIXELS};
  const auto& elements = gauge.elements();
  // The remembered Bitmap pointers belong to one generation of the store, so a new generation
  // drops them all.
  if (found_generation_ != bitmaps_.generation()) found_.clear(), found_generation_ = bitmaps_.generation();
  // The key is the module's address, which another module may come to have later; the file is
  // therefore compared too, and the entry started afresh when it differs.
  Found& found = found_[&gauge.module()];
  if (found.name.empty() || found.file.native() != gauge.module().file().native())
    found = {gauge.module().file(), gauge.module().name(), {}};
  module_ = &found;
  for (std::size_t i = first; i < std::min(end, elements.size()); ++i)
    if (elements[i].drawn) draw_element(c, gauge, elements[i], place);
}

Surface Renderer::render(host::Gauge& gauge) {
  // Without a placed size the picture is drawn at the gauge's own pixel size, a scale of 1.
  const host::Size placed = gauge.placed_size().w > 0 ? gauge.placed_size() : pixel_space(gauge);
  check_picture_size(placed, gauge.name());
  Surface s = make_surface(Format::argb32, placed.w, placed.h);
  draw(Canvas(*s), gauge, 0, 0, placed.w, placed.h);
  return s;
}

namespace {

// A whole-pixel corner and the sub-pixel rest, in 1/32 steps.
std::pair<double, double> split(double v) {
  // floor keeps the phase from 0 up to 1 for negative values too: -0.25 is -1 and 0.75. A phase
  // that rounds up to a whole pixel is carried over: 10.99 gives 31.68 / 32, rounded to 1, and so
  // 11 and 0. The steps limit how many differently shifted copies a bitmap can be scaled to.
  double whole = std::floor(v);
  double phase = std::round((v - whole) * 32) / 32;
  if (phase >= 1.0) whole += 1, phase = 0;
  return {whole, phase};
}

// A default Light leaves colours as they are, so an element with DRAW_BRIGHT looks the same by day
// and by night.
Light light_for(uint32_t flags, Lighting lighting) { return (flags & DRAW_BRIGHT) != 0 ? Light{} : light_of(lighting); }
Variant variant_for(uint32_t flags) { return (flags & DRAW_TRANSPARENT) != 0 ? Variant::keyed : Variant::opaque; }

// The limit is below the largest int, so whole-pixel positions that pass can be cast to int. The
// negated test also counts NaN as far off.
bool far_off(double x, double y) { return !(std::abs(x) < 1e9 && std::abs(y) < 1e9); }

// A fixed picture of a pre-scaled gauge at (dx, dy) in pixels, pre-scaled
// with its sub-pixel phase and painted along the runs of its rows.
void paint_fixed(const Canvas& c, Bitmap* b, Variant variant, const Light& light, double dx, double dy, double sx,
                 double sy) {
  const auto [wx, fx] = split(dx);
  const auto [wy, fy] = split(dy);
  if (far_off(wx, wy)) return;
  const auto [s, runs] = b->scaled_runs(variant, light, sx, sy, fx, fy);
  paint_runs(c, *s, *runs, static_cast<int>(wx), static_cast<int>(wy));
}

SourceBox part_of(const Bitmap::Bounds& b) { return {b.x0, b.y0, b.x1, b.y1}; }

}  // namespace

// Equal to within a thousandth: 2 and 2.001 pass, 2 and 2.01 do not. Turning a picture that was
// already stretched unevenly would skew it, so needles and sprites use their pre-scaled copy only
// when this holds.
bool Renderer::Place::uniform() const { return std::abs(sx - sy) <= 1e-3 * std::max(sx, sy); }

// A fixed picture has its sub-pixel phase scaled into the copy. A moving one is scaled at phase 0
// and shifted while painting, so one copy serves every position it passes through. When not
// pre-scaled, the original is scaled by the transform as it is painted.
void Renderer::draw_picture(const Canvas& c, Bitmap* b, uint32_t flags, const Place& p, double gx, double gy,
                            bool fixed) {
  if (b == nullptr) return;
  const Variant variant = variant_for(flags);
  const Light light = light_for(flags, lighting);
  const double dx = p.x + gx * p.sx, dy = p.y + gy * p.sy;
  if (far_off(dx, dy)) return;
  if (p.prescaled && fixed) {
    paint_fixed(c, b, variant, light, dx, dy, p.sx, p.sy);
  } else if (p.prescaled) {
    // A moving picture falls between pixels: painted along its rows.
    Bitmap::Bounds shown{};
    Image* s = b->scaled(variant, light, p.sx, p.sy, 0, 0, shown);
    const SourceBox part = part_of(shown);
    paint_turned(c, *s, Affine::translation(dx, dy), nullptr, &part, Bitmap::MARGIN);
  } else {
    paint_turned(c, *b->surface(variant, light), Affine::translation(dx, dy).scale(p.sx, p.sy));
  }
}

void Renderer::draw_element(const Canvas& c, const host::Gauge& gauge, const host::ElementState& e, const Place& p) {
  const ELEMENT_HEADER& h = *e.record;
  switch (e.kind) {
    case ELEMENT_STATIC_IMAGE:
      draw_picture(c, bitmap(gauge, e.bitmap_id), h.draw_flags, p, h.position.x, h.position.y, true);
      break;
    case ELEMENT_NEEDLE: {
      Bitmap* b = bitmap(gauge, e.bitmap_id);
      if (b == nullptr || !std::isfinite(e.angle)) break;
      // Whole turns are taken off before the change to radians: 450 degrees becomes 90.
      const double turn = std::fmod(e.angle, 360.0) * geometry::PI / 180.0;
      // From the needle's pixels to the canvas's.
      Affine m = Affine::translation(p.x + h.position.x * p.sx, p.y + h.position.y * p.sy);
      if (p.prescaled && p.uniform()) {
        // Read from right to left: the bitmap's pivot, h.offset, is moved to the origin, turned
        // there, and then set down at the element's position. The offset is scaled as well because
        // the copy is already in canvas pixels.
        m.rotate(turn).translate(-h.offset.x * p.sx, -h.offset.y * p.sy);
        Bitmap::Bounds shown{};
        Image* s = b->scaled(variant_for(h.draw_flags), light_for(h.draw_flags, lighting), p.sx, p.sy, 0, 0, shown);
        const SourceBox part = part_of(shown);
        paint_turned(c, *s, m, nullptr, &part, Bitmap::MARGIN);
      } else {
        // Turned in the gauge's own pixels, then stretched with the gauge.
        m.scale(p.sx, p.sy).rotate(turn).translate(-h.offset.x, -h.offset.y);
        paint_turned(c, *b->surface(variant_for(h.draw_flags), light_for(h.draw_flags, lighting)), m);
      }
      break;
    }
    case ELEMENT_ICON: {
      const auto& icon = *reinterpret_cast<const ICON*>(e.record);
      if (!std::isfinite(e.value)) break;
      // The whole part of the value picks one of count consecutive bitmaps: 2.7 draws bitmap_id +
      // 2. Anything below 0 or from count up draws nothing, and the test is made on the double,
      // before the cast.
      const double k = std::floor(e.value);
      if (k < 0 || k >= static_cast<double>(icon.count)) break;
      draw_picture(c, bitmap(gauge, e.bitmap_id + static_cast<int32_t>(k)), h.draw_flags, p, h.position.x,
                   h.position.y, true);
      break;
    }
    case ELEMENT_SLIDER:
      if (std::isfinite(e.x) && std::isfinite(e.y))
        draw_picture(c, bitmap(gauge, e.bitmap_id), h.draw_flags, p, h.position.x + e.x, h.position.y + e.y, false);
      break;
    case ELEMENT_MOVING_IMAGE:
    case ELEMENT_SPRITE:
      draw_masked(c, gauge, e, p);
      break;
    case ELEMENT_STRING:
      draw_string(c, e, p);
      break;
    default:
      break;
  }
}

void Renderer::draw_masked(const Canvas& c, const host::Gauge& gauge, const host::ElementState& e, const Place& p) {
  const ELEMENT_HEADER& h = *e.record;
  Bitmap* picture = bitmap(gauge, e.bitmap_id);
  // The mask is the bitmap with the next id. Without both of them nothing is drawn.
  Bitmap* mask = bitmap(gauge, e.bitmap_id + 1);
  if (picture == nullptr || mask == nullptr) return;
  const Light light = light_for(h.draw_flags, lighting);
  const Variant variant = variant_for(h.draw_flags);
  const double mx = h.position.x, my = h.position.y;
  // The mask's window, at whole pixels with its sub-pixel phase.
  const double at_x = p.x + mx * p.sx, at_y = p.y + my * p.sy;
  const auto [wx, fx] = split(at_x);
  const auto [wy, fy] = split(at_y);
  if (far_off(wx, wy)) return;
  TurnedMask window{nullptr, static_cast<int>(wx), static_cast<int>(wy)};
  // window holds a bare pointer to this picture in the branch that is not pre-scaled, so it is
  // declared out here to last until the painting is done.
  Surface part_of_window;
  if (p.prescaled) {
    Bitmap::Bounds lets{};
    window.a8 = mask->scaled(Variant::window, Light{}, p.sx, p.sy, fx, fy, lets);
    window.box = {lets.x0, lets.y0, lets.x1, lets.y1};
    window.runs = &mask->window_runs(p.sx, p.sy, fx, fy);
  } else {
    // Scaled where it is seen only.
    const Box region = c.clip.meet({window.x, window.y, window.x + scaled_side(mask->width(), p.sx, fx),
                                    window.y + scaled_side(mask->height(), p.sy, fy)});
    if (region.empty()) return;
    // The part is given relative to the mask's corner: with the window at 100 and the visible
    // region from 130, it starts at 30. The window is then moved to the region's corner, where
    // that part belongs.
    part_of_window = resample(*mask->surface(Variant::window), {p.sx, p.sy, fx, fy}, 0,
                              {region.x0 - window.x, region.y0 - window.y, region.x1 - window.x, region.y1 - window.y});
    window = {part_of_window.get(), region.x0, region.y0};
  }

  if (e.kind == ELEMENT_MOVING_IMAGE) {
    const auto& m = *reinterpret_cast<const MOVING_IMAGE*>(e.record);
    const double ox = geometry::travel_offset(e.x, m.x_min, m.x_max, picture->width(), mask->width());
    const double oy = geometry::travel_offset(e.y, m.y_min, m.y_max, picture->height(), mask->height());
    // The mask stays at the element's position and the picture is moved back by the travel offset
    // beneath it, so another part shows through.
    const double sx = p.x + (mx - ox) * p.sx, sy = p.y + (my - oy) * p.sy;
    if (p.prescaled) {
      Bitmap::Bounds seen{};
      Image* s = picture->scaled(variant, light, p.sx, p.sy, 0, 0, seen);
      const SourceBox part = part_of(seen);
      paint_turned(c, *s, Affine::translation(sx, sy), &window, &part, Bitmap::MARGIN);
    } else {
      paint_turned(c, *picture->surface(variant, light), Affine::translation(sx, sy).scale(p.sx, p.sy), &window);
    }
  } else {
    const auto& sp = *reinterpret_cast<const SPRITE*>(e.record);
    const double turn = e.rotation * sp.rotation_scale;
    const double dx = e.x * sp.x_scale, dy = e.y * sp.y_scale;
    // Leaves the whole element undrawn, the mask's frame included.
    if (!std::isfinite(turn) || !std::isfinite(dx) || !std::isfinite(dy)) return;
    // A texture scale of 0 counts as 1; used as it is, it would shrink the picture to nothing.
    const double tsx = sp.texture_scale_x != 0 ? sp.texture_scale_x : 1.0;
    const double tsy = sp.texture_scale_y != 0 ? sp.texture_scale_y : 1.0;
    const double angle = -std::fmod(turn, 2 * geometry::PI);
    if (p.prescaled && p.uniform()) {
      // The picture turns and scales about h.offset, measured from the mask's corner and moved by
      // dx and dy. With no movement, no turn and a scale of 1 the offset cancels out and the
      // picture's corner lies on the mask's.
      Affine m = Affine::translation(p.x + (mx + h.offset.x + dx) * p.sx, p.y + (my + h.offset.y + dy) * p.sy);
      m.rotate(angle).scale(tsx, tsy).translate(-h.offset.x * p.sx, -h.offset.y * p.sy);
      Bitmap::Bounds shown{};
      Image* s = picture->scaled(variant, light, p.sx, p.sy, 0, 0, shown);
      const SourceBox part = part_of(shown);
      paint_turned(c, *s, m, &window, &part, Bitmap::MARGIN);
    } else {
      Affine m = Affine::translation(p.x, p.y);
      m.scale(p.sx, p.sy).translate(mx + h.offset.x + dx, my + h.offset.y + dy).rotate(angle).scale(tsx, tsy);
      m.translate(-h.offset.x, -h.offset.y);
      paint_turned(c, *picture->surface(variant, light), m, &window);
    }
  }
  // A mask's colours other than its window and black, drawn over the
  // picture it shows; most masks have none.
  if (!mask->has_frame()) return;
  // With frames_within set, a pre-scaled frame is painted only inside that box, and not at all on
  // a canvas that has a reach. The clip is narrowed on a copy, so c keeps its own.
  if (p.prescaled && frames_within != nullptr) {
    Canvas within = c;
    within.clip = c.clip.meet(*frames_within);
    if (c.reach == nullptr && !within.clip.empty()) paint_fixed(within, mask, Variant::frame, light, at_x, at_y, p.sx, p.sy);
    return;
  }
  if (p.prescaled)
    paint_fixed(c, mask, Variant::frame, light, at_x, at_y, p.sx, p.sy);
  else
    paint_turned(c, *mask->surface(Variant::frame, light), Affine::translation(at_x, at_y).scale(p.sx, p.sy));
}

void Renderer::draw_string(const Canvas& canvas, const host::ElementState& e, const Place& p) {
  const auto& s = *reinterpret_cast<const STRING*>(e.record);
  const Light light = light_for(s.header.draw_flags, lighting);
  const double bx = s.header.position.x, by = s.header.position.y, bw = s.box_w, bh = s.box_h;
  if (bw <= 0 || bh <= 0) return;
  // The box in pixels: the text is laid out in the gauge's pixels.
  const Canvas gauge = canvas.translated(p.x, p.y).scaled(p.sx, p.sy);
  const Canvas c = gauge.clipped(bx, by, bw, bh);
  if (c.clip.empty()) return;
  // The background is left out only when the element is transparent and its background is black; a
  // transparent string with any other background is still filled. The fill comes before the test
  // for empty text, so an empty string still shows its box.
  if (!((s.header.draw_flags & DRAW_TRANSPARENT) != 0 && (s.background_colour & 0xFFFFFF) == 0))
    fill(c, {bx, by, bw, bh}, colour_of(s.background_colour, light));
  if (e.text.empty()) return;
  // The name may fill the whole array with no terminator, so its length is bounded.
  const std::string face(s.font_face, strnlen(s.font_face, sizeof s.font_face));
  const Font& f = face_for(face);
  const double size = s.font_size > 0 ? s.font_size : 12;
  const double advance = f.advance(e.text, size), ascent = f.ascent(size), descent = f.descent(size);
  // With a box 100 wide and text 60 wide, right-aligned text starts at bx + 40 and centred text at
  // bx + 20; right wins if both flags are set. Text wider than the box is cut by the clip.
  double x = bx;
  if ((s.text_flags & TEXT_RIGHT) != 0)
    x = bx + bw - advance;
  else if ((s.text_flags & TEXT_CENTRE) != 0)
    x = bx + (bw - advance) / 2;
  // y is the baseline, not the top of the text. Centred in a box 20 high with ascent 9 and descent
  // 3, it lies at (20 - 12) / 2 + 9 = 13 below the top.
  double y = by + ascent;
  if ((s.text_flags & TEXT_VCENTRE) != 0)
    y = by + (bh - (ascent + descent)) / 2 + ascent;
  else if ((s.text_flags & TEXT_BOTTOM) != 0)
    y = by + bh - descent;

  // Which characters the current tuning selection highlights.
  std::vector<bool> lit(e.text.size(), false);
  // An entry with selection 0 ends the list, which is why selection 0 can highlight nothing. first
  // and last are both included and are held to the text's length.
  if (tuning_selection != 0 && s.highlights != nullptr)
    for (const HIGHLIGHT* hl = s.highlights; hl->selection != 0; ++hl)
      if (hl->selection == tuning_selection)
        for (int i = std::max(hl->first, 0); i <= hl->last && i < static_cast<int>(lit.size()); ++i) lit[i] = true;
  const uint32_t text = colour_of(s.text_colour, light), high = colour_of(s.highlight_colour, light);
  // The seven-segment font's 1 lights the right-hand segments of its cell,
  // which reads as a gap before it ("12 1.000"): it is drawn in the middle
  // of its cell, where the ink of a digit is centred.
  std::function<double(uint32_t)> shift;
  if (seven_segment(face)) {
    const auto [eight_left, eight_right] = f.ink('8');
    const auto [one_left, one_right] = f.ink('1');
    // The distance between the middles of the two digits' ink: with an 8 from 1 to 7 and a 1 from
    // 5 to 7 it is (8 - 12) / 2 = -2, a move to the left.
    const double to_middle = (eight_left + eight_right - one_left - one_right) / 2;
    shift = [to_middle](uint32_t character) { return character == '1' ? to_middle : 0.0; };
  }
  f.draw(c, c.px(x), c.py(y), size * p.sx, size * p.sy, e.text, [&](std::size_t i) { return lit[i] ? high : text; },
         shift);
}

}  // namespace bench::draw
