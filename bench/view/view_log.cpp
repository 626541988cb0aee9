#include "bench/view/view_log.h"

#include <algorithm>

namespace bench::view {

const char* log_kind_name(LogKind kind) {
  switch (kind) {
    case LogKind::key_event:
      return "event";
    case LogKind::window:
      return "window";
    case LogKind::sound:
      return "sound";
    case LogKind::element_list:
      return "element list";
    default:
      return "viewer";
  }
}

void ViewLog::add_batch(const std::vector<LogItem>& items, long update) {
  // An update that did nothing ends the run of like updates: what came
  // before it is final, and nothing after folds into it.
  if (items.empty()) {
    flush();
    return;
  }
  std::vector<LogItem> folded;
  std::vector<long> counts;
  for (const auto& item : items) {
    if (!folded.empty() && folded.back() == item) {
      ++counts.back();
    } else {
      folded.push_back(item);
      counts.push_back(1);
    }
  }
  // The same as the batch before, and that batch still whole at the end.
  if (folded == last_batch_ && counts == last_counts_ && last_start_ >= dropped_ &&
      last_start_ - dropped_ + folded.size() == lines_.size()) {
    for (std::size_t i = 0; i < folded.size(); ++i) lines_[last_start_ - dropped_ + i].count += counts[i];
    return;
  }
  announce();
  last_start_ = dropped_ + lines_.size();
  for (std::size_t i = 0; i < folded.size(); ++i) {
    lines_.push_back({folded[i].kind, folded[i].text, counts[i], update});
    if (on_line) on_line(lines_.back());
  }
  last_batch_ = std::move(folded);
  last_counts_ = std::move(counts);
  while (lines_.size() > capacity_) {
    lines_.pop_front();
    ++dropped_;
  }
}

void ViewLog::announce() {
  if (!on_repeats) return;
  const std::size_t end = dropped_ + lines_.size();
  for (std::size_t i = std::max(announced_, dropped_); i < end; ++i)
    if (lines_[i - dropped_].count > 1) on_repeats(lines_[i - dropped_]);
  announced_ = end;
}

void ViewLog::flush() {
  announce();
  last_batch_.clear();
  last_counts_.clear();
}

void ViewLog::clear() {
  announce();
  dropped_ += lines_.size();
  lines_.clear();
  last_batch_.clear();
  last_counts_.clear();
}

}  // namespace bench::view
