#include "fuzz/Scratch.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

namespace fuzz {

namespace fs = std::filesystem;

namespace {
constexpr const char* Prefix = "inkderby-fuzz-";
}

int RemoveAbandonedScratch(const fs::path& temp) {
  int removed = 0;
  std::error_code ec;
  for (fs::directory_iterator it(temp, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(Prefix, 0) != 0) continue;
    const std::string digits = name.substr(std::char_traits<char>::length(Prefix));
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
      continue;
    // Only a process that is gone for certain: one that exists but is another user's answers EPERM.
    if (::kill(pid_t(std::stol(digits)), 0) == 0 || errno != ESRCH) continue;
    std::error_code gone;
    // remove_all removes the links, never what they point at.
    if (fs::remove_all(it->path(), gone) > 0 && !gone) ++removed;
  }
  return removed;
}

const fs::path& ScratchFolder() {
  // Never destroyed: the exit handler below runs after static destructors registered later would.
  static const fs::path* base = [] {
    const fs::path temp = fs::temp_directory_path();
    RemoveAbandonedScratch(temp);
    auto* b = new fs::path(temp / (Prefix + std::to_string(::getpid())));
    fs::remove_all(*b);
    fs::create_directories(*b / "assets");
    for (const auto& entry : fs::directory_iterator(INKDERBY_ASSETS))
      fs::create_symlink(entry.path(), *b / "assets" / entry.path().filename());
    std::atexit([] {
      std::error_code ec;
      fs::remove_all(*base, ec);
    });
    return b;
  }();
  return *base;
}

}  // namespace fuzz
