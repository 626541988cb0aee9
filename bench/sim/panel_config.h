// Panel configurations in the INI form the simulator's aircraft use:
//
//   [Window Titles]
//   Window00=Main panel
//   [Window00]
//   ident=MAIN_PANEL          window id: a number, or a name for windows that
//                             no gauge toggles
//   visible=1                 shown at start
//   size_mm=1200,700          the window's pixel size
//   window_pos=0.0,0.0        top-left corner as a fraction of the screen
//   background_color=24,24,28
//   file=panel.bmp            the window's picture: a bitmap beside the
//                             configuration, drawn over the whole window
//   gauge00=zeffosmall!asi, 30,20,200,200   module!gauge, x, y[, w[, h]]
//   [Vcockpit01]
//   size_mm=256,512
//   texture=$zeffo_fuel
//   gauge00=zeffoVC!fuelleft, 0,0,93,410
//
// Without w and h a gauge takes its pixel size; with w alone its height
// keeps the gauge's proportions. Unknown keys are ignored with a warning.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench {

// "<file>:<line>: <fault>".
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GaugePlacement {
  std::string module;  // as written, without an extension
  std::string gauge;
  int x = 0, y = 0;
  std::optional<int> w, h;
  int line = 0;
  std::string key;  // gaugeNN
};

struct PanelWindow {
  std::string section;  // Window00, Vcockpit01
  std::string title;    // from [Window Titles]
  bool virtual_cockpit = false;
  std::string ident;                // as written
  std::optional<uint32_t> id;       // when ident is a number
  bool visible = false;
  int width = 0, height = 0;        // size_mm
  double pos_x = 0, pos_y = 0;      // window_pos, screen fractions
  bool has_pos = false;
  uint32_t background = 0x1A1A1E;   // 0xRRGGBB
  std::filesystem::path background_file;  // file=, beside the configuration
  std::string texture;              // virtual cockpits
  std::vector<GaugePlacement> gauges;
  int line = 0;                     // of the section header
};

struct PanelConfig {
  std::filesystem::path file;
  std::vector<PanelWindow> windows;  // in file order
  std::vector<std::string> warnings;

  const PanelWindow* window(uint32_t id) const;
};

// Throws ConfigError for a file that cannot be read, a malformed line or
// value, or a section without its size.
PanelConfig read_panel_config(const std::filesystem::path& file);

}  // namespace bench
