// A small JSON writer: objects, arrays, strings, numbers, booleans, null,
// written as they come, two spaces an indent.
#pragma once

#include <concepts>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace bench::cli {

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
  template <std::integral T>
    requires(!std::same_as<T, bool>)
  Json& value(T number) {
    return integer(static_cast<int64_t>(number));
  }
  Json& null();
  // key(name).value(v).
  template <typename T>
  Json& field(std::string_view name, const T& v) {
    return key(name).value(v);
  }

 private:
  Json& integer(int64_t number);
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

}  // namespace bench::cli
