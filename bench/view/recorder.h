// What is done in the viewer, written as a flight script that
// `gauge-bench fly` replays to the same state: the presses on the panel,
// the settings, window toggles and the updates between them.
//
// A press is replayed the way the bench drives a held mouse button:
//   an area that follows a drag   drag GAUGE p0 p1 … pk: pressed at p0, then
//                                 after each of k updates again at the point
//                                 the pointer was at (a press without an
//                                 update between is a click at p0)
//   an area that repeats          hold GAUGE N k: pressed, then before each
//                                 further update again, k updates in all
//   any other area                click GAUGE N, and the updates while the
//                                 button was down as runs
// Points are in the gauge's own pixels; areas by number (1 is the first).
#pragma once

#include <string>
#include <vector>

namespace bench::view {

struct Press {
  std::string gauge;
  std::string in;  // the window to name ("in WINDOW"), empty when not needed
  std::size_t area = 1;
  bool repeats = false;
  bool drags = false;
  std::string point;  // "x,y" in the gauge's pixels, for drags
};

class Recorder {
 public:
  void comment(const std::string& text);
  // A command that changes a setting; `key` names what it sets, and a second
  // setting of the same thing with no update between replaces the first
  // (a slider dragged in the inspector).
  void setting(const std::string& key, const std::string& line);
  void command(const std::string& line);
  // One update while no button is down.
  void update();

  void press(const Press& press);
  // One update while the button is down; `point` is where a drag is now.
  void tick(const std::string& point = "");
  void release();
  bool pressing() const { return pressing_; }

  // The script so far; a press not yet released is left out.
  std::string script() const;
  long updates() const { return updates_; }

 private:
  void flush_runs();
  void line(const std::string& text, const std::string& key = "");

  std::vector<std::string> lines_;
  std::string last_key_;  // of the last line when it is a setting
  long pending_runs_ = 0;
  long updates_ = 0;
  bool pressing_ = false;
  Press press_;
  long ticks_ = 0;
  std::vector<std::string> points_;
};

}  // namespace bench::view
