// Wrong invocations of gauge-bench, as a newcomer makes them: each exits
// with its code, says in one line what was wrong, follows it with the usage
// hint where the fault is in the command line, and writes nothing.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "tests/cli/program.h"

namespace {

using cli_testing::run_bench;
using cli_testing::Scratch;

// One row of the table below: the words given to run_bench and what must come back on stderr. An
// empty hint has two readings in the test: after a command with words it demands that stderr hold
// one line and no more, while for the row with no words at all the number of lines is left open.
struct Invocation {
  std::vector<std::string> args;  // {in} is the folder of inputs
  int exit_code;
  std::string line;               // the first line on stderr, {in} as above
  std::string hint;               // the second line, or "" for none
  // GoogleTest finds this by argument-dependent lookup and names a failing row by its words;
  // without it the row would be shown as raw bytes.
  friend void PrintTo(const Invocation& i, std::ostream* os) {
    for (const auto& a : i.args) *os << a << " ";
  }
};

// The second line for a fault met before any command was recognised; hint() gives the one for a
// known command. The strings here must stay above INVOCATIONS: globals of one source file are
// initialised in the order they are defined, and the table copies them while it is built.
const std::string TOP = "Run 'gauge-bench help' for the commands.";
// The tail shared by the rows that name a Windows module. Each row puts its own command and path
// in front, so one wording is held to across inspect, check and render.
const std::string WINDOWS_MODULE =
    "a Windows module (a PE DLL): this Linux gauge-bench loads .so files; run gauge-bench.exe under Wine for it "
    "(tests/windows/wine-run.sh build/windows/wine build/windows/bench/gauge-bench.exe ...)";
// hint("fly") gives "Run 'gauge-bench fly --help' for its usage."
std::string hint(const std::string& command) { return "Run 'gauge-bench " + command + " --help' for its usage."; }

// Positions in the expected lines follow from the bytes the test writes. In cut.trace the header
// takes bytes 0 to 27 and \x01 is byte 28, so the name's length, 5, is at byte 29 with three bytes
// after it. Some values are picked to slip past a careless reader: 4294967297 is 2^32 + 1 and
// would wrap to 1 in 32 bits, "0x5" could pass as hexadecimal, and "nan" and "inf" are accepted by
// strtod.
const std::vector<Invocation> INVOCATIONS = {
    {{}, 2, "gauge-bench: a stand-in for the simulator that loads gauge modules, drives", ""},
    {{"frobnicate"}, 2, "gauge-bench: unknown command frobnicate", TOP},
    {{"--frob"}, 2, "gauge-bench: unknown option --frob", TOP},
    {{"--version", "x"}, 2, "gauge-bench: --version takes nothing after it", TOP},
    {{"render", "asi"}, 2, "gauge-bench render: missing OUT.png", hint("render")},
    {{"render", "asi", "o.png", "extra"}, 2, "gauge-bench render: unexpected argument \"extra\"", hint("render")},
    {{"render", "asi", "o.png", "-x"}, 2, "gauge-bench render: unknown option -x", hint("render")},
    {{"render", "asi", "o.png", "--trace", "t.txt"}, 2, "gauge-bench render: --trace is not an option of render",
     hint("render")},
    {{"render", "asi", "o.png", "--updates"}, 2, "gauge-bench render: --updates needs a value: --updates N",
     hint("render")},
    {{"render", "asi", "o.png", "--updates", "3x"}, 2, "gauge-bench render: --updates: \"3x\" is not a whole number",
     hint("render")},
    {{"render", "asi", "o.png", "--updates", "-2"}, 2,
     "gauge-bench render: --updates: \"-2\" is out of range (0 to 100000000)", hint("render")},
    {{"render", "asi", "o.png", "--updates=2", "--updates=3"}, 2, "gauge-bench render: --updates is given twice",
     hint("render")},
    {{"render", "asi", "o.png", "--set", "airspeed=nan"}, 2,
     "gauge-bench render: --set airspeed: \"nan\" is not a number", hint("render")},
    {{"render", "asi", "o.png", "--set", "airspeed=inf"}, 2,
     "gauge-bench render: --set airspeed: \"inf\" is not a number", hint("render")},
    {{"render", "asi", "o.png", "--set", "airspeed=95knots"}, 2,
     "gauge-bench render: --set airspeed: \"95knots\" is not a number", hint("render")},
    {{"render", "asi", "o.png", "--set", "speed=3"}, 2,
     "gauge-bench render: --set: \"speed\" is neither a variable name nor a token number", hint("render")},
    {{"render", "asi", "o.png", "--set", "999=3"}, 2,
     "gauge-bench render: --set: the host has no variable 999: the aircraft drives none of that number and no "
     "loaded gauge reads it",
     hint("render")},
    {{"render", "asi", "o.png", "--size", "4294967297x4294967297"}, 2,
     "gauge-bench render: --size: \"4294967297x4294967297\" is not WxH with each side a whole number from 1 to 16384",
     hint("render")},
    {{"render", "asi", "o.png", "--size", "0x5"}, 2,
     "gauge-bench render: --size: \"0x5\" is not WxH with each side a whole number from 1 to 16384", hint("render")},
    {{"render", "asi", "o.png", "--fail", "99"}, 2,
     "gauge-bench render: --fail: the host has no failure key 99 (gauge-bench aircraft lists them)", hint("render")},
    {{"render", "asi", "o.png", "--fail", "wings"}, 2,
     "gauge-bench render: --fail: \"wings\" is neither a failure key name nor a number", hint("render")},
    {{"render", "asi", "o.png", "--select", "9"}, 2,
     "gauge-bench render: --select: the host has no tuning selection 9 (0 for none; gauge-bench aircraft lists them)",
     hint("render")},
    {{"render", "asi", "o.png", "--lighting", "noon"}, 2,
     "gauge-bench render: --lighting: \"noon\" is not day, dusk or night", hint("render")},
    // Control characters from outside reach no terminal as they are.
    {{"render", "asi", "o.png", "--lighting", "no\x1b[2Jon"}, 2,
     "gauge-bench render: --lighting: \"no\\x1B[2Jon\" is not day, dusk or night", hint("render")},
    {{"render", "asi", "o.png", "--lighting", "day\nnight"}, 2,
     "gauge-bench render: --lighting: \"day\\x0Anight\" is not day, dusk or night", hint("render")},
    {{"render", "asi", "o.png", "--modules", "nope"}, 2, "gauge-bench render: --modules: \"nope\" is not a folder",
     hint("render")},
    {{"render", "asi", "o.png", "--bitmaps", "nope"}, 2, "gauge-bench render: --bitmaps: \"nope\" is not a folder",
     hint("render")},
    {{"render", "asi", "nope/o.png"}, 2, "gauge-bench render: OUT.png: \"nope/o.png\" is in no folder that exists",
     hint("render")},
    {{"render", "no_such_gauge", "o.png", "--modules", "{in}"}, 2,
     "gauge-bench render: no module in the --modules folders has a gauge \"no_such_gauge\" (they hold no module)",
     hint("render")},
    {{"panel", "{in}/one.cfg", "--window", "4242"}, 2,
     "gauge-bench panel: --window: \"4242\" is no window of {in}/one.cfg (it has MAIN_PANEL [Window00])", hint("panel")},
    {{"panel", "{in}/one.cfg", "--areas=yes"}, 2, "gauge-bench panel: --areas takes no value", hint("panel")},
    {{"panel", "{in}/none.cfg"}, 2,
     "{in}/none.cfg: error: no window: a panel needs a [WindowNN] or [VcockpitNN] section [no-window]",
     "gauge-bench panel: {in}/none.cfg: 1 error above: nothing is drawn or flown"},
    {{"panel", "{in}/huge.cfg", "--out", "pictures"}, 2,
     "{in}/huge.cfg:3: error: size_mm is at most 16384 pixels on a side and 33554432 pixels in all [bad-size]",
     "gauge-bench panel: {in}/huge.cfg: 1 error above: nothing is drawn or flown"},
    {{"panel", "{in}/missing.cfg"}, 2, "gauge-bench panel: PANEL.cfg: no file \"{in}/missing.cfg\"", hint("panel")},
    {{"fly", "{in}/one.cfg", "{in}/missing.flight"}, 2, "gauge-bench fly: SCRIPT: no file \"{in}/missing.flight\"",
     hint("fly")},
    {{"fly", "{in}/one.cfg", "{in}/picture.png"}, 2,
     "gauge-bench fly: {in}/picture.png:3: not a flight script: it holds binary data (a NUL byte)", ""},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--out", "{in}/one.cfg"}, 2,
     "gauge-bench fly: --out: \"{in}/one.cfg\" is a file, not a folder", hint("fly")},
    {{"inspect", "no_such_module"}, 2,
     "gauge-bench inspect: no module \"no_such_module\": not a file, and no no_such_module.so, .gau or .dll in {in}, "
     "and no module there has a gauge of that name",
     hint("inspect"), },
    {{"inspect", "zeffoVC", "fuelmiddle"}, 2,
     "gauge-bench inspect: no module given has a gauge \"fuelmiddle\" (they have fuelleft, fuelright)",
     hint("inspect")},
    {{"inspect", "zeffoVC", "--format", "xml"}, 2, "gauge-bench inspect: --format: \"xml\" is not text or json",
     hint("inspect")},
    {{"compare", "{in}/one.flight"}, 2, "gauge-bench compare: missing TRACE_B", hint("compare")},
    {{"compare", "{in}/one.flight", "{in}/missing.trace"}, 2,
     "gauge-bench compare: TRACE_B: no file \"{in}/missing.trace\"", hint("compare")},
    {{"compare", "{in}/one.flight", "{in}/one.cfg"}, 2,
     "gauge-bench compare: {in}/one.flight: not a gauge-bench trace", ""},
    {{"compare", "{in}/bad.trace", "{in}/bad.trace"}, 2, "gauge-bench compare: {in}/bad.trace:2: malformed update line",
     ""},
    {{"compare", "{in}/cut.trace", "{in}/bad.trace"}, 2,
     "gauge-bench compare: {in}/cut.trace: at byte 29: a gauge name of 5 bytes, where the file holds 3 more", ""},
    {{"print-trace"}, 2, "gauge-bench print-trace: missing TRACE", hint("print-trace")},
    {{"print-trace", "{in}/missing.trace"}, 2, "gauge-bench print-trace: TRACE: no file \"{in}/missing.trace\"",
     hint("print-trace")},
    {{"print-trace", "{in}/one.flight"}, 2, "gauge-bench print-trace: {in}/one.flight: not a gauge-bench trace", ""},
    {{"print-trace", "{in}/cut.trace"}, 2,
     "gauge-bench print-trace: {in}/cut.trace: at byte 29: a gauge name of 5 bytes, where the file holds 3 more", ""},
    {{"print-trace", "{in}/one.flight", "--tolerance", "0"}, 2, "gauge-bench print-trace: --tolerance is not an option of print-trace",
     hint("print-trace")},
    {{"compare", "{in}/one.flight", "{in}/one.cfg", "--tolerance", "-1"}, 2,
     "gauge-bench compare: --tolerance: \"-1\" is out of range (0 to 1)", hint("compare")},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--watch", "rpm"}, 2,
     "gauge-bench fly: --watch and --csv go together: --watch NAME[,NAME...] --csv FILE", hint("fly")},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--watch", "rpm,,amps", "--csv", "{in}/w.csv"}, 2,
     "gauge-bench fly: --watch: \"rpm,,amps\" has an empty name: NAME[,NAME...]", hint("fly")},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--watch", "wingspan", "--csv", "{in}/w.csv"}, 2,
     "gauge-bench fly: --watch: \"wingspan\" is no variable (gauge-bench aircraft lists them) and no GAUGE.N",
     hint("fly")},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--tolerance", "0.1"}, 2,
     "gauge-bench fly: --tolerance is not an option of fly", hint("fly")},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--trace-all", "{in}/nope/t.trace"}, 2,
     "gauge-bench fly: --trace-all: \"{in}/nope/t.trace\" is in no folder that exists", hint("fly")},
    {{"check", "{in}/missing.cfg"}, 2, "gauge-bench check: PANEL.cfg: no file \"{in}/missing.cfg\"", hint("check")},
    {{"check", "{in}/folder.cfg"}, 2, "gauge-bench check: PANEL.cfg: \"{in}/folder.cfg\" is a folder, not a file",
     hint("check")},
    {{"check", "--sim", "{in}/missing"}, 2, "gauge-bench check: --sim: no folder \"{in}/missing\"", hint("check")},
    {{"check", "--sim", "{in}/one.cfg"}, 2, "gauge-bench check: --sim: \"{in}/one.cfg\" is a file, not a folder",
     hint("check")},
    {{"panel", "{in}/folder.cfg"}, 2, "gauge-bench panel: PANEL.cfg: \"{in}/folder.cfg\" is a folder, not a file",
     hint("panel")},
    {{"view"}, 2, "gauge-bench view: which panel configuration? (PANEL.cfg)", hint("view")},
    {{"view", "{in}/missing.cfg"}, 2, "gauge-bench view: PANEL.cfg: no file \"{in}/missing.cfg\"", hint("view")},
    {{"view", "{in}/folder.cfg"}, 2, "gauge-bench view: PANEL.cfg: \"{in}/folder.cfg\" is a folder, not a file",
     hint("view")},
    {{"view", "{in}/one.cfg", "--sim", "{in}/missing"}, 2, "gauge-bench view: --sim: \"{in}/missing\" is not a folder",
     hint("view")},
    {{"view", "{in}/one.cfg", "--scale", "0"}, 2, "gauge-bench view: --scale takes a number above 0 and at most 8, not \"0\"",
     hint("view")},
    {{"view", "{in}/one.cfg", "--frames", "1", "--screenshot", "{in}/nope/x.png"}, 2,
     "gauge-bench view: --screenshot: \"{in}/nope/x.png\" is in no folder that exists", hint("view")},
    {{"view", "{in}/none.cfg", "--frames", "1", "--mute"}, 2,
     "{in}/none.cfg: error: no window: a panel needs a [WindowNN] or [VcockpitNN] section [no-window]",
     "gauge-bench view: {in}/none.cfg: 1 error above: nothing is drawn or flown"},
    {{"completion", "zsh"}, 2, "gauge-bench completion: no completion for the shell \"zsh\" (only bash)",
     hint("completion")},
    {{"help", "fly2"}, 2, "gauge-bench help: unknown command fly2", hint("help")},
    // Near misses are suggested.
    {{"inpsect"}, 2, "gauge-bench: unknown command inpsect (did you mean \"inspect\"?)", TOP},
    {{"--verison"}, 2, "gauge-bench: unknown option --verison (did you mean \"--version\"?)", TOP},
    {{"render", "asi", "o.png", "--sett", "a=1"}, 2, "gauge-bench render: unknown option --sett (did you mean \"--set\"?)",
     hint("render")},
    {{"render", "asi", "o.png", "--set", "airsped=1"}, 2,
     "gauge-bench render: --set: \"airsped\" is neither a variable name nor a token number (did you mean "
     "\"airspeed\"?)",
     hint("render")},
    {{"render", "asi", "o.png", "--fail", "pitot_statik"}, 2,
     "gauge-bench render: --fail: \"pitot_statik\" is neither a failure key name nor a number (did you mean "
     "\"pitot_static\"?)",
     hint("render")},
    {{"view", "{in}/one.cfg", "--mutte"}, 2, "gauge-bench view: unknown option --mutte (did you mean \"--mute\"?)",
     hint("view")},
    {{"fly", "{in}/one.cfg", "{in}/typo.flight", "--no-draw"}, 2,
     "gauge-bench fly: {in}/typo.flight:1: unknown command \"clik\" (did you mean \"click\"?) (the commands: "
     "lighting select set pin release control event fail repair click hold drag run window file snapshot expect "
     "print trace)",
     ""},
    // Outputs go where the user says, and only there.
    {{"panel", "{in}/one.cfg"}, 2, "gauge-bench panel: where do the pictures go? give --out DIR (made if its parent exists)",
     ""},
    {{"panel", "{in}/one.cfg", "--out", "{in}/nope/pictures"}, 2,
     "gauge-bench panel: --out: \"{in}/nope/pictures\" cannot be made: there is no folder \"{in}/nope\"",
     hint("panel")},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--out", "{in}/nope/frames"}, 2,
     "gauge-bench fly: --out: \"{in}/nope/frames\" cannot be made: there is no folder \"{in}/nope\"", hint("fly")},
    {{"fly", "{in}/one.cfg", "{in}/one.flight", "--sim", "{in}/nope/sim"}, 2,
     "gauge-bench fly: --sim: \"{in}/nope/sim\" cannot be made: there is no folder \"{in}/nope\"", hint("fly")},
    {{"render", "asi", "x.jpg"}, 2, "gauge-bench render: OUT.png: \"x.jpg\" does not end in .png: the picture is a PNG",
     hint("render")},
    // A Windows module: the same line and exit code from every command.
    {{"inspect", "{in}/windows/zeffosmall.gau"}, 2, "gauge-bench inspect: {in}/windows/zeffosmall.gau: " + WINDOWS_MODULE, ""},
    {{"inspect", "{in}/windows/zeffosmall.gau", "asi"}, 2, "gauge-bench inspect: {in}/windows/zeffosmall.gau: " + WINDOWS_MODULE, ""},
    {{"check", "{in}/windows/zeffosmall.gau"}, 2, "gauge-bench check: {in}/windows/zeffosmall.gau: " + WINDOWS_MODULE, ""},
    {{"render", "asi", "o.png", "--modules", "{in}/windows"}, 2,
     "gauge-bench render: {in}/windows/zeffosmall.gau: " + WINDOWS_MODULE, ""},
};

// Puts the inputs folder in for each {in}; the 4 is the length of that marker. A line may hold it
// twice, as the "cannot be made" ones do. The search starts again from the front after each
// replacement, so the folder's own path must not contain {in} or the loop would not end. The
// string is taken by value, which leaves the table's row as it was.
std::string with_inputs(std::string s, const std::string& in) {
  for (std::size_t at; (at = s.find("{in}")) != std::string::npos;) s.replace(at, 4, in);
  return s;
}

// Holds no state of its own: it is there to hand a row of the table to the test, which makes its
// folders itself.
class WrongInvocation : public ::testing::TestWithParam<Invocation> {};

// The one body behind every row. It writes the inputs, runs the bench with {in} filled in,
// compares stderr with the row, then looks at both folders for anything the run left behind.
TEST_P(WrongInvocation, SaysWhatWasWrongInOneLineAndWritesNothing) {
  const Invocation& c = GetParam();
  // Two folders, so that a stray output can be told from an input: cwd starts empty and must end
  // empty, while inputs must end with the entries it was given.
  Scratch inputs, cwd;
  const std::string in = inputs.path().string();
  {
    // Each stream is a temporary that is destroyed at the end of its statement, so the file is
    // flushed and closed before the bench starts. This panel is a sound one, which lets the rows
    // that use it get as far as the fault they are about.
    std::ofstream(inputs / "one.cfg") << "[Window00]\nident=MAIN_PANEL\nsize_mm=100,100\n";
    // "Window Titles" begins like a window section but has no number, so the panel must be found
    // to have no window.
    std::ofstream(inputs / "none.cfg") << "[Window Titles]\n";
    // The size stands on the third line, hence ":3:" in the expected error, and 100000 is over the
    // limit of 16384 on a side.
    std::ofstream(inputs / "huge.cfg") << "[Window00]\nident=MAIN_PANEL\nsize_mm=100000,100000\n";
    // A sound script for the fly rows, and for compare and print-trace a file that exists but is
    // no trace.
    std::ofstream(inputs / "one.flight") << "run 1\n";
    std::ofstream(inputs / "bad.trace") << "gauge-bench trace 1\nu abc\n";
    // A compact trace cut within its first gauge's name.
    std::ofstream(inputs / "cut.trace", std::ios::binary) << "gauge-bench compact trace 1\n\x01\x05" << "m!g";
    std::ofstream(inputs / "picture.png", std::ios::binary) << std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
    std::ofstream(inputs / "typo.flight") << "clik asi 1\n";
    // The start of a PE file is all the bench needs to see.
    std::filesystem::create_directory(inputs / "windows");
    // Here too the length, 8, keeps the bytes from the first NUL on.
    std::ofstream(inputs / "windows/zeffosmall.gau", std::ios::binary) << std::string("MZ\x90\0\3\0\0\0", 8);
    // A folder with the name of a configuration file, so a check that looks at the name or at mere
    // existence would take it for one.
    std::filesystem::create_directory(inputs / "folder.cfg");
  }
  // The rows can't hold real paths, as the inputs folder is made anew for each test.
  std::vector<std::string> args;
  for (const auto& a : c.args) args.push_back(with_inputs(a, in));
  // The module lookup's folder is named in one message: the inputs folder.
  if (!c.args.empty() && c.args[0] == "inspect" && c.args[1] == "no_such_module")
    args.insert(args.end(), {"--modules", in});
  // The bench runs inside cwd, so a relative output such as o.png would land there if it were
  // written.
  const auto r = run_bench(args, cwd.path());
  EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
  const auto lines = r.err_lines();
  // An assertion that stops the test, because lines[0] below must not be read from an empty list.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], with_inputs(c.line, in));
  // With a hint there must be exactly two lines, and the count is asserted before the second is
  // read. Without one there must be exactly one, save for the empty command line, whose expected
  // first line breaks off in the middle of a sentence and so has more after it.
  if (!c.hint.empty()) {
    ASSERT_EQ(lines.size(), 2u) << r.err;
    EXPECT_EQ(lines[1], with_inputs(c.hint, in));
  } else if (!c.args.empty()) {
    EXPECT_EQ(lines.size(), 1u) << r.err;
  }
  // Complaints belong on stderr alone, so that a pipe reading stdout gets nothing from a failed
  // command.
  EXPECT_TRUE(r.out.empty()) << r.out;
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << "something was written beside the user";
  // Ten entries: eight files and the folders windows and folder.cfg. The iterator doesn't go into
  // folders, so windows counts as one. A w.csv written by a refused fly would make eleven. Raise
  // the number when an input is added above.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(inputs.path()), {}), 10);
  // The count above would miss a file put inside folder.cfg, so that folder is looked at by
  // itself.
  EXPECT_TRUE(std::filesystem::is_empty(inputs / "folder.cfg"));
}

// Makes a separate test of each row, so one failure doesn't hide the others and a single row can
// be run by its index.
INSTANTIATE_TEST_SUITE_P(Table, WrongInvocation, ::testing::ValuesIn(INVOCATIONS));

// SDL draws off screen where there is no display: the viewer would run
// unseen until killed, so it says so and stops (--frames draws there).
TEST(View, WithoutADisplayStopsAndSaysSo) {
  Scratch cwd;
  std::ofstream(cwd / "one.cfg") << "[Window00]\nident=MAIN_PANEL\nsize_mm=100,100\n";
  // The shell is called directly because the environment has to be changed for this one run.
  // DISPLAY and WAYLAND_DISPLAY are unset to take away any real screen, and SDL_VIDEODRIVER so
  // that no driver chosen outside decides the outcome. The output files are relative and land in
  // cwd after the cd.
  const std::string command = "cd " + cli_testing::shell_quoted(cwd.path().string()) +
                              " && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER timeout 30 " +
                              cli_testing::shell_quoted(GAUGE_BENCH) + " view one.cfg --mute >out.txt 2>err.txt";
  const int status = std::system(command.c_str());
  // WEXITSTATUS has a meaning only for a process that exited by itself, not for one ended by a
  // signal.
  ASSERT_TRUE(WIFEXITED(status));
  // timeout exits with 124 when it has to stop its command, so a viewer that goes on drawing
  // unseen fails after 30 seconds instead of hanging the tests.
  EXPECT_EQ(WEXITSTATUS(status), 2) << "124: it ran unseen";
  EXPECT_NE(cli_testing::read_file(cwd / "err.txt")
                .find("gauge-bench view: no display for the window (DISPLAY is not set); --frames N draws without one\n"),
            std::string::npos)
      << cli_testing::read_file(cwd / "err.txt");
}

// Every command's usage, asked for in each of the three ways.
TEST(Help, EveryCommandsUsageOnStdoutWithExitZero) {
  Scratch cwd;
  // view has a test of its own further down, since its exit statuses leave out 1.
  for (const char* command : {"inspect", "check", "render", "panel", "fly", "aircraft", "completion", "help"}) {
    // The first answer is the reference: its text is checked in full below, and the other two need
    // only be equal to it.
    const auto a = run_bench({command, "--help"}, cwd.path());
    const auto b = run_bench({command, "-h"}, cwd.path());
    const auto c = run_bench({"help", command}, cwd.path());
    EXPECT_EQ(a.exit_code, 0) << command;
    EXPECT_EQ(a.out.rfind(std::string("usage: gauge-bench ") + command, 0), 0u) << a.out;
    // The line break after "found" is part of the match, so wrapping the help text differently
    // fails here.
    EXPECT_NE(a.out.find("Exit status: 0 all well; 1 an expectation of a flight failed, or check found\nan error; "
                         "2 bad input"),
              std::string::npos);
    EXPECT_TRUE(a.err.empty()) << a.err;
    EXPECT_EQ(b.out, a.out);
    EXPECT_EQ(b.exit_code, 0);
    EXPECT_EQ(c.out, a.out);
    EXPECT_EQ(c.exit_code, 0);
  }
  const auto overview = run_bench({"help"}, cwd.path());
  EXPECT_EQ(overview.exit_code, 0);
  // The line break and two spaces before the name, and the space after it, match an entry of the
  // command list and not a mention in a sentence.
  for (const char* command : {"inspect", "render", "panel", "fly", "aircraft", "completion"})
    EXPECT_NE(overview.out.find(std::string("\n  ") + command + " "), std::string::npos) << command;
  EXPECT_EQ(run_bench({"--help"}, cwd.path()).out, overview.out);
}

// A gauge name near a known one, whatever else the module folders hold.
TEST(Suggestions, AMistypedGaugeIsSuggested) {
  Scratch cwd;
  // "asii" is one letter too many for asi, which the module folders hold.
  const auto r = run_bench({"render", "asii", "o.png"}, cwd.path());
  EXPECT_EQ(r.exit_code, 2);
  // The match ends at the opening of the gauge list, because what follows depends on the modules
  // that happen to be there.
  EXPECT_EQ(r.err.rfind("gauge-bench render: no module in the --modules folders has a gauge \"asii\" (did you mean "
                        "\"asi\"?) (gauges: ",
                        0),
            0u)
      << r.err;
  // The gauge is looked up before any picture is written, so no o.png may be left.
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path()));
}

// view reads its own words; its help says as much as the others'.
TEST(Help, ViewsUsageHasItsDescriptionOptionsKeysAndExitCodes) {
  Scratch cwd;
  const auto a = run_bench({"view", "--help"}, cwd.path());
  EXPECT_EQ(a.exit_code, 0);
  EXPECT_TRUE(a.err.empty()) << a.err;
  EXPECT_EQ(a.out.rfind("usage: gauge-bench view PANEL.cfg [OPTIONS]\n\nShows the live panel in a window.\n", 0), 0u) << a.out;
  // Each part starts at a line break, so a heading, option or key counts only at the start of its
  // line. The space after an option's value name shows that a description column follows.
  for (const char* part : {"\nOptions:\n", "\n  --sim DIR ", "\n  --frames N ", "\n  --log-stdout ", "\nKeys:\n",
                           "\n  F12 ", "\nExit status: 0 all well; 2 bad input"})
    EXPECT_NE(a.out.find(part), std::string::npos) << part;
  EXPECT_EQ(run_bench({"help", "view"}, cwd.path()).out, a.out);
}

TEST(Help, ArgumentNamesAreListedWhereTheyAreTaken) {
  Scratch cwd;
  const auto render = run_bench({"render", "--help"}, cwd.path()).out;
  // Where a number is given, it is matched together with its name, so pitot_static has to be
  // listed as 3 and not merely mentioned.
  for (const char* name : {"airspeed", "ignition_key", "pitot_static (3)", "com_radio (9)", "com_mhz (4)"})
    EXPECT_NE(render.find(name), std::string::npos) << name;
  // The error messages for --set, --fail and --select send the user to this list, so it has to
  // carry the names as well.
  const auto aircraft = run_bench({"aircraft"}, cwd.path()).out;
  for (const char* name : {"starter", "nav_mhz_down", "oil_pressure_raw", "nav_indicator", "nav_khz"})
    EXPECT_NE(aircraft.find(name), std::string::npos) << name;
}

TEST(Version, NamesTheBenchAndTheLinkageVersion) {
  Scratch cwd;
  const auto r = run_bench({"--version"}, cwd.path());
  EXPECT_EQ(r.exit_code, 0);
  // Compared whole, so nothing may be added before or after. PROJECT_VERSION is joined to the
  // literals around it at compile time and must therefore be defined by the build as a quoted
  // string.
  EXPECT_EQ(r.out, "gauge-bench " PROJECT_VERSION
                   "\nhosts gauge modules of linkage version 0x900 with gauge headers of version 800\n");
}

// The completion script, loaded into bash, offers what gauge-bench takes.
TEST(Completion, BashCompletesCommandsOptionsAndValues) {
  Scratch cwd;
  const auto script = run_bench({"completion", "bash"}, cwd.path());
  ASSERT_EQ(script.exit_code, 0);
  // Saved as a file so that bash can source it; the stream is closed at the end of the statement,
  // before any shell reads it.
  std::ofstream(cwd / "completion.bash") << script.out;
  // Stands in for a press of Tab. It fills the variables bash would fill, calls the completion
  // function and returns the offers joined by spaces. current counts from 0 with gauge-bench
  // itself as 0, so in "gauge-bench render asi o.png --lig" the word being completed is 4. The
  // words go unquoted into a bash array and are split and expanded there, so they must be plain.
  const auto complete = [&](const std::string& words, int current) {
    // The script is quoted as one argument for bash because std::system runs sh, which need not
    // have arrays. The cd comes first, so file names complete against cwd.
    const std::string command = "cd " + cli_testing::shell_quoted(cwd.path().string()) +
                                " && bash -c " +
                                cli_testing::shell_quoted("source completion.bash; COMP_WORDS=(" + words +
                                                          "); COMP_CWORD=" + std::to_string(current) +
                                                          "; _gauge_bench; echo \"${COMPREPLY[*]}\"") +
                                " > reply.txt";
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::string reply = cli_testing::read_file(cwd / "reply.txt");
    // echo ends its line with a newline. Taking it off makes a reply without offers an empty
    // string.
    if (!reply.empty() && reply.back() == '\n') reply.pop_back();
    return reply;
  };
  EXPECT_EQ(complete("gauge-bench ren", 1), "render");
  EXPECT_EQ(complete("gauge-bench render asi o.png --lig", 4), "--lighting");
  // The order of the offers counts, as they are compared as one string; night doesn't begin with d
  // and must be absent.
  EXPECT_EQ(complete("gauge-bench render asi o.png --lighting d", 5), "day dusk");
  EXPECT_EQ(complete("gauge-bench fly p.cfg s.flight --tr", 4), "--trace --trace-all");
  EXPECT_EQ(complete("gauge-bench compare a b --t", 4), "--tolerance");
  // The offer ends in "=", ready for the value to be typed after it.
  EXPECT_EQ(complete("gauge-bench render asi o.png --set airs", 5), "airspeed=");
  EXPECT_EQ(complete("gauge-bench render asi o.png --fail pitot", 5), "pitot_static");
  EXPECT_EQ(complete("gauge-bench inspect zeffosmall --f", 3), "--format");
  EXPECT_EQ(complete("gauge-bench view p.cfg --log", 3), "--log-stdout");
  EXPECT_EQ(complete("gauge-bench view p.cfg --lighting n", 4), "night");
  EXPECT_EQ(complete("gauge-bench render as", 2), "asi");
  // nav_khz alone: nav_mhz shares the start "nav_" but not the k.
  EXPECT_EQ(complete("gauge-bench panel p.cfg --select nav_k", 4), "nav_khz");
  // Options that take files and folders complete them.
  std::filesystem::create_directory(cwd / "somewhere");
  std::ofstream(cwd / "some.flight") << "run 1\n";
  // "som" begins both somewhere and some.flight, so the single offer shows that --sim completes
  // folders and leaves files out.
  EXPECT_EQ(complete("gauge-bench fly p.cfg s.flight --sim som", 5), "somewhere");
  // The same file is offered for --trace-all and for --record, two options that take a file.
  EXPECT_EQ(complete("gauge-bench fly p.cfg s.flight --trace-all some.f", 5), "some.flight");
  EXPECT_EQ(complete("gauge-bench view p.cfg --record some.f", 4), "some.flight");
}

// Every option each command's --help lists completes after that command.
TEST(Completion, EveryOptionOfEveryCommandCompletes) {
  Scratch cwd;
  const auto script = run_bench({"completion", "bash"}, cwd.path());
  ASSERT_EQ(script.exit_code, 0);
  std::ofstream(cwd / "completion.bash") << script.out;
  // The commands are read from the help itself rather than written out here, so a new one is
  // tested as soon as it is listed.
  std::vector<std::string> commands;
  {
    std::istringstream overview(run_bench({"help"}, cwd.path()).out);
    std::string line;
    // True from the line after "Commands:" until the next empty line, which keeps other parts of
    // the help from being taken for commands.
    bool in_list = false;
    while (std::getline(overview, line)) {
      // An entry is indented by two spaces and its name ends at the next space. For "  fly ..."
      // that space is at 5, and substr(2, 5 - 2) gives "fly".
      if (line == "Commands:") in_list = true;
      else if (line.empty()) in_list = false;
      else if (in_list) commands.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
  }
  // If the heading or the layout changed, the list could come out empty and the loop below would
  // pass without testing anything.
  ASSERT_GE(commands.size(), 8u);
  for (const auto& command : commands) {
    // Sets, because neither the order of the options nor a repeated line matters to the
    // comparison.
    std::set<std::string> listed;
    std::istringstream help(run_bench({command, "--help"}, cwd.path()).out);
    // Only lines that start with two spaces and "--" count, which leaves out wrapped descriptions.
    // An option with no space after it is taken to the end of its line, as substr stops there.
    for (std::string line; std::getline(help, line);)
      if (line.rfind("  --", 0) == 0) listed.insert(line.substr(2, line.find(' ', 2) - 2));
    // printf puts each offer on its own line, so they can be read back one by one. With no offers
    // it still prints one empty line, and the empty entry that makes fails the comparison.
    const std::string shell = "cd " + cli_testing::shell_quoted(cwd.path().string()) + " && bash -c " +
                              cli_testing::shell_quoted("source completion.bash; COMP_WORDS=(gauge-bench " + command +
                                                        " --); COMP_CWORD=2; _gauge_bench; "
                                                        "printf '%s\\n' \"${COMPREPLY[@]}\"") +
                              " > reply.txt";
    // Stops here if the shell failed, rather than go on to compare a reply that may be incomplete.
    ASSERT_EQ(std::system(shell.c_str()), 0);
    std::set<std::string> offered;
    std::istringstream reply(cli_testing::read_file(cwd / "reply.txt"));
    for (std::string line; std::getline(reply, line);) offered.insert(line);
    // --help is expected after every command, whether or not its usage lists it; inserting it
    // twice changes nothing in a set.
    listed.insert("--help");
    // Equality works both ways: an option in the help that isn't offered fails, and so does an
    // offer the help doesn't mention.
    EXPECT_EQ(offered, listed) << command;
  }
}

}  // namespace
