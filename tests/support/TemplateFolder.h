// Templates written on the spot into a scratch assets folder, and the library that reads them.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/AssetError.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "tests/support/ScratchDir.h"

class TemplateFolder {
 public:
  /// The scene reads its templates (nested ones too) from this folder until the folder goes.
  explicit TemplateFolder(engine::Scene& scene) : _scene(scene) { DropCache(); }
  ~TemplateFolder() { _scene.SetTemplates(nullptr); }
  TemplateFolder(const TemplateFolder&) = delete;
  TemplateFolder& operator=(const TemplateFolder&) = delete;

  const std::filesystem::path& Path() const { return _dir.Path(); }
  engine::TemplateLibrary& Library() { return *_library; }

  /// Writes `text` as the asset `name` (a path relative to the folder).
  void Write(const std::string& name, std::string_view text) const { _dir.Write(name, text); }
  engine::GameObject& Instantiate(const std::string& name) { return _library->Instantiate(_scene, {name}); }
  /// The load error of the asset `name`, or "" when it loads.
  std::string ErrorOf(const std::string& name) {
    try {
      Instantiate(name);
    } catch (const engine::AssetError& e) {
      return e.what();
    }
    return "";
  }
  /// A fresh library, so the files are read again (a library keeps each file it read and its checked form).
  void DropCache() {
    _library = std::make_unique<engine::TemplateLibrary>(_dir.Path().string());
    _scene.SetTemplates(_library.get());
  }

 private:
  engine::Scene& _scene;
  ScratchDir _dir{"assets"};
  std::unique_ptr<engine::TemplateLibrary> _library;
};
