// A small JSON writer: objects, arrays, strings, numbers, booleans, null,
// written as they come, two spaces an indent.
#pragma once

#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace cli {

class Json {
 public:
  explicit Json(std::ostream& out) : out_(out) {}
  ~Json();  // ends the document with a newline
  Json(const Json&) = delete;
  Json& operator=(const Json&) = delete;

  Json& begin_object();
  Json& end_object();
  Json& begin_array();
  Json& end_array();
  // The next value's key, inside an object.
  Json& key(std::string_view name);
  Json& value(std::string_view text);
  Json& value(const char* text) { return value(std::string_view(text)); }
  Json& value(bool b);
  Json& value(double number);
  Json& value(int64_t number);
  Json& value(int number) { return value(static_cast<int64_t>(number)); }
  Json& value(uint32_t number) { return value(static_cast<int64_t>(number)); }
  Json& value(std::size_t number) { return value(static_cast<int64_t>(number)); }
  Json& null();
  // key(name).value(v).
  template <typename T>
  Json& field(std::string_view name, const T& v) {
    return key(name).value(v);
  }

 private:
  void before_value();
  void close(char bracket);
  void newline();
  void write_string(std::string_view text);

  std::ostream& out_;
  struct Level {
    bool object;
    int items;
  };
  std::vector<Level> levels_;
  bool after_key_ = false;
};

}  // namespace cli
