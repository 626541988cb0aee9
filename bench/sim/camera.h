// What a flight asks of whoever takes its pictures. The simulation layer
// knows no drawing library; the drawing layer (bench/draw/flight_camera.h)
// draws pictures, and `fly --no-draw` writes texts instead.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/sim/cockpit.h"

namespace bench::sim {

struct Snapshot {
  std::string name;
  std::string caption;
  std::filesystem::path file;
  double seconds = 0;  // simulated time
};

class Camera {
 public:
  virtual ~Camera() = default;
  // "day", "dusk" or "night"; throws std::invalid_argument for another name.
  virtual void set_lighting(const std::string& name) = 0;
  // The host's tuning selection (0: none), which strings highlight.
  virtual void set_tuning_selection(int selection) = 0;
  // The extension of the files it writes: the flight names them with it,
  // and refuses a symbolic link in their place.
  virtual const char* extension() const { return ".png"; }
  // Writes a picture of the screen (`window` null) or of one window to
  // `file`; throws std::runtime_error naming the file.
  virtual void snapshot(const CockpitWindow* window, const std::filesystem::path& file) = 0;
  // Why a contact sheet of `snapshots` pictures could not be made (larger
  // than the bench draws), or "": asked before a flight's first update.
  virtual std::string contact_sheet_fault(std::size_t snapshots) const {
    (void)snapshots;
    return "";
  }
  // One picture of every snapshot so far, titled; returns the file written.
  virtual std::filesystem::path contact_sheet(const std::vector<Snapshot>& snapshots, const std::string& title,
                                              const std::filesystem::path& file) = 0;
};

}  // namespace bench::sim
