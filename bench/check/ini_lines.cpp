/*
 * Reads a configuration line by line and records each section header and key with its line number,
 * values trimmed but letter case kept. A key belongs to the last header above it, or to the empty
 * section before the first. A file that cannot be opened gives empty lists.
 */
#include "bench/check/ini_lines.h"

#include <cctype>
#include <fstream>

namespace bench::check {

namespace {

std::string trim(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string lower_case(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

IniLines read_ini_lines(const std::filesystem::path& file) {
  IniLines out;
  std::ifstream in(file);
  std::string text, section;
  int number = 0;
  while (std::getline(in, text)) {
    ++number;
    // A UTF-8 byte order mark would otherwise hide a header or key on the first line.
    if (number == 1 && text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    if (!text.empty() && text.back() == '\r') text.pop_back();
    // Tested before trimming, as trimming would make an indented line look like a key of its own.
    if (!text.empty() && (text[0] == ' ' || text[0] == '\t')) continue;
    std::string line = trim(text);
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    // A ';' starts a comment only after a blank: "x = 1 ; note" becomes "x = 1", while "a;b" stays
    // whole.
    for (std::size_t at = 1; at < line.size(); ++at)
      if (line[at] == ';' && (line[at - 1] == ' ' || line[at - 1] == '\t')) {
        line = trim(line.substr(0, at));
        break;
      }
    if (line[0] == '[') {
      const auto close = line.find(']');
      if (close == std::string::npos) continue;
      section = trim(line.substr(1, close - 1));
      out.sections.push_back({section, number});
      continue;
    }
    // The first of either separator splits the line, so "a:b=c" is key "a" with value "b=c".
    const auto sep = line.find_first_of("=:");
    if (sep == std::string::npos || sep == 0) continue;
    out.keys.push_back({section, trim(line.substr(0, sep)), trim(line.substr(sep + 1)), number});
  }
  return out;
}

}  // namespace bench::check
