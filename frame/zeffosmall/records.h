// The panel's own record builders, beside the ones both modules share.
#pragma once

#include "frame/records.h"

// Every string of the panel is drawn alike: red seven-segment figures on
// black, yellow where the host's tuning selection highlights them.
constexpr STRING frequency_string(ELEMENT_HEADER header, uint32_t source, int32_t box_w, int32_t box_h,
                                  const HIGHLIGHT* highlights, STRING_CALLBACK callback) {
  return STRING{
      .header = header,
      .source = {token(source), token(TOKEN_NONE), token(TOKEN_NONE)},
      .box_w = box_w,
      .box_h = box_h,
      .text_colour = 0x0000FF,
      .background_colour = 0x000000,
      .highlight_colour = 0x00FFFF,
      .font_face = "quartz",
      .font_weight = 400,
      .charset = 1,
      .font_size = 37,
      .text_flags = TEXT_RIGHT | TEXT_VCENTRE,
      .highlights = highlights,
      .callback = callback,
      .text = nullptr,
      .text_capacity = 0,
  };
}
