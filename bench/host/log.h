// One ordered record of everything the modules did through the host.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench::host {

struct LogEntry {
  enum class Kind { key_event, window_toggle, sound, element_list };
  Kind kind;
  uint32_t id = 0;         // key event id, window id, element_list argument
  uint32_t value = 0;      // key event value, sound flags
  std::string text;        // sound path, element_list operation
  std::string gauge;       // element_list: the gauge whose root element came in
  // element_list: the bench's number for the operation and gauge, the same
  // for the same texts (0: none given, the texts tell)
  uint32_t list_key = 0;
  bool from_area = false;  // key event sent by the bench for a mouse area's event id
  bool shown = false;      // window toggle: the window is shown afterwards
  std::vector<uint32_t> windows;  // window toggle: every window shown afterwards
  // Key events, toggles and sounds: who caused it ("oil area 3.2 (click 5)",
  // "rpm update", "aircraft", "script", "menu"); see Bench::Sending.
  std::string sender;
};

struct KeyEvent {
  uint32_t id;
  uint32_t value;
  bool operator==(const KeyEvent&) const = default;
};

}  // namespace bench::host
