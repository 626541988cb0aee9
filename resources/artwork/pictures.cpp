/*
 * Turns a bitmap table entry into a finished image or into the layout of its labels and marks.
 * Each call makes a fresh Canvas of the entry's size, paints it by id and takes one result from
 * it. Both results come from the same painting code, so they agree.
 */
#include "resources/artwork/pictures.h"

#include <string>

#include "resources/artwork/canvas.h"
#include "resources/artwork/parts.h"
#include "resources/bitmap_ids.h"

namespace artwork {

namespace {

using namespace bitmaps;

bool all_black(int32_t id) {
  // These ids leave paint at once, with the canvas as constructed.
  return id == OIL_DIPSTICK || id == HSI_GS_FLAG + 1 || id == HEATER_PANEL || id == PRIMER_PANEL || id == SPARE;
}
bool all_window(int32_t id) {
  return id == RPM_DRUM_MASK || id == RPM_RED_DRUM_MASK || id == VC_FUEL_LEFT_MASK || id == VC_FUEL_RIGHT_MASK;
}

}  // namespace

bool is_mask(int32_t id) {
  using namespace bitmaps;
  // Only the first group is filled whole; the other masks go on to the family painters.
  return all_window(id) || id == ALT_PRESSURE_MASK || id == HSI_CARD_MASK || id == COMPASS_CARD_MASK ||
         id == LEFT_FUEL_MASK || id == RIGHT_FUEL_MASK;
}

namespace {

void paint(const bitmaps::BitmapInfo& info, Canvas& c) {
  if (all_black(info.id)) return;
  if (all_window(info.id)) {
    c.fill_all(WINDOW);
    return;
  }
  // Stops at the first family that accepts the id, so the rest never touch the canvas.
  const bool drawn = draw_flight(info.id, c) || draw_radio(info.id, c) || draw_engine(info.id, c) || draw_panels(info.id, c);
  if (!drawn) {
    c.fill_all(FACE);
    // An unclaimed id shows its own number, at half the shorter side: size 20 on a 100 by 40
    // bitmap.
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
