// One game booted headless for the whole fuzzing process: a boot costs far more than an input, and what an
// input builds must be torn down again anyway, which is part of what is checked.
#pragma once

#include <filesystem>
#include <memory>

#include "app/game/GameHost.h"
#include "engine/core/Template.h"

namespace fuzz {

struct BootedGame {
  /// The assets folder the game was booted on: links to the shipped folders and files, beside which an input
  /// is written, so its nested templates find the shipped ones.
  std::filesystem::path assets;
  std::unique_ptr<app::GameHost> host;
  /// The library the scene reads templates through now; made afresh per input, as it caches what it parsed.
  std::unique_ptr<engine::TemplateLibrary> library;

  /// Points the scene at a fresh library over `assets`.
  void FreshLibrary();
  /// Back to the level's first screen at normal speed, as the next-level button leaves it.
  void StartLevel();
};

/// Booted on first use; never torn down (still reachable at exit, so the leak check passes it by).
BootedGame& Game();

}  // namespace fuzz
