// Every section header and key of a panel configuration with its line, read
// by the same line rules as the bench's reader: what the checker needs for
// duplicates and for keys the reader takes without saying where.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace bench::check {

struct IniKey {
  std::string section;  // as written
  std::string key;      // as written
  std::string value;
  int line = 0;
};

struct IniSection {
  std::string name;  // as written
  int line = 0;
};

struct IniLines {
  std::vector<IniSection> sections;
  std::vector<IniKey> keys;
};

// Lines that are neither a section, a key nor a comment are left out (the
// reader reports them).
IniLines read_ini_lines(const std::filesystem::path& file);

std::string lower_case(std::string s);

}  // namespace bench::check
