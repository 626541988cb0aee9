// A gauge module loaded into the bench and checked for what a host relies on.
#pragma once

#include <filesystem>
#include <cstdint>
#include <span>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/host/library.h"
#include "bench/host/module_image.h"
#include "gauge_abi.h"

namespace bench::host {

// "<file>: <fault>", one line.
// what(): "<file>: <fault>"; each part also on its own, for findings.
class LoadError : public std::runtime_error {
 public:
  LoadError(const std::string& file, const std::string& fault)
      : std::runtime_error(file + ": " + fault), file_(file), fault_(fault) {}
  const std::string& file() const { return file_; }
  const std::string& fault() const { return fault_; }

 private:
  std::string file_, fault_;
};

// Whether `file` can be a module at all: a regular file of no more than a
// module may hold (64 MiB); its size in bytes. Throws LoadError. Asked
// before anything copies or reads the file.
std::uintmax_t module_file_size(const std::filesystem::path& file);

struct Size {
  int w = 0;
  int h = 0;
  bool operator==(const Size&) const = default;
};

// How far the bench checks a module's records at load. The file's
// structure, `Linkage`, `ImportTable` and the gauge headers with their
// names are always checked; `gauges` also checks everything each gauge
// leads to, which a host must before it places one. A checker that reads
// the rest itself, and places only the gauges it found sound, loads with
// `headers`.
enum class RecordChecks { gauges, headers };

class Module {
 public:
  // Loads, checks, links to `host` and calls the init routine.
  Module(const std::filesystem::path& file, HOST_FUNCTIONS* host, RecordChecks checks = RecordChecks::gauges);
  // Calls the deinit routine and unloads.
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  const std::filesystem::path& file() const { return file_; }
  std::string name() const { return file_.stem().string(); }

  // What a module of the other platform is and which bench loads it (a .gau
  // given to the Linux bench, a .so to gauge-bench.exe); nullopt for any
  // other file.
  static std::optional<std::string> other_platform(std::span<const uint8_t> start);
  static std::optional<std::string> other_platform(const std::filesystem::path& file);
  const LINKAGE_HEAD& linkage() const { return *linkage_; }
  IMPORT_TABLE& import_table() const { return *import_table_; }
  const std::vector<GAUGEHDR*>& gauges() const { return gauges_; }
  GAUGEHDR* gauge(std::string_view name) const;
  // Width and height of one of the module's bitmaps: from its resources on
  // Windows; natively from the folder named after the module beside its
  // file ("modules/zeffosmall.so" has "modules/zeffosmall/<id>.bmp").
  std::optional<Size> bitmap_size(int32_t id) const;
  // Whether the module carries the bitmap; empty where nothing tells (a
  // native module without its folder).
  std::optional<bool> carries_bitmap(int32_t id) const;
  // A bitmap the module carries as a resource, as a BMP file's bytes
  // (Windows; empty for a native module).
  std::optional<std::vector<uint8_t>> bitmap_file(int32_t id) const { return library_->bitmap_file(id); }
  // Where the module's memory lies: every pointer taken from it is checked
  // against this before it is followed.
  const ModuleImage& image() const { return image_; }
  // The native bitmap folder, when there is one.
  const std::optional<std::filesystem::path>& bitmap_folder() const { return bitmap_folder_; }
  // The loaded file, for telling whether an address lies inside it.
  const Library& library() const { return *library_; }

 private:
  std::filesystem::path file_;
  std::unique_ptr<Library> library_;
  ModuleImage image_;
  LINKAGE_HEAD* linkage_ = nullptr;
  IMPORT_TABLE* import_table_ = nullptr;
  std::vector<GAUGEHDR*> gauges_;
  std::optional<std::filesystem::path> bitmap_folder_;
  std::map<int32_t, Size> bitmaps_;
  void read_bitmap_folder();
};

}  // namespace bench::host
