// The view command's options: what it takes, and what it says about
// wrong input.
#include <gtest/gtest.h>

#include "bench/view/view_options.h"

namespace {

using bench::view::parse_view_options;

// Gives the message of the refusal, or "" where the arguments are taken, so a case wrongly
// accepted fails its comparison. Another type of exception is not caught here and fails the test.
std::string error_of(const std::vector<std::string_view>& args) {
  try {
    parse_view_options(args, "mods", "bmps");
    return "";
  } catch (const std::invalid_argument& e) {
    return e.what();
  }
}

TEST(ViewOptions, TakesThePanelAndItsOptions) {
  const auto o = parse_view_options({"panel.cfg", "--scale", "1", "--record", "r.flight", "--sim", "sim", "--modules",
                                     "a", "--modules", "b", "--mute", "--log-stdout", "--frames", "30", "--screenshot",
                                     "s.png", "--lighting", "night", "--no-inspector"},
                                    "mods", "bmps");
  EXPECT_EQ(o.config, "panel.cfg");
  EXPECT_EQ(o.scale, 1.0);
  EXPECT_EQ(o.record, "r.flight");
  EXPECT_EQ(o.sim, "sim");
  // The folders named by --modules keep their order and replace both defaults, while the bitmaps,
  // for which no option was given, keep theirs.
  EXPECT_EQ(o.modules, (std::vector<std::filesystem::path>{"a", "b"}));
  EXPECT_EQ(o.bitmaps, (std::vector<std::filesystem::path>{"bmps"}));
  EXPECT_TRUE(o.mute && o.log_stdout && !o.inspector);
  EXPECT_EQ(o.frames, 30);
  EXPECT_EQ(o.screenshot, "s.png");
  EXPECT_EQ(o.lighting, bench::draw::Lighting::night);

  // A bare file name has no folder part, so the folder beside it is the current one, given in
  // full.
  const auto d = parse_view_options({"panel.cfg"}, "mods", "bmps");
  // Without --modules: beside the configuration, then the build's.
  EXPECT_EQ(d.modules, (std::vector<std::filesystem::path>{std::filesystem::current_path(), "mods"}));
  // A path with a folder part gives that folder as written, still relative.
  EXPECT_EQ(parse_view_options({"plane/panel/panel.cfg"}, "mods", "bmps").modules,
            (std::vector<std::filesystem::path>{"plane/panel", "mods"}));
  // No --scale leaves the value empty, which is not the same as a scale of 1; no --frames gives 0,
  // a number the option itself refuses.
  EXPECT_FALSE(d.scale);
  EXPECT_TRUE(d.inspector);
  EXPECT_EQ(d.frames, 0);
}

TEST(ViewOptions, WrongInputIsNamed) {
  // Each message is compared in full. "2x" shows that the whole text must be a number, and "nan"
  // that a value which compares false with both bounds is still refused. "2.5" and "-3" fail
  // differently: the first is no whole number, the second is one but out of range.
  const std::pair<std::vector<std::string_view>, std::string> cases[] = {
      {{}, "which panel configuration? (PANEL.cfg)"},
      {{"a.cfg", "b.cfg"}, "one panel configuration, not 2"},
      {{"a.cfg", "--scale"}, "--scale needs a value"},
      {{"a.cfg", "--scale", "0"}, "--scale takes a number above 0 and at most 8, not \"0\""},
      {{"a.cfg", "--scale", "2x"}, "--scale takes a number above 0 and at most 8, not \"2x\""},
      {{"a.cfg", "--scale", "nan"}, "--scale takes a number above 0 and at most 8, not \"nan\""},
      {{"a.cfg", "--frames", "2.5"}, "--frames takes a whole number, not \"2.5\""},
      {{"a.cfg", "--frames", "-3"}, "--frames takes a number above 0 and at most 1000000, not \"-3\""},
      {{"a.cfg", "--screenshot", "x.png"}, "--screenshot is written after --frames N frames"},
      {{"a.cfg", "--lighting", "noon"}, "lighting must be day, dusk or night, not \"noon\""},
      {{"a.cfg", "--fast"}, "unknown option --fast"},
  };
  for (const auto& [args, message] : cases) EXPECT_EQ(error_of(args), message);
}

}  // namespace
