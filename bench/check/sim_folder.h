// The simulator's folder as the modules find it from the host's current
// directory: the engine-state folder they write and never create, and the
// sound files Windows plays (its default sound when one is missing).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "bench/check/findings.h"

namespace bench::check {

// Relative to the simulator's folder.
inline constexpr const char* ENGINE_STATE_FOLDER = "Quillfen/marlowen";
// The sounds the panel plays, as the modules name them (backslashes).
const std::vector<std::string>& panel_sounds();

// What is wrong with a wav file for PlaySoundA: "" when it is an
// uncompressed RIFF/WAVE PCM file with sound in it.
std::string wav_fault(const std::filesystem::path& file);

// Findings name `dir` joined with the relative path, as given.
void check_sim_folder(const std::filesystem::path& dir, host::Findings& out);

}  // namespace bench::check
