// What the checker found, one finding a line in the compiler form editors
// jump to: "FILE:LINE: error: text" for a file, "MODULE!GAUGE: area 3.2:
// error: text" for a module's records.
#pragma once

#include <string>
#include <vector>

namespace bench::check {

enum class Severity { error, warning };

struct Finding {
  Severity severity = Severity::error;
  std::string file;      // a configuration or another file; empty for module records
  int line = 0;          // 0: the file as a whole
  std::string location;  // module records: "zeffosmall!com: area 3.2"; else empty
  std::string text;

  // The one line: "FILE:LINE: error: text", "FILE: warning: text",
  // "MODULE!GAUGE: area 3.2: error: text".
  std::string line_text() const;
};

class Findings {
 public:
  void error_at(const std::string& file, int line, const std::string& text) {
    add({Severity::error, file, line, "", text});
  }
  void warning_at(const std::string& file, int line, const std::string& text) {
    add({Severity::warning, file, line, "", text});
  }
  void error_in(const std::string& location, const std::string& text) { add({Severity::error, "", 0, location, text}); }
  void warning_in(const std::string& location, const std::string& text) {
    add({Severity::warning, "", 0, location, text});
  }
  void add(Finding f) { all_.push_back(std::move(f)); }
  void append(const Findings& other) { all_.insert(all_.end(), other.all_.begin(), other.all_.end()); }

  const std::vector<Finding>& all() const { return all_; }
  std::size_t errors() const;
  // Findings about files by file and line; those about module records
  // first, as found.
  void sort();
  std::size_t warnings() const;

  // One line a finding, then nothing else.
  std::string text() const;
  // {"findings": [{"severity", "file", "line", "location", "text"}...],
  //  "errors": N, "warnings": N}
  std::string json() const;

 private:
  std::vector<Finding> all_;
};

// Splits a message of the form "FILE:LINE: text" (or "FILE: text") as the
// configuration reader and the module loader give them.
Finding finding_from_message(Severity severity, const std::string& message);

}  // namespace bench::check
