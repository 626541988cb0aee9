// Panel configurations in the INI form the simulator's aircraft use, read as
// leniently as the simulator reads them, every doubtful line a finding:
//
//   [Window Titles]
//   Window00=Main panel       the menu's entries, up to the first gap
//   [Window00]
//   ident=MAIN_PANEL          a window number, or one of the format's names
//   visible=1                 shown at start
//   size_mm=1200,700          the window's pixel size (one number: the width)
//   window_pos=0.0,0.0        top-left corner as a fraction of the screen,
//   position=4                or a screen position code 0-8 (4 the centre)
//   window_size=0.5,0.4       its size on the screen, fractions of the screen
//   nomenu=1                  kept out of the simulator's menu
//   background_color=24,24,28
//   file=panel.bmp            a bitmap beside the configuration, drawn over
//                             the whole window (file_1024= where file= is absent)
//   gauge00=zeffosmall!asi, 30,20,200,200,params   module!gauge, x, y, w, h, the
//                             gauge's parameter string; empty fields are omitted
//   [Vcockpit01]
//   size_mm=256,512
//   texture=$zeffo_fuel
//   gauge00=zeffoVC!fuelleft, 0,0,93,410
//
// Without w and h a gauge takes its pixel size; with w alone its height
// keeps the gauge's proportions. A repeated section or key: the first wins.
#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/host/findings.h"

namespace bench::sim {

// A configuration a command cannot use: what() says why in one line; the
// findings themselves have been printed or carried apart.
class ConfigError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct GaugePlacement {
  std::string module;  // as written, without an extension; may name a folder
  std::string gauge;
  int x = 0, y = 0;
  std::optional<int> w, h;  // 0 for a helper gauge of no size
  std::string parameters;   // the text after the numbers, as written
  int line = 0;
  std::string key;  // gaugeNN
};

struct PanelWindow {
  std::string section;  // Window00, Vcockpit01
  std::string title;    // from [Window Titles], else the section's name
  int title_line = 0;   // of its [Window Titles] entry
  bool in_menu = false;  // titled before the titles' first gap and not nomenu
  bool nomenu = false;
  bool virtual_cockpit = false;
  std::string ident;                // as written
  std::optional<uint32_t> id;       // when ident is a number
  bool visible = false;
  int width = 0, height = 0;        // size_mm; 0 by 0: never drawn
  double pos_x = 0, pos_y = 0;      // window_pos, screen fractions
  bool has_pos = false;
  std::optional<int> position;      // the screen position code, 0-8
  double size_x = 0, size_y = 0;    // window_size, screen fractions
  bool has_size = false;
  uint32_t background = 0x1A1A1E;   // 0xRRGGBB
  std::filesystem::path background_file;  // file=, beside the configuration
  std::string texture;              // virtual cockpits
  std::vector<GaugePlacement> gauges;
  int line = 0;                     // of the section header
  std::map<std::string, int> key_lines;  // lower-case key -> its line

  bool drawn() const { return width > 0 && height > 0; }
  int key_line(const std::string& lower_key) const {
    const auto k = key_lines.find(lower_key);
    return k == key_lines.end() ? 0 : k->second;
  }
};

struct PanelConfig {
  std::filesystem::path file;
  std::vector<PanelWindow> windows;  // in file order
  // Every finding of the reader, those the file silences left out.
  host::Findings findings;
  // "// gauge-bench: ignore CODE" comments: codes by line.
  std::map<int, std::vector<std::string>> ignores;
  int titles_line = 0;  // of [Window Titles]

  const PanelWindow* window(uint32_t id) const;
  // Whether the file silences this finding, on its line or the one before.
  bool ignored(const host::Finding& f) const;
  // Drops the findings the file silences from `findings`.
  void apply_ignores(host::Findings& findings) const;
};

// Reads the whole file and gives every finding; never throws: a file that
// cannot be read is an error finding.
PanelConfig read_panel_config(const std::filesystem::path& file);
// The same from a stream; `file` names it in findings.
PanelConfig read_panel_config(std::istream& in, const std::filesystem::path& file);

// Where a window lies on a screen of `screen` pixels: its corner and its
// size there (window_size, else its own), from window_pos, else its
// position code, else centred.
struct ScreenPlace {
  double x = 0, y = 0, w = 0, h = 0;
};
ScreenPlace screen_place(const PanelWindow& window, int screen_w, int screen_h);

// The whole pixels a window covers on the screen: its place rounded, at
// least one pixel each way. A window with window_size is drawn scaled from
// its own size (size_mm, where its gauges are placed) to this box.
struct ScreenBox {
  int x = 0, y = 0, w = 0, h = 0;
};
ScreenBox screen_box(const PanelWindow& window, int screen_w, int screen_h);

}  // namespace bench::sim
