// What the checker's tests share: a test module copied into a folder of its
// own with its bitmaps beside it, as a native module keeps them, and the
// findings of a check as lines.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/check/findings.h"

namespace check_support {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = fs::temp_directory_path() / ("zeffo-check-" + std::to_string(rd()) + std::to_string(rd()));
    fs::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const fs::path& path() const { return path_; }
  fs::path operator/(const std::string& name) const { return path_ / name; }

 private:
  fs::path path_;
};

inline void write_file(const fs::path& file, const std::string& bytes) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

inline std::string le(uint32_t v, int bytes) {
  std::string s;
  for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
  return s;
}

// A 24-bit BMP of that size, black.
inline void write_bmp(const fs::path& file, int w, int h) {
  const uint32_t row = (static_cast<uint32_t>(w) * 3 + 3) / 4 * 4;
  const uint32_t pixels = row * static_cast<uint32_t>(h);
  std::string b = "BM" + le(54 + pixels, 4) + le(0, 4) + le(54, 4);
  b += le(40, 4) + le(static_cast<uint32_t>(w), 4) + le(static_cast<uint32_t>(h), 4) + le(1, 2) + le(24, 2) + le(0, 4) +
       le(pixels, 4) + le(2835, 4) + le(2835, 4) + le(0, 4) + le(0, 4);
  b += std::string(pixels, '\0');
  write_file(file, b);
}

// The test module `name` in `dir`, with the bitmaps every test module
// names (see fixtures/fixture.h).
inline fs::path fixture_module(const TempDir& dir, const std::string& name) {
  const fs::path built = fs::path(FIXTURE_DIR) / (name + ".so");
  const fs::path file = dir / (name + ".so");
  fs::copy_file(built, file, fs::copy_options::overwrite_existing);
  const struct {
    int id, w, h;
  } bitmaps[] = {{100, 100, 100}, {101, 20, 20}, {110, 20, 20}, {111, 20, 20},
                 {120, 20, 60},   {121, 20, 20}, {130, 40, 6}};
  for (const auto& b : bitmaps) write_bmp(dir / name / (std::to_string(b.id) + ".bmp"), b.w, b.h);
  return file;
}

inline std::vector<std::string> lines(const bench::check::Findings& f) {
  std::vector<std::string> out;
  for (const auto& x : f.all()) out.push_back(x.line_text());
  return out;
}

// Findings whose line starts with `prefix`.
inline std::vector<std::string> starting(const bench::check::Findings& f, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines(f))
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  return out;
}

inline std::string joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += "\n  " + l;
  return s;
}

}  // namespace check_support
