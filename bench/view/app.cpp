/*
 * Opens the panel viewer's window and runs it until it is closed or a set number of frames is
 * done. view_main checks the options, moves into the simulator folder and builds an App, whose
 * constructor needs the session before the window and the window before OpenGL and ImGui. Each
 * frame call takes the events, runs the updates due, then draws the inspector, the panel's picture
 * and the marks over it. state_ carries the choices shared with the inspector, and dirty_ tells
 * draw_picture to draw the panel anew. Mouse and drawing share panel_fit, so clicks land on what
 * is shown.
 */
#include "bench/view/app.h"

#include <GL/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <chrono>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "bench/host/output_file.h"
#include "bench/host/paths.h"
#include "bench/host/text.h"
#include "bench/view/panel_picture.h"
#include "bench/view/tooltips.h"

#ifndef GL_BGRA
// The byte order of a 0xAARRGGBB pixel in little-endian memory, so draw_picture can hand the
// picture's rows to OpenGL as they lie.
#define GL_BGRA 0x80E1
#endif
#ifndef GL_UNPACK_ROW_LENGTH
#define GL_UNPACK_ROW_LENGTH 0x0CF2
#endif

namespace bench::view {

namespace {

constexpr double FRAME_SECONDS = 1.0 / 60;
constexpr double TOOLTIP_SECONDS = 0.6;
// The module files are looked at ten times a second at most, not on every frame.
constexpr double MODULE_CHECK_SECONDS = 0.1;
// The recording is saved while the viewer runs, about once a second, so a viewer that is killed
// loses little of it.
constexpr double RECORD_WRITE_SECONDS = 1.0;

// 16x16 arrows for the areas that ask for an up or down pointer (SDL has
// no system cursor for them): 'X' black, '.' white.
constexpr const char* UP_ARROW[16] = {
    "       X        ", "      X.X       ", "     X...X      ", "    X.....X     ", "   X.......X    ",
    "  X.........X   ", " XXXXX...XXXXX  ", "     X...X      ", "     X...X      ", "     X...X      ",
    "     X...X      ", "     X...X      ", "     X...X      ", "     XXXXX      ", "                ",
    "                "};

// Packs the drawing into SDL's two bit planes, one bit a pixel and the leftmost pixel in the
// highest bit. The caller owns the cursor; ~App frees the ones kept in cursors_.
SDL_Cursor* arrow_cursor(bool up) {
  Uint8 data[32] = {}, mask[32] = {};
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const char c = UP_ARROW[up ? y : 13 - std::min(y, 13)][x];
      const int bit = y * 16 + x;
      // SDL shows mask 1 with data 1 as black, mask 1 with data 0 as white, and both 0 as
      // see-through. The tip at x = 7, y = 0 is bit 7, so it sets 0x80 >> 7 = 0x01 in byte 0.
      if (c == 'X' || c == '.') mask[bit / 8] = static_cast<Uint8>(mask[bit / 8] | (0x80 >> (bit % 8)));
      if (c == 'X') data[bit / 8] = static_cast<Uint8>(data[bit / 8] | (0x80 >> (bit % 8)));
    }
  return SDL_CreateCursor(data, mask, 16, 16, 7, up ? 0 : 13);
}

ImU32 colour(int r, int g, int b, int a = 255) { return IM_COL32(r, g, b, a); }

// Takes a copy because it sorts: run passes frame_ms_, whose order stays as it was. An even count
// gives the mean of the middle two, so 1, 2, 4, 9 gives 3; an empty list gives 0.
double median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  return v.size() % 2 == 1 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

}  // namespace

// Throws std::runtime_error for what it cannot use, which view_main turns into one line and exit
// code 2. The session is built and the recording tried before SDL starts, so a bad configuration
// or folder is told without a window flashing up.
App::App(const ViewOptions& options, const std::filesystem::path& started_in)
    : options_(options), started_in_(started_in) {
  state_.inspector = options.inspector;
  state_.scale = options.scale;

  SessionOptions so{.config = options.config,
                    .modules = options.modules,
                    .bitmaps = options.bitmaps,
                    .sim = options.sim,
                    .record = options.record};
  session_ = std::make_unique<Session>(so);
  if (options.lighting) session_->set_lighting(*options.lighting);
  if (!options.compare.empty()) session_->compare_with(options.compare);
  if (options.log_stdout) {
    // Each line as it comes, and a line that repeated again once its count
    // is final, with the count the Log tab shows.
    const auto print = [](const LogLine& l) {
      // A log line carries the number of its update, not a time; multiplying by the length of an
      // update gives simulated time, which stands still while the viewer is paused.
      std::printf("%s %s %s%s\n", host::format_time(static_cast<double>(l.update) * sim::Aircraft::UPDATE_SECONDS).c_str(),
                  log_kind_name(l.kind), l.text.c_str(), l.count > 1 ? host::strprintf("  x%ld", l.count).c_str() : "");
      std::fflush(stdout);
    };
    session_->log().on_line = print;
    session_->log().on_repeats = print;
    // Building the session may already have logged lines, before on_line was set; they are printed
    // here so that stdout has them too.
    for (const auto& l : session_->log().lines()) print(l);
  }

  // A recording written over what the viewer reads would lose it.
  if (!options.record.empty()) {
    const auto refuse = [&](const std::string& what) {
      throw std::runtime_error("--record: \"" + options.record.string() + "\" is " + what + ", which the viewer reads");
    };
    // Compared as files and not as text, so another spelling of the same path is refused as well.
    // This has to come before the first write_recording below, which would already overwrite the
    // file.
    if (host::same_file(options.record, options.config)) refuse("PANEL.cfg");
    for (const auto& slot : session_->modules())
      if (host::same_file(options.record, slot.file)) refuse("the module " + slot.name);
    if (!options.screenshot.empty() && host::same_file(options.record, options.screenshot))
      throw std::runtime_error("--record: \"" + options.record.string() + "\" is the file --screenshot writes");
  }
  // The recording's folder is found out now, not when the work is done.
  if (!options.record.empty()) {
    if (const std::string problem = write_recording(); !problem.empty()) throw std::runtime_error(problem);
  }
  // No display at all: one line, before SDL probes every video driver and
  // each says why it cannot. --frames draws off screen instead.
  if (std::getenv("SDL_VIDEODRIVER") == nullptr && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    // frames == 0 means an interactive window, which is of no use without a display; a run of N
    // frames goes on with the offscreen driver instead.
    if (options.frames == 0) throw std::runtime_error("no display for the window (DISPLAY is not set); --frames N draws without one");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0)
    throw std::runtime_error(std::string("no display for the window (is DISPLAY set?): ") + SDL_GetError());
  // Without a display SDL falls back to drawing off screen: a window no one
  // sees that runs until it is killed. Only --frames, or a driver asked for
  // by name, draws there.
  const char* current = SDL_GetCurrentVideoDriver();
  if (const std::string driver = current != nullptr ? current : "";
      (driver == "offscreen" || driver == "dummy") && options.frames == 0 && std::getenv("SDL_VIDEODRIVER") == nullptr) {
    SDL_Quit();
    throw std::runtime_error("no display for the window (DISPLAY is not set); --frames N draws without one");
  }
  sound_ = std::make_unique<Sound>(options.mute);
  if (!sound_->problem().empty()) session_->note(sound_->problem() + "; sounds are only logged");
  // The callback holds this, so the App must stay at one address for as long as the session can
  // call it. It is set only after sound_ exists, because play uses sound_ without a check.
  session_->on_sound = [this](const std::string& path, const std::optional<std::filesystem::path>& file) {
    play(path, file);
  };

  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both. The viewer draws flat pictures and asks for no depth buffer.
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  const host::Size view = session_->view_size();
  const double scale = options.scale.value_or(1.0);
  // The window is the scaled panel with the inspector beside it: a 1000 x 600 view at scale 1 with
  // a 400 wide inspector asks for 1400 x 600.
  int w = static_cast<int>(std::lround(view.w * scale)) + (state_.inspector ? static_cast<int>(state_.inspector_width) : 0);
  int h = static_cast<int>(std::lround(view.h * scale));
  SDL_Rect usable{};
  // Only without a scale asked for is the window shrunk to the screen; a given scale is kept even
  // where the window is then larger than the screen.
  if (!options.scale && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0 &&
      (w > usable.w || h > usable.h)) {
    // The smaller ratio serves both sides, so the shape is kept: 1400 x 600 on a usable 1050 x 900
    // gives min(0.75, 1.5) = 0.75 and a window of 1050 x 450.
    const double fit = std::min(static_cast<double>(usable.w) / w, static_cast<double>(usable.h) / h);
    w = static_cast<int>(w * fit);
    h = static_cast<int>(h * fit);
  }
  const std::string title = "gauge-bench view - " + options.config.filename().string();
  // However small the view, the window opens at 320 x 200 or more.
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, std::max(w, 320),
                             std::max(h, 200), SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (window_ == nullptr) throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
  gl_ = SDL_GL_CreateContext(window_);
  if (gl_ == nullptr) throw std::runtime_error(std::string("no OpenGL for the window: ") + SDL_GetError());
  SDL_GL_MakeCurrent(window_, gl_);
  // Frames are paced by the viewer itself where the display does not wait.
  SDL_GL_SetSwapInterval(options.frames > 0 ? 0 : 1);

  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  // Without this ImGui would keep an imgui.ini in the current folder, which is the simulator's by
  // now.
  ImGui::GetIO().IniFilename = nullptr;
  ImGui::StyleColorsDark();
  // The backends need the ImGui context, and the OpenGL one a current GL context, so both come
  // after those are made. imgui_ then tells the destructor that there is something to shut down.
  ImGui_ImplSDL2_InitForOpenGL(window_, gl_);
  ImGui_ImplOpenGL2_Init();
  imgui_ = true;

  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // Clamped so that linear filtering at the picture's border does not mix in texels from the
  // opposite edge.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);

  // The array is indexed by the value of Cursor, the same way set_cursor looks a cursor up.
  cursors_[static_cast<int>(Cursor::arrow)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
  cursors_[static_cast<int>(Cursor::hand)] = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_HAND);
  cursors_[static_cast<int>(Cursor::up)] = arrow_cursor(true);
  cursors_[static_cast<int>(Cursor::down)] = arrow_cursor(false);

  // The clock starts here, at the end of the set-up, so that the first step_time does not count
  // loading as time the aircraft has to catch up with.
  last_ticks_ = SDL_GetPerformanceCounter();
  session_->note("viewing " + options.config.string() + " with the simulator folder " + options.sim.string() +
                 (options.record.empty() ? "" : "; recording to " + options.record.string()));
}

// Takes things down in the reverse of how they were built: the ImGui backends and the texture need
// the GL context, and the context needs the window. Changing the order would make GL calls without
// a context.
App::~App() {
  if (imgui_) {
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
  }
  if (texture_ != 0) glDeleteTextures(1, &texture_);
  for (SDL_Cursor* c : cursors_)
    if (c != nullptr) SDL_FreeCursor(c);
  if (gl_ != nullptr) SDL_GL_DeleteContext(gl_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  // Released by hand because members are destroyed only after this body, which would be after
  // SDL_Quit.
  sound_.reset();
  SDL_Quit();
}

// Seconds on SDL's performance counter. The starting point is arbitrary, so only differences
// between two calls mean anything.
double App::seconds() const {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}

// Returns the process's exit code: 0, or 2 when the recording could not be saved at the end. With
// --frames it stops early if frame returns false, and the times printed are those of the frames
// really drawn.
int App::run() {
  if (options_.frames > 0) {
    for (long i = 0; i < options_.frames && frame(); ++i) {
    }
    if (!options_.screenshot.empty()) screenshot(options_.screenshot);
    // For an empty list both iterators are end(), which must not be read; hence the empty() checks
    // where they are printed.
    const auto [lo, hi] = std::minmax_element(frame_ms_.begin(), frame_ms_.end());
    std::printf("%zu frames: frame time min %.2f ms, median %.2f ms, max %.2f ms\n", frame_ms_.size(),
                frame_ms_.empty() ? 0 : *lo, median(frame_ms_), frame_ms_.empty() ? 0 : *hi);
    if (!options_.screenshot.empty()) std::printf("%s\n", options_.screenshot.string().c_str());
  } else {
    while (frame()) {
    }
  }
  // A button still held is let go before the last write, so that its release comes before the
  // recording is taken.
  session_->release();
  session_->log().flush();
  if (const std::string problem = write_recording(); !problem.empty()) {
    std::fprintf(stderr, "gauge-bench view: %s\n", host::printable(problem).c_str());
    return 2;
  }
  if (!options_.record.empty()) std::printf("recording: %s\n", options_.record.string().c_str());
  return 0;
}

// Returns an empty string when there is nothing to record, nothing new or the write succeeded, and
// otherwise the problem. The constructor and run treat a problem as fatal; frame ignores the
// result, as the problem is already noted in the session here.
std::string App::write_recording() {
  if (options_.record.empty()) return "";
  const std::string text = session_->recording();
  // The whole recording is written each time, so an unchanged one is skipped to spare the disk a
  // write every second.
  if (text == written_recording_) return "";
  std::string problem;
  try {
    host::write_output_text(options_.record, text);
  } catch (const host::OutputFileError& e) {
    problem = std::string("cannot write the recording: ") + e.what();
  }
  if (!problem.empty()) {
    // Noted once and not at every retry: the same problem comes back each second while it lasts.
    // written_recording_ is left alone on failure, so the next call tries again, and a success
    // clears record_problem_ so that a later failure is noted anew.
    if (problem != record_problem_) session_->note(problem);
    record_problem_ = problem;
    return problem;
  }
  record_problem_.clear();
  written_recording_ = text;
  return "";
}

// Called by the session for a sound the panel asks for. No file means that the path was not found,
// and the default sound stands in; a file that will not play is noted, and the viewer goes on.
void App::play(const std::string& path, const std::optional<std::filesystem::path>& file) {
  if (!sound_->open()) return;
  if (!file) {
    sound_->play_default();
    return;
  }
  const std::string problem = sound_->play(*file);
  if (!problem.empty()) session_->note("sound " + path + ": " + problem);
}

// Finds the first free name after the last one used, so existing pictures are not overwritten:
// with 001 and 002 in the folder the first is gauge-bench-view-003.png. Past 9999 it falls back to
// one fixed name. The folder is the one the viewer was started in, not the simulator's.
std::filesystem::path App::next_screenshot_file() {
  for (int i = screenshot_number_ + 1; i < 10000; ++i) {
    auto f = started_in_ / host::strprintf("gauge-bench-view-%03d.png", i);
    std::error_code ec;
    // A link there, even one leading nowhere, takes the name too.
    if (!std::filesystem::exists(std::filesystem::symlink_status(f, ec))) {
      screenshot_number_ = i;
      return f;
    }
  }
  return started_in_ / "gauge-bench-view.png";
}

void App::screenshot(const std::filesystem::path& file) {
  int w = 0, h = 0;
  // Sizes are in the drawable's pixels, which on a high-density display are more than the window's
  // units.
  SDL_GL_GetDrawableSize(window_, &w, &h);
  std::vector<uint8_t> rgba(static_cast<std::size_t>(w) * h * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  draw::Surface s = draw::make_surface(draw::Format::rgb24, std::max(w, 1), std::max(h, 1));
  for (int y = 0; y < h; ++y) {
    // OpenGL gives the bottom row first and a PNG starts at the top, so the rows are turned over:
    // with h = 600, row 0 is read from row 599.
    const uint8_t* from = &rgba[static_cast<std::size_t>(h - 1 - y) * w * 4];
    uint32_t* to = s->row32(y);
    // Packs red, green and blue into one word with full alpha: the bytes 12, 34, 56 (hex) become
    // 0xFF123456.
    for (int x = 0; x < w; ++x)
      to[x] = 0xFF000000u | static_cast<uint32_t>(from[x * 4]) << 16 | static_cast<uint32_t>(from[x * 4 + 1]) << 8 |
              from[x * 4 + 2];
  }
  draw::save_png(*s, file);
}

// Keys change state_ or the session and leave the drawing to the frame in progress, which handles
// events first. Those that change what the panel itself shows must also set dirty_, or the old
// texture stays up.
void App::key(const SDL_KeyboardEvent& k) {
  const SDL_Keycode code = k.keysym.sym;
  if (code == SDLK_ESCAPE) {
    quit_ = true;
    return;
  }
  // A held key acts once, or the toggles would flicker; only the full stop repeats, so holding it
  // steps on through the updates.
  if (k.repeat != 0 && code != SDLK_PERIOD) return;
  switch (code) {
    case SDLK_TAB:
      state_.inspector = !state_.inspector;
      return;
    case SDLK_SPACE:
      state_.paused = !state_.paused;
      return;
    case SDLK_PERIOD:
      // Pausing first makes this a single step: step_time runs the steps asked for even while
      // paused, and nothing else is then due.
      state_.paused = true;
      ++state_.steps;
      return;
    case SDLK_PLUS:
    case SDLK_EQUALS:
    case SDLK_KP_PLUS:
      // The speed goes 1, 4, 16, 64 and stays between the ends.
      state_.speed = std::min(state_.speed * 4, 64);
      return;
    case SDLK_MINUS:
    case SDLK_KP_MINUS:
      state_.speed = std::max(state_.speed / 4, 1);
      return;
    case SDLK_F12:
      want_screenshot_ = true;
      return;
    case SDLK_v:
      // Goes round to the first view after the last one. The remainder needs views() to be at
      // least 1.
      session_->set_view((session_->view() + 1) % session_->views());
      dirty_ = true;
      return;
    case SDLK_a:
      state_.areas = !state_.areas;
      return;
    case SDLK_l: {
      const auto l = session_->renderer().lighting;
      session_->set_lighting(l == draw::Lighting::day    ? draw::Lighting::dusk
                             : l == draw::Lighting::dusk ? draw::Lighting::night
                                                           : draw::Lighting::day);
      dirty_ = true;
      return;
    }
    default:
      break;
  }
  if (code >= SDLK_0 && code <= SDLK_9) {
    // The digits number the window keys from 1, with 0 as the tenth and shift adding ten: 3 is the
    // 3rd, shift 3 the 13th and shift 0 the 20th. A number past the end of the list does nothing.
    int n = code == SDLK_0 ? 10 : static_cast<int>(code - SDLK_0);
    if ((k.keysym.mod & KMOD_SHIFT) != 0) n += 10;
    const auto keys = session_->window_keys();
    if (n <= static_cast<int>(keys.size())) {
      session_->toggle_window(keys[static_cast<std::size_t>(n - 1)], host::strprintf("key %s%d", n > 10 ? "shift " : "", n % 10));
      dirty_ = true;
    }
  }
}

// The fit is worked out anew for each event from the present window size, because a resize or a
// Tab earlier in the same batch moves the panel.
void App::handle(const SDL_Event& e) {
  const ImGuiIO& io = ImGui::GetIO();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const auto [panel_x, panel_w] = panel_area(ww);
  const Fit fit = panel_fit(session_->view_size(), ww, wh);
  switch (e.type) {
    case SDL_QUIT:
      quit_ = true;
      break;
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
      // While an area is pressed the pointer still counts as inside, so that a drag may leave the
      // window and go on.
      if (e.window.event == SDL_WINDOWEVENT_LEAVE && !session_->pressing()) mouse_in_ = false;
      break;
    case SDL_KEYDOWN:
      // A field being typed in takes the keys, all but the screenshot's.
      if (!io.WantTextInput || e.key.keysym.sym == SDLK_F12) key(e.key);
      break;
    case SDL_MOUSEMOTION:
      mouse_x_ = e.motion.x;
      mouse_y_ = e.motion.y;
      mouse_in_ = true;
      // The tooltip's wait starts over with each movement.
      mouse_still_since_ = seconds();
      session_->move(fit, mouse_x_, mouse_y_);
      break;
    case SDL_MOUSEBUTTONDOWN:
      mouse_x_ = e.button.x;
      mouse_y_ = e.button.y;
      mouse_in_ = true;
      // Clicks that belong to ImGui or lie beside the panel must not reach the gauges.
      if (io.WantCaptureMouse || mouse_x_ < panel_x || mouse_x_ >= panel_x + panel_w) break;
      if (e.button.button == SDL_BUTTON_LEFT) {
        session_->press(fit, mouse_x_, mouse_y_);
        dirty_ = true;
      } else if (e.button.button == SDL_BUTTON_RIGHT) {
        select_at(fit);
      }
      break;
    case SDL_MOUSEBUTTONUP:
      // Taken wherever the pointer is, unlike the press: a button let go outside the panel would
      // otherwise leave the area pressed.
      if (e.button.button == SDL_BUTTON_LEFT) session_->release();
      break;
    default:
      break;
  }
}

// A right-click on the panel: the element there, for the Debug tab's why.
void App::select_at(const Fit& fit) {
  const auto view = session_->placed();
  const auto h = hit(view, fit, mouse_x_, mouse_y_);
  if (!h || h->gauge == nullptr) return;
  auto& windows = session_->cockpit().windows();
  sim::CockpitWindow* window = view[h->window].window;
  const auto element = session_->element_at(*h->gauge, h->placed);
  if (!element) return;
  // Kept as indexes counted from the start of the windows and gauges, the form that draw_overlays
  // checks against the present sizes before use. The index counts from 0 but the status line from
  // 1, so element 4 reads as .5.
  state_.selected = ViewState::Outline{ViewState::Outline::Kind::element,
                                       static_cast<std::size_t>(window - windows.data()),
                                       static_cast<std::size_t>(h->gauge - window->gauges.data()), *element};
  state_.status = host::strprintf("selected %s.%zu: the Debug tab says why it shows this", h->gauge->gauge->name().c_str(),
                            *element + 1);
  session_->note(state_.status);
}

// Turns the time passed into a whole number of updates and keeps the remainder in backlog_ for the
// next frame, so that the simulation holds its pace at any frame rate. A pause empties backlog_,
// and resuming therefore starts without a jump.
void App::step_time() {
  const Uint64 now = SDL_GetPerformanceCounter();
  const double dt = static_cast<double>(now - last_ticks_) / static_cast<double>(SDL_GetPerformanceFrequency());
  last_ticks_ = now;
  long due = 0;
  if (!state_.paused) {
    // A stall (a reload, a dragged window) is not caught up with.
    backlog_ += std::min(dt, 0.25) * state_.speed;
    due = static_cast<long>(backlog_ / sim::Aircraft::UPDATE_SECONDS);
    backlog_ -= static_cast<double>(due) * sim::Aircraft::UPDATE_SECONDS;
  } else {
    backlog_ = 0;
  }
  // Single steps come on top of the timed updates and are used up here, so each runs once.
  due += state_.steps;
  state_.steps = 0;
  if (due == 0) return;
  const double t0 = seconds();
  for (long i = 0; i < due; ++i) {
    session_->update();
    // A break that fired pauses the viewer right after the update that caused it; the updates
    // still due are dropped, so the panel shows that very moment.
    if (const auto fired = session_->take_break()) {
      state_.paused = true;
      state_.status = *fired;
      break;
    }
  }
  const double per_update = (seconds() - t0) * 1000 / static_cast<double>(due);
  // A running average that gives the newest value a tenth of the weight; 0 stands for no value
  // yet, and the first measurement is taken as it is.
  state_.update_ms = state_.update_ms == 0 ? per_update : state_.update_ms * 0.9 + per_update * 0.1;
  dirty_ = true;
}

// Gives the panel's left edge and width in window units. In a window 1200 wide with a 400 wide
// inspector that is {0, 800}, or {400, 800} with the inspector docked left. An inspector wider
// than the window is cut to it, which leaves the panel a width of 0, not a negative one.
std::pair<float, float> App::panel_area(int ww) const {
  const float w = static_cast<float>(ww);
  const float inspector = state_.inspector ? std::min(state_.inspector_width, w) : 0.0f;
  return {state_.dock_left ? inspector : 0.0f, w - inspector};
}

Fit App::panel_fit(const host::Size& view, int ww, int wh) const {
  const auto [x, w] = panel_area(ww);
  // fit_view places the view in a space that starts at 0, so the panel's left edge is added
  // afterwards.
  Fit fit = fit_view(view, w, wh, state_.scale);
  fit.x += x;
  return fit;
}

void App::draw_picture() {
  int ww = 0, wh = 0, dw = 0, dh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  // Drawable pixels for each window unit, 2 on a display of double density, so the panel is drawn
  // at the sharpness the screen can show. The test keeps a window of no width from dividing by 0.
  const double ratio = ww > 0 ? static_cast<double>(dw) / ww : 1.0;
  const auto [panel_x, panel_w] = panel_area(ww);
  const host::Size view = session_->view_size();
  const Fit fit = panel_fit(view, ww, wh);
  const double scale = picture_scale(fit.scale * ratio);
  // Drawing the panel is the costly part, so the texture is kept until the content, the scale or
  // the view changes. Whatever else alters the panel's look has to set dirty_ or picture_changed.
  if (dirty_ || state_.picture_changed || scale != picture_scale_ || session_->view() != picture_view_) {
    const double t0 = seconds();
    picture_.draw(session_->renderer(), session_->placed(), view, scale);
    const draw::Image& s = picture_.picture();
    const int w = s.width(), h = s.height();
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The length is in pixels, not bytes, hence the division by 4. It lets OpenGL skip any padding
    // at the end of the picture's rows, and lets a narrow box below be read out of the full-width
    // picture.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(s.stride() / 4));
    if (w != texture_w_ || h != texture_h_) {
      // A new size needs new texture storage and so the whole picture; the changed boxes count
      // only while the size stays the same.
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, s.row8(0));
      texture_w_ = w;
      texture_h_ = h;
    } else {
      // Only what changed goes to the texture.
      for (const draw::Box& box : picture_.changed()) {
        // Cut to the picture first, as glTexSubImage2D refuses a box that reaches outside the
        // texture and would then upload nothing.
        const draw::Box b = box.meet({0, 0, w, h});
        if (b.empty()) continue;
        glTexSubImage2D(GL_TEXTURE_2D, 0, b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, GL_BGRA, GL_UNSIGNED_BYTE,
                        s.row8(b.y0) + static_cast<std::ptrdiff_t>(b.x0) * 4);
      }
    }
    // Set back to OpenGL's default, or a later texture upload elsewhere would be read with this
    // picture's row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    const double ms = (seconds() - t0) * 1000;
    state_.draw_ms = state_.draw_ms == 0 ? ms : state_.draw_ms * 0.9 + ms * 0.1;
    picture_scale_ = scale;
    picture_view_ = session_->view();
    dirty_ = false;
    state_.picture_changed = false;
  }
  // A picture shown at its own size needs no filtering: the software
  // renderer fills the window several times faster taking the nearest texel.
  const bool one_to_one = std::abs(fit.scale * ratio - scale) < 1e-9 && fit.x == std::floor(fit.x) &&
                          fit.y == std::floor(fit.y);
  glBindTexture(GL_TEXTURE_2D, texture_);
  const GLint filter = one_to_one ? GL_NEAREST : GL_LINEAR;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  list->PushClipRect(ImVec2(panel_x, 0), ImVec2(panel_x + panel_w, static_cast<float>(wh)));
  const ImVec2 a(static_cast<float>(fit.x), static_cast<float>(fit.y));
  const ImVec2 b(static_cast<float>(fit.x + view.w * fit.scale), static_cast<float>(fit.y + view.h * fit.scale));
  // The picture is opaque: drawn without blending, the software renderer
  // does not read the window's pixels back for it.
  list->AddCallback([](const ImDrawList*, const ImDrawCmd*) { glDisable(GL_BLEND); }, nullptr);
  list->AddImage(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(texture_)), a, b);
  // Brings back the backend's own state, blending included, for the translucent overlays and the
  // widgets drawn after the picture.
  list->AddCallback(ImDrawCallback_ResetRenderState, nullptr);
  list->PopClipRect();
}

void App::draw_overlays() {
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const auto [panel_x, panel_w] = panel_area(ww);
  const Fit fit = panel_fit(session_->view_size(), ww, wh);
  const auto view = session_->placed();
  ImDrawList* list = ImGui::GetBackgroundDrawList();
  list->PushClipRect(ImVec2(panel_x, 0), ImVec2(panel_x + panel_w, static_cast<float>(wh)));
  const auto rect = [&](const Rect& r, ImU32 c, float thickness) {
    list->AddRect(ImVec2(static_cast<float>(r.x), static_cast<float>(r.y)),
                  ImVec2(static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h)), c, 0, 0, thickness);
  };
  // One window's areas, each with the number a click takes.
  const bool pointer = mouse_in_ && mouse_x_ < panel_w;
  if (const auto top = state_.areas ? overlay_window(view, fit, pointer ? std::optional(std::pair(mouse_x_, mouse_y_))
                                                                        : std::nullopt)
                                    : std::nullopt) {
    // Only the one window chosen by overlay_window has its areas drawn, so the numbers of
    // overlapping windows do not mix.
    const PlacedWindow& pw = view[*top];
    for (const auto& g : pw.window->gauges)
      for (const auto& area : g.gauge->areas()) {
        const Cursor c = cursor_for(area.cursor);
        const ImU32 col = c == Cursor::up ? colour(90, 200, 255) : c == Cursor::down ? colour(255, 170, 60)
                                                                                     : colour(120, 255, 120);
        const Rect r = placed_rect(pw, g, fit, area.box);
        if (covered_from_above(view, *top, fit, r)) continue;  // a window over it takes the clicks there
        rect(r, col, 1.5f);
        const std::string number = std::to_string(area.click);
        const ImVec2 at(static_cast<float>(r.x) + 2, static_cast<float>(r.y) + 1);
        const ImVec2 size = ImGui::CalcTextSize(number.c_str());
        list->AddRectFilled(ImVec2(at.x - 1, at.y), ImVec2(at.x + size.x + 1, at.y + size.y), colour(0, 0, 0, 170));
        list->AddText(at, col, number.c_str());
      }
  }

  // Coverage (amber), the stress run's findings (red), a second build's
  // differences (magenta): each where it is on the panel.
  const auto marks = [&](const std::vector<PanelMark>& all, ImU32 c, bool filled) {
    auto& windows = session_->cockpit().windows();
    for (const auto& m : all)
      for (const auto& p : view) {
        // A mark names its window and gauge by index, and one that no longer matches is skipped.
        // So is a window that is not among those placed in the present view.
        if (m.window >= windows.size() || p.window != &windows[m.window] || m.gauge >= p.window->gauges.size()) continue;
        const sim::CockpitGauge& g = p.window->gauges[m.gauge];
        // An area index past the gauge's areas falls through to the last case, and the whole gauge
        // is marked instead.
        const Rect r = m.kind == PanelMark::Kind::area && m.index < g.gauge->areas().size()
                           ? placed_rect(p, g, fit, g.gauge->areas()[m.index].box)
                       : m.kind == PanelMark::Kind::element ? placed_rect(p, g, fit, session_->element_box(g, m.index))
                                                            : gauge_rect(p, g, fit);
        // Only areas are filled: an element's box (a needle's reaches round
        // its pivot) overlaps others, and stacked translucent fills are slow
        // to draw with software OpenGL.
        if (filled && m.kind == PanelMark::Kind::area)
          list->AddRectFilled(ImVec2(static_cast<float>(r.x), static_cast<float>(r.y)),
                              ImVec2(static_cast<float>(r.x + r.w), static_cast<float>(r.y + r.h)), c);
        else
          rect(r, c, 2.5f);
      }
  };
  if (state_.coverage) marks(session_->coverage_marks(), IM_COL32(255, 170, 0, 110), true);
  marks(state_.stress, colour(255, 60, 60), false);
  if (session_->comparing()) marks(session_->differences(), colour(255, 60, 255), false);

  if (state_.outline) {
    const auto& o = *state_.outline;
    auto& windows = session_->cockpit().windows();
    const PlacedWindow* pw = nullptr;
    // The placed windows are found by address because the outline's index counts all the cockpit's
    // windows, while view holds only the placed ones.
    for (const auto& p : view)
      if (o.window < windows.size() && p.window == &windows[o.window]) pw = &p;
    if (pw != nullptr && o.gauge < pw->window->gauges.size()) {
      const sim::CockpitGauge& g = pw->window->gauges[o.gauge];
      const ImU32 yellow = colour(255, 230, 40);
      if (o.kind == ViewState::Outline::Kind::gauge) {
        rect(gauge_rect(*pw, g, fit), yellow, 3);
      } else if (o.kind == ViewState::Outline::Kind::area && o.index < g.gauge->areas().size()) {
        rect(placed_rect(*pw, g, fit, g.gauge->areas()[o.index].box), yellow, 3);
      } else if (o.kind == ViewState::Outline::Kind::element && o.index < g.gauge->elements().size()) {
        const host::ElementState& e = g.gauge->elements()[o.index];
        const ELEMENT_HEADER& h = *e.record;
        const std::string module = g.gauge->module().name();
        // For these two kinds the bitmap that gives the size is the one after the record's own id.
        const int32_t id = e.kind == ELEMENT_MOVING_IMAGE || e.kind == ELEMENT_SPRITE ? e.bitmap_id + 1 : e.bitmap_id;
        double bw = 0, bh = 0;
        if (e.kind == ELEMENT_STRING) {
          // The cast holds only because kind was tested on the line above. A string has no bitmap
          // to measure, so its size comes from the box in its record.
          const auto* s = reinterpret_cast<const STRING*>(e.record);
          bw = s->box_w, bh = s->box_h;
        } else if (auto* bmp = session_->renderer().bitmaps().find(module, id)) {
          bw = bmp->width(), bh = bmp->height();
        }
        double px = h.position.x, py = h.position.y;
        // A slider is drawn away from its fixed position by its present travel, and the outline
        // moves along with it.
        if (e.kind == ELEMENT_SLIDER) px += e.x, py += e.y;
        if (e.kind == ELEMENT_NEEDLE) {
          const Rect pivot = pixel_rect(*pw, g, fit, px, py, 0, 0);
          // Used only to turn a length into window units: the part of the bitmap beyond offset.x,
          // such as 60 - 10 = 50 for a bitmap 60 wide. The circle it gives is what the needle can
          // sweep, at least 6 in radius so that it can be seen.
          const Rect length = pixel_rect(*pw, g, fit, 0, 0, bw - h.offset.x, 0);
          list->AddCircle(ImVec2(static_cast<float>(pivot.x), static_cast<float>(pivot.y)),
                          static_cast<float>(std::max(length.w, 6.0)), yellow, 48, 2);
          list->AddCircleFilled(ImVec2(static_cast<float>(pivot.x), static_cast<float>(pivot.y)), 4, yellow);
        } else {
          rect(pixel_rect(*pw, g, fit, px, py, bw, bh), yellow, 2);
        }
      }
    }
  }

  // The pressed area, and the tooltip of a still pointer.
  if (const sim::CockpitGauge* pressed = session_->pressed_gauge())
    for (const auto& pw : view)
      for (const auto& g : pw.window->gauges)
        if (&g == pressed) rect(gauge_rect(pw, g, fit), colour(255, 255, 255, 90), 1);
  list->PopClipRect();

  // The tooltip comes only when the pointer has rested for 0.6 s on the panel with nothing pressed
  // and no ImGui window under it. An id of 0 means there is no tooltip at that place.
  if (mouse_in_ && !session_->pressing() && mouse_x_ >= panel_x && mouse_x_ < panel_x + panel_w && !ImGui::GetIO().WantCaptureMouse &&
      seconds() - mouse_still_since_ >= TOOLTIP_SECONDS) {
    if (const auto h = hit(view, fit, mouse_x_, mouse_y_); h && h->gauge != nullptr)
      if (const uint32_t id = tooltip_at(*h->gauge->gauge, h->placed); id != 0)
        ImGui::SetTooltip("%s", tooltip_line(id).c_str());
  }
}

// Over the panel the viewer picks the pointer itself. Elsewhere the choice goes back to ImGui,
// whose backend would otherwise replace the viewer's pointer on each frame, hence the flag set and
// cleared here.
void App::set_cursor() {
  ImGuiIO& io = ImGui::GetIO();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  const auto [panel_x, panel_w] = panel_area(ww);
  const bool ours = mouse_in_ && mouse_x_ >= panel_x && mouse_x_ < panel_x + panel_w && !io.WantCaptureMouse;
  if (!ours) {
    io.ConfigFlags &= ~ImGuiConfigFlags_NoMouseCursorChange;
    return;
  }
  io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
  Cursor c = Cursor::arrow;
  const Fit fit = panel_fit(session_->view_size(), ww, wh);
  if (const auto h = hit(session_->placed(), fit, mouse_x_, mouse_y_); h && h->gauge != nullptr && h->area)
    c = cursor_for(h->gauge->gauge->areas()[*h->area].cursor);
  // Set only when it differs from the one in use. A cursor that could not be created is null and
  // leaves the present one as it is.
  if (SDL_Cursor* sc = cursors_[static_cast<int>(c)]; sc != nullptr && SDL_GetCursor() != sc) SDL_SetCursor(sc);
}

// Draws one frame and returns false once the viewer should close. The order matters: events come
// first so that their effect shows in this same frame, then the updates, then the drawing.
bool App::frame() {
  const double t0 = seconds();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    ImGui_ImplSDL2_ProcessEvent(&e);
    handle(e);
  }
  // Leaves before ImGui::NewFrame, so that no ImGui frame is begun and left unfinished.
  if (quit_) return false;
  step_time();
  if (t0 - last_module_check_ >= MODULE_CHECK_SECONDS) {
    last_module_check_ = t0;
    // A change in the modules can alter the gauges' look without any update running, as when
    // paused, so the panel is drawn anew.
    if (session_->check_modules(t0)) dirty_ = true;
  }

  ImGui_ImplOpenGL2_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  // The pointer as SDL's events tell it: the backend asks X for the global
  // pointer, which it caches and which pointer warps (xdotool) leave stale.
  ImGui::GetIO().MousePos = mouse_in_ ? ImVec2(static_cast<float>(mouse_x_), static_cast<float>(mouse_y_))
                                      : ImVec2(-FLT_MAX, -FLT_MAX);
  ImGui::NewFrame();
  int ww = 0, wh = 0;
  SDL_GetWindowSize(window_, &ww, &wh);
  if (state_.inspector) {
    // The same cut to the window's width as in panel_area; the two must agree, or the panel and
    // the inspector would overlap or leave a gap.
    const float w = std::min(state_.inspector_width, static_cast<float>(ww));
    inspector_.draw(*session_, state_, state_.dock_left ? 0.0f : static_cast<float>(ww) - w, w, static_cast<float>(wh));
  } else {
    // With the inspector hidden, an outline left from an earlier frame would stay on the panel for
    // good.
    state_.outline.reset();
  }
  // Both add to ImGui's background list, which is drawn in the order of adding, so the picture
  // must come before the marks or it would cover them.
  draw_picture();
  draw_overlays();
  set_cursor();
  ImGui::Render();

  int dw = 0, dh = 0;
  SDL_GL_GetDrawableSize(window_, &dw, &dh);
  glViewport(0, 0, dw, dh);
  glClearColor(0.05f, 0.05f, 0.06f, 1);
  glClear(GL_COLOR_BUFFER_BIT);
  ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
  // Read before the swap, while the back buffer still holds the frame just drawn. A picture that
  // cannot be saved is noted and does not end the viewer.
  if (want_screenshot_) {
    want_screenshot_ = false;
    const auto file = next_screenshot_file();
    try {
      screenshot(file);
      session_->note("screenshot " + file.string());
      state_.status = "screenshot " + file.string();
    } catch (const std::exception& ex) {
      session_->note(ex.what());
    }
  }
  SDL_GL_SwapWindow(window_);

  if (t0 - last_record_write_ >= RECORD_WRITE_SECONDS) {
    last_record_write_ = t0;
    write_recording();
  }
  // Measured before the pacing sleep below, so this is the time the frame's work took;
  // frames_per_second further down counts the sleep too.
  const double ms = (seconds() - t0) * 1000;
  frame_ms_.push_back(ms);
  // Keeps the list from growing without end in an interactive run: at 601 entries the oldest 300
  // go. A --frames run keeps them all for the figures that run prints.
  if (options_.frames == 0 && frame_ms_.size() > 600) frame_ms_.erase(frame_ms_.begin(), frame_ms_.begin() + 300);
  state_.frame_ms = state_.frame_ms == 0 ? ms : state_.frame_ms * 0.9 + ms * 0.1;
  if (options_.frames == 0) {
    // Paced to about 60 frames a second where the display does not wait.
    const double left = FRAME_SECONDS - (seconds() - t0);
    if (left > 0.001) std::this_thread::sleep_for(std::chrono::duration<double>(left));
  }
  const double total = seconds() - t0;
  state_.frames_per_second = state_.frames_per_second * 0.95 + (total > 0 ? 1.0 / total : 0) * 0.05;
  return true;
}

// The viewer's entry point. Returns 0 for the help and a good run, and 2 for bad options, for
// anything the App throws and for a recording that was not saved.
int view_main(const std::vector<std::string_view>& args, const std::filesystem::path& default_modules,
              const std::filesystem::path& default_bitmaps) {
  ViewOptions o;
  try {
    // Looked for before parsing, so --help answers even beside options that would be refused.
    if (std::any_of(args.begin(), args.end(), [](std::string_view a) { return a == "--help" || a == "-h"; })) {
      std::fputs(view_usage().c_str(), stdout);
      return 0;
    }
    o = parse_view_options(args, default_modules, default_bitmaps);
    // What it names is there before anything is done: one line, the hint.
    namespace fs = std::filesystem;
    std::error_code ec;
    const auto quoted = [](const fs::path& p) { return "\"" + p.string() + "\""; };
    if (fs::is_directory(o.config, ec))
      throw std::invalid_argument("PANEL.cfg: " + quoted(o.config) + " is a folder, not a file");
    if (!fs::is_regular_file(o.config, ec)) throw std::invalid_argument("PANEL.cfg: no file " + quoted(o.config));
    if (!o.sim.empty() && !fs::is_directory(o.sim, ec))
      throw std::invalid_argument("--sim: " + quoted(o.sim) + " is not a folder");
    for (const auto* list : {&o.modules, &o.bitmaps})
      for (const auto& p : *list)
        if (!fs::is_directory(p, ec))
          throw std::invalid_argument((list == &o.modules ? "--modules: " : "--bitmaps: ") + quoted(p) +
                                      " is not a folder");
    for (const auto& [option, file] : {std::pair{"--record", o.record}, std::pair{"--screenshot", o.screenshot}}) {
      if (file.empty()) continue;
      if (fs::is_directory(file, ec)) throw std::invalid_argument(std::string(option) + ": " + quoted(file) + " is a folder");
      // Made absolute first because a bare name such as out.png has an empty parent, which would
      // not count as a folder.
      if (!fs::is_directory(fs::absolute(file).parent_path(), ec))
        throw std::invalid_argument(std::string(option) + ": " + quoted(file) + " is in no folder that exists");
    }
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "gauge-bench view: %s\nRun 'gauge-bench view --help' for its usage.\n", host::printable(e.what()).c_str());
    return 2;
  }
  // Remembered, and the paths below made absolute, before current_path moves into the simulator
  // folder; afterwards a relative path would point to somewhere else.
  const auto started_in = std::filesystem::current_path();
  o.config = std::filesystem::absolute(o.config);
  // Without --sim the folder the viewer was started in serves as the simulator's.
  o.sim = std::filesystem::absolute(o.sim.empty() ? started_in : o.sim);
  for (auto& p : o.modules) p = std::filesystem::absolute(p);
  for (auto& p : o.bitmaps) p = std::filesystem::absolute(p);
  if (!o.record.empty()) o.record = std::filesystem::absolute(o.record);
  if (!o.screenshot.empty()) o.screenshot = std::filesystem::absolute(o.screenshot);
  try {
    // The modules find their sound and engine-state files from the current
    // folder, the simulator's.
    std::filesystem::current_path(o.sim);
    App app(o, started_in);
    return app.run();
  } catch (const std::exception& e) {
    // A configuration, module, display or file it cannot use: bad input.
    std::fprintf(stderr, "gauge-bench view: %s\n", host::printable(e.what()).c_str());
    return 2;
  }
}

}  // namespace bench::view
