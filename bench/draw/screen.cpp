#include "bench/draw/screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "bench/draw/resample.h"

namespace bench::draw {

namespace {

// Window pictures, read once each; only the lighting last drawn is kept.
struct WindowPicture {
  std::unique_ptr<Bitmap> bitmap;
  std::optional<Light> light;
};
Bitmap& window_picture(const std::filesystem::path& file, const Light& light) {
  static std::map<std::filesystem::path, WindowPicture> pictures;
  WindowPicture& p = pictures[file];
  if (!p.bitmap) p.bitmap = std::make_unique<Bitmap>(file);
  if (p.light != light) p.bitmap->release_all();
  p.light = light;
  return *p.bitmap;
}

// The window's colour, and its picture over the whole window, lit like the
// gauges: scaled once for the window's size in pixels and kept.
void paint_ground(const Canvas& c, const sim::PanelWindow& pw, const Light& light) {
  const Canvas w = c.clipped(0, 0, pw.width, pw.height);
  fill_clip(w, light.apply(0xFF000000u | (pw.background & 0xFFFFFFu)));
  if (pw.background_file.empty()) return;
  Bitmap& picture = window_picture(pw.background_file, light);
  const double x = c.px(0), y = c.py(0);
  const double sx = pw.width * c.sx / picture.width(), sy = pw.height * c.sy / picture.height();
  if (!(std::abs(x) < 1e9 && std::abs(y) < 1e9)) return;
  const auto [s, runs] = picture.scaled_runs(Variant::opaque, light, sx, sy, x - std::floor(x), y - std::floor(y));
  paint_runs(w.in_pixels(), *s, *runs, static_cast<int>(std::floor(x)), static_cast<int>(std::floor(y)));
}

bool overlap(const sim::CockpitGauge& a, const sim::CockpitGauge& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// The window drawn over its kept layer: the ground and the steady elements
// of every gauge that no earlier gauge overlaps (what is drawn later there
// belongs above them), copied, then the rest of each gauge. False when the
// drawing is turned or off the pixel grid: then it is drawn whole.
bool draw_over_layer(const Canvas& c, Renderer& renderer, const sim::CockpitWindow& w) {
  const sim::PanelWindow& pw = *w.config;
  // A window without gauges is only its ground: nothing to keep.
  if (!renderer.keep_layers || w.gauges.empty() || c.sx <= 0 || c.sy <= 0 || c.x0 != std::floor(c.x0) ||
      c.y0 != std::floor(c.y0) || !(std::abs(c.x0) < 1e9 && std::abs(c.y0) < 1e9))
    return false;
  const double dw = pw.width * c.sx, dh = pw.height * c.sy;
  if (dw != std::floor(dw) || dh != std::floor(dh)) return false;

  // Everything the layer is drawn from: the window, its ground, the
  // lighting, the scale, and each gauge, its place and its steady elements
  // (whose count falls when one of them changes).
  std::vector<long> key = {static_cast<long>(reinterpret_cast<std::uintptr_t>(&pw)),
                           static_cast<long>(pw.background),
                           pw.width,
                           pw.height,
                           static_cast<long>(std::hash<std::string>{}(pw.background_file.string())),
                           static_cast<long>(renderer.lighting),
                           std::lround(c.sx * 1e6),
                           std::lround(c.sy * 1e6)};
  std::vector<std::size_t> fixed(w.gauges.size(), 0);
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    const sim::CockpitGauge& g = w.gauges[i];
    bool under = true;
    for (std::size_t j = 0; j < i && under; ++j) under = !overlap(w.gauges[j], g);
    const std::size_t steady = renderer.steady_elements(*g.gauge);
    if (under) fixed[i] = steady;
    key.insert(key.end(), {static_cast<long>(reinterpret_cast<std::uintptr_t>(g.gauge)), static_cast<long>(fixed[i]),
                           g.x, g.y, g.w, g.h});
    for (std::size_t k = 0; k < fixed[i]; ++k) key.push_back(g.gauge->elements()[k].drawn ? 1 : 0);
  }
  Image* layer = renderer.layer(&w, key);
  const bool rebuilt = layer == nullptr;
  if (rebuilt) {
    Surface picture = make_surface(Format::rgb24, static_cast<int>(dw), static_cast<int>(dh));
    const Canvas lc = Canvas(*picture).scaled(c.sx, c.sy);
    paint_ground(lc, pw, light_of(renderer.lighting));
    for (std::size_t i = 0; i < w.gauges.size(); ++i) {
      const sim::CockpitGauge& g = w.gauges[i];
      if (fixed[i] > 0) renderer.draw(lc, *g.gauge, g.x, g.y, g.w, g.h, 0, fixed[i]);
    }
    layer = renderer.keep_layer(&w, std::move(key), std::move(picture));
  }
  const Canvas px = c.in_pixels();
  const int lx = static_cast<int>(c.x0), ly = static_cast<int>(c.y0);
  renderer.changed.clear();
  if (!renderer.keep_frames) {
    renderer.last_frame(&w) = {};
    copy(px, *layer, lx, ly);
    for (std::size_t i = 0; i < w.gauges.size(); ++i) {
      const sim::CockpitGauge& g = w.gauges[i];
      renderer.draw(c, *g.gauge, g.x, g.y, g.w, g.h, fixed[i]);
    }
    renderer.changed.push_back(c.clip);
    return true;
  }
  // Static images drawn over a gauge's moving elements (a bezel, a glass)
  // change only where something under them does: with gauges apart, and
  // each picture copied at whole pixels (pre-scaled), they are drawn again
  // only within the box the moving elements change.
  bool apart = true;
  for (std::size_t i = 0; i < w.gauges.size() && apart; ++i)
    for (std::size_t j = 0; j < i && apart; ++j) apart = !overlap(w.gauges[i], w.gauges[j]);
  const auto copied = [&](std::size_t i) {
    const sim::CockpitGauge& g = w.gauges[i];
    return apart && g.w * c.sx * g.h * c.sy <= Renderer::PRESCALED_PIXELS;
  };
  const auto above = [&](std::size_t i, std::size_t k) {
    return copied(i) && w.gauges[i].gauge->elements()[k].kind == ELEMENT_STATIC_IMAGE;
  };
  // Masks' frames likewise (Renderer::frames_within), set for one gauge at
  // a time and never left behind.
  struct Frames {
    Renderer& r;
    ~Frames() { r.frames_within = nullptr; }
  } frames{renderer};
  const Box nowhere{};
  // Each gauge's elements over the layer in runs of the same kind: static
  // images over moving ones, or the rest.
  const auto runs = [&](std::size_t i, const auto& each) {
    const std::size_t n = w.gauges[i].gauge->elements().size();
    for (std::size_t a = fixed[i]; a < n;) {
      const bool is_above = above(i, a);
      std::size_t b = a + 1;
      while (b < n && above(i, b) == is_above) ++b;
      each(a, b, is_above);
      a = b;
    }
  };
  Renderer::LastFrame& last = renderer.last_frame(&w);
  const bool same_place = !rebuilt && w.placeholders.empty() && last.target == c.target && last.layer == layer &&
                          last.clip == c.clip && last.painted.size() == w.gauges.size() &&
                          last.drawn_from.size() == w.gauges.size();
  // A gauge apart from the others drawn from the same state as in the last
  // frame, in the same place over the same layer, paints the same pixels:
  // those the picture already holds.
  std::vector<std::string> drawn_from(w.gauges.size());
  std::vector<char> same(w.gauges.size(), 0);
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    if (same_place) drawn_from[i].swap(last.drawn_from[i]);
    same[i] = renderer.unchanged_since(*w.gauges[i].gauge, drawn_from[i]) && same_place && copied(i);
  }
  // What each gauge's moving elements are about to paint, measured first:
  // the layer is copied back where the last frame or this one paints them,
  // the rest of the picture already holds it.
  std::vector<Box> reach(w.gauges.size());
  std::vector<char> shown;  // whether each static image over moving ones, and each mask, is drawn
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    const sim::CockpitGauge& g = w.gauges[i];
    Canvas measure = c;
    measure.reach = &reach[i];
    renderer.frames_within = copied(i) ? &nowhere : nullptr;
    if (same[i]) reach[i] = last.painted[i];
    runs(i, [&](std::size_t a, std::size_t b, bool is_above) {
      if (!is_above && !same[i]) renderer.draw(measure, *g.gauge, g.x, g.y, g.w, g.h, a, b);
      // What is not measured appears or goes with its element: whether each
      // is drawn is kept (a change draws the window anew).
      for (std::size_t k = a; k < b && copied(i); ++k) {
        const host::ElementState& e = g.gauge->elements()[k];
        if (is_above || e.kind == ELEMENT_MOVING_IMAGE || e.kind == ELEMENT_SPRITE) shown.push_back(e.drawn ? 1 : 0);
      }
    });
  }
  const bool kept = same_place && last.shown == shown;
  std::vector<Box> again(w.gauges.size());
  if (!kept) {
    copy(px, *layer, lx, ly);
    renderer.changed.push_back(c.clip);
    std::fill(again.begin(), again.end(), c.clip);
  } else {
    for (std::size_t i = 0; i < w.gauges.size(); ++i) {
      if (same[i]) continue;
      again[i] = reach[i].join(last.painted[i]).meet(c.clip);
      if (again[i].empty()) continue;
      Canvas part = px;
      part.clip = again[i];
      copy(part, *layer, lx, ly);
      renderer.changed.push_back(again[i]);
    }
  }
  for (std::size_t i = 0; i < w.gauges.size(); ++i) {
    const sim::CockpitGauge& g = w.gauges[i];
    if (kept && same[i]) continue;
    renderer.frames_within = copied(i) ? &again[i] : nullptr;
    runs(i, [&](std::size_t a, std::size_t b, bool is_above) {
      Canvas to = c;
      if (is_above) to.clip = c.clip.meet(again[i]);
      if (!to.clip.empty()) renderer.draw(to, *g.gauge, g.x, g.y, g.w, g.h, a, b);
    });
  }
  last = {c.target, layer, c.clip, std::move(reach), std::move(shown), std::move(drawn_from)};
  return true;
}

}  // namespace

namespace {

// A gauge the bench cannot host: a box of its placed size with its name.
void draw_placeholder(const Canvas& canvas, Renderer& renderer, const sim::CockpitPlaceholder& p) {
  if (p.w <= 0 || p.h <= 0) return;
  const Light light = light_of(renderer.lighting);
  const auto lit = [&light](double r, double g, double b) { return light.apply(colour(r, g, b)); };
  const Canvas c = canvas.clipped(p.x, p.y, p.w, p.h);
  if (c.clip.empty()) return;
  const Rect box{static_cast<double>(p.x), static_cast<double>(p.y), static_cast<double>(p.w), static_cast<double>(p.h)};
  const uint32_t ground = lit(0.30, 0.30, 0.34);
  fill(c, box, ground);
  fill(c, box, lit(0.85, 0.55, 0.15), {box.x + 1, box.y + 1, box.w - 2, box.h - 2});
  const uint32_t cross = lit(0.85, 0.55, 0.15);
  line(c, box.x, box.y, box.x + box.w, box.y + box.h, 1, cross);
  line(c, box.x + box.w, box.y, box.x, box.y + box.h, 1, cross);
  const Font& f = font(renderer.fonts().text);
  const LabelFit fit = fit_label(f, p.label, p.w, p.h);
  const double step = fit.size * LINE_SPACING;
  // The lines centred as a block, each centred across.
  double y = p.y + (p.h - step * static_cast<double>(fit.lines.size())) / 2 + (step + f.ascent(fit.size) - f.descent(fit.size)) / 2;
  const uint32_t ink = lit(0.95, 0.95, 0.95);
  for (const std::string& text : fit.lines) {
    const double width = f.advance(text, fit.size);
    const double x = p.x + std::max(LABEL_MARGIN, (p.w - width) / 2);
    // Over the cross, on the box's colour, so that it reads.
    const double above = f.ascent(fit.size) + (step - f.ascent(fit.size) - f.descent(fit.size)) / 2;
    fill(c, {x - 1, y - above, width + 2, step}, ground);
    f.draw(c, c.px(x), c.py(y), fit.size * c.sx, fit.size * c.sy, text, [ink](std::size_t) { return ink; });
    y += step;
  }
}

// The label's pieces for wrapping: a break before '!' and after a folder's
// slash or a word's '_', so that a line holds whole words.
std::vector<std::string> label_pieces(std::string_view label) {
  std::vector<std::string> pieces(1);
  for (const char ch : label) {
    if (ch == '!' && !pieces.back().empty()) pieces.emplace_back();
    pieces.back() += ch;
    if (ch == '\\' || ch == '/' || ch == '_') pieces.emplace_back();
  }
  if (pieces.back().empty()) pieces.pop_back();
  return pieces;
}

}  // namespace

LabelFit fit_label(const Font& f, std::string_view label, double w, double h) {
  const double room_w = w - 2 * LABEL_MARGIN, room_h = h - 2 * LABEL_MARGIN;
  const double largest = std::clamp(h / 6.0, LABEL_SMALLEST, LABEL_LARGEST);
  const auto fits = [&](const std::vector<std::string>& lines, double size) {
    if (static_cast<double>(lines.size()) * size * LINE_SPACING > room_h) return false;
    return std::all_of(lines.begin(), lines.end(), [&](const std::string& l) { return f.advance(l, size) <= room_w; });
  };
  const auto sizes = [&](const auto& attempt, double smallest = LABEL_SMALLEST) -> std::optional<LabelFit> {
    for (double size = largest; size >= smallest - 1e-9; size -= 0.5)
      if (auto lines = attempt(size); fits(lines, size)) return LabelFit{size, std::move(lines)};
    return std::nullopt;
  };
  // Somewhat smaller text first; then the label wrapped at its names, as
  // small as it takes (one line again where that fits); then the gauge's
  // name alone, which says most in the least room.
  if (auto one = sizes([&](double) { return std::vector<std::string>{std::string(label)}; },
                       std::max(LABEL_SMALLEST, largest * 0.75)))
    return *one;
  // Lines of whole pieces, as many pieces on a line as fit.
  const auto wrap = [&](std::string_view text, double size) {
    std::vector<std::string> lines;
    for (const std::string& piece : label_pieces(text)) {
      if (!lines.empty() && f.advance(lines.back() + piece, size) <= room_w)
        lines.back() += piece;
      else
        lines.push_back(piece);
    }
    return lines;
  };
  if (auto wrapped = sizes([&](double size) { return wrap(label, size); })) return *wrapped;
  const auto bang = label.rfind('!');
  const std::string gauge(bang == std::string_view::npos ? label : label.substr(bang + 1));
  if (auto alone = sizes([&](double size) { return wrap(gauge, size); })) return *alone;
  // Too small for even that: the name at the smallest size, cut at the box.
  return {LABEL_SMALLEST, {gauge}};
}

void draw_window(const Canvas& canvas, Renderer& renderer, const sim::CockpitWindow& w, double x, double y) {
  const sim::PanelWindow& pw = *w.config;
  const Canvas c = canvas.translated(x, y).clipped(0, 0, pw.width, pw.height);
  if (c.clip.empty()) return;
  if (!draw_over_layer(c, renderer, w)) {
    renderer.changed.assign(1, c.clip);
    renderer.last_frame(&w) = {};
    paint_ground(c, pw, light_of(renderer.lighting));
    for (const auto& g : w.gauges) renderer.draw(c, *g.gauge, g.x, g.y, g.w, g.h);
  }
  draw_placeholders(c, renderer, w);
}

void draw_placeholders(const Canvas& canvas, Renderer& renderer, const sim::CockpitWindow& w) {
  for (const auto& p : w.placeholders) draw_placeholder(canvas, renderer, p);
}

void draw_window(const Canvas& canvas, Renderer& renderer, const sim::CockpitWindow& w, const sim::ScreenBox& box) {
  const sim::PanelWindow& pw = *w.config;
  if (!pw.drawn()) return;
  const double kx = static_cast<double>(box.w) / pw.width, ky = static_cast<double>(box.h) / pw.height;
  draw_window(canvas.translated(box.x, box.y).scaled(kx, ky), renderer, w, 0, 0);
}

Surface draw_shown_window(Renderer& renderer, const sim::Cockpit& cockpit, const sim::CockpitWindow& w) {
  if (!w.config->drawn())
    throw std::runtime_error("[" + w.config->section + "] is of size_mm 0,0: the simulator never draws it, so it has no picture");
  sim::ScreenBox box = cockpit.shown_box(w);
  check_picture_size({box.w, box.h}, "[" + w.config->section + "]");
  Surface s = make_surface(Format::rgb24, box.w, box.h);
  box.x = box.y = 0;
  draw_window(Canvas(*s), renderer, w, box);
  return s;
}

Surface draw_window(Renderer& renderer, const sim::CockpitWindow& w) {
  check_picture_size({w.config->width, w.config->height}, "[" + w.config->section + "]");
  Surface s = make_surface(Format::rgb24, w.config->width, w.config->height);
  draw_window(Canvas(*s), renderer, w, 0, 0);
  return s;
}

Surface draw_screen(Renderer& renderer, const sim::Cockpit& cockpit) {
  const host::Size screen = cockpit.screen_size();
  check_picture_size({std::max(screen.w, 1), std::max(screen.h, 1)}, "the screen");
  Surface s = make_surface(Format::rgb24, std::max(screen.w, 1), std::max(screen.h, 1));
  const Canvas c(*s);
  fill_clip(c, colour(0.05, 0.05, 0.06));
  bool first = true;
  for (const auto& w : cockpit.windows()) {
    if (w.config->virtual_cockpit) continue;
    const bool base = first;
    first = false;
    if (!cockpit.shown(w) || !w.config->drawn()) continue;
    const sim::ScreenBox box = cockpit.shown_box(w);
    // A pop-up window's frame.
    if (!base) fill(c, {box.x - 3.0, box.y - 3.0, box.w + 6.0, box.h + 6.0}, colour(0.55, 0.56, 0.6));
    draw_window(c, renderer, w, box);
  }
  return s;
}

}  // namespace bench::draw
