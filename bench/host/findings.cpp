#include "bench/host/findings.h"

#include <algorithm>

#include "bench/host/text.h"

namespace bench {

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

std::size_t Findings::warnings() const { return all_.size() - errors(); }

void Findings::sort() {
  std::stable_sort(all_.begin(), all_.end(), [](const Finding& a, const Finding& b) {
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

}  // namespace bench
