/*
 * Writes the state of the panel's elements as text where a drawing camera would write a picture.
 * Lighting and tuning selection are only remembered when set; a snapshot prints them in its first
 * line, then writes the window it is given, or each shown one, gauge by gauge. The contact sheet
 * opens none of those files: it lists their names from the records passed to it. Both fill the
 * stream of an output file and commit it as the last step.
 */
#include "bench/sim/text_camera.h"

#include <fstream>
#include <stdexcept>

#include "bench/host/numbers.h"
#include "bench/host/output_file.h"
#include "bench/host/text.h"

namespace bench::sim {

namespace {

// Indexed by an element's kind, so the order must follow the values of the ELEMENT_ constants;
// write_window prints "?" for a kind past the end.
constexpr const char* KINDS[] = {"static image", "needle", "string", "slider", "icon", "moving image", "sprite"};

void write_window(std::ostream& out, const CockpitWindow& w) {
  out << "[" << w.config->section << "] " << w.config->title << "\n";
  for (const auto& g : w.gauges) {
    out << "  " << g.gauge->module().name() << "!" << g.gauge->name() << " at " << g.x << "," << g.y << " " << g.w
        << "x" << g.h << "\n";
    const auto& elements = g.gauge->elements();
    for (std::size_t i = 0; i < elements.size(); ++i) {
      const host::ElementState& e = elements[i];
      const char* kind = e.kind < std::size(KINDS) ? KINDS[e.kind] : "?";
      // Numbered from 1 as scripts write it: a line's first word goes into
      // expect as it is.
      out << host::strprintf("    %-20s %-12s %6d", host::strprintf("%s.%zu", g.gauge->name().c_str(), i + 1).c_str(), kind,
                       e.bitmap_id);
      if (!e.drawn) out << "  not drawn";
      // Values are printed for an element that is not drawn too; a static image, or a kind without
      // a case here, adds none.
      switch (e.kind) {
        case ELEMENT_NEEDLE:
          out << "  result " << host::number_text(e.value) << "  angle " << host::number_text(e.angle);
          break;
        case ELEMENT_STRING:
          out << host::strprintf("  \"%s\"", e.text.c_str());
          break;
        case ELEMENT_ICON:
          out << "  result " << host::number_text(e.value);
          break;
        case ELEMENT_SLIDER:
        case ELEMENT_MOVING_IMAGE:
        case ELEMENT_SPRITE:
          out << "  x " << host::number_text(e.x) << "  y " << host::number_text(e.y) << "  rotation " << host::number_text(e.rotation);
          break;
        default:
          break;
      }
      out << "\n";
    }
  }
}

}  // namespace

// A wrong name throws before the assignment, so the earlier lighting stays in force.
void TextCamera::set_lighting(const std::string& name) {
  if (name != "day" && name != "dusk" && name != "night")
    throw std::invalid_argument("lighting is day, dusk or night, not \"" + name + "\"");
  lighting_ = name;
}

void TextCamera::snapshot(const CockpitWindow* window, const std::filesystem::path& file) {
  auto text_file = file;
  text_file.replace_extension(".txt");
  host::OutputFile file_out(text_file);
  std::ostream& out = file_out.stream();
  out << "lighting " << lighting_ << ", tuning selection " << selection_ << "\n";
  // A window passed in is written even when it is hidden or a virtual cockpit's; null leaves both
  // sorts out.
  if (window != nullptr) {
    write_window(out, *window);
  } else {
    for (const auto& w : cockpit_.windows())
      if (!w.config->virtual_cockpit && cockpit_.shown(w)) write_window(out, w);
  }
  file_out.commit();
}

std::filesystem::path TextCamera::contact_sheet(const std::vector<Snapshot>& snapshots, const std::string& title,
                                                const std::filesystem::path& file) {
  auto list = file;
  list.replace_extension(".txt");
  host::OutputFile list_out(list);
  std::ostream& out = list_out.stream();
  out << title << "\n";
  for (std::size_t i = 0; i < snapshots.size(); ++i) {
    // The same change of extension as in snapshot, so a record naming shot.png is listed as
    // shot.txt.
    auto f = snapshots[i].file;
    f.replace_extension(".txt");
    out << host::strprintf("%zu. %s (%s) %s: %s\n", i + 1, snapshots[i].name.c_str(), host::format_time(snapshots[i].seconds).c_str(),
                     f.filename().string().c_str(), snapshots[i].caption.c_str());
  }
  list_out.commit();
  return list;
}

}  // namespace bench::sim
