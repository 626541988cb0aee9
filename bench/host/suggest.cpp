/*
 * Finds the likely intended word for a mistyped one. did_you_mean asks nearest for a candidate and
 * words it as a hint, and nearest compares the word with the known ones through edit_distance.
 */
#include "bench/host/suggest.h"

#include <algorithm>
#include <cctype>

namespace bench::host {

std::size_t edit_distance(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      const std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      // Swapped neighbours cost one edit instead of two changes: "teh" against "the" gives 1.
      if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

std::string nearest(std::string_view word, const std::vector<std::string>& known) {
  // Words from outside can be anything: a long one is no slip of a known name.
  if (word.empty() || word.size() > 64) return "";
  const std::size_t most = word.size() <= 4 ? 1 : 2;
  std::string best;
  // Starting one above the limit lets the strict comparison below refuse anything too far off, and
  // keeps the earlier of two equally near words.
  std::size_t best_distance = most + 1;
  for (const auto& k : known) {
    // The word itself is no suggestion, but one differing in case alone has distance 0 and wins.
    if (k == word) continue;
    const std::size_t d = edit_distance(word, k);
    if (d < best_distance) {
      best = k;
      best_distance = d;
    }
  }
  return best;
}

std::string did_you_mean(std::string_view word, const std::vector<std::string>& known) {
  const std::string n = nearest(word, known);
  return n.empty() ? std::string() : " (did you mean \"" + n + "\"?)";
}

}  // namespace bench::host
