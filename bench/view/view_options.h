// The command line of `gauge-bench view`.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bench/draw/render.h"

namespace bench::view {

struct ViewOptions {
  std::filesystem::path config;
  std::filesystem::path sim;  // empty: the current folder
  std::vector<std::filesystem::path> modules, bitmaps;
  std::filesystem::path record;
  std::optional<double> scale;
  std::optional<draw::Lighting> lighting;
  bool mute = false;
  bool log_stdout = false;
  bool inspector = true;
  long frames = 0;  // 0: until the window is closed
  std::filesystem::path screenshot;
  std::filesystem::path compare;  // a second build's module folder
};

// `args` are the words after "view". Throws std::invalid_argument saying
// what is wrong. Folders default to the given ones.
ViewOptions parse_view_options(const std::vector<std::string_view>& args, const std::filesystem::path& modules,
                               const std::filesystem::path& bitmaps);

// Every option view takes, as its help and the completion list them.
struct ViewOptionDescription {
  const char* name;   // "--scale"
  const char* value;  // "S", or null for a flag
  const char* help;
};
const std::vector<ViewOptionDescription>& view_option_descriptions();

// `gauge-bench view --help`.
std::string view_usage();

}  // namespace bench::view
