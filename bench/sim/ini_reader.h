// The INI form of panel configurations, one line at a time, as the
// simulator reads it: the one reader of its lines for every command.
//
//   [section]            a section; text after the ']' is ignored
//   key=value            the value ends at a ';' or a '//' anywhere in it
//   // ; #               whole comment lines, indented or not, '=' or not
//
// Blanks and tabs around names and values do not count, indented lines
// included. A file in UTF-16 (with its byte-order mark) is read as UTF-8;
// a UTF-8 byte-order mark is dropped; other bytes are kept as they are
// (Latin-1 names stay Latin-1).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace bench::sim {

struct IniLine {
  enum class Kind { blank, comment, section, key, text };
  Kind kind = Kind::blank;
  int number = 0;         // from 1
  std::string section;    // the section the line lies in, as written; a header's own name
  std::string key;        // key lines
  std::string value;      // without its comment
  std::string text;       // the whole line without blanks around it
  bool cut_at_comment = false;  // a key line whose value a comment ended
  std::size_t length = 0;       // in bytes, without the line end
  // Codes a "// gauge-bench: ignore CODE, CODE" comment on this line names.
  std::vector<std::string> ignores;
};

struct IniText {
  std::vector<IniLine> lines;
  bool utf16 = false;
};

IniText read_ini(std::string_view bytes);

}  // namespace bench::sim
