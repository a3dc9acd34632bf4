// Writing a whole file so that nobody, a power loss included, ever sees it half-written, and so that no link
// planted beside it can lead the bytes elsewhere.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <system_error>

namespace engine {

enum class Existing {
  Replace,  // the new file takes the place of whatever entry is there (a link is replaced, not followed)
  Keep,     // an existing entry is left alone: std::errc::file_exists
};

/// Writes `text` into a temporary file created exclusively beside `target` (a fresh name, never an entry that
/// already exists, so a planted link is not followed), flushes it to the disk, then moves it into place. A
/// replaced file keeps its permissions. Throws std::system_error with the system's reason; the temporary is
/// removed and `target` is as it was.
void WriteFileDurably(const std::filesystem::path& target, std::string_view text, Existing existing);

/// Runs `write`, a write of the asset file at `relative` (to the assets folder). A writer that is handed one
/// calls it around each of its writes, so that whoever watches the files can tell the game's own writes from
/// changes made by others.
using WriteThrough = std::function<void(const std::string& relative, const std::function<void()>& write)>;

/// Runs `write` through `through` when a writer was handed one, else on its own.
inline void WriteVia(const WriteThrough& through, const std::string& relative,
                     const std::function<void()>& write) {
  if (through)
    through(relative, write);
  else
    write();
}

}  // namespace engine
