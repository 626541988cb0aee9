#include "engine/engine_state_files.h"

#include "engine/engine_number_text.h"
#include "frame/convert.h"
#include "frame/zeffosmall/module_state.h"
#include "frame/platform.h"

namespace {

struct StateFile {
  const char* path;
  const char* scratch;  // written first, then put in the place of `path`
};

#define ENGINE_STATE_DIR "Quillfen/marlowen/"
constexpr StateFile oil_file{ENGINE_STATE_DIR "zeffooil.cfg", ENGINE_STATE_DIR "zeffooil.cfg.new"};
constexpr StateFile hours_file{ENGINE_STATE_DIR "zeffoengine.cfg", ENGINE_STATE_DIR "zeffoengine.cfg.new"};
#undef ENGINE_STATE_DIR

void load_number(const StateFile& file, double& variable) {
  void* f = open_file_for_reading(file.path);
  if (f == nullptr) {
    // A missing file is created empty; a missing folder is left missing.
    create_empty_file(file.path);
    return;
  }
  variable = read_engine_numbers(read_file, f, variable);
  close_file(f);
}

// Each file holds its old text or its new one whenever the host process
// dies or the disk fills.
void save_number(const StateFile& file, double value) {
  char text[ENGINE_NUMBER_TEXT_CAPACITY];
  const std::size_t length = format_engine_number(value, text);
  replace_file_text(file.path, file.scratch, text, length);
}

}  // namespace

void load_engine_state() {
  load_number(oil_file, oil_quantity);
  load_number(hours_file, engine_hours);
  staged_oil_quantity = to_i32(oil_quantity);
}

void save_engine_state() {
  save_number(oil_file, oil_quantity);
  save_number(hours_file, engine_hours);
}
