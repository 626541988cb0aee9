#include "bench/host/output_file.h"

#include <ext/stdio_filebuf.h>
#include <fcntl.h>

#include <cerrno>
#include <cstring>
#include <random>

#include "bench/host/text.h"

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace bench::host {

namespace fs = std::filesystem;

namespace {

#if defined(_WIN32)
int create_fresh(const fs::path& p) {
  return _wopen(p.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}
bool put_in_place(const fs::path& from, const fs::path& to) {
  return MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}
#else
int create_fresh(const fs::path& p) {
  // Exclusive creation follows no link and takes no file someone else made;
  // the permissions are a plain file's, less the umask.
  return open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
}
bool put_in_place(const fs::path& from, const fs::path& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
#endif

std::string failure(const fs::path& target, const std::string& why) {
  return target.string() + ": cannot be written (" + why + ")";
}

}  // namespace

struct OutputFile::Stream {
  Stream(int fd) : buffer(fd, std::ios::out | std::ios::binary), out(&buffer) {}
  __gnu_cxx::stdio_filebuf<char> buffer;
  std::ostream out;
};

OutputFile::OutputFile(fs::path target) : target_(std::move(target)) {
  // A link at the name is the user's own arrangement, or a trap: it would be
  // replaced, not followed; it is refused instead, so that neither happens
  // unasked.
  std::error_code ec;
  if (fs::is_symlink(fs::symlink_status(target_, ec)))
    throw OutputFileError(failure(target_, "it is a symbolic link, not followed"));
  std::random_device random;
  const fs::path folder = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    // Hidden, and named after the file it becomes, should a crash leave it.
    fresh_ = folder / strprintf(".%s.%08x.part", target_.filename().string().c_str(), random());
    const int fd = create_fresh(fresh_);
    if (fd >= 0) {
      stream_ = std::make_unique<Stream>(fd);
      return;
    }
    if (errno != EEXIST) throw OutputFileError(failure(target_, std::strerror(errno)));
  }
  throw OutputFileError(failure(target_, "no fresh name free beside it"));
}

OutputFile::~OutputFile() {
  if (committed_) return;
  stream_->buffer.close();
  std::error_code ec;
  fs::remove(fresh_, ec);
}

std::ostream& OutputFile::stream() { return stream_->out; }

void OutputFile::commit() {
  if (committed_) throw OutputFileError(failure(target_, "written twice"));
  const bool written = static_cast<bool>(stream_->out.flush()) && stream_->buffer.close() != nullptr;
  const int error = errno;
  // The stream stays, closed: a writer that still holds it writes nowhere.
  if (!written) throw OutputFileError(failure(target_, std::strerror(error)));
  // A target that is a folder is not replaced (rename would refuse a full one
  // and take an empty one).
  std::error_code ec;
  if (fs::is_directory(fs::symlink_status(target_, ec))) throw OutputFileError(failure(target_, "it is a folder"));
  if (!put_in_place(fresh_, target_)) throw OutputFileError(failure(target_, std::strerror(errno)));
  committed_ = true;
}

void write_output(const fs::path& target, const std::function<void(const fs::path&)>& write) {
  OutputFile file(target);
  write(file.fresh_name());
  file.commit();
}

void write_output_text(const fs::path& target, const std::string& text) {
  OutputFile file(target);
  file.stream() << text;
  file.commit();
}

}  // namespace bench::host
