// The picture of every bitmap the modules carry, by id.
#pragma once

#include <cstdint>

#include "resources/artwork/image.h"
#include "resources/artwork/layout.h"
#include "bench/standin/standin_bitmaps.h"
#include "resources/bitmap_table.h"

namespace artwork {

Image draw(const bitmaps::BitmapInfo& info);
// The labels and scale marks of the same picture.
Layout layout_of(const bitmaps::BitmapInfo& info);

// Masks: the window colour marks where the moving picture is seen.
bool is_mask(int32_t id);

// The bench's stand-in module's pictures, by its own table.
Image draw_standin(const standin::BitmapInfo& info);
Layout layout_of_standin(const standin::BitmapInfo& info);

}  // namespace artwork
