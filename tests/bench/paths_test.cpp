// Paths that a flight script names below the simulator folder stay inside
// it, links included.
#include <gtest/gtest.h>

#include <fstream>

#include "bench/host/paths.h"
#include "tests/bench/draw_support.h"

namespace {

namespace fs = std::filesystem;

// Builds a small folder tree with links on disk, then asks inside_folder about paths relative to
// its sim folder and compares each answer with the one listed. The tree has to stand before the
// questions are put, since many answers hang on where a link leads.
struct PathCase {
  const char* path;
  bool inside;
};

TEST(InsideFolder, RefusesPathsThatLeaveTheFolderByNameOrThroughALink) {
  testing_support::TempDir dir;
  const fs::path sim = dir / "sim";
  fs::create_directories(sim / "Quillfen" / "marlowen");
  fs::create_directories(dir / "outside");
  std::ofstream(dir / "outside" / "file") << "x";
  std::ofstream(sim / "Quillfen" / "file") << "x";
  fs::create_directory_symlink("../outside", sim / "out");
  fs::create_directory_symlink("Quillfen/marlowen", sim / "in");
  // A relative target is read from the folder holding the link, so two steps up from Quillfen
  // reach dir.
  fs::create_symlink("../../outside/file", sim / "Quillfen" / "to-outside-file");
  fs::create_symlink("file", sim / "Quillfen" / "to-inside-file");
  // The target does not exist, yet the path is refused, as it would lie outside sim.
  fs::create_symlink("../../nowhere", sim / "Quillfen" / "dangling");
  fs::create_symlink("out", sim / "via-out");
  fs::create_directory_symlink("/", sim / "root");

  // Files need not exist to be inside, but ../sim/file is refused even though it leads back into
  // sim.
  const std::vector<PathCase> cases = {
      {"Quillfen/marlowen/zeffooil.cfg", true},
      {"new/folders/below/file", true},
      {"Quillfen/file", true},
      {"in/zeffooil.cfg", true},
      {"Quillfen/to-inside-file", true},
      {"./Quillfen/file", true},
      {"", false},
      {"..", false},
      {"../sim/file", false},
      {"Quillfen/../../x", false},
      {"/etc/passwd", false},
      {"out/file", false},
      {"out/new/file", false},
      {"out", false},
      {"via-out/file", false},
      {"root/tmp/x", false},
      {"Quillfen/to-outside-file", false},
      {"Quillfen/dangling", false},
  };
  for (const auto& c : cases) EXPECT_EQ(bench::host::inside_folder(sim, c.path), c.inside) << c.path;
  EXPECT_TRUE(bench::host::inside_folder(dir / "not-yet", "a/b")) << "a folder made later";
}

}  // namespace
