#include "bench/view/recorder.h"

namespace bench::view {

void Recorder::flush_runs() {
  if (pending_runs_ == 0) return;
  lines_.push_back("run " + std::to_string(pending_runs_));
  pending_runs_ = 0;
  last_key_.clear();
}

void Recorder::line(const std::string& text, const std::string& key) {
  flush_runs();
  if (!key.empty() && key == last_key_ && !lines_.empty()) {
    lines_.back() = text;
    return;
  }
  lines_.push_back(text);
  last_key_ = key;
}

void Recorder::comment(const std::string& text) {
  // One line of text, whatever it names (a file name may hold a line break
  // or a control character): fly would read the rest as commands, or refuse
  // the file as binary.
  std::string one = text;
  for (char& c : one)
    if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F) c = ' ';
  line("# " + one);
}

void Recorder::setting(const std::string& key, const std::string& text) { line(text, key); }

void Recorder::command(const std::string& text) { line(text); }

void Recorder::update() {
  if (pressing_) {
    tick();
    return;
  }
  ++updates_;
  ++pending_runs_;
}

void Recorder::press(const Press& press) {
  if (pressing_) release();
  pressing_ = true;
  press_ = press;
  ticks_ = 0;
  points_ = {press.point};
}

void Recorder::tick(const std::string& point) {
  if (!pressing_) {
    update();
    return;
  }
  // An update that tells no point (one with the pointer still) keeps the last.
  if (press_.drags) points_.push_back(point.empty() ? points_.back() : point);
  ++ticks_;
  ++updates_;
}

void Recorder::release() {
  if (!pressing_) return;
  pressing_ = false;
  const std::string in = press_.in.empty() ? "" : " in " + press_.in;
  const std::string area = std::to_string(press_.area);
  if (press_.drags) {
    if (ticks_ == 0) {
      line("click " + press_.gauge + " " + points_.front() + in);
    } else {
      std::string text = "drag " + press_.gauge;
      for (const auto& p : points_) text += " " + p;
      line(text + in);
    }
  } else if (press_.repeats && ticks_ > 0) {
    line("hold " + press_.gauge + " " + area + " " + std::to_string(ticks_) + in);
  } else {
    line("click " + press_.gauge + " " + area + in);
    pending_runs_ += ticks_;
  }
  ticks_ = 0;
}

std::string Recorder::script() const {
  std::string out;
  for (const auto& l : lines_) out += l + "\n";
  if (pending_runs_ > 0) out += "run " + std::to_string(pending_runs_) + "\n";
  return out;
}

}  // namespace bench::view
