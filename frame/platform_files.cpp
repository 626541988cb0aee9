#include "frame/platform.h"

#if defined(_WIN32)
#include <windows.h>

namespace {

// Other programs may read, write, rename and delete the files meanwhile.
constexpr DWORD SHARE_ALL = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

bool is_plain_disk_file(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileType(h) == FILE_TYPE_DISK && GetFileInformationByHandle(h, &info) != 0 &&
         (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

// A file with other names is someone else's too: it is only ever replaced.
bool has_one_name(HANDLE h) {
  BY_HANDLE_FILE_INFORMATION info;
  return GetFileInformationByHandle(h, &info) != 0 && info.nNumberOfLinks == 1;
}

bool write_all(HANDLE h, const char* text, std::size_t length) {
  DWORD written = 0;
  return WriteFile(h, text, static_cast<DWORD>(length), &written, nullptr) != 0 && written == length;
}

void remove_file(const char* path) { DeleteFileA(path); }

// A fresh scratch file holding the text; false when none could be made.
bool write_scratch(const char* scratch, const char* text, std::size_t length, bool& written) {
  remove_file(scratch);  // a stale one, or a link there: the link goes, not what it points to
  HANDLE h = CreateFileA(scratch, GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  written = write_all(h, text, length);
  written = CloseHandle(h) != 0 && written;
  return true;
}

void rewrite_in_place(const char* path, const char* text, std::size_t length) {
  HANDLE h = CreateFileA(path, GENERIC_WRITE, SHARE_ALL, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return;
  if (is_plain_disk_file(h) && has_one_name(h) && SetEndOfFile(h) != 0) write_all(h, text, length);
  CloseHandle(h);
}

bool replace(const char* from, const char* to) { return MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING) != 0; }

}  // namespace

void* open_file_for_reading(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_READ, SHARE_ALL, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  if (!is_plain_disk_file(h)) {
    CloseHandle(h);
    return nullptr;
  }
  return h;
}

std::size_t read_file(void* file, char* buffer, std::size_t size) {
  DWORD got = 0;
  if (ReadFile(static_cast<HANDLE>(file), buffer, static_cast<DWORD>(size), &got, nullptr) == 0) return 0;
  return got;
}

void close_file(void* file) { CloseHandle(static_cast<HANDLE>(file)); }

void create_empty_file(const char* path) {
  HANDLE h = CreateFileA(path, GENERIC_WRITE, SHARE_ALL, nullptr, CREATE_NEW,
                         FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
}

#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace {

constexpr mode_t READ_WRITE = S_IRUSR | S_IWUSR | S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;  // less the umask

int fd_of(void* file) { return static_cast<int>(reinterpret_cast<intptr_t>(file)) - 1; }
void* file_of(int fd) { return reinterpret_cast<void*>(static_cast<intptr_t>(fd) + 1); }

bool is_regular(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
}

// A file with other names is someone else's too: it is only ever replaced.
bool has_one_name(int fd) {
  struct stat st;
  return fstat(fd, &st) == 0 && st.st_nlink == 1;
}

bool write_all(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    const ssize_t n = write(fd, text, length);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    text += n;
    length -= static_cast<std::size_t>(n);
  }
  return true;
}

void remove_file(const char* path) { unlink(path); }

// A fresh scratch file holding the text; false when none could be made.
bool write_scratch(const char* scratch, const char* text, std::size_t length, bool& written) {
  remove_file(scratch);  // a stale one, or a link there: the link goes, not what it points to
  // Exclusive creation never follows a link, nor reuses a file someone put
  // there after the unlink.
  const int fd = open(scratch, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, READ_WRITE);
  if (fd < 0) return false;
  written = write_all(fd, text, length);
  written = close(fd) == 0 && written;
  return true;
}

void rewrite_in_place(const char* path, const char* text, std::size_t length) {
  // Not through a link, and never waiting on a FIFO without a reader.
  const int fd = open(path, O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, READ_WRITE);
  if (fd < 0) return;
  if (is_regular(fd) && has_one_name(fd) && ftruncate(fd, 0) == 0) write_all(fd, text, length);
  close(fd);
}

bool replace(const char* from, const char* to) { return std::rename(from, to) == 0; }

}  // namespace

void* open_file_for_reading(const char* path) {
  // O_NONBLOCK: opening a FIFO returns at once instead of waiting for a writer.
  const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  if (!is_regular(fd)) {
    close(fd);
    return nullptr;
  }
  return file_of(fd);
}

std::size_t read_file(void* file, char* buffer, std::size_t size) {
  for (;;) {
    const ssize_t n = read(fd_of(file), buffer, size);
    if (n < 0 && errno == EINTR) continue;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
  }
}

void close_file(void* file) { close(fd_of(file)); }

void create_empty_file(const char* path) {
  const int fd = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, READ_WRITE);
  if (fd >= 0) close(fd);
}

#endif

void replace_file_text(const char* path, const char* scratch, const char* text, std::size_t length) {
  bool written = false;
  if (write_scratch(scratch, text, length, written)) {
    if (written && replace(scratch, path)) return;
    remove_file(scratch);
    // A failed write (a full disk) must not cost the old text as well.
    if (!written) return;
  }
  rewrite_in_place(path, text, length);
}
