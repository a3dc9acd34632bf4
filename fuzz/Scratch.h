// The fuzzing process's own folder under the temporary directory (often /dev/shm, for speed): a folder of
// links to the shipped assets, beside which inputs are written, and a data folder.
#pragma once

#include <filesystem>

namespace fuzz {

/// `inkderby-fuzz-PID` under the temporary directory, made on first use with `assets/` linking every shipped
/// asset folder and file. Removed at a normal exit; libFuzzer ends a process that found something (a crash,
/// a timeout, an interrupt) without running exit handlers, so the first use also removes the folders that
/// processes no longer running left behind.
const std::filesystem::path& ScratchFolder();

/// Removes the `inkderby-fuzz-PID` folders in `temp` whose process has ended; returns how many went.
int RemoveAbandonedScratch(const std::filesystem::path& temp);

}  // namespace fuzz
