// A flight's pictures drawn with the bench's renderer: snapshots as PNG
// files and a contact sheet of them, built from thumbnails kept at each
// snapshot (a flight keeps no full picture in memory, nor reads one back).
#pragma once

#include <map>
#include <vector>

#include "bench/draw/render.h"
#include "bench/sim/camera.h"

namespace bench::draw {

class FlightCamera : public sim::Camera {
 public:
  // A snapshot is drawn once: its windows keep no layers.
  FlightCamera(Renderer& renderer, const sim::Cockpit& cockpit) : renderer_(renderer), cockpit_(cockpit) {
    renderer_.keep_layers = false;
  }

  void set_lighting(const std::string& name) override { renderer_.lighting = parse_lighting(name); }
  void set_tuning_selection(int selection) override { renderer_.tuning_selection = selection; }
  void snapshot(const sim::CockpitWindow* window, const std::filesystem::path& file) override;
  std::string contact_sheet_fault(std::size_t snapshots) const override;
  std::filesystem::path contact_sheet(const std::vector<sim::Snapshot>& snapshots, const std::string& title,
                                      const std::filesystem::path& file) override;

 private:
  Renderer& renderer_;
  const sim::Cockpit& cockpit_;
  // A thumbnail's rows deflated: a flight of many snapshots keeps a tenth
  // of their pixels' memory until its contact sheet.
  struct Packed {
    int w = 0, h = 0;
    std::vector<unsigned char> deflated;
  };
  std::map<std::filesystem::path, Packed> thumbnails_;  // by the snapshot's file
};

}  // namespace bench::draw
