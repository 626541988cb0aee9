// The module checks: one test gauge (or module) for each fault, each giving
// its one finding where it lies; the panel's own modules give no error.
#include "bench/check/module_check.h"

#include <gtest/gtest.h>

#include "tests/check/check_support.h"

namespace {

using namespace check_support;
using bench::check::Findings;

// One gauge of the soft fixture with all the findings it must give; an empty list means it must
// give none. The gauge name also becomes the test's name, so it has to be unique and made of
// letters, digits and underscores.
struct Case {
  const char* gauge;
  std::vector<std::string> findings;  // each the start of one finding's line
};

// GoogleTest finds this by the argument's namespace and uses it to name the case in its messages;
// without it a struct is printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.gauge; }

// The severity depends on how far a thing lies out. In outside, a 20×20 picture at (90, 85) ends
// at (110, 105), past the 100×100 background but partly on it: a warning. In outside_parent, the
// child starts at x 60 beside a parent 50 wide, so no pixel of it is inside: an error.
const Case SOFT_CASES[] = {
    {"good", {}},
    {"missing_bitmap",
     {"soft!missing_bitmap: element 2: error: static image 998: bitmap 998 is not among the module's bitmaps"}},
    {"icon_range",
     {"soft!icon_range: element 2: warning: icon 110: image 2 (bitmap 112) is not among the module's bitmaps: showing "
      "it draws nothing"}},
    {"no_images", {"soft!no_images: element 2: error: icon 110 has no images"}},
    {"mask",
     {"soft!mask: element 2: error: moving image 101: its mask (bitmap 102) is not among the module's bitmaps"}},
    {"pivot", {"soft!pivot: element 2: warning: needle 130: its pivot (50, 3) lies outside its 40×6 bitmap"}},
    {"outside",
     {"soft!outside: element 2: warning: static image 101: its picture at (90, 85), 20×20, lies partly outside the "
      "gauge's 100×100 background"}},
    {"string_box",
     {"soft!string_box: element 2: warning: string: its text box at (80, 10), 40×15, lies partly outside"}},
    {"table",
     {"soft!table: element 2: error: needle: nonlinearity table entry 3 (value 40) does not go on upwards from entry 2 "
      "(value 50)"}},
    {"failure_action", {"soft!failure_action: element 2: error: its failure list gives key 3 the action 5"}},
    {"failure_twice", {"soft!failure_twice: element 2: warning: its failure list names key 3 twice (entries 1 and 2)"}},
    {"foreign", {"soft!foreign: element 2: warning: its gauge field names another gauge, good"}},
    {"long_text",
     {"soft!long_text: element 2: error: string: its text can be 12 characters (\"123456789012\" at the first update), "
      "more than the 7"}},
    {"overrun",
     {"soft!overrun: element 2: error: string: its text can be 12 characters",
      "soft!overrun: error: a string wrote past the end of an 8-byte text buffer (at the first update)"}},
    {"child_in_outer", {"soft!child_in_outer: area 1 (click 1): warning: a child area directly in the outer parent"}},
    {"open_parent", {"soft!open_parent: mouse record 5: error: the list ends with 1 parent area still open"}},
    {"outside_parent",
     {"soft!outside_parent: area 1.1 (click 1): error: the child area (60, 0, 10×10) lies wholly outside its parent "
      "area 1 (0, 0, 50×50)"}},
    {"outside_area",
     {"soft!outside_area: area 1.1 (click 1): error: the child area lies wholly outside the gauge's 100×100 pixels (at "
      "(120, 0) in the gauge)"}},
    {"overlap",
     {"soft!overlap: area 1.2 (click 2): warning: overlaps area 1.1 in 10×10 pixels from (20, 20) in the gauge; there "
      "the smaller, area 1.1, receives the click"}},
    {"covered",
     {"soft!covered: area 1.2 (click 2): error: never receives a click: every pixel of it goes to area 1.1"}},
    {"empty_box", {"soft!empty_box: area 1.1 (click 1): error: the child area's box (10, 10, 0×5) is empty"}},
    {"both", {"soft!both: area 1.1 (click 1): error: a child area with both an event id (65571) and a handler"}},
    {"neither", {"soft!neither: area 1.1 (click 1): error: a child area with neither an event id nor a handler"}},
    {"no_click",
     {"soft!no_click: area 1.1 (click 1): error: mouse flags 0x00200000 lack the left-button click (0x20000000)"}},
    {"cursor", {"soft!cursor: area 1.1 (click 1): warning: cursor 7 is none of the pointers a host shows"}},
    {"parent_flags", {"soft!parent_flags: area 1: warning: a parent area with mouse flags 0x20000000"}},
    {"child_tooltip", {"soft!child_tooltip: area 1.1 (click 1): warning: a child area with tooltip 43890"}},
    {"end_box", {"soft!end_box: mouse record 4: warning: the end-of-parent record carries a box"}},
    {"twin", {"soft!twin: error: gauge 30 has the name of gauge 29: a panel configuration can place only the first"}},
};

// The soft module is checked once for the whole suite, and each case picks its own gauge's lines
// out of the shared findings. The cases only read them, so they can run in any order or alone.
class SoftModule : public ::testing::TestWithParam<Case> {
 protected:
  // Runs before any fixture object exists, so what it makes is held in static pointers. A module
  // that fails to load or is refused is reported here, as its findings would say nothing about the
  // single gauges.
  static void SetUpTestSuite() {
    dir_ = new TempDir;
    findings_ = new Findings;
    const auto verdict = bench::check::check_module(fixture_module(*dir_, "soft"), *findings_);
    ASSERT_TRUE(verdict.loaded);
    ASSERT_TRUE(verdict.placeable);
  }
  static void TearDownTestSuite() {
    delete findings_;
    delete dir_;
  }
  static TempDir* dir_;
  static Findings* findings_;
};
TempDir* SoftModule::dir_ = nullptr;
Findings* SoftModule::findings_ = nullptr;

TEST_P(SoftModule, EachFaultGivesItsFindingWhereItLies) {
  const Case& c = GetParam();
  const std::string gauge = std::string("soft!") + c.gauge;
  // The colon ends the gauge's name: "soft!outside:" does not also collect the lines of
  // outside_parent and outside_area.
  std::vector<std::string> mine = starting(*findings_, gauge + ":");
  // The count catches a finding too many, which the loop below would pass over, since it only asks
  // whether each expected line is there, in whatever order.
  ASSERT_EQ(mine.size(), c.findings.size()) << joined(mine);
  for (const auto& expected : c.findings) {
    bool found = false;
    // With the start position 0, rfind can only match at the very beginning, so this is a
    // starts-with test.
    for (const auto& l : mine) found = found || l.rfind(expected, 0) == 0;
    EXPECT_TRUE(found) << "expected a finding starting\n  " << expected << "\namong" << joined(mine);
  }
}

INSTANTIATE_TEST_SUITE_P(Faults, SoftModule, ::testing::ValuesIn(SOFT_CASES),
                         [](const auto& p) { return std::string(p.param.gauge); });

// Catches what the single cases cannot see: a finding for a gauge without a row, or one about the
// module itself, matches no row's prefix. With the rows above the sum is 29: 27 rows with one
// finding, two for overrun and none for good.
TEST(SoftModuleWhole, FindsNothingBeyondItsCases) {
  TempDir dir;
  Findings f;
  bench::check::check_module(fixture_module(dir, "soft"), f);
  std::size_t expected = 0;
  for (const Case& c : SOFT_CASES) expected += c.findings.size();
  EXPECT_EQ(f.all().size(), expected) << joined(lines(f));
}

// Records no host could follow: each module is refused as a whole, the
// finding says where, and nothing of it is placed or clicked.
struct Unsound {
  const char* module;
  // In the order the checker gives them, because they are compared by index and not searched for.
  std::vector<std::string> findings;
};

void PrintTo(const Unsound& u, std::ostream* os) { *os << u.module; }

class UnsoundModule : public ::testing::TestWithParam<Unsound> {};

TEST_P(UnsoundModule, IsNotPlacedAndSaysWhere) {
  TempDir dir;
  Findings f;
  const auto verdict = bench::check::check_module(fixture_module(dir, GetParam().module), f);
  // The file does load as a module; it is its records that are refused. Loaded and placeable are
  // therefore separate answers.
  EXPECT_TRUE(verdict.loaded);
  EXPECT_FALSE(verdict.placeable);
  // Compares the whole list, without a filter by gauge, so an extra finding anywhere in the module
  // fails too. It must be an ASSERT: the loop below indexes the expected findings by the same
  // count.
  ASSERT_EQ(f.all().size(), GetParam().findings.size()) << joined(lines(f));
  for (std::size_t i = 0; i < f.all().size(); ++i)
    EXPECT_EQ(f.all()[i].line_text().rfind(GetParam().findings[i], 0), 0u)
        << f.all()[i].line_text() << "\ndoes not start with\n"
        << GetParam().findings[i];
  EXPECT_GT(f.errors(), 0u);
}

// In endless, two lists have no end mark, and the walk stops at a limit of 1024 mouse records or
// 64 failure entries and reports that.
INSTANTIATE_TEST_SUITE_P(
    Faults, UnsoundModule,
    ::testing::Values(
        Unsound{"loop", {"loop!loop: element 3: error: its next list leads back to element 2: the chain loops"}},
        Unsound{"kind", {"kind!kind: element 2: error: kind 9 is none of the seven element kinds (0 to 6)"}},
        Unsound{"endless",
                {"endless!mouse: error: its mouse-area list has no end-of-list record (kind 0) within 1024 records",
                 "endless!failures: element 2: error: its failure list has no end (key 0) within 64 entries"}},
        Unsound{"stray",
                {"stray!next: element 1: error: its next list names an element outside the module",
                 "stray!handler: area 1.1 (click 1): error: its handler points outside the module"}}),
    [](const auto& p) { return std::string(p.param.module); });

TEST(ModuleCheck, AFileThatIsNoModuleIsOneErrorNamingIt) {
  TempDir dir;
  write_file(dir / "notes.so", "not a module");
  Findings f;
  EXPECT_FALSE(bench::check::check_module(dir / "notes.so", f).loaded);
  ASSERT_EQ(f.all().size(), 1u);
  // There is no gauge to name in a file that cannot be loaded, so the finding has to carry the
  // path.
  EXPECT_EQ(f.all()[0].file, (dir / "notes.so").string());
  EXPECT_EQ(f.all()[0].severity, bench::check::Severity::error);
}

TEST(ModuleCheck, WithoutItsBitmapFolderTheBitmapsAreNotJudged) {
  TempDir dir;
  // Copies the module file alone, without its bitmap folder. The missing_bitmap gauge, an error in
  // the table above, must then be silent, and a single warning for the module stands in for all
  // such findings.
  fs::copy_file(fs::path(FIXTURE_DIR) / "soft.so", dir / "soft.so");
  Findings f;
  bench::check::check_module(dir / "soft.so", f);
  EXPECT_EQ(starting(f, "soft: warning: no bitmap folder beside the module").size(), 1u) << joined(lines(f));
  EXPECT_TRUE(starting(f, "soft!missing_bitmap:").empty()) << joined(lines(f));
}

// The panel's own modules: no error, and only the warnings docs/checking.md
// explains (records as the modules must have them).
TEST(ModuleCheck, ThePanelsModulesGiveNoErrorAndOnlyTheKnownWarnings) {
  // Both modules report into one list. The seven known warnings are all zeffosmall's, so zeffoVC
  // must add none.
  Findings f;
  bench::check::check_module(fs::path(MODULE_DIR) / "zeffosmall.so", f);
  bench::check::check_module(fs::path(MODULE_DIR) / "zeffoVC.so", f);
  EXPECT_EQ(f.errors(), 0u) << joined(lines(f));
  // In the order the checker gives them, which is not sorted by area: hsi's 4.2 comes before its
  // 2.2. In mixture the parent area is 473 high on a gauge of 471, two pixels too many.
  const std::vector<std::string> known = {
      "zeffosmall!hsi: element 5: warning: icon 320: image 2 (bitmap 322)",
      "zeffosmall!hsi: area 4.2 (click 9): warning: the child area (28, 0, 56×61) reaches outside its parent area 4",
      "zeffosmall!hsi: area 2.2 (click 3): warning: overlaps area 2.1 in 1×74 pixels",
      "zeffosmall!heater: element 2: warning: icon 1520: image 2 (bitmap 1522)",
      "zeffosmall!primer: element 2: warning: icon 1540: image 2 (bitmap 1542)",
      "zeffosmall!mixture: area 1: warning: the parent area (0, 0, 393×473) reaches outside the gauge's 393×471",
      "zeffosmall!mixture: area 1.1 (click 1): warning: the child area reaches outside the gauge's 393×471 pixels",
  };
  const auto all = lines(f);
  ASSERT_EQ(all.size(), known.size()) << joined(all);
  for (std::size_t i = 0; i < known.size(); ++i) EXPECT_EQ(all[i].rfind(known[i], 0), 0u) << all[i];
}

}  // namespace
