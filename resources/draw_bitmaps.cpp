// Draws every bitmap of both modules into OUTPUT_DIR as <id>.bmp, and on
// request a contact sheet of them all for review.
//   draw_bitmaps OUTPUT_DIR [--contact-sheet FILE] [--previews DIR]
//   draw_bitmaps --panel PANEL.cfg OUTPUT.bmp
//   draw_bitmaps --standin OUTPUT_DIR
// --previews also writes each picture as <id>.png, at full size. --panel
// draws the picture of a panel configuration's first window, with a cut-out
// for each of its gauges, as a 24-bit bitmap. --standin draws the bitmaps of
// the bench's stand-in module.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include "resources/artwork/canvas.h"
#include "resources/artwork/panel_background.h"
#include "resources/artwork/pictures.h"
#include "resources/bitmap_table.h"

namespace {

struct Drawn {
  bitmaps::BitmapInfo info;
  artwork::Image image;
};

// The picture as the host would show it: transparent black as a
// checkerboard, the window colour as dark blue.
cairo_surface_t* preview(const Drawn& d) {
  cairo_surface_t* pic = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, d.info.width, d.info.height);
  const int stride = cairo_image_surface_get_stride(pic);
  unsigned char* data = cairo_image_surface_get_data(pic);
  for (int y = 0; y < d.info.height; ++y) {
    auto* out = reinterpret_cast<uint32_t*>(data + static_cast<ptrdiff_t>(y) * stride);
    for (int x = 0; x < d.info.width; ++x) {
      const uint32_t p = artwork::reduced(d.image.at(x, y), d.info.bits_per_pixel);
      if (p == 0) out[x] = ((x / 8 + y / 8) % 2) ? 0xFF909090u : 0xFFB0B0B0u;
      else if (p == artwork::MASK_WINDOW) out[x] = 0xFF202070u;
      else out[x] = 0xFF000000u | p;
    }
  }
  cairo_surface_mark_dirty(pic);
  return pic;
}

// One cell per bitmap, scaled down to fit, over a checkerboard so that the
// transparent black shows as such; the window colour shows as dark blue.
bool write_contact_sheet(const std::string& path, const std::vector<Drawn>& drawn) {
  constexpr int CELL = 220, LABEL = 18, COLUMNS = 10;
  const int rows = static_cast<int>((drawn.size() + COLUMNS - 1) / COLUMNS);
  artwork::Canvas sheet(CELL * COLUMNS, (CELL + LABEL) * rows);
  sheet.fill_all({0.25, 0.25, 0.28});
  cairo_t* cr = sheet.cr();
  for (size_t i = 0; i < drawn.size(); ++i) {
    const auto& d = drawn[i];
    const int col = static_cast<int>(i) % COLUMNS, row = static_cast<int>(i) / COLUMNS;
    const double x0 = col * CELL, y0 = row * (CELL + LABEL);
    const double scale = std::min({1.0, (CELL - 8.0) / d.info.width, (CELL - 8.0) / d.info.height});
    const double w = d.info.width * scale, h = d.info.height * scale;
    const double ox = x0 + (CELL - w) / 2, oy = y0 + LABEL + (CELL - h) / 2;
    cairo_surface_t* pic = preview(d);
    cairo_save(cr);
    cairo_translate(cr, ox, oy);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, pic, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(pic);
    char label[48];
    std::snprintf(label, sizeof label, "%d  %dx%d/%d%s", static_cast<int>(d.info.id), static_cast<int>(d.info.width), static_cast<int>(d.info.height),
                  static_cast<int>(d.info.bits_per_pixel), d.info.module == bitmaps::Module::zeffovc ? " VC" : "");
    sheet.text_left(label, x0 + 4, y0 + LABEL / 2.0 + 2, 12, {1, 1, 0.6}, true);
  }
  return cairo_surface_write_to_png(sheet.surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// The first window's size and gauge boxes, as the configuration gives them.
int draw_panel(const std::string& config, const std::string& out) {
  const auto window = artwork::first_window(config);
  if (!window) {
    std::fprintf(stderr, "draw_bitmaps: cannot read %s\n", config.c_str());
    return 1;
  }
  if (window->width <= 0 || window->height <= 0) {
    std::fprintf(stderr, "draw_bitmaps: %s: the first window has no size_mm\n", config.c_str());
    return 1;
  }
  if (!artwork::write_bmp(out, artwork::panel_background(window->width, window->height, window->cutouts), 24)) {
    std::fprintf(stderr, "draw_bitmaps: cannot write %s\n", out.c_str());
    return 1;
  }
  return 0;
}

int draw_standin(const std::string& output_dir) {
  std::error_code ec;
  std::filesystem::create_directories(output_dir, ec);
  for (const auto& info : standin::bitmaps) {
    const std::string path = output_dir + "/" + std::to_string(info.id) + ".bmp";
    if (!artwork::write_bmp(path, artwork::draw_standin(info), info.bits_per_pixel)) {
      std::fprintf(stderr, "draw_bitmaps: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}

int run(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--panel") == 0) return draw_panel(argv[2], argv[3]);
  if (argc == 3 && std::strcmp(argv[1], "--standin") == 0) return draw_standin(argv[2]);
  std::string output_dir, sheet_path, preview_dir;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--contact-sheet") == 0 && i + 1 < argc) sheet_path = argv[++i];
    else if (std::strcmp(argv[i], "--previews") == 0 && i + 1 < argc) preview_dir = argv[++i];
    else if (output_dir.empty() && argv[i][0] != '-') output_dir = argv[i];
    else output_dir.clear(), i = argc;
  }
  if (output_dir.empty()) {
    std::fprintf(stderr, "usage: %s OUTPUT_DIR [--contact-sheet FILE] [--previews DIR]\n       %s --panel PANEL.cfg OUTPUT.bmp\n       %s --standin OUTPUT_DIR\n",
                 argv[0], argv[0], argv[0]);
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(output_dir, ec);
  std::vector<Drawn> drawn;
  for (const auto& info : bitmaps::table) {
    Drawn d{info, artwork::draw(info)};
    const std::string path = output_dir + "/" + std::to_string(info.id) + ".bmp";
    if (!artwork::write_bmp(path, d.image, info.bits_per_pixel)) {
      std::fprintf(stderr, "draw_bitmaps: cannot write %s\n", path.c_str());
      return 1;
    }
    drawn.push_back(std::move(d));
  }
  if (!sheet_path.empty() && !write_contact_sheet(sheet_path, drawn)) {
    std::fprintf(stderr, "draw_bitmaps: cannot write %s\n", sheet_path.c_str());
    return 1;
  }
  if (!preview_dir.empty()) {
    std::filesystem::create_directories(preview_dir, ec);
    for (const auto& d : drawn) {
      cairo_surface_t* pic = preview(d);
      const std::string path = preview_dir + "/" + std::to_string(d.info.id) + ".png";
      const bool ok = cairo_surface_write_to_png(pic, path.c_str()) == CAIRO_STATUS_SUCCESS;
      cairo_surface_destroy(pic);
      if (!ok) {
        std::fprintf(stderr, "draw_bitmaps: cannot write %s\n", path.c_str());
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const int status = run(argc, argv);
  // Font caches are the libraries' own; freed so that a leak checker sees only ours.
  artwork::release_label_faces();
  cairo_debug_reset_static_data();
  artwork::release_label_library();
  FcFini();
  return status;
}
