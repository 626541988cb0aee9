// Sounds the modules play, heard through SDL audio. As with PlaySound and
// its asynchronous flag, a new sound stops the one playing.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "bench/view/module_files.h"

namespace bench::view {

class Sound {
 public:
  // A cockpit sound is a second or two; a file beyond this is not loaded.
  static constexpr std::uintmax_t MOST_SOUND_BYTES = std::uintmax_t{16} << 20;
  // Without `mute`, opens the default audio device; when none opens the
  // viewer goes on silent and problem() says why.
  explicit Sound(bool mute);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  bool open() const { return device_ != 0; }
  const std::string& problem() const { return problem_; }
  // Plays a wav file; returns an error text when it cannot be read.
  std::string play(const std::filesystem::path& file);
  // A short tone, for a file that does not exist (Windows plays its default
  // sound then).
  void play_default();

 private:
  struct Clip {
    FileStamp stamp;
    std::vector<uint8_t> data;  // in the device's format
  };
  void queue(const std::vector<uint8_t>& data);

  SDL_AudioDeviceID device_ = 0;
  SDL_AudioSpec device_format_{};
  std::string problem_;
  std::map<std::filesystem::path, Clip> clips_;
  std::vector<uint8_t> tone_;
};

}  // namespace bench::view
