/*
 * Turns findings into report lines and JSON, orders them for reading, and splits a plain message
 * back into file, line and text. A report is built from the stored list on each call, so counts
 * and texts follow whatever has been added or sorted by then.
 */
#include "bench/check/findings.h"

#include <algorithm>
#include <cctype>

#include "bench/host/text.h"

namespace bench::check {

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
  return printable(where + ": " + severity_name(severity) + ": " + text);
}

std::size_t Findings::errors() const {
  return static_cast<std::size_t>(
      std::count_if(all_.begin(), all_.end(), [](const Finding& f) { return f.severity == Severity::error; }));
}

// Whatever is not an error counts as a warning here, just as severity_name() prints it.
std::size_t Findings::warnings() const { return all_.size() - errors(); }

void Findings::sort() {
  // Stable, because findings that compare equal, such as two on one line, must keep the order in
  // which they were added.
  std::stable_sort(all_.begin(), all_.end(), [](const Finding& a, const Finding& b) {
    // Findings without a file come first. Two of them compare equal, which keeps this a valid
    // strict ordering.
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
    out += i == 0 ? "\n  " : ",\n  ";
    out += strprintf("{\"severity\": \"%s\", \"file\": %s, \"line\": %d, \"location\": %s, \"text\": %s}",
                     severity_name(f.severity), json_string(f.file).c_str(), f.line, json_string(f.location).c_str(),
                     json_string(f.text).c_str());
  }
  out += all_.empty() ? "" : "\n";
  out += strprintf("], \"errors\": %zu, \"warnings\": %zu}\n", errors(), warnings());
  return out;
}

Finding finding_from_message(Severity severity, const std::string& message) {
  Finding f{.severity = severity, .text = message};
  // "FILE:LINE: text" with LINE all digits; a Windows drive's colon is
  // never followed by digits and a space.
  for (std::size_t colon = message.find(':'); colon != std::string::npos; colon = message.find(':', colon + 1)) {
    std::size_t end = colon + 1;
    while (end < message.size() && std::isdigit(static_cast<unsigned char>(message[end])) != 0) ++end;
    // The first test asks for at least one digit. `end` is at most the message's size, a position
    // compare() still accepts.
    if (end > colon + 1 && message.compare(end, 2, ": ") == 0) {
      f.file = message.substr(0, colon);
      f.line = std::stoi(message.substr(colon + 1, end - colon - 1));
      f.text = message.substr(end + 2);
      return f;
    }
  }
  // "FILE: text"
  if (const auto sep = message.find(": "); sep != std::string::npos) {
    f.file = message.substr(0, sep);
    f.text = message.substr(sep + 2);
  }
  return f;
}

}  // namespace bench::check
