#include "engine/core/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace engine {

namespace {

[[noreturn]] void Fail(int error, const std::string& what) {
  throw std::system_error(error, std::generic_category(), what);
}

// Opens a temporary file that did not exist before: O_EXCL refuses any entry of that name, a link included.
int CreateTemporary(const std::filesystem::path& target, std::string& name) {
  const std::string base = (target.parent_path() / ("." + target.filename().string())).string();
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = base + "." + std::to_string(::getpid()) + "." + std::to_string(attempt) + ".tmp";
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return fd;
    if (errno != EEXIST) Fail(errno, name);
  }
  Fail(EEXIST, name);
}

void WriteAll(int fd, std::string_view text, const std::string& name) {
  while (!text.empty()) {
    ssize_t n = ::write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) Fail(errno, name);
    text.remove_prefix(size_t(n));
  }
}

// The rename itself reaches the disk only with its folder; a folder that cannot be synced still has the file.
void SyncFolder(const std::filesystem::path& folder) {
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

void WriteFileDurably(const std::filesystem::path& target, std::string_view text, Existing existing) {
  std::string temporary;
  int fd = CreateTemporary(target, temporary);
  try {
    struct stat old {};
    if (existing == Existing::Replace && ::lstat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
      ::fchmod(fd, old.st_mode & 07777);
    WriteAll(fd, text, temporary);
    // On the disk before it takes the old file's place, so a power loss leaves the old file or the whole new
    // one, never an empty one.
    if (::fsync(fd) != 0) Fail(errno, temporary);
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0) Fail(errno, temporary);
    if (existing == Existing::Replace) {
      if (::rename(temporary.c_str(), target.c_str()) != 0) Fail(errno, target.string());
    } else {
      // A second name for the new file, refused when the target is there: no window between a look and the
      // write in which another file could appear and be overwritten.
      if (::link(temporary.c_str(), target.c_str()) != 0) Fail(errno, target.string());
      ::unlink(temporary.c_str());
    }
  } catch (...) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throw;
  }
  SyncFolder(target.parent_path());
}

}  // namespace engine
