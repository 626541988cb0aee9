// The viewer's window: SDL2 with OpenGL, the view drawn by the bench's
// renderer as a texture, Dear ImGui's inspector beside it, the mouse and
// keys handed to the session, real time, sounds and screenshots.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/view/inspector.h"
#include "bench/view/panel_picture.h"
#include "bench/view/session.h"
#include "bench/view/sound.h"
#include "bench/view/view_options.h"

namespace bench::view {

class App {
 public:
  // Opens the window; throws std::runtime_error when there is no display
  // or no OpenGL, and what Session throws.
  App(const ViewOptions& options, const std::filesystem::path& started_in);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Until the window is closed or the frames asked for are drawn; the exit
  // code.
  int run();
  // One frame: input, updates due by now, drawing. False once closed.
  bool frame();

  Session& session() { return *session_; }
  ViewState& state() { return state_; }
  // The whole window as shown by the last frame; throws std::runtime_error.
  void screenshot(const std::filesystem::path& file);
  // Writes the recording now (when --record is given); what went wrong, or
  // nothing.
  std::string write_recording();

 private:
  void handle(const SDL_Event& event);
  void key(const SDL_KeyboardEvent& key);
  void step_time();
  void select_at(const Fit& fit);
  // The panel's part of the window (left edge, width), beside the inspector
  // on whichever side it is docked, and the view fitted into it.
  std::pair<float, float> panel_area(int window_width) const;
  Fit panel_fit(const host::Size& view, int window_width, int window_height) const;
  void draw_picture();
  void draw_overlays();
  void set_cursor();
  void play(const std::string& path, const std::optional<std::filesystem::path>& file);
  std::filesystem::path next_screenshot_file();
  double seconds() const;

  ViewOptions options_;
  std::filesystem::path started_in_;
  std::unique_ptr<Session> session_;
  ViewState state_;
  Inspector inspector_;
  std::unique_ptr<Sound> sound_;

  SDL_Window* window_ = nullptr;
  SDL_GLContext gl_ = nullptr;
  bool imgui_ = false;
  ViewPicture picture_;  // the panel's picture, kept from frame to frame
  unsigned int texture_ = 0;
  int texture_w_ = 0, texture_h_ = 0;
  double picture_scale_ = 0;
  std::size_t picture_view_ = 0;
  bool dirty_ = true;
  SDL_Cursor* cursors_[4] = {};

  Uint64 last_ticks_ = 0;
  double backlog_ = 0;
  bool quit_ = false;
  bool want_screenshot_ = false;
  // The last screenshot's number: a name is not used twice in a session,
  // even once its file is moved away, so that each has its own log line.
  int screenshot_number_ = 0;
  double mouse_x_ = -1, mouse_y_ = -1, mouse_still_since_ = 0;
  bool mouse_in_ = false;
  double last_module_check_ = 0;
  double last_record_write_ = 0;
  std::string written_recording_;
  std::string record_problem_;
  std::vector<double> frame_ms_;
};

// `gauge-bench view`: the words after "view"; the exit code.
int view_main(const std::vector<std::string_view>& args, const std::filesystem::path& default_modules,
              const std::filesystem::path& default_bitmaps);

}  // namespace bench::view
