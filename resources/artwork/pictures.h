// The picture of every bitmap the modules carry, by id.
#pragma once

#include "resources/artwork/image.h"
#include "resources/bitmap_table.h"

namespace artwork {

Image draw(const bitmaps::BitmapInfo& info);

}  // namespace artwork
