/*
 * Turns a list of findings into output for people and for programs, and answers questions about
 * the codes findings carry. Findings are held in one vector in the order they were added until
 * sort() is called; text() and json() print whatever order they find, so a caller wanting file
 * order sorts first. Error and warning totals are counted from that vector on each call, so they
 * stay right after remove_if(). The code lookups use a separate constant list and no finding at
 * all.
 */
#include "bench/host/findings.h"

#include <algorithm>
#include <cctype>

#include "bench/host/suggest.h"
#include "bench/host/text.h"

namespace bench::host {

namespace {

const char* severity_name(Severity s) { return s == Severity::error ? "error" : "warning"; }

std::string json_string(const std::string& s) { return json_quoted(s); }

}  // namespace

std::string Finding::line_text() const {
  std::string where;
  if (!file.empty()) {
    where = line > 0 ? strprintf("%s:%d", file.c_str(), line) : file;
    if (!location.empty()) where += ": " + location;
  } else {
    where = location;
  }
  return printable(where + ": " + severity_name(severity) + ": " + text + (code.empty() ? "" : " [" + code + "]"));
}

std::size_t Findings::errors() const {
  return static_cast<std::size_t>(
      std::count_if(all_.begin(), all_.end(), [](const Finding& f) { return f.severity == Severity::error; }));
}

// Whatever is not an error counts as a warning; a third severity would be counted here too.
std::size_t Findings::warnings() const { return all_.size() - errors(); }

void Findings::sort() {
  std::stable_sort(all_.begin(), all_.end(), [](const Finding& a, const Finding& b) {
    // Two findings without a file compare equal, and the stable sort then keeps them as found.
    if (a.file.empty() || b.file.empty()) return a.file.empty() && !b.file.empty();
    return a.file != b.file ? a.file < b.file : a.line < b.line;
  });
}

std::string Findings::text() const {
  std::string out;
  for (const auto& f : all_) out += f.line_text() + "\n";
  return out;
}

std::string Findings::json() const {
  std::string out = "{\"findings\": [";
  for (std::size_t i = 0; i < all_.size(); ++i) {
    const Finding& f = all_[i];
    // The separator goes before each item, so no comma trails the last one.
    out += i == 0 ? "\n  " : ",\n  ";
    // The severity is one of two fixed words and is quoted in the format; the other strings bring
    // their own quotes from json_string().
    out += strprintf(
        "{\"severity\": \"%s\", \"file\": %s, \"line\": %d, \"location\": %s, \"code\": %s, \"text\": %s}",
        severity_name(f.severity), json_string(f.file).c_str(), f.line, json_string(f.location).c_str(),
        json_string(f.code).c_str(), json_string(f.text).c_str());
  }
  out += all_.empty() ? "" : "\n";
  out += strprintf("], \"errors\": %zu, \"warnings\": %zu}\n", errors(), warnings());
  return out;
}

void Findings::remove_if(const std::function<bool(const Finding&)>& drop) {
  std::erase_if(all_, drop);
}

}  // namespace bench::host

namespace bench::host {

namespace {

// Kept here, in one list, so that check --ignore can refuse a code no
// finding has; tests/check/finding_codes_test.cpp holds it to the sources.
const std::vector<std::string_view> CODES = {
    "area-action",       "area-cursor",        "area-flags",         "area-list",
    "area-outside",      "area-overlap",       "area-tooltip",       "area-unreachable",
    "background-missing", "background-outside", "background-unreadable", "bad-gauge", "bad-size",
    "bad-value",         "bare-text",          "bitmap-missing",     "bitmaps-unchecked",
    "element",           "element-chain",      "engine-folder",      "failure-list",
    "gauge-guessed",     "gauge-name",         "gauge-outside",      "gauge-overlap",
    "gauge-routine",     "gauge-stretched",    "gauge-unknown",      "icon-images",
    "ident-repeated",    "ident-unknown",      "key-outside-section", "key-repeated",
    "long-line",         "module-bad",         "module-foreign",     "module-missing",
    "needle-table",      "no-callback",        "no-size",            "no-window",
    "probe-failed",      "section-repeated",   "service-window-in-menu", "sim-folder",
    "size-one-number",   "size-zero",          "sound-file",         "string-element",
    "text-buffer",       "title-gap",          "title-no-section",   "unknown-key",
    "unknown-section",   "unreadable",         "vc-no-texture",      "vc-texture-name",
    "vc-texture-size",   "vc-title",           "vc-window-key",      "window-off-screen",
    "window-undefined",  "window-unreachable",
};

}  // namespace

const std::vector<std::string_view>& finding_codes() { return CODES; }

// The binary search needs CODES in byte order: an entry out of place could be reported as unknown.
bool known_finding_code(std::string_view code) { return std::binary_search(CODES.begin(), CODES.end(), code); }

std::string nearest_finding_code(std::string_view code) {
  std::string plain;
  // Case, '_' and spaces are evened out first, so they cost no edits: "Bad_Size" becomes
  // "bad-size". The cast keeps tolower() from getting a negative value.
  for (const char c : code) plain += c == '_' || c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // A slip of about one letter in four, and never more than three.
  const std::size_t most = std::min<std::size_t>(3, std::max<std::size_t>(1, plain.size() / 4));
  std::string best;
  // Starting one above the limit rejects anything further off: 8 letters allow 2 edits, so 3
  // leaves the result empty.
  std::size_t best_edits = most + 1;
  for (const std::string_view known : CODES) {
    const std::size_t e = edit_distance(plain, known);
    // Strictly less, so on a tie the earlier code in the list wins.
    if (e < best_edits) best_edits = e, best = known;
  }
  return best;
}

}  // namespace bench::host
