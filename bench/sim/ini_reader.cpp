/*
 * Turns the raw bytes of a configuration into classified lines for its callers to interpret.
 * read_ini first settles the encoding, so that the rest works on plain bytes, then cuts off one
 * line after another and finds its kind by a fixed order of tests. The section name is carried
 * from line to line, and the results are copies that do not point into the input. Nothing is
 * rejected: a line that fits no other kind is handed on as text.
 */
#include "bench/sim/ini_reader.h"


namespace bench::sim {

namespace {

std::string trim(std::string_view s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string_view::npos) return "";
  return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// Needs a code point that is no surrogate and at most 0x10FFFF, which from_utf16 sees to. Each
// byte after the first carries six bits: U+00E9 becomes C3 A9.
void put_utf8(std::string& out, uint32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | c >> 6);
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | c >> 12);
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | c >> 18);
    out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// UTF-16 after its byte-order mark, as UTF-8; a lone surrogate or odd last
// byte becomes U+FFFD.
std::string from_utf16(std::string_view bytes, bool big_endian) {
  std::string out;
  const auto unit = [&](std::size_t i) {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<uint32_t>(big_endian ? a << 8 | b : b << 8 | a);
  };
  std::size_t i = 0;
  for (; i + 1 < bytes.size(); i += 2) {
    const uint32_t u = unit(i);
    // A high surrogate counts only with a low one right behind it: D83D DE00 gives 0x10000 + (0x3D
    // << 10) + 0x200 = 0x1F600, and the extra step skips the low half. Otherwise this unit alone
    // becomes U+FFFD and the next is read afresh.
    if (u >= 0xD800 && u < 0xDC00 && i + 3 < bytes.size()) {
      const uint32_t low = unit(i + 2);
      if (low >= 0xDC00 && low < 0xE000) {
        put_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    put_utf8(out, u >= 0xD800 && u < 0xE000 ? 0xFFFD : u);
  }
  if (i < bytes.size()) put_utf8(out, 0xFFFD);
  return out;
}

bool comment_start(std::string_view s) { return s.starts_with("//") || s.starts_with(';') || s.starts_with('#'); }

// "gauge-bench: ignore a, b" in a comment.
std::vector<std::string> ignores_in(std::string_view comment) {
  static constexpr std::string_view MARK = "gauge-bench:";
  std::vector<std::string> out;
  const auto at = comment.find(MARK);
  if (at == std::string_view::npos) return out;
  std::string_view rest = comment.substr(at + MARK.size());
  const std::string words = trim(rest);
  if (!words.starts_with("ignore ") && !words.starts_with("ignore\t")) return out;
  std::string code;
  // Past the six letters of "ignore", the added blank ends the last code, which would otherwise be
  // lost. Runs of separators give no empty codes, so "a, b" is two.
  for (const char c : words.substr(6) + " ") {
    if (c == ' ' || c == '\t' || c == ',') {
      if (!code.empty()) out.push_back(code);
      code.clear();
    } else {
      code += c;
    }
  }
  return out;
}

}  // namespace

IniText read_ini(std::string_view bytes) {
  IniText out;
  std::string decoded;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    decoded = from_utf16(bytes.substr(2), bytes[0] == '\xFE');
    out.utf16 = true;
    // From here on bytes points into decoded, which therefore has to live as long as the loop
    // below.
    bytes = decoded;
  } else if (bytes.starts_with("\xEF\xBB\xBF")) {
    bytes.remove_prefix(3);
  }
  std::string section;
  int number = 0;
  while (!bytes.empty()) {
    const auto end = bytes.find('\n');
    std::string_view raw = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    // The length is taken without the '\r' but before trimming, so indentation counts. The section
    // is the one in force so far; a header replaces it below.
    IniLine line{.number = ++number, .section = section, .text = trim(raw), .length = raw.size()};
    const std::string& t = line.text;
    // The order of these tests matters: comments go before headers and keys, so "//a=1" is a
    // comment.
    if (t.empty()) {
      line.kind = IniLine::Kind::blank;
    } else if (comment_start(t)) {
      line.kind = IniLine::Kind::comment;
      line.ignores = ignores_in(t);
    } else if (t[0] == '[' && t.find(']') != std::string::npos) {
      line.kind = IniLine::Kind::section;
      section = line.section = trim(std::string_view(t).substr(1, t.find(']') - 1));
      if (const auto c = t.find_first_of(";/", t.find(']')); c != std::string::npos) line.ignores = ignores_in(t.substr(c));
    } else if (const auto eq = t.find('='); eq != std::string::npos && eq > 0) {
      line.kind = IniLine::Kind::key;
      line.key = trim(std::string_view(t).substr(0, eq));
      std::string_view value = std::string_view(t).substr(eq + 1);
      // The value ends at the first comment: "10090 //(DO NOT CHANGE)",
      // "1;shown", "659// HUD".
      const auto semicolon = value.find(';'), slashes = value.find("//");
      // npos is the largest value, so the minimum is the earlier of the two marks, or npos when
      // neither is there.
      const auto cut = std::min(semicolon, slashes);
      if (cut != std::string_view::npos) {
        line.ignores = ignores_in(value.substr(cut));
        value = value.substr(0, cut);
        line.cut_at_comment = true;
      }
      line.value = trim(value);
    } else {
      line.kind = IniLine::Kind::text;
    }
    out.lines.push_back(std::move(line));
  }
  return out;
}

}  // namespace bench::sim
