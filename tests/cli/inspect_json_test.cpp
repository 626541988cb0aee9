// `gauge-bench inspect --format json` read back and held against the
// modules' own records, as the bench loads them in this process.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <map>

#include "bench/host/bench.h"
#include "tests/cli/program.h"
#include "tests/support/bench_fixture.h"

namespace {

using nlohmann::json;

// Runs the program in an empty folder, requires success and no files left there, and parses its
// output. Module paths in `args` must be absolute, since that folder is the working one. Output
// that is not JSON throws, which googletest reports as a failure of the calling test.
json inspect_json(const std::vector<std::string>& args) {
  cli_testing::Scratch cwd;
  const auto r = cli_testing::run_bench(args, cwd.path());
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_empty(cwd.path())) << "inspect wrote beside the user";
  return json::parse(r.out);
}

// The child areas of the tree in the order of their numbers.
void children(const json& areas, std::vector<json>& out) {
  for (const auto& a : areas) {
    // Parents are left out but still descended into, depth first, so the place in `out` plus one
    // is the area's number.
    if (!a["parent"].get<bool>()) out.push_back(a);
    if (a.contains("children")) children(a["children"], out);
  }
}

// Gives an element's variable ids in the order the JSON lists its sources; the caller compares the
// two lists in order. An id of 0 means the source is unused and is skipped. The casts are valid
// only because `kind` says which record the header belongs to.
std::vector<uint32_t> tokens_of(const ELEMENT_HEADER* e) {
  std::vector<uint32_t> t;
  const auto add = [&](const MODULE_VAR& v) {
    if (v.id != 0) t.push_back(v.id);
  };
  switch (e->kind) {
    case ELEMENT_NEEDLE: add(reinterpret_cast<const NEEDLE*>(e)->source); break;
    case ELEMENT_ICON: add(reinterpret_cast<const ICON*>(e)->source); break;
    case ELEMENT_STRING:
      for (const auto& v : reinterpret_cast<const STRING*>(e)->source) add(v);
      break;
    case ELEMENT_SLIDER:
      add(reinterpret_cast<const SLIDER*>(e)->x_source), add(reinterpret_cast<const SLIDER*>(e)->y_source);
      break;
    case ELEMENT_MOVING_IMAGE:
      add(reinterpret_cast<const MOVING_IMAGE*>(e)->x_source), add(reinterpret_cast<const MOVING_IMAGE*>(e)->y_source);
      break;
    case ELEMENT_SPRITE: {
      const auto* s = reinterpret_cast<const SPRITE*>(e);
      add(s->x_source), add(s->y_source), add(s->rotation_source);
      break;
    }
    // The remaining kinds have no sources here, so the JSON must list none for them.
    default: break;
  }
  return t;
}

TEST(InspectJson, MatchesTheRecordsOfBothModules) {
  const json doc = inspect_json({"inspect", ZEFFOSMALL_MODULE, ZEFFOVC_MODULE, "--format", "json"});
  ASSERT_EQ(doc["modules"].size(), 2u);
  bench::host::Bench b;
  std::size_t gauges_seen = 0;
  for (const char* file : {ZEFFOSMALL_MODULE, ZEFFOVC_MODULE}) {
    bench::host::Module& m = b.load(file);
    // The JSON keeps the order of the arguments. The first module loaded is recognised by its
    // address and takes index 0, the other 1, so a third module would need another way to pick its
    // entry.
    const json& jm = doc["modules"][&m == b.modules().front().get() ? 0 : 1];
    EXPECT_EQ(jm["module"], m.name());
    EXPECT_EQ(jm["module_id"], m.linkage().module_id);
    EXPECT_EQ(jm["linkage_version"], m.linkage().version);
    ASSERT_EQ(jm["gauges"].size(), m.gauges().size());
    for (std::size_t gi = 0; gi < m.gauges().size(); ++gi) {
      const json& jg = jm["gauges"][gi];
      // Elements and areas are read from a placed gauge. It is taken off again at the end of the
      // round, after which `g` must not be used.
      bench::host::Gauge& g = b.place(m, m.gauges()[gi]->name);
      SCOPED_TRACE(g.name());
      ++gauges_seen;
      EXPECT_EQ(jg["name"], g.name());
      EXPECT_EQ(jg["pixel_size"]["w"], g.pixel_size()->w);
      EXPECT_EQ(jg["pixel_size"]["h"], g.pixel_size()->h);
      EXPECT_EQ(jg["gauge_callback"], g.original().gauge_callback != nullptr);
      // Fatal, because the loop indexes both lists by the same counter. The same holds for the
      // gauges and the areas.
      ASSERT_EQ(jg["elements"].size(), g.elements().size());
      for (std::size_t ei = 0; ei < g.elements().size(); ++ei) {
        const json& je = jg["elements"][ei];
        const ELEMENT_HEADER* e = g.elements()[ei].record;
        EXPECT_EQ(je["number"], ei + 1);
        EXPECT_EQ(je["kind_id"], e->kind);
        EXPECT_EQ(je["bitmap_id"], e->bitmap_id);
        EXPECT_EQ(je["position"]["x"], e->position.x);
        EXPECT_EQ(je["position"]["y"], e->position.y);
        EXPECT_EQ(je["offset"]["x"], e->offset.x);
        EXPECT_EQ(je["draw_flags"], e->draw_flags);
        std::vector<uint32_t> tokens;
        for (const auto& s : je["sources"]) tokens.push_back(s["token"]);
        EXPECT_EQ(tokens, tokens_of(e)) << ei + 1;
        std::vector<std::pair<uint32_t, uint32_t>> failures, expected;
        for (const auto& f : je["failures"]) failures.emplace_back(f["key"]["id"], f["action"]);
        // The list may be absent, which is a null pointer, and otherwise ends at a record with key
        // 0. Both sides keep the order of the records.
        if (e->failures != nullptr)
          for (const FAILURE_RECORD* f = e->failures; f->key != 0; ++f) expected.emplace_back(f->key, f->action);
        EXPECT_EQ(failures, expected) << ei + 1;
        if (e->kind == ELEMENT_NEEDLE) {
          EXPECT_EQ(je["table_size"], reinterpret_cast<const NEEDLE*>(e)->table_size);
        }
        if (e->kind == ELEMENT_ICON) {
          EXPECT_EQ(je["icon_count"], reinterpret_cast<const ICON*>(e)->count);
        }
      }
      // Child areas numbered as clicks number them: the bench's areas in order.
      std::vector<json> areas;
      children(jg["areas"], areas);
      EXPECT_EQ(jg["child_areas"], g.areas().size());
      ASSERT_EQ(areas.size(), g.areas().size());
      for (std::size_t ai = 0; ai < areas.size(); ++ai) {
        const json& ja = areas[ai];
        const bench::host::Area& a = g.areas()[ai];
        // `a.record` is the index into the gauge's own table, where parents take up entries too.
        // It therefore need not follow from the area's number, and both are compared.
        const MOUSERECT& r = g.original().mouse_rect[a.record];
        EXPECT_EQ(ja["number"], ai + 1);
        EXPECT_EQ(ja["record"], a.record);
        // "absolute" is held against the box the bench worked out for the area, "box" further down
        // against the coordinates in the record itself.
        EXPECT_EQ(ja["absolute"]["x"], a.box.x);
        EXPECT_EQ(ja["absolute"]["y"], a.box.y);
        EXPECT_EQ(ja["absolute"]["w"], a.box.w);
        EXPECT_EQ(ja["absolute"]["h"], a.box.h);
        EXPECT_EQ(ja["box"]["x"], r.x);
        EXPECT_EQ(ja["cursor"], r.cursor);
        EXPECT_EQ(ja["mouse_flags"], r.mouse_flags);
        EXPECT_EQ(ja["handler"], r.handler != nullptr);
        if (r.event_id != 0) {
          EXPECT_EQ(ja["event"]["id"], r.event_id);
          // Pressing an event area sends its event.
          std::vector<uint32_t> sent;
          for (const auto& s : ja["events_sent"]) sent.push_back(s["id"]);
          // Membership is enough, since a handler on the same area may send further events.
          EXPECT_NE(std::find(sent.begin(), sent.end(), r.event_id), sent.end());
        } else {
          // An event id of 0 means none. The key must still be present with the value null,
          // because operator[] on a constant json object may not be used for a missing key.
          EXPECT_TRUE(ja["event"].is_null());
        }
      }
      // The outermost parent carries the gauge's tooltip.
      ASSERT_FALSE(jg["areas"].empty() && !g.areas().empty());
      if (!jg["areas"].empty()) {
        EXPECT_EQ(jg["areas"][0]["tooltip_id"], g.original().mouse_rect[0].tooltip_id);
      }
      // Several highlights may share a selection, and the list ends at selection 0. Duplicates are
      // dropped and the expected ids sorted, so highlights 3, 1, 3 give {1, 3}. The JSON side is
      // not sorted here, so it must already be ascending and free of repeats.
      std::vector<int32_t> selections, expected_selections;
      for (const auto& s : jg["selections"]) selections.push_back(s["id"]);
      for (const auto& e : g.elements())
        if (e.kind == ELEMENT_STRING)
          for (const HIGHLIGHT* h = reinterpret_cast<const STRING*>(e.record)->highlights; h && h->selection; ++h)
            if (std::find(expected_selections.begin(), expected_selections.end(), h->selection) ==
                expected_selections.end())
              expected_selections.push_back(h->selection);
      std::sort(expected_selections.begin(), expected_selections.end());
      EXPECT_EQ(selections, expected_selections);
      b.remove(g);
    }
  }
  // Keeps the loops from passing on too few gauges: 18 in the first module, as listed in the next
  // test, and 2 in the second.
  EXPECT_EQ(gauges_seen, 20u);
}

// What probing finds: the windows each gauge toggles, as the panel's
// configuration needs them, and a few of the events.
TEST(InspectJson, FindsTheWindowsAndEventsByPressingEveryArea) {
  const json doc = inspect_json({"inspect", ZEFFOSMALL_MODULE, "--format", "json"});
  std::map<std::string, std::vector<uint32_t>> windows;
  std::map<std::string, std::vector<uint32_t>> events;
  for (const auto& g : doc["modules"][0]["gauges"]) {
    // A gauge that toggles nothing is entered with an empty list, so the comparison below covers
    // the full set of gauges and not just those with windows.
    windows[g["name"]] = g["windows_toggled"].get<std::vector<uint32_t>>();
    for (const auto& e : g["events_sent"]) events[g["name"]].push_back(e["id"]);
  }
  const std::map<std::string, std::vector<uint32_t>> expected_windows = {
      {"alt", {100}}, {"hsi", {200}}, {"asi", {300}}, {"vsi", {600}}, {"rpm", {900}}, {"oil", {500}},
      {"magnetic_compass", {1100}}, {"com", {1600}}, {"oil_level", {500}}, {"volt", {2000}}, {"amp", {2100}},
      {"panelswitch", {1500, 1600, 1700, 1800, 2200}}, {"left", {}}, {"right", {}}, {"heater", {}}, {"primer", {}},
      {"mixture", {}}, {"ignition", {}}};
  // The lists are compared in order, so panelswitch must report its windows in ascending order.
  EXPECT_EQ(windows, expected_windows);
  const auto sends = [&](const std::string& gauge, uint32_t id) {
    // operator[] creates an empty list for a gauge that sent nothing, so the answer is then false.
    const auto& e = events[gauge];
    return std::find(e.begin(), e.end(), id) != e.end();
  };
  EXPECT_TRUE(sends("heater", 65571));   // its area's own event
  EXPECT_TRUE(sends("primer", 66344));   // from its handler
  EXPECT_TRUE(sends("mixture", 65773));  // dragged
  EXPECT_TRUE(sends("com", 65707));      // tuned
  EXPECT_TRUE(sends("left", 66056));     // from its light callbacks
  // The key walked through its positions against the aircraft: start too.
  EXPECT_TRUE(sends("ignition", 65931));
  EXPECT_TRUE(sends("ignition", 66126));
  // The knob turned to ident and back.
  EXPECT_TRUE(sends("hsi", 65837));
  EXPECT_TRUE(sends("hsi", 65832));
}

TEST(InspectJson, OneGaugeAlone) {
  const json doc = inspect_json({"inspect", "zeffosmall", "com", "--format", "json"});
  ASSERT_EQ(doc["modules"][0]["gauges"].size(), 1u);
  const json& com = doc["modules"][0]["gauges"][0];
  EXPECT_EQ(com["name"], "com");
  EXPECT_EQ(com["child_areas"], 8);
  std::vector<json> areas;
  children(com["areas"], areas);
  // The index is one less than the area's number: areas[3] is area 4, areas[0] is area 1.
  EXPECT_EQ(areas[3]["kind"], "repeating");
  EXPECT_EQ(areas[0]["kind"], "handler");
}

}  // namespace

namespace {

// Bytes that are not UTF-8 in what the document quotes (a Latin-1 module
// file name, a panel line) are escaped, so that the document parses; the
// well-formed UTF-8 around them is kept as it is.
TEST(Json, NamesThatAreNotUtf8AreEscapedAndTheDocumentStaysValid) {
  cli_testing::Scratch dir;
  // A hex escape runs on for as long as hex digits follow. The "l" and "t" after these bytes end
  // it; a letter from a to f there would be taken into the escape.
  const std::string latin1 = "mod\xE9le", utf8 = "\xC3\xA9t\xC3\xA9";
  const auto module = dir / (latin1 + utf8 + ".so");
  std::filesystem::copy(ZEFFOVC_MODULE, module);
  const json doc = inspect_json({"inspect", module.string(), "--format", "json"});
  // Each stray byte read back as the character of its value: 0xE9 is é.
  EXPECT_EQ(doc["modules"][0]["module"], "mod\xC3\xA9le" + utf8);

  // Binary mode writes the line ends and stray bytes exactly as given.
  std::ofstream(dir / "panel.cfg", std::ios::binary)
      << "[Window Titles]\r\nWindow00=Main \xFF\xFE title\r\n\r\n[Window00]\r\nsize_mm=100,100\r\n"
         "gauge00=zeffo\xC0\xAFsmall!asi, 0,0\r\n";
  const auto r = cli_testing::run_bench({"check", (dir / "panel.cfg").string(), "--format", "json"}, dir.path());
  json findings;
  ASSERT_NO_THROW(findings = json::parse(r.out)) << r.out;
  // The two stray bytes come back as the characters U+00C0 and U+00AF, which in UTF-8 are C3 80
  // and C2 AF. The finding quotes the gauge's line, so this shows the escaping inside a message,
  // not only in a name.
  EXPECT_NE(findings["findings"][0]["text"].get<std::string>().find("zeffo\xC3\x80\xC2\xAFsmall"), std::string::npos)
      << findings.dump();
}

}  // namespace
