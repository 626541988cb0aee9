#include "bench/view/sound.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "bench/host/text.h"

namespace bench::view {

Sound::Sound(bool mute) {
  if (mute) return;
  // Without a sound card ALSA fills stderr with its configuration's faults;
  // the sound servers fail quietly and the log says so once.
  std::error_code ec;
  if (std::getenv("SDL_AUDIODRIVER") == nullptr && !std::filesystem::exists("/dev/snd", ec))
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "pulseaudio,pipewire");
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    problem_ = std::string("no sound: ") + SDL_GetError();
    return;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  // No changes allowed: SDL converts to the device itself, so every clip is
  // converted to this one format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &device_format_, 0);
  if (device_ == 0) {
    problem_ = std::string("no sound device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  // The default sound: a short, soft two-note chime.
  const int n = device_format_.freq / 4;
  tone_.resize(static_cast<std::size_t>(n) * 4);
  for (int i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / device_format_.freq;
    const double f = i < n / 2 ? 880.0 : 660.0;
    const double fade = 1.0 - static_cast<double>(i % (n / 2)) / (n / 2);
    const auto v = static_cast<int16_t>(std::lround(6000.0 * fade * std::sin(2 * 3.14159265358979 * f * t)));
    std::memcpy(&tone_[static_cast<std::size_t>(i) * 4], &v, 2);
    std::memcpy(&tone_[static_cast<std::size_t>(i) * 4 + 2], &v, 2);
  }
}

Sound::~Sound() {
  if (device_ != 0) {
    SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
}

void Sound::queue(const std::vector<uint8_t>& data) {
  if (device_ == 0 || data.empty()) return;
  SDL_ClearQueuedAudio(device_);
  SDL_QueueAudio(device_, data.data(), static_cast<Uint32>(data.size()));
  SDL_PauseAudioDevice(device_, 0);
}

void Sound::play_default() { queue(tone_); }

std::string Sound::play(const std::filesystem::path& file) {
  if (device_ == 0) return "";
  const FileStamp now = stamp(file);
  auto it = clips_.find(file);
  if (it == clips_.end() || !(it->second.stamp == now)) {
    // Looked at before it is read: SDL reads a file whole, however large,
    // and would wait on a FIFO.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return file.string() + ": not a plain file";
    if (now.size > MOST_SOUND_BYTES)
      return file.string() + host::strprintf(": larger than the %d MiB a sound may have", static_cast<int>(MOST_SOUND_BYTES >> 20));
    SDL_AudioSpec file_format{};
    Uint8* buffer = nullptr;
    Uint32 length = 0;
    if (SDL_LoadWAV(file.string().c_str(), &file_format, &buffer, &length) == nullptr)
      return file.string() + ": not a wav file SDL can play (" + SDL_GetError() + ")";
    SDL_AudioCVT cvt;
    if (SDL_BuildAudioCVT(&cvt, file_format.format, file_format.channels, file_format.freq, device_format_.format,
                          device_format_.channels, device_format_.freq) < 0) {
      SDL_FreeWAV(buffer);
      return file.string() + ": cannot convert its sound (" + SDL_GetError() + ")";
    }
    std::vector<uint8_t> data(static_cast<std::size_t>(length) * static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    std::memcpy(data.data(), buffer, length);
    SDL_FreeWAV(buffer);
    cvt.buf = data.data();
    cvt.len = static_cast<int>(length);
    if (cvt.needed && SDL_ConvertAudio(&cvt) != 0) return file.string() + ": cannot convert its sound";
    data.resize(cvt.needed ? static_cast<std::size_t>(cvt.len_cvt) : length);
    it = clips_.insert_or_assign(file, Clip{now, std::move(data)}).first;
  }
  queue(it->second.data);
  return "";
}

}  // namespace bench::view
