// The viewer's log: what the modules did (key events by name, window
// toggles, sounds, element-list calls) and the viewer's own notes, newest
// last. What happens in one update is one batch; repeats fold into a count,
// item by item within a batch and batch by batch when an update does just
// what the one before did (the side panels resend their light events on
// every update). Lines are handed on once their count is final.
#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace bench::view {

enum class LogKind { key_event, window, sound, element_list, viewer };
inline constexpr int LOG_KINDS = 5;
const char* log_kind_name(LogKind kind);

struct LogItem {
  LogKind kind;
  std::string text;
  bool operator==(const LogItem&) const = default;
};

struct LogLine {
  LogKind kind;
  std::string text;
  long count = 1;    // times in a row
  long update = 0;   // the update it first happened in
};

class ViewLog {
 public:
  explicit ViewLog(std::size_t capacity = 4000) : capacity_(capacity) {}

  void add_batch(const std::vector<LogItem>& items, long update);
  // The viewer's own word: handed on at once (it may be the last for a
  // while), and nothing folds into it.
  void note(const std::string& text, long update) {
    add_batch({{LogKind::viewer, text}}, update);
    flush();
  }
  void clear();

  const std::deque<LogLine>& lines() const { return lines_; }
  // Called for every new line (not for a repeat folded into one).
  std::function<void(const LogLine&)> on_line;
  // Called for a line that repeated once its count is final: when a batch
  // that does not fold into it comes (an empty one too), on clear() and on
  // flush(). A printed log thus shows the counts the Log tab shows.
  std::function<void(const LogLine&)> on_repeats;
  // Announces what is still open; later batches no longer fold into it.
  void flush();

 private:
  std::size_t capacity_;
  std::deque<LogLine> lines_;
  // The last batch, folded, and where its lines begin (counted from the
  // first line ever kept, so that dropping old lines does not move it).
  std::vector<LogItem> last_batch_;
  std::vector<long> last_counts_;
  std::size_t last_start_ = 0;
  std::size_t dropped_ = 0;
  std::size_t announced_ = 0;  // counted as last_start_ is
  void announce();
};

}  // namespace bench::view
