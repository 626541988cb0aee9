/*
 * Writes JSON to the stream as the calls come, with levels_ as the stack of open objects and
 * arrays. Each level counts its items, which tells before_value and key whether a comma is due,
 * and after_key_ keeps a value on its key's line. Calls must nest properly, since key and close
 * read the top level unchecked.
 */
#include "bench/cli/json.h"

#include <cmath>
#include <cstdio>

#include "bench/host/numbers.h"
#include "bench/host/text.h"

namespace bench::cli {

Json::~Json() { out_ << "\n"; }

void Json::newline() {
  out_ << "\n";
  for (std::size_t i = 0; i < levels_.size(); ++i) out_ << "  ";
}

void Json::before_value() {
  if (after_key_) {
    // key has already counted the item and broken the line, so nothing is added here.
    after_key_ = false;
    return;
  }
  if (levels_.empty()) return;
  if (levels_.back().items++ > 0) out_ << ",";
  newline();
}

Json& Json::key(std::string_view name) {
  if (levels_.back().items++ > 0) out_ << ",";
  newline();
  write_string(name);
  out_ << ": ";
  after_key_ = true;
  return *this;
}

Json& Json::begin_object() {
  before_value();
  out_ << "{";
  levels_.push_back({true, 0});
  return *this;
}

Json& Json::begin_array() {
  before_value();
  out_ << "[";
  levels_.push_back({false, 0});
  return *this;
}

void Json::close(char bracket) {
  const bool any = levels_.back().items > 0;
  // Popped before the newline, so the bracket lines up with the line of its opener; an empty
  // object stays {}.
  levels_.pop_back();
  if (any) newline();
  out_ << bracket;
}

Json& Json::end_object() {
  close('}');
  return *this;
}

Json& Json::end_array() {
  close(']');
  return *this;
}

Json& Json::value(std::string_view text) {
  before_value();
  write_string(text);
  return *this;
}

void Json::write_string(std::string_view text) { out_ << host::json_quoted(text); }

Json& Json::value(bool b) {
  before_value();
  out_ << (b ? "true" : "false");
  return *this;
}

Json& Json::value(double number) {
  before_value();
  // JSON has no way to write NaN or infinity.
  if (!std::isfinite(number)) {
    out_ << "null";
    return *this;
  }
  out_ << host::number_text(number);  // shortest exact, as everywhere
  return *this;
}

Json& Json::integer(int64_t number) {
  before_value();
  out_ << number;
  return *this;
}

Json& Json::null() {
  before_value();
  out_ << "null";
  return *this;
}

}  // namespace bench::cli
