#include "bench/draw/render.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <stdexcept>

#include "bench/draw/render_runs.h"
#include "bench/draw/turned_paint.h"
#include "bench/host/text.h"

#include "resources/geometry.h"

#ifndef QUARTZ_FONT_FILE
#define QUARTZ_FONT_FILE "/usr/share/fonts/truetype/dseg/DSEG7Classic-Regular.ttf"
#endif
#ifndef TEXT_FONT_FILE
#define TEXT_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace bench::render {

namespace {

struct Colour {
  double r, g, b;
};
// Windows colour values are 0x00BBGGRR.
Colour colour_of(uint32_t c, double light) {
  return {(c & 0xFF) / 255.0 * light, ((c >> 8) & 0xFF) / 255.0 * light, ((c >> 16) & 0xFF) / 255.0 * light};
}

}  // namespace

double brightness(Lighting lighting) {
  switch (lighting) {
    case Lighting::dusk:
      return 0.6;
    case Lighting::night:
      return 0.33;
    default:
      return 1.0;
  }
}

Lighting parse_lighting(const std::string& name) {
  if (name == "day") return Lighting::day;
  if (name == "dusk") return Lighting::dusk;
  if (name == "night") return Lighting::night;
  throw std::invalid_argument("lighting must be day, dusk or night, not \"" + name + "\"");
}

const char* lighting_name(Lighting lighting) {
  return lighting == Lighting::day ? "day" : lighting == Lighting::dusk ? "dusk" : "night";
}

Fonts default_fonts() { return {QUARTZ_FONT_FILE, TEXT_FONT_FILE}; }

cairo_font_face_t* font_face(const std::filesystem::path& file) {
  static std::mutex lock;
  static FT_Library library = nullptr;
  static std::map<std::filesystem::path, cairo_font_face_t*> faces;
  std::lock_guard<std::mutex> guard(lock);
  if (auto it = faces.find(file); it != faces.end()) return it->second;
  if (library == nullptr && FT_Init_FreeType(&library) != 0) throw std::runtime_error("FreeType cannot start");
  FT_Face face = nullptr;
  if (FT_New_Face(library, file.string().c_str(), 0, &face) != 0)
    throw std::runtime_error(file.string() + ": not a font file that FreeType can read");
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(face, 0);
  static const cairo_user_data_key_t key{};
  cairo_font_face_set_user_data(cf, &key, face, [](void* f) { FT_Done_Face(static_cast<FT_Face>(f)); });
  faces.emplace(file, cf);
  return cf;
}

Renderer::Renderer(BitmapStore& bitmaps, Fonts fonts) : bitmaps_(bitmaps), fonts_(std::move(fonts)) {}

cairo_font_face_t* Renderer::face_for(const std::string& face_name) {
  return font_face(lower_case(face_name) == "quartz" ? fonts_.quartz : fonts_.text);
}

Bitmap* Renderer::bitmap(const Gauge& gauge, int32_t id) {
  const std::string module = gauge.module().name();
  // A picture the module does not carry is not drawn, even if a file has it.
  if (gauge.module().carries_bitmap(id) == false) return nullptr;
  Bitmap* b = bitmaps_.find(module, id);
  if (b == nullptr) missing_.insert(module + ":" + std::to_string(id));
  return b;
}

Size Renderer::pixel_space(Gauge& gauge) {
  if (auto px = gauge.pixel_size()) return *px;
  if (Bitmap* root = bitmaps_.find(gauge.module().name(), gauge.elements().at(0).bitmap_id))
    return {root->width(), root->height()};
  return {};
}

void check_picture_size(Size size, const std::string& what) {
  if (size.w <= 0 || size.h <= 0 || size.w > MAX_PLACED_SIDE || size.h > MAX_PLACED_SIDE ||
      static_cast<long long>(size.w) * size.h > MAX_PICTURE_PIXELS)
    throw std::invalid_argument(strprintf("%s: a picture of %dx%d pixels is beyond what the bench draws (at most %d "
                                          "pixels on a side and %lld pixels in all)",
                                          what.c_str(), size.w, size.h, MAX_PLACED_SIDE, MAX_PICTURE_PIXELS));
}

std::size_t Renderer::fixed_elements(const Gauge& gauge) {
  std::size_t n = 0;
  while (n < gauge.elements().size() && gauge.elements()[n].kind == ELEMENT_STATIC_IMAGE) ++n;
  return n;
}

namespace {

template <typename T>
void add(std::string& bytes, const T& v) {
  bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// What drawing an element reads: its state, the fields of its record the
// renderer uses, and the tuning selection for a string.
void drawn_from(const ElementState& e, int selection, std::string& bytes) {
  bytes.clear();
  add(bytes, e.kind);
  add(bytes, e.bitmap_id);
  add(bytes, e.drawn);
  for (double v : {e.value, e.x, e.y, e.rotation, e.angle}) add(bytes, v);
  const ELEMENT_HEADER& h = *e.record;
  add(bytes, h.position);
  add(bytes, h.offset);
  add(bytes, h.draw_flags);
  switch (e.kind) {
    case ELEMENT_STRING: {
      const auto& s = *reinterpret_cast<const STRING*>(e.record);
      for (auto v : {s.box_w, s.box_h, s.font_size}) add(bytes, v);
      for (auto v : {s.text_colour, s.background_colour, s.highlight_colour, s.text_flags}) add(bytes, v);
      add(bytes, s.font_face);
      add(bytes, s.highlights);
      add(bytes, selection);
      bytes += e.text;  // last: its length is the rest
      break;
    }
    case ELEMENT_ICON:
      add(bytes, reinterpret_cast<const ICON*>(e.record)->count);
      break;
    case ELEMENT_MOVING_IMAGE: {
      const auto& m = *reinterpret_cast<const MOVING_IMAGE*>(e.record);
      for (double v : {m.x_min, m.x_max, m.y_min, m.y_max}) add(bytes, v);
      break;
    }
    case ELEMENT_SPRITE: {
      const auto& sp = *reinterpret_cast<const SPRITE*>(e.record);
      for (double v : {sp.x_scale, sp.y_scale, sp.rotation_scale}) add(bytes, v);
      for (float v : {sp.texture_scale_x, sp.texture_scale_y}) add(bytes, v);
      break;
    }
    default:
      break;
  }
}

}  // namespace

std::size_t Renderer::steady_elements(const Gauge& gauge) {
  const auto& elements = gauge.elements();
  std::vector<Steady>& seen = steady_[&gauge];
  if (seen.size() != elements.size()) seen.assign(elements.size(), {});
  const std::size_t fixed = fixed_elements(gauge);
  std::size_t n = fixed;
  // Up to the first element that changed: those after it cannot join the
  // layer before it does. The ones before it count together, and join it
  // together.
  for (std::size_t i = fixed; i < elements.size(); ++i) {
    drawn_from(elements[i], tuning_selection, scratch_);
    Steady& s = seen[i];
    if (s.calls == 0 || s.drawn_from != scratch_) {
      const bool changed = s.calls > 0;
      s.drawn_from.swap(scratch_);
      s.calls = 1;
      if (changed) break;
      continue;
    }
    s.calls = std::min(s.calls + 1, STEADY_FRAMES + 1);
    if (s.calls > STEADY_FRAMES && n == i) n = i + 1;
  }
  return n;
}

cairo_surface_t* Renderer::layer(const void* owner, const std::vector<long>& key) {
  auto it = layers_.find(owner);
  return it != layers_.end() && it->second.key == key ? it->second.picture.get() : nullptr;
}

cairo_surface_t* Renderer::keep_layer(const void* owner, std::vector<long> key, Surface picture) {
  Layer& l = layers_[owner];
  l.key = std::move(key);
  l.picture = std::move(picture);
  return l.picture.get();
}

void Renderer::draw(cairo_t* cr, Gauge& gauge, double x, double y, double w, double h, std::size_t first,
                    std::size_t end) {
  const Size px = pixel_space(gauge);
  if (px.w <= 0 || px.h <= 0 || w <= 0 || h <= 0) return;
  cairo_save(cr);
  // Drawn in device pixels when the drawing is only scaled and shifted (a
  // window at twice the size): pictures are then scaled once and copied.
  cairo_matrix_t ctm;
  cairo_get_matrix(cr, &ctm);
  if (ctm.xy == 0 && ctm.yx == 0 && ctm.xx > 0 && ctm.yy > 0) {
    x = ctm.xx * x + ctm.x0, y = ctm.yy * y + ctm.y0, w *= ctm.xx, h *= ctm.yy;
    cairo_identity_matrix(cr);
  }
  cairo_rectangle(cr, x, y, w, h);
  cairo_clip(cr);
  double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
  cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
  if (cx1 > cx0 && cy1 > cy0) {
    // A gauge far larger than what is seen of it is scaled on the fly within
    // the clip: pre-scaling it whole would cost memory for pixels never seen.
    const Place place{x, y, w / px.w, h / px.h, w * h <= PRESCALED_PIXELS};
    const auto& elements = gauge.elements();
    for (std::size_t i = first; i < std::min(end, elements.size()); ++i)
      if (elements[i].drawn) draw_element(cr, gauge, elements[i], place);
  }
  cairo_restore(cr);
  if (const cairo_status_t status = cairo_status(cr); status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error("drawing " + gauge.name() + " failed: " + cairo_status_to_string(status));
}

Surface Renderer::render(Gauge& gauge) {
  const Size placed = gauge.placed_size().w > 0 ? gauge.placed_size() : pixel_space(gauge);
  check_picture_size(placed, gauge.name());
  Surface s = make_surface(CAIRO_FORMAT_ARGB32, placed.w, placed.h);
  draw(Context(cairo_create(s.get())).get(), gauge, 0, 0, placed.w, placed.h);
  cairo_surface_flush(s.get());
  return s;
}

namespace {

// A whole-pixel corner and the sub-pixel rest, in 1/32 steps.
std::pair<double, double> split(double v) {
  double whole = std::floor(v);
  double phase = std::round((v - whole) * 32) / 32;
  if (phase >= 1.0) whole += 1, phase = 0;
  return {whole, phase};
}

double light_for(uint32_t flags, Lighting lighting) { return (flags & DRAW_BRIGHT) != 0 ? 1.0 : brightness(lighting); }
Variant variant_for(uint32_t flags) { return (flags & DRAW_TRANSPARENT) != 0 ? Variant::keyed : Variant::opaque; }

// A surface and where it lies: its top-left corner and its scale in device
// pixels.
struct Sheet {
  cairo_surface_t* surface;
  double x, y, sx = 1, sy = 1;
  double width() const { return cairo_image_surface_get_width(surface) * sx; }
  double height() const { return cairo_image_surface_get_height(surface) * sy; }
};

cairo_pattern_t* pattern_of(const Sheet& s) {
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s.surface);
  cairo_matrix_t m;
  cairo_matrix_init(&m, s.sx, 0, 0, s.sy, s.x, s.y);
  cairo_matrix_invert(&m);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
  return pattern;
}

void set_source(cairo_t* cr, const Sheet& s) {
  cairo_pattern_t* pattern = pattern_of(s);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void mask_with(cairo_t* cr, const Sheet& window) {
  cairo_pattern_t* pattern = pattern_of(window);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
}

// A bitmap at (dx, dy) in device pixels, of a gauge scaled by (sx, sy).
// Fixed pictures are pre-scaled with their sub-pixel phase and copied to
// whole pixels; moving ones are pre-scaled and placed where they fall; in a
// gauge drawn on the fly, both are scaled where they are drawn.
Sheet sheet_of(Bitmap* b, Variant variant, double light, double dx, double dy, double sx, double sy, bool prescaled,
               bool fixed) {
  if (!prescaled) return {b->surface(variant, light), dx, dy, sx, sy};
  if (!fixed) return {b->scaled(variant, light, sx, sy), dx, dy};
  const auto [wx, fx] = split(dx);
  const auto [wy, fy] = split(dy);
  return {b->scaled(variant, light, sx, sy, fx, fy), wx, wy};
}

// A fixed picture of a pre-scaled gauge at (dx, dy) in device pixels,
// painted along the runs of its rows; false where cairo must draw it.
bool paint_fixed(cairo_t* cr, Bitmap* b, Variant variant, double light, double dx, double dy, double sx, double sy) {
  const auto [wx, fx] = split(dx);
  const auto [wy, fy] = split(dy);
  if (std::abs(wx) > 1e9 || std::abs(wy) > 1e9) return false;
  const auto [s, runs] = b->scaled_runs(variant, light, sx, sy, fx, fy);
  return paint_runs(cr, s, *runs, static_cast<int>(wx), static_cast<int>(wy));
}

}  // namespace

bool Renderer::Place::uniform() const { return std::abs(sx - sy) <= 1e-3 * std::max(sx, sy); }

void Renderer::draw_picture(cairo_t* cr, Bitmap* b, uint32_t flags, const Place& p, double gx, double gy, bool fixed) {
  if (b == nullptr) return;
  const Variant variant = variant_for(flags);
  const double light = light_for(flags, lighting);
  const double dx = p.x + gx * p.sx, dy = p.y + gy * p.sy;
  if (fixed && p.prescaled && paint_fixed(cr, b, variant, light, dx, dy, p.sx, p.sy)) return;
  const Sheet sheet = sheet_of(b, variant, light, dx, dy, p.sx, p.sy, p.prescaled, fixed);
  if (!fixed && p.prescaled) {
    // A moving picture falls between pixels: painted along its rows.
    Bitmap::Bounds shown{};
    cairo_surface_t* s = b->scaled(variant, light, p.sx, p.sy, 0, 0, shown);
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, sheet.x, sheet.y);
    const SourceBox part{shown.x0, shown.y0, shown.x1, shown.y1};
    if (paint_turned(cr, s, m, nullptr, &part, Bitmap::MARGIN)) return;
  }
  set_source(cr, sheet);
  cairo_paint(cr);
}

void Renderer::draw_element(cairo_t* cr, const Gauge& gauge, const ElementState& e, const Place& p) {
  const ELEMENT_HEADER& h = *e.record;
  switch (e.kind) {
    case ELEMENT_STATIC_IMAGE:
      draw_picture(cr, bitmap(gauge, e.bitmap_id), h.draw_flags, p, h.position.x, h.position.y, true);
      break;
    case ELEMENT_NEEDLE: {
      Bitmap* b = bitmap(gauge, e.bitmap_id);
      if (b == nullptr || !std::isfinite(e.angle)) break;
      const double turn = e.angle * geometry::PI / 180.0;
      // The pattern's matrix maps device pixels to the needle's.
      cairo_matrix_t m;
      cairo_surface_t* s = nullptr;
      cairo_matrix_init_translate(&m, p.x + h.position.x * p.sx, p.y + h.position.y * p.sy);
      Bitmap::Bounds shown{0, 0, b->width(), b->height()};
      int margin = 0;
      if (p.prescaled && p.uniform()) {
        cairo_matrix_rotate(&m, turn);
        cairo_matrix_translate(&m, -h.offset.x * p.sx, -h.offset.y * p.sy);
        s = b->scaled(variant_for(h.draw_flags), light_for(h.draw_flags, lighting), p.sx, p.sy, 0, 0, shown);
        margin = Bitmap::MARGIN;
      } else {
        // Turned in the gauge's own pixels, then stretched with the gauge.
        cairo_matrix_scale(&m, p.sx, p.sy);
        cairo_matrix_rotate(&m, turn);
        cairo_matrix_translate(&m, -h.offset.x, -h.offset.y);
        s = b->surface(variant_for(h.draw_flags), light_for(h.draw_flags, lighting));
      }
      const SourceBox part{shown.x0, shown.y0, shown.x1, shown.y1};
      if (paint_turned(cr, s, m, nullptr, &part, margin)) break;
      if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) break;
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s);
      cairo_pattern_set_matrix(pattern, &m);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
      cairo_set_source(cr, pattern);
      cairo_pattern_destroy(pattern);
      // Painted, not filled: cairo bounds the paint by the turned bitmap and
      // the clip, and its edges come from the filter, with no path to fill.
      cairo_paint(cr);
      break;
    }
    case ELEMENT_ICON: {
      const auto& icon = *reinterpret_cast<const ICON*>(e.record);
      if (!std::isfinite(e.value)) break;
      const double k = std::floor(e.value);
      if (k < 0 || k >= static_cast<double>(icon.count)) break;
      draw_picture(cr, bitmap(gauge, e.bitmap_id + static_cast<int32_t>(k)), h.draw_flags, p, h.position.x,
                   h.position.y, true);
      break;
    }
    case ELEMENT_SLIDER:
      if (std::isfinite(e.x) && std::isfinite(e.y))
        draw_picture(cr, bitmap(gauge, e.bitmap_id), h.draw_flags, p, h.position.x + e.x, h.position.y + e.y, false);
      break;
    case ELEMENT_MOVING_IMAGE:
    case ELEMENT_SPRITE:
      draw_masked(cr, gauge, e, p);
      break;
    case ELEMENT_STRING:
      cairo_save(cr);
      cairo_translate(cr, p.x, p.y);
      cairo_scale(cr, p.sx, p.sy);
      draw_string(cr, e);
      cairo_restore(cr);
      break;
    default:
      break;
  }
}

void Renderer::draw_masked(cairo_t* cr, const Gauge& gauge, const ElementState& e, const Place& p) {
  const ELEMENT_HEADER& h = *e.record;
  Bitmap* picture = bitmap(gauge, e.bitmap_id);
  Bitmap* mask = bitmap(gauge, e.bitmap_id + 1);
  if (picture == nullptr || mask == nullptr) return;
  const double light = light_for(h.draw_flags, lighting);
  const Variant variant = variant_for(h.draw_flags);
  const double mx = h.position.x, my = h.position.y;
  // The mask's window and frame.
  const double at_x = p.x + mx * p.sx, at_y = p.y + my * p.sy;
  const Sheet window = sheet_of(mask, Variant::window, 1.0, at_x, at_y, p.sx, p.sy, p.prescaled, true);
  // A mask's colours other than its window and black, drawn over the
  // picture it shows; most masks have none.
  const auto paint_frame = [&] {
    if (!mask->has_frame()) return;
    if (p.prescaled && paint_fixed(cr, mask, Variant::frame, light, at_x, at_y, p.sx, p.sy)) return;
    set_source(cr, sheet_of(mask, Variant::frame, light, at_x, at_y, p.sx, p.sy, p.prescaled, true));
    cairo_paint(cr);
  };
  // The window at whole pixels: pictures are painted through it here.
  const TurnedMask through{window.surface, static_cast<int>(window.x), static_cast<int>(window.y)};
  const bool whole_pixels =
      window.sx == 1 && window.sy == 1 && window.x == std::floor(window.x) && window.y == std::floor(window.y);
  // Only where the window lets the picture through.
  TurnedMask open = through;
  const auto open_window = [&]() -> const TurnedMask& {
    const auto [wx, fx] = split(at_x);
    const auto [wy, fy] = split(at_y);
    Bitmap::Bounds lets{};
    open.a8 = mask->scaled(Variant::window, 1.0, p.sx, p.sy, fx, fy, lets);
    open.box = {lets.x0, lets.y0, lets.x1, lets.y1};
    open.runs = &mask->window_runs(p.sx, p.sy, fx, fy);
    return open;
  };

  cairo_save(cr);
  cairo_rectangle(cr, window.x, window.y, window.width(), window.height());
  cairo_clip(cr);
  if (e.kind == ELEMENT_MOVING_IMAGE) {
    const auto& m = *reinterpret_cast<const MOVING_IMAGE*>(e.record);
    const double ox = geometry::travel_offset(e.x, m.x_min, m.x_max, picture->width(), mask->width());
    const double oy = geometry::travel_offset(e.y, m.y_min, m.y_max, picture->height(), mask->height());
    const Sheet shown = sheet_of(picture, variant, light, p.x + (mx - ox) * p.sx, p.y + (my - oy) * p.sy, p.sx, p.sy,
                                 p.prescaled, false);
    if (whole_pixels && p.prescaled) {
      // Painted along the rows of the window, where it lets the picture through.
      Bitmap::Bounds seen{};
      cairo_surface_t* s = picture->scaled(variant, light, p.sx, p.sy, 0, 0, seen);
      cairo_matrix_t to_device;
      cairo_matrix_init_translate(&to_device, shown.x, shown.y);
      const SourceBox part{seen.x0, seen.y0, seen.x1, seen.y1};
      if (paint_turned(cr, s, to_device, &open_window(), &part, Bitmap::MARGIN)) {
        paint_frame();
        cairo_restore(cr);
        return;
      }
    }
    set_source(cr, shown);
  } else {
    const auto& sp = *reinterpret_cast<const SPRITE*>(e.record);
    const double turn = e.rotation * sp.rotation_scale;
    const double dx = e.x * sp.x_scale, dy = e.y * sp.y_scale;
    if (!std::isfinite(turn) || !std::isfinite(dx) || !std::isfinite(dy)) {
      cairo_restore(cr);
      return;
    }
    const double tsx = sp.texture_scale_x != 0 ? sp.texture_scale_x : 1.0;
    const double tsy = sp.texture_scale_y != 0 ? sp.texture_scale_y : 1.0;
    // The pattern's matrix maps device pixels to the picture's.
    cairo_matrix_t m;
    cairo_surface_t* s = nullptr;
    Bitmap::Bounds shown{0, 0, picture->width(), picture->height()};
    int margin = 0;
    if (p.prescaled && p.uniform()) {
      margin = Bitmap::MARGIN;
      cairo_matrix_init_translate(&m, p.x + (mx + h.offset.x + dx) * p.sx, p.y + (my + h.offset.y + dy) * p.sy);
      cairo_matrix_rotate(&m, -turn);
      cairo_matrix_scale(&m, tsx, tsy);
      cairo_matrix_translate(&m, -h.offset.x * p.sx, -h.offset.y * p.sy);
      s = picture->scaled(variant, light, p.sx, p.sy, 0, 0, shown);
    } else {
      cairo_matrix_init_translate(&m, p.x, p.y);
      cairo_matrix_scale(&m, p.sx, p.sy);
      cairo_matrix_translate(&m, mx + h.offset.x + dx, my + h.offset.y + dy);
      cairo_matrix_rotate(&m, -turn);
      cairo_matrix_scale(&m, tsx, tsy);
      cairo_matrix_translate(&m, -h.offset.x, -h.offset.y);
      s = picture->surface(variant, light);
    }
    const SourceBox part{shown.x0, shown.y0, shown.x1, shown.y1};
    if (!(whole_pixels && paint_turned(cr, s, m, &open_window(), &part, margin))) {
      if (cairo_matrix_invert(&m) != CAIRO_STATUS_SUCCESS) {
        cairo_restore(cr);
        return;
      }
      cairo_pattern_t* pattern = cairo_pattern_create_for_surface(s);
      cairo_pattern_set_matrix(pattern, &m);
      cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
      cairo_set_source(cr, pattern);
      cairo_pattern_destroy(pattern);
      mask_with(cr, window);
    }
    paint_frame();
    cairo_restore(cr);
    return;
  }
  mask_with(cr, window);
  paint_frame();
  cairo_restore(cr);
}

void Renderer::draw_string(cairo_t* cr, const ElementState& e) {
  const auto& s = *reinterpret_cast<const STRING*>(e.record);
  const double light = (s.header.draw_flags & DRAW_BRIGHT) != 0 ? 1.0 : brightness(lighting);
  const double bx = s.header.position.x, by = s.header.position.y, bw = s.box_w, bh = s.box_h;
  if (bw <= 0 || bh <= 0) return;
  cairo_save(cr);
  cairo_rectangle(cr, bx, by, bw, bh);
  cairo_clip(cr);
  if (!((s.header.draw_flags & DRAW_TRANSPARENT) != 0 && (s.background_colour & 0xFFFFFF) == 0)) {
    const Colour bg = colour_of(s.background_colour, light);
    cairo_set_source_rgb(cr, bg.r, bg.g, bg.b);
    cairo_paint(cr);
  }
  if (e.text.empty()) {
    cairo_restore(cr);
    return;
  }
  const std::string face(s.font_face, strnlen(s.font_face, sizeof s.font_face));
  cairo_set_font_face(cr, face_for(face));
  cairo_set_font_size(cr, s.font_size > 0 ? s.font_size : 12);
  cairo_text_extents_t te;
  cairo_text_extents(cr, e.text.c_str(), &te);
  cairo_font_extents_t fe;
  cairo_font_extents(cr, &fe);
  double x = bx;
  if ((s.text_flags & TEXT_RIGHT) != 0)
    x = bx + bw - te.x_advance;
  else if ((s.text_flags & TEXT_CENTRE) != 0)
    x = bx + (bw - te.x_advance) / 2;
  double y = by + fe.ascent;
  if ((s.text_flags & TEXT_VCENTRE) != 0)
    y = by + (bh - (fe.ascent + fe.descent)) / 2 + fe.ascent;
  else if ((s.text_flags & TEXT_BOTTOM) != 0)
    y = by + bh - fe.descent;

  // Which characters the current tuning selection highlights.
  std::vector<bool> lit(e.text.size(), false);
  if (tuning_selection != 0 && s.highlights != nullptr)
    for (const HIGHLIGHT* hl = s.highlights; hl->selection != 0; ++hl)
      if (hl->selection == tuning_selection)
        for (int i = std::max(hl->first, 0); i <= hl->last && i < static_cast<int>(lit.size()); ++i) lit[i] = true;

  cairo_scaled_font_t* font = cairo_get_scaled_font(cr);
  cairo_glyph_t* glyphs = nullptr;
  int count = 0;
  if (cairo_scaled_font_text_to_glyphs(font, x, y, e.text.c_str(), static_cast<int>(e.text.size()), &glyphs, &count,
                                       nullptr, nullptr, nullptr) == CAIRO_STATUS_SUCCESS) {
    const Colour text = colour_of(s.text_colour, light), high = colour_of(s.highlight_colour, light);
    // ASCII text: one glyph per character.
    const bool per_char = count == static_cast<int>(e.text.size());
    for (int i = 0; i < count;) {
      const bool on = per_char && lit[i];
      int j = i + 1;
      while (j < count && per_char && lit[j] == on) ++j;
      if (!per_char) j = count;
      const Colour c = on ? high : text;
      cairo_set_source_rgb(cr, c.r, c.g, c.b);
      cairo_show_glyphs(cr, glyphs + i, j - i);
      i = j;
    }
    cairo_glyph_free(glyphs);
  }
  cairo_restore(cr);
}

}  // namespace bench::render
