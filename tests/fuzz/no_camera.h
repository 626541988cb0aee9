// A camera for the fuzz targets that fly: it takes no pictures, the flight
// and the modules are what is fuzzed.
#pragma once

#include <stdexcept>

#include "bench/sim/camera.h"

namespace fuzz {

class NoCamera : public bench::sim::Camera {
 public:
  void set_lighting(const std::string& name) override {
    if (name != "day" && name != "dusk" && name != "night") throw std::invalid_argument("no lighting " + name);
  }
  void set_tuning_selection(int) override {}
  void snapshot(const bench::sim::CockpitWindow*, const std::filesystem::path&) override {}
  std::filesystem::path contact_sheet(const std::vector<bench::sim::Snapshot>&, const std::string&,
                                      const std::filesystem::path& file) override {
    return file;
  }
};

}  // namespace fuzz
