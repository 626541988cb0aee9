// The fuzz targets, each a function of one input that aborts (or trips a
// sanitizer) on a fault and returns on an input the bench refuses as it
// should. libFuzzer runs them in the fuzz build (tests/fuzz/run.sh); an
// ordinary test replays every kept input through them (replay_test.cpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

namespace fuzz {

// The engine-state file reader and writer, against their properties.
void engine_number(const uint8_t* data, std::size_t size);
// A panel configuration read, the cockpit built from it with the real
// modules (from `module_dir`), a few updates and a click on every area.
void panel_config(const uint8_t* data, std::size_t size);
// A BMP file read and turned into the renderer's surfaces.
void bmp(const uint8_t* data, std::size_t size);
// A module file's structure checked, as ELF and as PE.
void module_file(const uint8_t* data, std::size_t size);
// A flight script read and checked against the sample aircraft's panel,
// and flown when it is short.
void flight_script(const uint8_t* data, std::size_t size);

// Two traces compared, the input against itself and against a well-formed
// one.
void trace_file(const uint8_t* data, std::size_t size);
// The viewer's recorder driven by the input as the viewer drives it; fly
// must take what it writes.
void recording(const uint8_t* data, std::size_t size);

// Where the targets find the modules and the sample panel; set once before
// the first input.
void set_paths(const std::filesystem::path& module_dir, const std::filesystem::path& sample_panel);

}  // namespace fuzz
