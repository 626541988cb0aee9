// The inspector: a side panel of the viewer drawn with Dear ImGui, with the
// host variables, the gauges, the windows, the log and the panel's settings.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "bench/view/session.h"

namespace bench::view {

// What the window and the inspector share.
struct ViewState {
  bool inspector = true;
  float inspector_width = 440;  // widened from the Panel tab
  bool dock_left = false;
  bool paused = false;
  int speed = 1;             // 1, 4, 16 or 64 updates per 1/18 s
  long steps = 0;            // single updates asked for
  bool areas = false;        // every mouse area outlined
  std::optional<double> scale;
  // Something outlined on the view while the inspector's list hovers it.
  struct Outline {
    enum class Kind { gauge, element, area } kind = Kind::gauge;
    std::size_t window = 0;  // cockpit window
    std::size_t gauge = 0;   // in that window
    std::size_t index = 0;   // element or area
  };
  std::optional<Outline> outline;
  // The element or area the why-chain is shown for (a click in the
  // Gauges tab selects it).
  std::optional<Outline> selected;
  // Marked on the panel: coverage while ticked, the last stress run's
  // findings, a second build's differences.
  bool coverage = false;
  std::vector<PanelMark> stress;
  bool picture_changed = false;  // the view must be drawn again
  double frame_ms = 0, update_ms = 0, draw_ms = 0;
  double frames_per_second = 0;
  std::string status;  // the last screenshot and the like
};

inline constexpr int SPEEDS[] = {1, 4, 16, 64};

class Inspector {
 public:
  // Draws the inspector as a panel at the window's right edge.
  void draw(Session& session, ViewState& state, float x, float width, float height);

 private:
  void variables(Session& session, ViewState& state);
  void gauges(Session& session, ViewState& state);
  void windows(Session& session);
  void log(Session& session);
  void panel(Session& session, ViewState& state);
  void debug(Session& session, ViewState& state);

  struct Edit {
    char text[48] = "";
  };
  std::map<uint32_t, Edit> edits_;
  std::set<uint32_t> editing_;
  bool show_kind_[5] = {true, true, true, false, true};
  char filter_[128] = "";
  bool follow_log_ = true;
  char variable_filter_[64] = "";
  char watch_[64] = "";
  char break_[128] = "";
  char event_[64] = "";
  int event_value_ = 0;
  char compare_[512] = "";
  std::string debug_error_;
  std::string refusal_;  // why the last value typed was not taken, until one is
};

}  // namespace bench::view
