// "Did you mean": the known word nearest to a mistyped one, when it is near
// enough to be a slip (a letter wrong, missing, extra, or two swapped).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bench::host {

// Edits from `a` to `b` (a letter inserted, deleted or changed, or two
// neighbours swapped, each one), case aside.
std::size_t edit_distance(std::string_view a, std::string_view b);

// The nearest of `known` within a small edit distance of `word` (one edit
// for words up to four letters, two beyond); "" when none is.
std::string nearest(std::string_view word, const std::vector<std::string>& known);

// " (did you mean \"inspect\"?)", or "" when no known word is near.
std::string did_you_mean(std::string_view word, const std::vector<std::string>& known);

}  // namespace bench::host
