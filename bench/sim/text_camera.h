// Snapshots without drawing (`fly --no-draw`): each snapshot writes, instead of a picture, a text file of
// every element's result and text in the gauges it would show.
#pragma once

#include "bench/sim/camera.h"

namespace bench::sim {

class TextCamera : public Camera {
 public:
  explicit TextCamera(const Cockpit& cockpit) : cockpit_(cockpit) {}

  void set_lighting(const std::string& name) override;
  void set_tuning_selection(int selection) override { selection_ = selection; }
  const char* extension() const override { return ".txt"; }
  // Writes `file` with the extension ".txt".
  void snapshot(const CockpitWindow* window, const std::filesystem::path& file) override;
  // A list of the snapshots, one a line.
  std::filesystem::path contact_sheet(const std::vector<Snapshot>& snapshots, const std::string& title,
                                      const std::filesystem::path& file) override;

 private:
  const Cockpit& cockpit_;
  std::string lighting_ = "day";
  int selection_ = 0;
};

}  // namespace bench::sim
