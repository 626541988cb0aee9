#include <stdexcept>
#include <string>

#include "bench/draw/png.h"
#include "bench/host/output_file.h"

namespace bench::draw {

void save_png(const Image& picture, const std::filesystem::path& file) {
  host::write_output(file, [&](const std::filesystem::path& fresh) {
    try {
      write_png(picture, fresh);
    } catch (const std::runtime_error& e) {
      // Told under the name the user gave, not the fresh file's.
      std::string why = e.what();
      const std::string name = fresh.string();
      if (const auto at = why.find(name); at != std::string::npos) why.replace(at, name.size(), file.string());
      throw host::OutputFileError(why);
    }
  });
}

}  // namespace bench::draw
