/*
 * Loads one module, runs the record checks over each of its gauges and then hands the collected
 * records to the text probes. A gauge's name and chain are read first, and the element and mouse
 * checks run only on the parts that proved sound. The verdict tells the caller whether the module
 * loaded and whether all its gauges can be placed.
 */
#include "bench/check/module_check.h"

#include <map>

#include "bench/check/element_checks.h"
#include "bench/check/gauge_records.h"
#include "bench/check/module_memory.h"
#include "bench/check/mouse_checks.h"
#include "bench/check/text_probe.h"
#include "bench/host/bench.h"
#include "bench/host/text.h"

namespace bench::check {

namespace {

// What a panel configuration line can name: "module!gauge, x, y" is split
// at commas and '!' and trimmed, and ';' starts a comment.
std::string name_fault(const std::string& name) {
  // Must come first, because front() and back() below need at least one character.
  if (name.empty()) return "its name is empty";
  if (name.find_first_of(",!;=[]") != std::string::npos || name.front() == ' ' || name.back() == ' ' ||
      name.find('\t') != std::string::npos)
    return "its name \"" + name + "\" cannot be written in a panel configuration's gauge line";
  return "";
}

}  // namespace

ModuleVerdict check_module(const std::filesystem::path& file, host::Findings& out) {
  ModuleVerdict verdict;
  std::vector<GaugeRecords> gauges;
  {
    // The bench lives only in this block and is gone before the probes run. The module pointers
    // held in `gauges` must therefore not be counted on after it.
    host::Bench bench;
    host::Module* module = nullptr;
    try {
      module = &bench.load(file, host::RecordChecks::headers);
    } catch (const host::LoadError& e) {
      // A failed load becomes a single finding, and the verdict goes back with both flags false.
      out.error_at(e.file(), 0, "module-bad", e.fault());
      return verdict;
    }
    verdict.loaded = true;
    const ModuleMemory memory(*module);
    const std::string module_name = module->name();
    if (!module->gauges().empty() && !module->carries_bitmap(module->gauges()[0]->elements[0]->bitmap_id).has_value())
      out.warning_in(module_name, "bitmaps-unchecked", "no bitmap folder beside the module (" + module_name +
                                      "/ with <id>.bmp files), so its bitmaps are not checked");
    std::map<std::string, std::size_t> names;
    // Stays true for a module without gauges; one gauge that cannot be placed clears it for the
    // whole module.
    verdict.placeable = true;
    for (std::size_t i = 0; i < module->gauges().size(); ++i) {
      const GAUGEHDR* header = module->gauges()[i];
      const auto name = memory.text(header->name, CHECK_MAX_NAME);
      // Without a bounded name the gauge is skipped entirely, since read_gauge_records() copies
      // the name up to its terminator.
      if (!name) {
        out.error_in(module_name, "gauge-name", host::strprintf("gauge %zu's name does not end within %zu characters inside the module",
                                            i + 1, CHECK_MAX_NAME));
        verdict.placeable = false;
        continue;
      }
      GaugeRecords records = read_gauge_records(memory, module_name, header, out);
      if (const std::string fault = name_fault(*name); !fault.empty()) out.error_in(records.location, "gauge-name", fault);
      // emplace() keeps the first entry, so if gauges 1, 3 and 4 share a name, the findings for 3
      // and 4 both refer to gauge 1.
      if (auto [at, fresh] = names.emplace(*name, i + 1); !fresh)
        out.error_in(records.location, "gauge-name", host::strprintf("gauge %zu has the name of gauge %zu: a panel configuration can "
                                                 "place only the first",
                                                 i + 1, at->second));
      // A faulty name does not stop these checks, but a broken chain or list does: its fault is
      // already reported.
      if (records.chain_sound) check_elements(*module, memory, records, out);
      if (records.mouse_sound) check_mouse_areas(records, module->bitmap_size(header->elements[0]->bitmap_id), out);
      verdict.placeable = verdict.placeable && records.placeable();
      // Moved last, after placeable() has been read; `records` is not to be used below this.
      gauges.push_back(std::move(records));
    }
  }
  // The probes run in a scratch folder of their own.
  probe_texts(std::filesystem::absolute(file), gauges, out);
  return verdict;
}

}  // namespace bench::check
