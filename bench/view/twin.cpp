/*
 * Loads copies of another folder's modules into a bench of their own and mirrors the cockpit's
 * gauges there, so that the two builds can be compared element by element. place() fills gauges_
 * in the cockpit's window and gauge order, and update(), press() and differences() find a
 * counterpart by those two indexes alone. Module code is run through hosted(), or at teardown
 * under InFolder, so relative paths resolve in the scratch folder. The cockpit is held by
 * reference and must outlive the twin, with its windows and gauges in the same order.
 */
#include "bench/view/twin.h"

#include <cmath>
#include <stdexcept>

#include "bench/host/text.h"
#include "bench/sim/module_lookup.h"
#include "bench/view/sim_files.h"

namespace bench::view {

namespace {

// In the scratch folder for as long as the second build runs.
class InFolder {
 public:
  // The working directory belongs to the whole process, so the old one is noted before the change.
  // If the change throws, the destructor does not run and there is nothing to undo.
  explicit InFolder(const std::filesystem::path& dir) : before_(std::filesystem::current_path()) {
    std::filesystem::current_path(dir);
  }
  ~InFolder() {
    // The error_code form is used because a throw from a destructor during unwinding would end the
    // program.
    std::error_code ec;
    std::filesystem::current_path(before_, ec);
  }
  InFolder(const InFolder&) = delete;
  InFolder& operator=(const InFolder&) = delete;

 private:
  std::filesystem::path before_;
};

// NaN is unequal to itself, so without the second test two builds that both give NaN would differ
// on every comparison.
bool same(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

}  // namespace

template <class F>
void Twin::hosted(F&& f) {
  // The order matters: the folder is entered first and left last, so the hosting both begins and
  // ends inside the scratch folder, also when f throws.
  const InFolder in(scratch_);
  const host::Bench::Hosting host(*bench_);
  f();
}

Twin::Twin(sim::Cockpit& cockpit, const std::filesystem::path& module_dir, const std::filesystem::path& sim)
    : cockpit_(cockpit), module_dir_(module_dir) {
  std::error_code ec;
  if (!std::filesystem::is_directory(module_dir, ec)) throw std::runtime_error(module_dir.string() + ": not a folder");
  scratch_ = copies_.folder() / "sim";
  std::filesystem::create_directories(scratch_);
  // The snapshot is temporary and serves as a plain copy: the limits of SimFiles on size and
  // number of files apply to the scratch folder as well.
  const std::string problem = SimFiles::save(sim).restore(scratch_);
  if (!problem.empty()) throw std::runtime_error("cannot copy the simulator folder's " + problem);

  try {
    place();
  } catch (...) {
    // A constructor that throws gets no destructor call, so the modules already loaded are
    // released here, in the same folder as in ~Twin().
    const InFolder in(scratch_);
    bench_.reset();
    throw;
  }
}

void Twin::place() {
  hosted([&] {
    std::map<std::string, host::Module*> loaded;
    for (auto& w : cockpit_.windows()) {
      // The row is added before its gauges are known, so a window without gauges still takes up
      // its index.
      auto& row = gauges_.emplace_back();
      for (auto& g : w.gauges) {
        const std::string name = g.gauge->module().name();
        // Each module is loaded once however many gauges it supplies; later gauges of the same
        // name reuse the entry.
        if (!loaded.contains(name)) {
          const auto file = sim::find_module(name, {module_dir_}).file;
          if (!file) throw std::runtime_error(module_dir_.string() + " holds no module " + name);
          try {
            loaded[name] = &bench_->load(copies_.copy(*file));
          } catch (const host::LoadError& e) {
            throw std::runtime_error(file->string() + ": " + e.fault());
          }
        }
        host::Gauge* twin = nullptr;
        if (loaded[name]->gauge(g.gauge->name()) != nullptr) {
          twin = &bench_->place(*loaded[name], g.gauge->name(), g.gauge->placed_size());
        }
        // A gauge this build lacks is pushed as null rather than skipped, which keeps the later
        // ones at the cockpit's indexes.
        row.push_back(twin);
      }
    }
  });
}

Twin::~Twin() {
  // The modules' kill routines run in the scratch folder, before the copies go.
  const InFolder in(scratch_);
  // The explicit reset is needed because members are destroyed after this body, when the working
  // directory has already been put back.
  bench_.reset();
}

void Twin::update(const host::Bench& host) {
  // The state is copied in before the gauges run, so this build starts each update from the host's
  // values and not from what its own gauges left behind.
  bench_->restore(host.save());
  hosted([&] {
    auto& windows = cockpit_.windows();
    for (std::size_t w = 0; w < windows.size(); ++w)
      if (cockpit_.shown(windows[w]))
        for (host::Gauge* g : gauges_[w])
          if (g != nullptr) g->update();
  });
  // What this build logs is thrown away, which also keeps the log from growing with each update.
  bench_->clear_log();
}

// The original is matched by address. Nothing happens when the gauge is unknown, has no
// counterpart, or has fewer areas here than the one pressed.
void Twin::press(const host::Gauge& original, std::size_t area, int x, int y) {
  auto& windows = cockpit_.windows();
  for (std::size_t w = 0; w < windows.size(); ++w)
    for (std::size_t i = 0; i < windows[w].gauges.size(); ++i)
      if (windows[w].gauges[i].gauge == &original && gauges_[w][i] != nullptr &&
          area < gauges_[w][i]->areas().size()) {
        hosted([&] { gauges_[w][i]->press(area, x, y); });
        bench_->clear_log();
        return;
      }
}

std::vector<TwinDifference> Twin::differences() const {
  std::vector<TwinDifference> out;
  const auto& windows = cockpit_.windows();
  for (std::size_t w = 0; w < windows.size(); ++w)
    for (std::size_t i = 0; i < windows[w].gauges.size(); ++i) {
      const host::Gauge& a = *windows[w].gauges[i].gauge;
      const host::Gauge* b = gauges_[w][i];
      if (b == nullptr) {
        out.push_back({w, i, 0, a.name() + ": not in " + module_dir_.string()});
        continue;
      }
      // With 5 elements against 7, one entry reports the counts and then the first 5 are still
      // compared by position.
      const std::size_t n = std::min(a.elements().size(), b->elements().size());
      if (a.elements().size() != b->elements().size())
        out.push_back({w, i, 0, host::strprintf("%s: %zu elements here, %zu in the other build", a.name().c_str(),
                                          a.elements().size(), b->elements().size())});
      for (std::size_t e = 0; e < n; ++e) {
        const host::ElementState& x = a.elements()[e];
        const host::ElementState& y = b->elements()[e];
        std::string text;
        // An element yields at most one entry, for the first property that differs in this order.
        // The comparison is exact, and 17 significant digits are enough to tell any two different
        // doubles apart.
        if (!same(x.value, y.value)) text = host::strprintf("result %.17g, the other build %.17g", x.value, y.value);
        else if (!same(x.x, y.x) || !same(x.y, y.y)) text = host::strprintf("shift %g,%g, the other build %g,%g", x.x, x.y, y.x, y.y);
        else if (!same(x.rotation, y.rotation)) text = host::strprintf("rotation %g, the other build %g", x.rotation, y.rotation);
        else if (!same(x.angle, y.angle)) text = host::strprintf("angle %.3f, the other build %.3f", x.angle, y.angle);
        else if (x.text != y.text) text = "text \"" + x.text + "\", the other build \"" + y.text + "\"";
        else if (x.drawn != y.drawn) text = x.drawn ? "drawn, not in the other build" : "not drawn, drawn in the other build";
        // The entry holds the index from 0 while the text counts from 1: e = 0 reads as "NAME.1:
        // ".
        if (!text.empty()) out.push_back({w, i, e, host::strprintf("%s.%zu: ", a.name().c_str(), e + 1) + text});
      }
    }
  return out;
}

}  // namespace bench::view
