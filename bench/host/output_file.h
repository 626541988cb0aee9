// Every file the bench writes for its user (pictures, contact sheets, traces,
// recordings, screenshots, snapshot texts) is made here: the bytes go to a
// fresh file in the target's folder, made by this process alone, which takes
// the name's place only once it is complete. What lies at the name (a FIFO,
// a file with other names elsewhere) is replaced, never opened or written
// through; a symbolic link there is refused. A reader never sees half a file.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>

namespace bench::host {

struct OutputFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class OutputFile {
 public:
  // Makes the fresh file; throws OutputFileError naming `target` (also for a
  // symbolic link there).
  explicit OutputFile(std::filesystem::path target);
  // A file never committed is removed.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  std::ostream& stream();
  // The fresh file's own name, for writers that open a file by name (a PNG
  // writer): it is this process's file, not the target.
  const std::filesystem::path& fresh_name() const { return fresh_; }
  const std::filesystem::path& target() const { return target_; }
  // Closes the file and puts it in the target's place; throws
  // OutputFileError. Once only.
  void commit();

 private:
  struct Stream;
  std::filesystem::path target_, fresh_;
  std::unique_ptr<Stream> stream_;
  bool committed_ = false;
};

// `write` writes the whole file under the name it is given; then that file
// takes `target`'s place. What `write` throws leaves `target` as it was.
void write_output(const std::filesystem::path& target, const std::function<void(const std::filesystem::path&)>& write);
// `text` as the whole of `target`.
void write_output_text(const std::filesystem::path& target, const std::string& text);

}  // namespace bench::host
