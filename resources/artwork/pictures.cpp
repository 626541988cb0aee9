#include "resources/artwork/pictures.h"

#include <string>

#include "resources/artwork/canvas.h"
#include "resources/artwork/parts.h"

namespace artwork {

namespace {

bool all_black(int32_t id) { return id == 200 || id == 321 || id == 1510 || id == 1530 || id == 1720; }
bool all_window(int32_t id) { return id == 721 || id == 731 || id == 111 || id == 121; }

}  // namespace

bool is_mask(int32_t id) { return all_window(id) || id == 231 || id == 331 || id == 831 || id == 1131 || id == 1301; }

namespace {

void paint(const bitmaps::BitmapInfo& info, Canvas& c) {
  if (all_black(info.id)) return;
  if (all_window(info.id)) {
    c.fill_all(WINDOW);
    return;
  }
  const bool drawn = draw_flight(info.id, c) || draw_radio(info.id, c) || draw_engine(info.id, c) || draw_panels(info.id, c);
  if (!drawn) {
    c.fill_all(FACE);
    c.text(std::to_string(info.id), info.width / 2.0, info.height / 2.0, std::min(info.width, info.height) * 0.5, WHITE, true);
  }
}

}  // namespace

Image draw(const bitmaps::BitmapInfo& info) {
  Canvas c(info.width, info.height);
  paint(info, c);
  return c.image(is_mask(info.id));
}

Image draw_standin(const standin::BitmapInfo& info) {
  Canvas c(info.width, info.height);
  draw_standin(info.id, c);
  return c.image(info.id == standin::HORIZON_CARD + 1);
}

Layout layout_of_standin(const standin::BitmapInfo& info) {
  Canvas c(info.width, info.height);
  draw_standin(info.id, c);
  return c.layout();
}

Layout layout_of(const bitmaps::BitmapInfo& info) {
  Canvas c(info.width, info.height);
  paint(info, c);
  return c.layout();
}

}  // namespace artwork
