// Engine-state files: loaded at the heater's 10th update, saved on its
// 300th, 701st, 1102nd … while the engine has more than 5 hours.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "host_ids.h"
#include "tests/engine/engine_fixture.h"

namespace {

using engine_testing::EngineTest;
using engine_testing::hours_file;
using engine_testing::oil_file;
using engine_testing::read_text;
using engine_testing::write_text;
namespace fs = std::filesystem;

// Places the rpm and oil gauges next to the heater, so a test can see loaded values on the needles
// and drums as well as in the files. The heater's updates are the clock for both files, so the
// tests count them by hand: load_state() ends on call 10 and until_first_save() goes on to call
// 300. Hours and oil change when the rpm gauge updates with the engine running, so tests that
// leave it alone get back exactly what they loaded.
class EngineFiles : public EngineTest {
 protected:
  bench::host::Gauge& rpm = bench.place("rpm");
  bench::host::Gauge& oil = bench.place("oil");

  // Oil pressure with the engine counted as running: 40 at the initial 200.
  double pressure() {
    // Below 300 the needle shows a fifth of the oil, so 200 gives 40. From 300 on it follows the
    // host's pressure instead, and a host value of 0 gives 55.
    oil.update();
    return oil.element(1).value;
  }
  // The ones drum of the hour counter: −(hours mod 10).
  double ones_drum() {
    // This update is not a pure read: with the engine running it also adds about 0.0007 hours,
    // which is why callers compare with a tolerance of 0.01.
    rpm.update();
    return rpm.element(1).y;
  }
  // After the load: the heater's remaining updates up to the first save.
  void until_first_save(bench::host::Gauge& heater) { update(heater, 290); }
};

struct LoadCase {
  // A std::string and not a C string, because one case carries a NUL byte inside the text.
  std::string text;
  const char* saved;  // the oil file after the first save; "200" is the initial value kept
  friend void PrintTo(const LoadCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class EngineFilesLoad : public EngineFiles, public ::testing::WithParamInterface<LoadCase> {};

// The value read is judged by what the first save writes. The 10 hours lie above the limit of 5,
// so that save does take place, and nothing runs the engine, so no oil is used in between.
TEST_P(EngineFilesLoad, ReadsNumbersUntilTheEndOrTheFirstNonNumber) {
  auto& heater = load_state(GetParam().text, "10");
  until_first_save(heater);
  EXPECT_EQ(read_text(oil_file), GetParam().saved);
  EXPECT_EQ(read_text(hours_file), "10") << "the other file is unaffected";
}

// The last number before the stop wins. "1.5.5" reads as 1.5 and then .5, so 0.5 is saved; "0x1A"
// gives 0 and stops at the x; "300 1e400 450" stops at the overflow and keeps 300. An unfinished
// exponent is dropped, so "1e" is 1. A whole number of 27 digits is accepted and one of 28 is
// refused like any non-number. The explicit length 4 keeps the NUL in its text, where reading ends
// after the 5.
INSTANTIATE_TEST_SUITE_P(
    Texts, EngineFilesLoad,
    ::testing::Values(
        LoadCase{"612.25", "612.25"}, LoadCase{"612.25\n", "612.25"}, LoadCase{"612.25\r\n", "612.25"},
        LoadCase{"300\n450", "450"}, LoadCase{" \t\n 7.5 \r\n\v\f", "7.5"}, LoadCase{"1 2 3 4 5 6", "6"},
        LoadCase{"", "200"}, LoadCase{" \n\t ", "200"}, LoadCase{"abc", "200"}, LoadCase{"300 abc 450", "300"},
        LoadCase{"300,450", "300"}, LoadCase{"1,5", "1"}, LoadCase{"450abc", "450"}, LoadCase{"0x1A", "0"},
        LoadCase{"1.5.5", "0.5"}, LoadCase{"+12", "12"}, LoadCase{"-12.5e1", "-125"}, LoadCase{"1E2", "100"},
        LoadCase{"2e+2", "200"}, LoadCase{"25e-1", "2.5"}, LoadCase{".5", "0.5"}, LoadCase{"5.", "5"},
        LoadCase{"1e", "1"}, LoadCase{"-", "200"}, LoadCase{".", "200"}, LoadCase{"+-5", "200"},
        LoadCase{"e5", "200"}, LoadCase{"-e5", "200"}, LoadCase{"300 -", "300"}, LoadCase{"1e400", "200"},
        LoadCase{"300 1e400 450", "300"}, LoadCase{"-1e400", "200"}, LoadCase{"1e-400", "200"},
        LoadCase{"nan", "200"}, LoadCase{"NaN", "200"}, LoadCase{"inf", "200"}, LoadCase{"-inf", "200"},
        LoadCase{"300 infinity", "300"}, LoadCase{std::string("5\0 6", 4), "5"},
        LoadCase{"123456789012345678901234567", "1.23457e+026"},
        LoadCase{"1234567890123456789012345678", "200"}, LoadCase{"300 1234567890123456789012345678 9", "300"},
        LoadCase{"0.0000000000000000000000001", "1e-025"},
        LoadCase{std::string(5000, ' ') + "42" + std::string(5000, '\n'), "42"},
        LoadCase{std::string(3000, '7'), "200"}));

TEST_F(EngineFiles, LoadsOnTheTenthUpdateOnlyAndStagesTheOil) {
  make_folder();
  write_text(oil_file, "612.25");
  write_text(hours_file, "1234.5");
  // ones_drum() updates the rpm gauge, which passes this state on to the oil gauge. Left at 0, the
  // pressure would drop to 0 after the first look at the drum.
  bench.set(TOKEN_ENGINE_RUNNING, 1);
  auto& heater = bench.place("heater");
  update(heater, 9);
  EXPECT_NEAR(pressure(), 40.0, 1e-9) << "9 updates: the initial 200";
  EXPECT_NEAR(ones_drum(), 0.0, 0.01);
  heater.update();
  EXPECT_DOUBLE_EQ(pressure(), 55.0) << "above 300 the host's pressure, here 0";
  EXPECT_NEAR(ones_drum(), -4.5, 0.01);
  // Staged at the load: the dipstick shows 612 without a click on the oil gauge.
  auto& level = bench.place("oil_level");
  // Pulls the dipstick, which shows 0 while it is in. The staged 612 lies in the band 551 to 650,
  // hence image 6 below.
  level.click(270, 80);
  level.update();
  EXPECT_EQ(level.element(2).value, 6.0);
  // Changed files are not read again.
  write_text(oil_file, "100");
  write_text(hours_file, "3");
  // Ends on call 110, well before the save on call 300, so the changed files are still untouched
  // and a second load would show.
  update(heater, 100);
  EXPECT_DOUBLE_EQ(pressure(), 55.0);
  EXPECT_NEAR(ones_drum(), -4.5, 0.01);
}

TEST_F(EngineFiles, WithoutTheFolderNothingIsLoadedOrCreated) {
  auto& heater = bench.place("heater");
  // Runs past the load on call 10 and the save calls 300, 701 and 1102.
  update(heater, 1200);
  // The rpm gauge has not updated yet, so the engine still counts as running and the initial 200
  // shows as 40.
  EXPECT_DOUBLE_EQ(pressure(), 40.0);
  EXPECT_FALSE(fs::exists("Quillfen"));
}

TEST_F(EngineFiles, MissingFilesAreCreatedEmptyAndStayEmptyUpToFiveHours) {
  make_folder();
  auto& heater = bench.place("heater");
  update(heater, 9);
  EXPECT_FALSE(fs::exists(oil_file));
  heater.update();
  EXPECT_EQ(read_text(oil_file), "");
  EXPECT_EQ(read_text(hours_file), "");
  // Up to call 1210, so three save calls go by with the hours at their initial 0.
  update(heater, 1200);
  EXPECT_EQ(read_text(oil_file), "");
  EXPECT_EQ(read_text(hours_file), "");
  EXPECT_DOUBLE_EQ(pressure(), 40.0);
}

TEST_F(EngineFiles, SavesOnCalls300And701And1102) {
  auto& heater = load_state("500.0", "10.0");
  int call = 10;
  // `call` holds the number of heater updates so far. For 300 the loop makes 299 - 10 = 289
  // updates, finds the marker "x" untouched, and makes one more, which must replace it. The next
  // rounds make 400 updates and then the deciding one, since saves lie 401 calls apart.
  for (int target : {300, 701, 1102}) {
    write_text(oil_file, "x");
    write_text(hours_file, "x");
    update(heater, target - 1 - call);
    call = target - 1;
    EXPECT_EQ(read_text(oil_file), "x") << "call " << call;
    heater.update();
    ++call;
    EXPECT_EQ(read_text(oil_file), "500") << "call " << call;
    EXPECT_EQ(read_text(hours_file), "10") << "call " << call;
  }
}

TEST_F(EngineFiles, Calls400And401DoNotSave) {
  auto& heater = load_state("500", "10");
  update(heater, 290);
  write_text(oil_file, "x");
  // Stops at 700 because call 701 is the next one that saves.
  for (int call = 301; call <= 700; ++call) heater.update();
  EXPECT_EQ(read_text(oil_file), "x");
}

struct ThresholdCase {
  const char* hours;
  bool saves;
  friend void PrintTo(const ThresholdCase& c, std::ostream* os) { *os << c.hours << " hours"; }
};

class EngineFilesThreshold : public EngineFiles, public ::testing::WithParamInterface<ThresholdCase> {};

// The oil is loaded as "500.0" and would be written as "500", so the spelling alone tells whether
// a save took place.
TEST_P(EngineFilesThreshold, SavesOnlyAboveFiveHours) {
  auto& heater = load_state("500.0", GetParam().hours);
  until_first_save(heater);
  EXPECT_EQ(read_text(oil_file), GetParam().saves ? "500" : "500.0");
}

// The limit is strict: exactly 5 does not save. The last case is judged on the full value,
// although six digits would print it as 5.
INSTANTIATE_TEST_SUITE_P(Hours, EngineFilesThreshold,
                         ::testing::Values(ThresholdCase{"5", false}, ThresholdCase{"4.9999", false},
                                           ThresholdCase{"-100", false}, ThresholdCase{"5.0001", true},
                                           ThresholdCase{"5.000000000001", true}));

TEST_F(EngineFiles, HoursThatPassFiveWhileRunningStartTheSaves) {
  auto& heater = load_state("500", "4.9999");
  bench.set(TOKEN_ENGINE_RUNNING, 1);
  // One running update adds about 0.0007 hours and uses about 0.0008 of oil. The save must
  // therefore go by the present hours, not by the 4.9999 that were loaded.
  rpm.update();  // 5.0006045983
  until_first_save(heater);
  EXPECT_EQ(read_text(hours_file), "5.0006");
  EXPECT_EQ(read_text(oil_file), "499.999");
}

struct FormatCase {
  const char* loaded;
  const char* written;
  friend void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.loaded; }
};

class EngineFilesFormat : public EngineFiles, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(EngineFilesFormat, WritesSixSignificantDigitsAndThreeDigitExponents) {
  auto& heater = load_state(GetParam().loaded, "10");
  until_first_save(heater);
  EXPECT_EQ(read_text(oil_file), GetParam().written);
}

// Rounding comes before the choice of notation: 999999 stays plain, while 999999.5 rounds up to
// seven digits and becomes 1e+006. Small values turn to an exponent below 0.0001. 1e-320 is
// subnormal, and the nearest double prints as 9.99989e-321.
INSTANTIATE_TEST_SUITE_P(
    Values, EngineFilesFormat,
    ::testing::Values(FormatCase{"200.0", "200"}, FormatCase{"612.25", "612.25"}, FormatCase{"1234.5678", "1234.57"},
                      FormatCase{"123456.7", "123457"}, FormatCase{"1000000.0", "1e+006"},
                      FormatCase{"0.00005", "5e-005"}, FormatCase{"-3.5", "-3.5"}, FormatCase{"0", "0"},
                      FormatCase{"-0", "-0"}, FormatCase{"0.0001", "0.0001"}, FormatCase{"0.000123456789", "0.000123457"},
                      FormatCase{"999999", "999999"}, FormatCase{"999999.5", "1e+006"}, FormatCase{"100000", "100000"},
                      FormatCase{"1.5e300", "1.5e+300"}, FormatCase{"-2.5e-300", "-2.5e-300"},
                      FormatCase{"1e-320", "9.99989e-321"}, FormatCase{"1.7976931348623157e308", "1.79769e+308"},
                      FormatCase{"0.1", "0.1"}, FormatCase{"99.95", "99.95"}, FormatCase{"612.0000001", "612"}));

TEST_F(EngineFiles, SavedHoursLoadBackRoundedAfterAReload) {
  auto& heater = load_state("500", "123456.7");
  until_first_save(heater);
  EXPECT_EQ(read_text(hours_file), "123457");
  // Loading the module afresh resets its hours and its update count, so the new heater needs ten
  // updates of its own before the file counts.
  bench.unload(module);
  bench.load(testing_support::zeffosmall_module);
  auto& rpm2 = bench.place("rpm");
  auto& heater2 = bench.place("heater");
  update(heater2, 9);
  rpm2.update();
  EXPECT_EQ(rpm2.element(1).y, 0.0) << "before the 10th update: the initial 0 hours";
  heater2.update();
  rpm2.update();
  // The file holds 123457, so the ones drum stands at 7 and the tens drum at 5; the unrounded
  // 123456.7 would have given 6.7.
  EXPECT_EQ(rpm2.element(1).y, -7.0);
  EXPECT_EQ(rpm2.element(2).y, -5.0);
}

TEST_F(EngineFiles, ASaveLeavesOnlyTheTwoFiles) {
  auto& heater = load_state("500", "10");
  write_text("Quillfen/marlowen/zeffooil.cfg.new", "left over from a crash");
  until_first_save(heater);
  EXPECT_EQ(read_text(oil_file), "500");
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(engine_testing::state_folder))
    names.push_back(entry.path().filename().string());
  // A directory is listed in no particular order, so the names are sorted before they are
  // compared.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"zeffoengine.cfg", "zeffooil.cfg"}));
}

// A folder where the oil file should be: it can be neither read nor written.
TEST_F(EngineFiles, AnUnusableFileLeavesItsVariableAndTheOtherFileAlone) {
  make_folder();
  fs::create_directory(oil_file);
  write_text(hours_file, "10");
  auto& heater = bench.place("heater");
  update(heater, 300);
  EXPECT_DOUBLE_EQ(pressure(), 40.0);
  EXPECT_TRUE(fs::is_directory(oil_file));
  EXPECT_EQ(read_text(hours_file), "10");
  write_text(hours_file, "x");
  // Goes from call 300 to 701, the second save. The marker replaced by "10" shows that the failing
  // oil file does not stop later saves of the hours.
  update(heater, 401);
  EXPECT_EQ(read_text(hours_file), "10");
}

TEST_F(EngineFiles, HeaterKnobShowsHostVariable365WhileItWorksTheFiles) {
  auto& heater = load_state("500", "10");
  for (double v : {0.0, 1.0, 2.0, 0.0}) {
    bench.set(TOKEN_CABIN_HEAT, v);
    // The four rounds end on calls 210, 410, 610 and 810, so saves fall into the second and the
    // fourth.
    update(heater, 200);
    EXPECT_EQ(heater.element(1).value, v);
  }
}

}  // namespace
