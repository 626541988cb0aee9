// The bench's own texts for the tooltip ids that mouse-area parents carry.
// The ids are the simulator's help-text numbers; the texts here are the
// bench's, written for the gauges that use them, and this is the one table.
#pragma once

#include <cstdint>
#include <string>

namespace bench::view {

// Null where the table has no text for the id.
const char* tooltip_text(uint32_t id);
// "Tachometer (tooltip 43823)", or "tooltip 12345" without a text; empty
// for id 0 (no tooltip).
std::string tooltip_line(uint32_t id);

}  // namespace bench::view
