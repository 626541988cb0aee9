// Finding the module file a panel configuration names, as the simulator
// finds it: "zeffosmall", "ZeffoSmall", "LVLD\B767oh" or "sub/gauges" below a
// module folder, every part of the name matched whatever its case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace bench::sim {

struct ModuleLookup {
  // A module this bench can load.
  std::optional<std::filesystem::path> file;
  // Else one built for the other platform (a .gau in the Linux bench).
  std::optional<std::filesystem::path> foreign;
  // Else why the name leads nowhere: "" when it is simply not there.
  std::string fault;
};

// The first folder of `dirs` that holds the module wins.
ModuleLookup find_module(const std::string& name, const std::vector<std::filesystem::path>& dirs);

// Where a panel configuration's modules are looked for: the folders given,
// or else beside the configuration, as the simulator finds them, and then
// the bench's own. One rule for every command that reads a panel.
std::vector<std::filesystem::path> panel_module_dirs(const std::filesystem::path& config,
                                                     const std::vector<std::filesystem::path>& given,
                                                     const std::vector<std::filesystem::path>& defaults);

// "in a, b" for messages, "in no folder" for none.
std::string folders_text(const std::vector<std::filesystem::path>& dirs);

}  // namespace bench::sim
