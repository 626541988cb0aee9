#include "engine/engine_state_files.h"

#include <cstdio>

#include "engine/engine_number_text.h"
#include "engine/file_replace.h"
#include "frame/convert.h"
#include "frame/module_state.h"

namespace {

struct StateFile {
  const char* path;
  const char* scratch;  // written first, then put in the place of `path`
};

#define ENGINE_STATE_DIR "Quillfen/marlowen/"
constexpr StateFile oil_file{ENGINE_STATE_DIR "zeffooil.cfg", ENGINE_STATE_DIR "zeffooil.cfg.new"};
constexpr StateFile hours_file{ENGINE_STATE_DIR "zeffoengine.cfg", ENGINE_STATE_DIR "zeffoengine.cfg.new"};
#undef ENGINE_STATE_DIR

std::size_t read_from_file(void* file, char* buffer, std::size_t size) {
  return std::fread(buffer, 1, size, static_cast<std::FILE*>(file));
}

void load_number(const StateFile& file, double& variable) {
  std::FILE* f = std::fopen(file.path, "rb");
  if (f == nullptr) {
    // A missing file is created empty; a missing folder is left missing.
    if (std::FILE* created = std::fopen(file.path, "ab")) std::fclose(created);
    return;
  }
  variable = read_engine_numbers(read_from_file, f, variable);
  std::fclose(f);
}

bool write_text(const char* path, const char* text, std::size_t length) {
  std::FILE* f = std::fopen(path, "wb");
  if (f == nullptr) return false;
  const bool written = std::fwrite(text, 1, length, f) == length;
  return std::fclose(f) == 0 && written;
}

// The file holds its old text or its new one whenever the host process
// dies: the new text goes to a scratch file that then replaces it.
void save_number(const StateFile& file, double value) {
  char text[ENGINE_NUMBER_TEXT_CAPACITY];
  const std::size_t length = format_engine_number(value, text);
  std::FILE* scratch = std::fopen(file.scratch, "wb");
  if (scratch != nullptr) {
    bool written = std::fwrite(text, 1, length, scratch) == length;
    written = std::fclose(scratch) == 0 && written;
    if (written && replace_file(file.scratch, file.path)) return;
    std::remove(file.scratch);
    // A failed write (a full disk) must not cost the old text as well.
    if (!written) return;
  }
  // No scratch file here, or the file may not be replaced while another
  // program holds it: rewrite it in place.
  write_text(file.path, text, length);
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
