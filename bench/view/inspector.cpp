/*
 * Draws the side panel of the viewer with Dear ImGui, building every widget anew on each frame
 * from the session's current state. draw() clears the hover outline, writes the header and then
 * runs the one tab that is open. Changes to the simulation go through Session's own calls, while
 * pause, speed, single steps, the selection and the outline are left in ViewState for the code
 * that runs and draws the panel. The picture_changed flag is raised where an edit alters what the
 * panel picture shows. What must last between frames, such as typed text, filters and the last
 * refusal or error, is kept in Inspector's members. An element selected in the Gauges tab is the
 * one the Debug tab explains.
 */
#include "bench/view/inspector.h"

#include <imgui.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "bench/host/area_names.h"
#include "bench/host/element_kinds.h"
#include "bench/host/numbers.h"
#include "bench/host/text.h"
#include "bench/sim/variable_values.h"
#include "bench/view/tooltips.h"

namespace bench::view {

namespace {

// Numbers as every command prints them: the shortest text that reads back.
std::string result_text(const host::ElementState& e) {
  // Each kind shows only the fields that mean something for it: a needle with value 2500 at angle
  // 45 gives "2500 (45°)", a string gives its value and then its text in quotes. A kind without a
  // case gives a dash.
  switch (e.kind) {
    case ELEMENT_NEEDLE:
      return host::number_text(e.value) + " (" + host::number_text(e.angle) + "°)";
    case ELEMENT_ICON:
      return host::number_text(e.value);
    case ELEMENT_STRING:
      return host::number_text(e.value) + " \"" + e.text + "\"";
    case ELEMENT_SLIDER:
    case ELEMENT_MOVING_IMAGE:
      return "x " + host::number_text(e.x) + ", y " + host::number_text(e.y);
    case ELEMENT_SPRITE:
      return "x " + host::number_text(e.x) + ", y " + host::number_text(e.y) + ", rotation " + host::number_text(e.rotation);
    default:
      return "-";
  }
}

// Goes through cursor_for, so that ids which map to the same cursor read the same; anything but
// hand, up and down becomes a dash.
const char* cursor_name(int32_t id) {
  switch (cursor_for(id)) {
    case Cursor::hand:
      return "hand";
    case Cursor::up:
      return "up";
    case Cursor::down:
      return "down";
    default:
      return "-";
  }
}

// One slider of the Variables tab. The name is both the label and the key handed to the aircraft's
// control() and the session's set_control(), so it must match a control they know.
struct ControlRange {
  const char* name;
  double min, max;
};
// The limits are only the ends of the sliders; whether a value is taken is decided by
// set_control(). Heading stops at 359.9 because 360 would be the same direction as 0.
constexpr ControlRange CONTROL_RANGES[] = {{"throttle", 0, 1},     {"climb", -1500, 1500},  {"heading", 0, 359.9},
                                           {"brakes", 0, 1},       {"qnh", 28.5, 31.0},     {"field_elevation", -1000, 12000}};

// Belongs directly after the widget it explains, since ImGui's hover test is about the last item
// submitted. The text goes through "%s" so that a percent sign in it is not read as a format.
void help(const char* text) {
  if (ImGui::IsItemHovered()) ImGui::SetTooltip("%s", text);
}

}  // namespace

// Called once per frame between ImGui's NewFrame and Render, with x and width giving the strip of
// the window to fill. Position and size are set again each time, so the panel follows the window's
// size and the docked side.
void Inspector::draw(Session& session, ViewState& state, float x, float width, float height) {
  ImGui::SetNextWindowPos(ImVec2(x, 0));
  ImGui::SetNextWindowSize(ImVec2(width, height));
  const ImGuiWindowFlags flags = ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoCollapse |
                                 ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoSavedSettings;
  // The outline lasts one frame: whatever is hovered below sets it again. Clearing it before Begin
  // means that nothing stays outlined when the function returns early.
  state.outline.reset();
  // ImGui wants End() even when Begin() returns false, unlike tables, tabs and tree nodes, whose
  // end call is made only after a true result.
  if (!ImGui::Begin("Inspector  (Tab hides)", nullptr, flags)) {
    ImGui::End();
    return;
  }
  // Simulated time is derived from the number of updates, not from a clock, so it stands still
  // while paused and goes back with a rewind.
  const long updates = session.updates();
  ImGui::Text("%s  %ld updates  x%d%s", host::format_time(static_cast<double>(updates) * sim::Aircraft::UPDATE_SECONDS).c_str(),
              updates, state.speed, state.paused ? "  PAUSED" : "");
  for (const auto& m : session.modules())
    if (!m.error.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.35f, 1), "%s: %s", m.name.c_str(), m.error.c_str());
  // Always a line, so that the tabs below stay where they are.
  ImGui::TextDisabled("%s", state.status.empty() ? "Tab hides this panel; F12 writes a screenshot" : state.status.c_str());

  // BeginTabItem is true only for the open tab, so the others cost nothing and cannot touch the
  // outline or the session in this frame.
  if (ImGui::BeginTabBar("tabs")) {
    if (ImGui::BeginTabItem("Variables")) {
      variables(session, state);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Gauges")) {
      gauges(session, state);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Windows")) {
      windows(session);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Debug")) {
      debug(session, state);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Log")) {
      log(session);
      ImGui::EndTabItem();
    }
    if (ImGui::BeginTabItem("Panel")) {
      panel(session, state);
      ImGui::EndTabItem();
    }
    ImGui::EndTabBar();
  }
  ImGui::End();
}

// Sliders and value fields work on copies and hand a change to the session, which answers with a
// refusal text. An empty answer clears the message left by an earlier refusal.
void Inspector::variables(Session& session, ViewState&) {
  host::Bench& b = session.bench();
  if (ImGui::CollapsingHeader("Aircraft controls", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (const auto& c : CONTROL_RANGES) {
      // A fresh copy for each frame. The slider changes only this copy, so when set_control()
      // refuses the value the slider falls back to the aircraft's own at the next frame.
      double v = session.aircraft().control(c.name);
      // A negative width is measured from the right edge: 130 pixels are left there for the label.
      ImGui::SetNextItemWidth(-130);
      if (ImGui::SliderScalar(c.name, ImGuiDataType_Double, &v, &c.min, &c.max, "%.4g")) refusal_ = session.set_control(c.name, v);
    }
  }
  ImGui::PushTextWrapPos(0);
  ImGui::TextDisabled("Enter sets a value (as a script's set); tick pin and the aircraft no longer writes it.");
  // The tooltip belongs to the grey line above, the last item submitted.
  help("a value as a script writes it: decimal, 0x hex, or a frequency as 110.80");
  ImGui::PopTextWrapPos();
  ImGui::SetNextItemWidth(-1);
  ImGui::InputTextWithHint("##vfilter", "filter: part of a name or token", variable_filter_, sizeof variable_filter_);
  // A value a script would refuse is not taken, or the recording would not replay.
  if (!refusal_.empty()) ImGui::TextColored(ImVec4(1.0f, 0.45f, 0.35f, 1.0f), "Not taken: %s", refusal_.c_str());
  const ImGuiTableFlags flags = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_ScrollY |
                                ImGuiTableFlags_SizingStretchProp;
  // EndTable() may only be called after BeginTable() returned true, hence the plain return.
  if (!ImGui::BeginTable("variables", 5, flags)) return;
  // Keeps the header row in view while the rows scroll under it.
  ImGui::TableSetupScrollFreeze(0, 1);
  ImGui::TableSetupColumn("variable", ImGuiTableColumnFlags_WidthStretch, 1.4f);
  ImGui::TableSetupColumn("token", ImGuiTableColumnFlags_WidthFixed, 38);
  ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch, 1.2f);
  ImGui::TableSetupColumn("reads", ImGuiTableColumnFlags_WidthStretch, 0.8f);
  ImGui::TableSetupColumn("pin", ImGuiTableColumnFlags_WidthFixed, 24);
  ImGui::TableHeadersRow();
  // Lists only the variables the session reports as read, not every one the aircraft knows.
  for (uint32_t token : session.variables_read()) {
    // The filter is case-sensitive and matches anywhere in the name or in the decimal token: "12"
    // finds token 312 as well as 120. An empty filter lets every row through.
    if (variable_filter_[0] != '\0' && Session::variable_name(token).find(variable_filter_) == std::string::npos &&
        std::to_string(token).find(variable_filter_) == std::string::npos)
      continue;
    // Every row uses the same hidden labels "##value" and "##pin"; the token on the ID stack is
    // what keeps their widgets apart, even when the filter moves the rows.
    ImGui::PushID(static_cast<int>(token));
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    const std::string name = Session::variable_name(token);
    ImGui::TextUnformatted(name.c_str());
    if (const sim::VariableDoc* doc = sim::Aircraft::variable(token)) help(doc->meaning);
    ImGui::TableNextColumn();
    ImGui::Text("%u", token);
    ImGui::TableNextColumn();
    // Made on first use and kept from frame to frame, since ImGui edits the text in this buffer.
    Edit& edit = edits_[token];
    const double raw = b.get(token);
    // The field follows the live value until it is being edited. Refreshing it during editing
    // would overwrite what the user types, as the aircraft may change the value on any update.
    if (!editing_.contains(token)) {
      // Binary-coded frequencies are shown in hex, where each digit reads as itself: a raw value
      // of 4224 appears as 0x1080. Other variables are shown as plain numbers.
      const std::string now = sim::Aircraft::variable(token) != nullptr &&
                                      sim::Aircraft::variable(token)->reading == sim::Reading::bcd_frequency
                                  ? host::strprintf("0x%04X", static_cast<unsigned>(raw))
                                  : host::number_text(raw);
      std::snprintf(edit.text, sizeof edit.text, "%s", now.c_str());
    }
    ImGui::SetNextItemWidth(-1);
    if (ImGui::InputText("##value", edit.text, sizeof edit.text, ImGuiInputTextFlags_EnterReturnsTrue))
      refusal_ = session.set_variable(token, std::string(edit.text));
    // Asks about the text field, so it must stay before the next widget. Once the field is left,
    // the token is dropped and the next frame shows the live value again, whether the typed one
    // was entered, refused or abandoned.
    if (ImGui::IsItemActive())
      editing_.insert(token);
    else
      editing_.erase(token);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(sim::decoded_value(token, raw).c_str());
    ImGui::TableNextColumn();
    // A copy that the checkbox flips; the session is told only on the frame of the click, and the
    // next frame reads the state back from it.
    bool pinned = session.pinned(token);
    if (ImGui::Checkbox("##pin", &pinned)) {
      if (pinned)
        session.pin_variable(token);
      else
        session.release_variable(token);
    }
    help("pinned: the aircraft no longer writes it (a script's pin); untick to release it");
    ImGui::PopID();
  }
  ImGui::EndTable();
}

// Shows windows, their gauges, and within an opened gauge its failures, elements and mouse areas.
// The indices w, gi and i go into the outline and the selection, so they must stay positions in
// the session's own lists.
void Inspector::gauges(Session& session, ViewState& state) {
  host::Bench& b = session.bench();
  auto& windows = session.cockpit().windows();
  for (std::size_t w = 0; w < windows.size(); ++w) {
    sim::CockpitWindow& window = windows[w];
    // Skipped without renumbering, so w remains the index into the cockpit's full list of windows.
    if (window.gauges.empty()) continue;
    const sim::PanelWindow& pw = *window.config;
    const bool shown = session.cockpit().shown(window);
    ImGui::PushID(static_cast<int>(w));
    const std::string name = pw.ident.empty() ? pw.section : pw.ident;
    // ImGui takes the identity from "###w" alone, so a node stays open when " (hidden)" comes and
    // goes in its title. A window named MAIN with title Front reads "MAIN Front"; a title equal to
    // the name is written once.
    const std::string title = host::strprintf("%s%s%s%s###w", name.c_str(), pw.title.empty() || pw.title == name ? "" : " ",
                                        pw.title == name ? "" : pw.title.c_str(), shown ? "" : " (hidden)");
    if (ImGui::TreeNodeEx(title.c_str(), w == 0 ? ImGuiTreeNodeFlags_DefaultOpen : 0)) {
      for (std::size_t gi = 0; gi < window.gauges.size(); ++gi) {
        sim::CockpitGauge& cg = window.gauges[gi];
        host::Gauge& g = *cg.gauge;
        ImGui::PushID(static_cast<int>(gi));
        // The fixed id "gauge" together with the pushed index identifies the node, so the text may
        // change freely without closing it.
        const bool open = ImGui::TreeNode("gauge", "%s  (%s, %dx%d at %d,%d)", g.name().c_str(),
                                          g.module().name().c_str(), cg.w, cg.h, cg.x, cg.y);
        // Tested before the node's contents are submitted, so that hovering the heading outlines
        // the gauge whether it is open or closed. An element or area hovered further down replaces
        // this outline.
        if (ImGui::IsItemHovered()) state.outline = ViewState::Outline{ViewState::Outline::Kind::gauge, w, gi, 0};
        if (open) {
          // Several elements may react to the same failure; the set lists each key once and in
          // ascending order. An element may have no list at all, and a list ends at
          // FAILURE_LIST_END, not at a count.
          std::set<uint32_t> keys;
          for (const auto& e : g.elements())
            if (e.record->failures != nullptr)
              for (const FAILURE_RECORD* f = e.record->failures; f->key != FAILURE_LIST_END; ++f) keys.insert(f->key);
          if (!keys.empty()) {
            ImGui::TextUnformatted("failures:");
            for (uint32_t key : keys) {
              ImGui::SameLine();
              bool failed = b.failed(key);
              // The number stands as the label unless the aircraft has a name for the key.
              std::string failure = std::to_string(key);
              const char* meaning = nullptr;
              for (const auto& f : sim::Aircraft::failures())
                if (f.key == key) failure = f.name, meaning = f.meaning;
              if (ImGui::Checkbox(failure.c_str(), &failed)) {
                session.set_failure(key, failed);
                state.picture_changed = true;
              }
              help(meaning != nullptr ? meaning : "a failure the aircraft has no name for");
            }
          }
          const ImGuiTableFlags tf = ImGuiTableFlags_RowBg | ImGuiTableFlags_BordersInnerV | ImGuiTableFlags_SizingFixedFit;
          if (ImGui::BeginTable("elements", 4, tf)) {
            ImGui::TableSetupColumn("element");
            ImGui::TableSetupColumn("kind");
            ImGui::TableSetupColumn("bitmap");
            ImGui::TableSetupColumn("last result", ImGuiTableColumnFlags_WidthStretch);
            ImGui::TableHeadersRow();
            for (std::size_t i = 0; i < g.elements().size(); ++i) {
              const host::ElementState& e = g.elements()[i];
              ImGui::TableNextRow();
              ImGui::TableNextColumn();
              // The index counts from 0 while the label below counts from 1: index 1 of a gauge
              // named asi is shown as asi.2.
              const ViewState::Outline here{ViewState::Outline::Kind::element, w, gi, i};
              // All four fields are compared, the kind among them, because an area and an element
              // of the same gauge can have the same index.
              const bool chosen = state.selected && state.selected->kind == here.kind && state.selected->window == w &&
                                  state.selected->gauge == gi && state.selected->index == i;
              // As scripts and inspect write it: copied into expect as it is.
              if (ImGui::Selectable(host::strprintf("%s.%zu", g.name().c_str(), i + 1).c_str(), chosen,
                                    ImGuiSelectableFlags_SpanAllColumns))
                state.selected = here;
              help("click: why it shows this (the Debug tab)");
              if (ImGui::IsItemHovered()) state.outline = here;
              ImGui::TableNextColumn();
              ImGui::TextUnformatted(host::element_kind_name(e.kind));
              ImGui::TableNextColumn();
              ImGui::Text("%d", e.bitmap_id);
              ImGui::TableNextColumn();
              ImGui::Text("%s%s", result_text(e).c_str(),
                          e.failure_action != 0 ? host::strprintf("  [failure %d]", e.failure_action).c_str() : "");
            }
            ImGui::EndTable();
          }
          // Left out altogether for a gauge without areas. The test comes first, so BeginTable()
          // is not called without its matching EndTable().
          if (!g.areas().empty() && ImGui::BeginTable("areas", 5, tf)) {
            ImGui::TableSetupColumn("area");
            ImGui::TableSetupColumn("box (placed)");
            ImGui::TableSetupColumn("cursor");
            ImGui::TableSetupColumn("mouse");
            ImGui::TableSetupColumn("does", ImGuiTableColumnFlags_WidthStretch);
            ImGui::TableHeadersRow();
            for (std::size_t i = 0; i < g.areas().size(); ++i) {
              const host::Area& a = g.areas()[i];
              ImGui::TableNextRow();
              ImGui::TableNextColumn();
              // Never drawn as selected and its click is ignored; it is a Selectable so that
              // hovering anywhere along the row counts.
              ImGui::Selectable(host::area_label(a.name, a.click).c_str(), false, ImGuiSelectableFlags_SpanAllColumns);
              if (ImGui::IsItemHovered()) {
                state.outline = ViewState::Outline{ViewState::Outline::Kind::area, w, gi, i};
                if (a.tooltip_id != 0) ImGui::SetTooltip("%s", tooltip_line(a.tooltip_id).c_str());
              }
              ImGui::TableNextColumn();
              ImGui::Text("%d,%d %dx%d", a.box.x, a.box.y, a.box.w, a.box.h);
              ImGui::TableNextColumn();
              ImGui::TextUnformatted(cursor_name(a.cursor));
              ImGui::TableNextColumn();
              // Drag is tested first, so an area with both flags reads "drag"; one with neither
              // reads "click".
              ImGui::TextUnformatted((a.flags & MOUSE_DRAG) != 0     ? "drag"
                                     : (a.flags & MOUSE_REPEAT) != 0 ? "repeat"
                                                                      : "click");
              ImGui::TableNextColumn();
              // An event takes precedence: an area that has both an event and a handler shows only
              // the event.
              if (a.event_id != 0) {
                ImGui::Text("event %u %s", a.event_id, Session::event_name(a.event_id).c_str());
              } else {
                ImGui::TextUnformatted(a.has_handler ? "handler" : "-");
              }
            }
            ImGui::EndTable();
          }
          ImGui::TreePop();
        }
        ImGui::PopID();
      }
      ImGui::TreePop();
    }
    ImGui::PopID();
  }
}

// Windows with an id can be shown and hidden here; those without one only display their state.
void Inspector::windows(Session& session) {
  const auto keys = session.window_keys();
  auto& windows = session.cockpit().windows();
  ImGui::TextDisabled("Number keys toggle the numbered windows in order (shift: 11 to 20).");
  for (std::size_t w = 0; w < windows.size(); ++w) {
    const sim::PanelWindow& pw = *windows[w].config;
    ImGui::PushID(static_cast<int>(w));
    if (pw.id) {
      bool shown = session.bench().shown(*pw.id);
      const auto at = std::find(keys.begin(), keys.end(), *pw.id);
      // Position counted from 1. The tenth window is on key 0, since 10 % 10 is 0; the eleventh is
      // on shift 1 and the twentieth on shift 0. A window that is not among the keys gets no hint.
      const auto n = at - keys.begin() + 1;
      const std::string key = at == keys.end() ? "" : n <= 10 ? host::strprintf(" [%ld]", n % 10) : host::strprintf(" [shift %ld]", (n - 10) % 10);
      if (ImGui::Checkbox(host::strprintf("%u%s  %s", *pw.id, key.c_str(), pw.title.c_str()).c_str(), &shown))
        session.show_window(*pw.id, shown, "inspector");
    } else {
      // Without an id there is nothing to pass to show_window(), so the box is disabled and its
      // local copy is thrown away.
      ImGui::BeginDisabled();
      bool shown = session.cockpit().shown(windows[w]);
      const std::string name = pw.ident.empty() ? pw.section : pw.ident;
      ImGui::Checkbox(host::strprintf("%s  %s%s", name.c_str(), pw.title == name ? "" : pw.title.c_str(),
                                pw.virtual_cockpit ? "(virtual cockpit: V shows it)" : "")
                          .c_str(),
                      &shown);
      ImGui::EndDisabled();
    }
    ImGui::PopID();
  }
}

// Filters first and draws afterwards: the positions of the matching lines are collected, then only
// those in view are formatted.
void Inspector::log(Session& session) {
  // The kinds are used as indices into show_kind_, so their values must run from 0 to LOG_KINDS -
  // 1 without gaps.
  for (int k = 0; k < LOG_KINDS; ++k) {
    if (k > 0) ImGui::SameLine();
    ImGui::Checkbox(log_kind_name(static_cast<LogKind>(k)), &show_kind_[k]);
  }
  ImGui::SetNextItemWidth(-110);
  ImGui::InputTextWithHint("##filter", "text filter", filter_, sizeof filter_);
  ImGui::SameLine();
  if (ImGui::Button("Clear")) session.log().clear();
  ImGui::SameLine();
  ImGui::Checkbox("follow", &follow_log_);

  // Read after the Clear button has been handled, so the positions collected below are those of
  // the log as it now is.
  const auto& lines = session.log().lines();
  // The clipper needs the number of rows beforehand and asks for them by row number, which a
  // filtered log cannot answer without this list.
  std::vector<std::size_t> shown;
  shown.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const LogLine& l = lines[i];
    if (!show_kind_[static_cast<int>(l.kind)]) continue;
    if (filter_[0] != '\0' && l.text.find(filter_) == std::string::npos) continue;
    shown.push_back(i);
  }
  ImGui::BeginChild("lines", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  // Gives only the range of rows in view, so a long log stays cheap. It relies on all rows having
  // the same height, which is why lines scroll sideways and do not wrap.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(shown.size()));
  while (clipper.Step())
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      const LogLine& l = lines[shown[static_cast<std::size_t>(i)]];
      const std::string when = host::format_time(static_cast<double>(l.update) * sim::Aircraft::UPDATE_SECONDS);
      // A count above one is written after the text, as "  x3" for three.
      const std::string count = l.count > 1 ? host::strprintf("  x%ld", l.count) : "";
      const ImVec4 colour = l.kind == LogKind::viewer    ? ImVec4(0.6f, 0.85f, 1, 1)
                            : l.kind == LogKind::sound    ? ImVec4(1, 0.85f, 0.5f, 1)
                            : l.kind == LogKind::window   ? ImVec4(0.7f, 1, 0.7f, 1)
                            : l.kind == LogKind::key_event ? ImVec4(1, 1, 1, 1)
                                                            : ImVec4(0.65f, 0.65f, 0.65f, 1);
      ImGui::TextColored(colour, "%s %-12s %s%s", when.c_str(), log_kind_name(l.kind), l.text.c_str(), count.c_str());
    }
  // Runs on every frame while ticked, right after the last line, and so holds the list at its
  // bottom; scrolling back needs the box unticked.
  if (follow_log_) ImGui::SetScrollHereY(1.0f);
  ImGui::EndChild();
}

// Settings that change the picture raise picture_changed; pausing, stepping and speed only alter
// ViewState, and no update is run from here.
void Inspector::panel(Session& session, ViewState& state) {
  draw::Renderer& r = session.renderer();
  ImGui::TextUnformatted("lighting");
  for (auto l : {draw::Lighting::day, draw::Lighting::dusk, draw::Lighting::night}) {
    ImGui::SameLine();
    // Choosing the lighting already in use does nothing, which spares a needless redraw.
    if (ImGui::RadioButton(draw::lighting_name(l), r.lighting == l) && r.lighting != l) {
      session.set_lighting(l);
      state.picture_changed = true;
    }
  }
  // A copy, since the minus button can take it below 0; the session then receives 0, which means
  // no selection.
  int selection = r.tuning_selection;
  ImGui::SetNextItemWidth(120);
  if (ImGui::InputInt("tuning selection (0: none)", &selection)) {
    session.set_selection(std::max(selection, 0));
    state.picture_changed = true;
  }
  if (ImGui::Checkbox("outline every mouse area (A)", &state.areas)) state.picture_changed = true;
  ImGui::SetNextItemWidth(160);
  ImGui::SliderFloat("inspector width", &state.inspector_width, 320, 1200, "%.0f");
  ImGui::SameLine();
  ImGui::Checkbox("dock left", &state.dock_left);
  if (session.views() > 1) {
    ImGui::TextUnformatted("view (V)");
    for (std::size_t v = 0; v < session.views(); ++v) {
      ImGui::SameLine();
      if (ImGui::RadioButton(session.view_name(v).c_str(), session.view() == v)) {
        session.set_view(v);
        state.picture_changed = true;
      }
    }
  }
  ImGui::Separator();
  if (ImGui::Button(state.paused ? "Run (Space)" : "Pause (Space)")) state.paused = !state.paused;
  ImGui::SameLine();
  if (ImGui::Button("One update (.)")) {
    // Paused as well, so that time does not run on past the requested step. The step is only
    // counted here, not carried out.
    state.paused = true;
    ++state.steps;
  }
  ImGui::TextUnformatted("speed");
  for (int s : SPEEDS) {
    ImGui::SameLine();
    if (ImGui::RadioButton(host::strprintf("x%d", s).c_str(), state.speed == s)) state.speed = s;
  }
  ImGui::Separator();
  ImGui::Text("frame %.2f ms (%.0f per second), of which drawing the panel %.2f ms", state.frame_ms,
              state.frames_per_second, state.draw_ms);
  ImGui::Text("update of the aircraft and every shown gauge %.3f ms", state.update_ms);
  ImGui::Separator();
  ImGui::TextUnformatted("modules (loaded again when their file changes)");
  // A reference that can be changed, because reload() is given the module itself.
  for (auto& m : session.modules()) {
    ImGui::PushID(m.name.c_str());
    ImGui::BulletText("%s  %s%s", m.name.c_str(), m.file.string().c_str(),
                      m.reloads > 0 ? host::strprintf("  (reloaded %d times)", m.reloads).c_str() : "");
    if (!m.error.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.35f, 1), "  %s", m.error.c_str());
    ImGui::SameLine();
    if (ImGui::SmallButton("reload")) {
      session.reload(m);
      state.picture_changed = true;
    }
    ImGui::PopID();
  }
}

}  // namespace bench::view

namespace bench::view {

// Each section is independent of the others and drawn only while its heading is open. Commands
// that can throw are run through attempt(), so a mistyped watch or break ends as a red line and
// not as an end to the viewer.
void Inspector::debug(Session& session, ViewState& state) {
  if (!debug_error_.empty()) ImGui::TextColored(ImVec4(1, 0.4f, 0.35f, 1), "%s", debug_error_.c_str());
  // The error text is cleared only when a command succeeds, so it stays until then. It is drawn at
  // the top of the tab and therefore appears at the next frame.
  const auto attempt = [&](const std::function<void()>& f) {
    try {
      f();
      debug_error_.clear();
    } catch (const std::exception& e) {
      debug_error_ = e.what();
    }
  };

  if (ImGui::CollapsingHeader("Watch", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::SetNextItemWidth(-60);
    const bool enter = ImGui::InputTextWithHint("##watch", "rpm, asi.2, com.2.text, oil.1.x", watch_, sizeof watch_,
                                                ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    if ((ImGui::Button("watch") || enter) && watch_[0] != '\0')
      attempt([&] {
        // The field is emptied only after watch() has returned; when it throws, the text remains
        // to be corrected.
        session.watch(watch_);
        watch_[0] = '\0';
      });
    // Removal waits until the loop is over: erasing inside it would shift the indices and leave h
    // referring to a history that is gone.
    std::optional<std::size_t> drop;
    for (std::size_t i = 0; i < session.watches().size(); ++i) {
      const sim::WatchHistory& h = session.watches()[i];
      ImGui::PushID(static_cast<int>(i));
      // The plot needs numbers, so a watched text is drawn by its length: "110.80" counts as 6.
      std::vector<float> values;
      for (const auto& sample : h.samples())
        values.push_back(static_cast<float>(h.target().kind == sim::WatchTarget::Kind::text ? static_cast<double>(sample.text.size())
                                                                                       : sample.value));
      const auto [lo, hi] = h.range();
      const sim::WatchSample* now = h.samples().empty() ? nullptr : &h.samples().back();
      std::string label = h.target().name + "  ";
      if (now != nullptr)
        label += h.target().kind == sim::WatchTarget::Kind::text ? "\"" + now->text + "\""
                 : h.target().kind == sim::WatchTarget::Kind::variable ? sim::value_text(h.target().token, now->value)
                                                                  : host::strprintf("%.6g", now->value);
      const float width = ImGui::GetContentRegionAvail().x;
      ImGui::TextUnformatted(label.c_str());
      ImGui::SameLine(width - 10);
      if (ImGui::SmallButton("x")) drop = i;
      ImGui::PlotLines("##plot", values.data(), static_cast<int>(values.size()), 0,
                       host::strprintf("%.5g .. %.5g", lo, hi).c_str(), static_cast<float>(lo), static_cast<float>(hi),
                       ImVec2(width, 44));
      // The value under the pointer, with its update.
      if (ImGui::IsItemHovered() && !values.empty()) {
        const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
        // The pointer's place across the plot, from 0 at the left to 1 at the right; the lower
        // bound of one pixel avoids dividing by zero.
        const float f = std::clamp((ImGui::GetIO().MousePos.x - min.x) / std::max(1.0f, max.x - min.x), 0.0f, 1.0f);
        // With 200 samples, a pointer a quarter of the way across picks sample 50. At the far
        // right the product is 200, one past the end, hence the limit to the last index.
        const auto& sample = h.samples()[std::min(values.size() - 1, static_cast<std::size_t>(f * static_cast<float>(values.size())))];
        ImGui::SetTooltip("update %ld: %s", sample.update,
                          h.target().kind == sim::WatchTarget::Kind::text ? sample.text.c_str() : host::strprintf("%.17g", sample.value).c_str());
      }
      ImGui::PopID();
    }
    if (drop) session.unwatch(*drop);
  }

  if (ImGui::CollapsingHeader("Break", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::SetNextItemWidth(-60);
    const bool enter = ImGui::InputTextWithHint("##break", "rpm > 2700, event starter, window 500 shown, sound outofoil",
                                                break_, sizeof break_, ImGuiInputTextFlags_EnterReturnsTrue);
    ImGui::SameLine();
    if ((ImGui::Button("break") || enter) && break_[0] != '\0')
      attempt([&] {
        session.add_break(break_);
        break_[0] = '\0';
      });
    // Noted here and removed after the loop, for b refers into the list being walked.
    std::optional<std::size_t> drop;
    for (std::size_t i = 0; i < session.breaks().size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      const Break& b = session.breaks()[i];
      ImGui::Text("%s  (%s)", b.text.c_str(),
                  b.fired == 0 ? "not fired yet" : b.fired == 1 ? "fired once" : host::strprintf("fired %d times", b.fired).c_str());
      ImGui::SameLine();
      if (ImGui::SmallButton("x")) drop = i;
      ImGui::PopID();
    }
    if (drop) session.remove_break(*drop);
  }

  if (ImGui::CollapsingHeader("Send a key event", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::SetNextItemWidth(200);
    const bool enter = ImGui::InputTextWithHint("##event", "starter, 0x1034B", event_, sizeof event_,
                                                ImGuiInputTextFlags_EnterReturnsTrue);
    // Must be read before the number field is submitted, as IsItemActive() is about the latest
    // item.
    const bool typing = ImGui::IsItemActive();
    ImGui::SameLine();
    ImGui::SetNextItemWidth(90);
    // The field is signed but the event carries 32 unsigned bits: -1 is sent as 4294967295.
    ImGui::InputInt("value", &event_value_);
    ImGui::SameLine();
    if ((ImGui::Button("send") || enter) && event_[0] != '\0')
      attempt([&] { session.send_event(event_, static_cast<uint32_t>(event_value_)); });
    // Completion: the names that begin with what is typed.
    if (typing && event_[0] != '\0') {
      // Counted last in the condition, so that only matching names use up the six places. A name
      // already typed in full is not offered.
      int shown = 0;
      for (const auto& e : sim::Aircraft::events())
        if (std::string(e.name).rfind(event_, 0) == 0 && std::string(e.name) != event_ && shown++ < 6) {
          ImGui::TextDisabled("  %s", e.name);
        }
    }
    // Once the field is left, the matches become buttons. The button comes last in the condition,
    // so it is drawn only for a match. The loop ends on a click because the text the names are
    // compared with has just changed.
    if (!typing && event_[0] != '\0')
      for (const auto& e : sim::Aircraft::events())
        if (std::string(e.name).rfind(event_, 0) == 0 && std::string(e.name) != event_ && ImGui::SmallButton(e.name)) {
          std::snprintf(event_, sizeof event_, "%s", e.name);
          break;
        }
  }

  if (ImGui::CollapsingHeader("Rewind", ImGuiTreeNodeFlags_DefaultOpen)) {
    // Read from the session every frame, so the slider also moves by itself while time runs.
    int at = static_cast<int>(session.updates());
    ImGui::SetNextItemWidth(-1);
    if (ImGui::SliderInt("##timeline", &at, static_cast<int>(session.earliest()), static_cast<int>(session.latest()),
                         "update %d")) {
      // Paused first, or the running simulation would carry on from the point just sought.
      state.paused = true;
      attempt([&] { session.seek(at); });
      state.picture_changed = true;
    }
    ImGui::TextDisabled("%s", session.in_past() ? "in the past: running or any input goes on from here"
                                                : "drag back to see any update of the last minutes");
  }

  if (ImGui::CollapsingHeader("Why", ImGuiTreeNodeFlags_DefaultOpen)) {
    auto& windows = session.cockpit().windows();
    const auto& sel = state.selected;
    // The selection is only a set of indices and may outlive what it pointed to, so window and
    // gauge are checked against the present lists before use.
    if (sel && sel->window < windows.size() && sel->gauge < windows[sel->window].gauges.size()) {
      const sim::CockpitGauge& g = windows[sel->window].gauges[sel->gauge];
      // Keeps the selected item outlined on the panel for as long as this section is open, since
      // draw() clears the outline every frame.
      state.outline = *sel;
      for (const auto& line : session.why(g, sel->index)) ImGui::Text("%s: %s", line.what.c_str(), line.value.c_str());
    } else {
      ImGui::PushTextWrapPos(0);
      ImGui::TextDisabled("right-click an element on the panel, or select one in the Gauges tab");
      ImGui::PopTextWrapPos();
    }
    // Windows for which no cause is known are left out.
    for (uint32_t id : session.window_keys())
      if (const auto cause = session.why_window(id))
        ImGui::Text("window %u last toggled by %s", id, cause->text().c_str());
  }

  // A long list scrolls in a box of its own, so that what lies below it
  // stays where it is.
  const auto findings = [](const char* id, const std::vector<PanelMark>& marks) {
    // A gauge placed in several windows is marked in each, listed once.
    std::vector<std::string> texts;
    // The set only tells whether a text was seen before; the vector keeps the order in which the
    // texts first came.
    std::set<std::string> listed;
    for (const auto& m : marks)
      if (listed.insert(m.text).second) texts.push_back(m.text);
    // Without findings no box is drawn at all, not even an empty one.
    if (texts.empty()) return;
    const float line = ImGui::GetTextLineHeightWithSpacing();
    ImGui::BeginChild(id, ImVec2(0, std::min(static_cast<float>(texts.size()), 6.0f) * line * 2 + line / 2), true);
    for (const auto& t : texts) ImGui::TextWrapped("%s", t.c_str());
    ImGui::EndChild();
  };
  if (ImGui::CollapsingHeader("Coverage, stress, a second build", ImGuiTreeNodeFlags_DefaultOpen)) {
    ImGui::Checkbox("tint what was never pressed or changed", &state.coverage);
    if (ImGui::Button("stress run")) {
      // The result is stored in ViewState, so the list below stays until the next run replaces it.
      state.stress = session.stress();
      state.picture_changed = true;
    }
    help("presses every area and sweeps every variable a gauge reads, then puts everything back");
    findings("stress", state.stress);
    ImGui::SetNextItemWidth(-70);
    ImGui::InputTextWithHint("##compare", "another module folder", compare_, sizeof compare_);
    ImGui::SameLine();
    // Started by the button alone, not by Enter, and the folder stays in the field afterwards,
    // ready for another comparison.
    if (ImGui::Button("compare") && compare_[0] != '\0') attempt([&] { session.compare_with(compare_); });
    if (session.comparing()) {
      // Counts the marks before repeated texts are dropped, so the list below can be shorter than
      // this number.
      ImGui::Text("%zu elements differ", session.differences().size());
      findings("differences", session.differences());
    }
  }
}

}  // namespace bench::view
