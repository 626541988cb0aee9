#include "bench/view/view_log.h"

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
  if (items.empty()) return;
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

void ViewLog::clear() {
  dropped_ += lines_.size();
  lines_.clear();
  last_batch_.clear();
  last_counts_.clear();
}

}  // namespace bench::view
