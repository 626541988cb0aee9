// What the bench finds wrong or doubtful in what it reads (panel
// configurations, modules, a simulator folder), carried as data from where
// it is found to whoever prints it, one finding a line in the compiler form
// editors jump to: "FILE:LINE: warning: text [code]" for a file,
// "MODULE!GAUGE: area 3.2: error: text [code]" for a module's records.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bench::host {

enum class Severity { error, warning };

struct Finding {
  Severity severity = Severity::error;
  std::string file;      // a configuration or another file; empty for module records
  int line = 0;          // 0: the file as a whole
  std::string location;  // module records: "zeffosmall!com: area 3.2"; else empty
  std::string code;      // short and stable: "unknown-key", what --ignore takes
  std::string text;

  // The one line, printable.
  std::string line_text() const;
};

class Findings {
 public:
  void error_at(const std::string& file, int line, const std::string& code, const std::string& text) {
    add({Severity::error, file, line, "", code, text});
  }
  void warning_at(const std::string& file, int line, const std::string& code, const std::string& text) {
    add({Severity::warning, file, line, "", code, text});
  }
  void error_in(const std::string& location, const std::string& code, const std::string& text) {
    add({Severity::error, "", 0, location, code, text});
  }
  void warning_in(const std::string& location, const std::string& code, const std::string& text) {
    add({Severity::warning, "", 0, location, code, text});
  }
  void add(Finding f) { all_.push_back(std::move(f)); }
  void append(const Findings& other) { all_.insert(all_.end(), other.all_.begin(), other.all_.end()); }
  void remove_if(const std::function<bool(const Finding&)>& drop);

  const std::vector<Finding>& all() const { return all_; }
  bool empty() const { return all_.empty(); }
  std::size_t errors() const;
  std::size_t warnings() const;
  // Findings about files by file and line; those about module records
  // first, as found.
  void sort();

  // One line a finding, then nothing else.
  std::string text() const;
  // {"findings": [{"severity", "file", "line", "location", "code", "text"}...],
  //  "errors": N, "warnings": N}
  std::string json() const;

 private:
  std::vector<Finding> all_;
};

// Every code a finding of the bench can carry, sorted.
const std::vector<std::string_view>& finding_codes();
bool known_finding_code(std::string_view code);
// The known code a mistyped one most likely means (another case, '_' for
// '-', a letter or two wrong), or empty when none is close.
std::string nearest_finding_code(std::string_view code);

}  // namespace bench::host
