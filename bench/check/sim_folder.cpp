/*
 * Checks the parts of a simulator folder the panel's modules depend on: a writable engine-state
 * folder and a fixed list of sound files. Each sound is located, if need be by ignoring case, and
 * then its WAVE structure is walked chunk by chunk. The file check returns its verdict as text,
 * empty when nothing is wrong, and the callers turn that text into findings.
 */
#include "bench/check/sim_folder.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <optional>
#include <random>

#include "bench/host/text.h"

namespace bench::check {

namespace {

namespace fs = std::filesystem;

// Reads little-endian values byte by byte, whatever the host's byte order or the pointer's
// alignment: the bytes 2C 01 give 0x012C, or 300.
uint32_t u16(const unsigned char* p) { return static_cast<uint32_t>(p[0] | p[1] << 8); }
uint32_t u32(const unsigned char* p) { return u16(p) | u16(p + 2) << 16; }

// WAVE_FORMAT_EXTENSIBLE's sub-format for PCM, after its first two bytes.
constexpr std::array<unsigned char, 14> PCM_GUID_TAIL = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                                         0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

// Windows finds a file whatever the case of its name; name the one it would.
std::optional<fs::path> case_insensitive_match(const fs::path& dir, const fs::path& relative) {
  // Goes down one path component at a time, preferring an exact match and otherwise taking the
  // first entry equal in lower case. One component without a match ends the search with nothing.
  fs::path at = dir;
  for (const auto& part : relative) {
    std::error_code ec;
    if (fs::exists(at / part, ec)) {
      at /= part;
      continue;
    }
    std::optional<fs::path> found;
    // With the error code, a folder that cannot be opened yields no entries and so counts as no
    // match.
    for (const auto& entry : fs::directory_iterator(at, ec))
      if (host::lower_case(entry.path().filename().string()) == host::lower_case(part.string())) {
        found = entry.path();
        break;
      }
    if (!found) return std::nullopt;
    at = *found;
  }
  return at;
}

// Stops at the first problem, since a missing folder or a plain file in its place makes the write
// test pointless.
void check_engine_state_folder(const fs::path& dir, host::Findings& out) {
  const fs::path folder = dir / ENGINE_STATE_FOLDER;
  const std::string name = folder.generic_string();
  std::error_code ec;
  const auto status = fs::status(folder, ec);
  if (!fs::exists(status)) {
    out.error_at(name, 0, "engine-folder",
                 "the engine-state folder is missing: the modules never create it, so oil quantity and engine "
                 "hours would not be kept from one flight to the next (create the folder)");
    return;
  }
  if (!fs::is_directory(status)) {
    out.error_at(name, 0, "engine-folder", "the engine-state folder is not a folder: oil quantity and engine hours would not be kept");
    return;
  }
  // Writable is what a file created there says, nothing less.
  std::random_device random;
  const fs::path probe = folder / host::strprintf(".gauge-bench-check-%08x", random());
  // A name already taken is left alone and the test given up without a finding, so that no
  // existing file is overwritten or removed. symlink_status also notices a dangling link.
  if (fs::exists(fs::symlink_status(probe, ec))) return;
  bool writable = false;
  {
    // The inner block closes the file before it is removed. If opening failed, the insertion fails
    // too, so one test covers both.
    std::ofstream file(probe, std::ios::binary);
    writable = static_cast<bool>(file << "x");
  }
  fs::remove(probe, ec);
  if (!writable)
    out.error_at(name, 0, "engine-folder", "the engine-state folder cannot be written: oil quantity and engine hours would not be kept");
}

void check_sound(const fs::path& dir, const std::string& module_path, host::Findings& out) {
  std::string relative = module_path;
  // The modules name sounds with backslashes, which are not separators on every system.
  std::replace(relative.begin(), relative.end(), '\\', '/');
  const fs::path file = dir / relative;
  const std::string name = file.generic_string();
  std::error_code ec;
  const auto status = fs::status(file, ec);
  if (!fs::exists(status)) {
    // A file found only under another case can produce two findings: a warning for the name, and
    // an error under its real name if the content is faulty.
    if (auto other = case_insensitive_match(dir, relative)) {
      out.warning_at(
          name, 0, "sound-file",
          "found only as " + other->generic_string() + ": Windows finds it whatever the case, other systems do not");
      if (const auto fault = wav_fault(*other); !fault.empty()) out.error_at(other->generic_string(), 0, "sound-file", fault);
      return;
    }
    out.error_at(name, 0, "sound-file", "the sound file is missing: Windows would play its default sound instead");
    return;
  }
  if (!fs::is_regular_file(status)) {
    out.error_at(name, 0, "sound-file", "the sound is not a plain file: Windows would play its default sound instead");
    return;
  }
  if (const auto fault = wav_fault(file); !fault.empty()) out.error_at(name, 0, "sound-file", fault);
}

}  // namespace

const std::vector<std::string>& panel_sounds() {
  // As the sample panel's modules name them; a test holds the two lists
  // together.
  static const std::vector<std::string> sounds{"Quillfen\\sounds\\outofoil.wav", "Quillfen\\sounds\\lightswitch.wav"};
  return sounds;
}

// Returns the first fault found, or an empty string if there is none. The format fields are judged
// only after the walk, because chunks may come in varying order.
std::string wav_fault(const fs::path& file) {
  const std::string tail = ": Windows would play its default sound instead";
  // Opened only when it is a plain file: a FIFO would wait for a writer.
  std::error_code ec;
  if (!fs::is_regular_file(fs::status(file, ec))) return "the sound is not a plain file" + tail;
  std::ifstream in(file, std::ios::binary);
  if (!in) return "cannot be read" + tail;
  in.seekg(0, std::ios::end);
  const auto size = static_cast<uint64_t>(in.tellg());
  in.seekg(0);
  unsigned char head[12] = {};
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::string(reinterpret_cast<char*>(head), 4) != "RIFF" ||
      std::string(reinterpret_cast<char*>(head) + 8, 4) != "WAVE")
    return "not a RIFF/WAVE file" + tail;
  // The walk ends at the size the header declares or at the real end of the file, whichever comes
  // first; the 8 bytes added are the RIFF tag and the size field itself.
  const uint64_t riff_end = std::min<uint64_t>(size, 8 + static_cast<uint64_t>(u32(head + 4)));
  bool have_format = false, pcm = false;
  uint32_t channels = 0, rate = 0, bits = 0, block = 0, byte_rate = 0;
  uint64_t data = 0;
  bool have_data = false;
  uint64_t at = 12;
  // A sound has a few chunks: a file of gigabytes of empty ones is walked
  // no further than that.
  constexpr int MOST_CHUNKS = 64;
  for (int chunks = 0; at + 8 <= riff_end; ++chunks) {
    if (chunks == MOST_CHUNKS) return host::strprintf("more than %d chunks%s", MOST_CHUNKS, tail.c_str());
    unsigned char chunk[8];
    in.seekg(static_cast<std::streamoff>(at));
    if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) break;
    const std::string id(reinterpret_cast<char*>(chunk), 4);
    const uint64_t length = u32(chunk + 4);
    // Measured against the real file size. A data chunk at offset 36 with length 1000 in a file of
    // 900 bytes is 36 + 8 + 1000 - 900 = 144 bytes short.
    if (at + 8 + length > size) {
      if (id == "data")
        return host::strprintf("its data chunk runs past the end of the file (%llu bytes short)%s",
                         static_cast<unsigned long long>(at + 8 + length - size), tail.c_str());
      return "the " + id + " chunk runs past the end of the file" + tail;
    }
    // Only the first format chunk and the first data chunk count; later ones are stepped over like
    // unknown chunks.
    if (id == "fmt " && !have_format) {
      if (length < 16) return "its format chunk is too short" + tail;
      unsigned char f[40] = {};
      // Reads at most the 40 bytes that the extensible form needs. A shorter chunk leaves the rest
      // of the buffer zero.
      in.read(reinterpret_cast<char*>(f), static_cast<std::streamsize>(std::min<uint64_t>(length, sizeof f)));
      have_format = true;
      const uint32_t tag = u16(f);
      channels = u16(f + 2);
      rate = u32(f + 4);
      byte_rate = u32(f + 8);
      block = u16(f + 12);
      bits = u16(f + 14);
      // Plain PCM has tag 1. The extensible tag counts as PCM only if the chunk is long enough to
      // hold the sub-format, and that sub-format is 1 followed by the fixed tail.
      pcm = tag == 1 || (tag == 0xFFFE && length >= 40 && u16(f + 24) == 1 &&
                         std::equal(PCM_GUID_TAIL.begin(), PCM_GUID_TAIL.end(), f + 26));
      if (!pcm) return host::strprintf("not PCM (format tag 0x%04X)%s", tag, tail.c_str());
    } else if (id == "data" && !have_data) {
      have_data = true;
      data = length;
    }
    // Chunks are padded to an even length, and the padding is not part of the stored length: a
    // chunk of 5 bytes advances the walk by 14.
    at += 8 + length + (length & 1);
  }
  if (!have_format) return "no format chunk" + tail;
  if (channels == 0 || rate == 0 || (bits != 8 && bits != 16 && bits != 24 && bits != 32))
    return host::strprintf("a PCM format Windows cannot play (%u channels, %u Hz, %u bits)%s", channels, rate, bits,
                     tail.c_str());
  // For 2 channels of 16 bits at 44100 Hz, the block must be 4 and the byte rate 176400.
  if (block != channels * bits / 8 || byte_rate != rate * block)
    return host::strprintf(
        "its format chunk does not add up (block %u, bytes a second %u for %u channels of %u bits at %u Hz)%s", block,
        byte_rate, channels, bits, rate, tail.c_str());
  if (!have_data) return "no data chunk" + tail;
  // The checks above leave block at 1 or more, so this catches an empty chunk as well as one too
  // short for a single sample of every channel.
  if (data < block) return "no sound in it (an empty data chunk)";
  return "";
}

void check_sim_folder(const fs::path& dir, host::Findings& out) {
  std::error_code ec;
  // Without the folder, every check below would fail for the same reason, so one finding stands
  // for them all.
  if (!fs::is_directory(dir, ec)) {
    out.error_at(dir.generic_string(), 0, "sim-folder", "the simulator folder does not exist");
    return;
  }
  check_engine_state_folder(dir, out);
  for (const auto& sound : panel_sounds()) check_sound(dir, sound, out);
}

}  // namespace bench::check
