/*
 * Draws the console window and turns what is done in it into queued commands and configuration
 * edits. Draw lays out the command buttons, then the configuration and physics sections when the
 * pointers they need are set. A pressed button adds its name to requests_, which TakeRequests
 * hands over and empties. Edits go through the live tuning's ConfigEditor, and their outcome stays
 * in editMessage_ and editFailed_ for the message line.
 */
#include "app/game/DevConsole.h"

#include <imgui.h>

#include <cstdio>
#include <iostream>

#include "app/game/ConfigEditor.h"
#include "app/game/DevConsoleFields.h"
#include "app/game/LiveTuning.h"
#include "app/game/PhysicsFigures.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/components/PhysicsSystem.h"
#include "engine/services/DevCommands.h"
#include "game/core/Config.h"

namespace app {

void DevConsole::Draw(bool& open) {
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({420, 520}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.92f);
  // ImGui wants End for every Begin, even when Begin returns false because the window is folded or
  // clipped, so this early return closes it too.
  if (!ImGui::Begin("Developer console", &open)) {
    ImGui::End();
    return;
  }
  if (ImGui::CollapsingHeader("Commands", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (const std::string& category : commands_.Categories()) {
      // A folded node returns false and pushes nothing, so skipping to the next category must also
      // skip the TreePop below.
      if (!ImGui::TreeNodeEx(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      for (const std::string& name : commands_.Commands(category)) {
        if (ImGui::Button(name.c_str())) {
          requests_.push_back(name);
          lastRun_ = name;
        }
      }
      ImGui::TreePop();
    }
    // lastRun_ is separate from the queue, so the name stays on show after TakeRequests has
    // emptied requests_.
    if (!lastRun_.empty()) ImGui::TextDisabled("last: %s", lastRun_.c_str());
  }
  if (config_ && ImGui::CollapsingHeader("Configuration", ImGuiTreeNodeFlags_DefaultOpen))
    DrawConfiguration();
  if (scene_ && config_ && ImGui::CollapsingHeader("Physics")) DrawPhysics();
  ImGui::End();
}

void DevConsole::DrawConfiguration() {
  // The damper cap the world really uses (the settings' default without a scene).
  const engine::PhysicsSystem* physics = scene_ ? scene_->GetService<engine::PhysicsSystem>() : nullptr;
  const float maxDampingTime =
      (physics ? physics->world().Settings() : engine::PhysicsSettings{}).hingeMaxDampingTime;
  // Without live tuning there is nowhere to send an edit: the empty first argument makes the rows
  // read only, straight from the configuration.
  if (!tuning_) {
    DevConsoleFields fields(
        {}, [&](std::string_view name) { return ConfigFieldNote(name, *config_, maxDampingTime); });
    config_->Describe(fields);
    fields.Finish();
    return;
  }
  ConfigEditor& editor = tuning_->editor();
  const ImVec4 red{1.0f, 0.45f, 0.4f, 1.0f};
  if (!tuning_->lastReport().empty()) {
    if (tuning_->lastFailed())
      ImGui::TextColored(red, "reload: %s", tuning_->lastReport().c_str());
    else
      ImGui::TextDisabled("%s", tuning_->lastReport().c_str());
  }
  // The condition is read once, here. EndDisabled is called either way, so the pair stays balanced
  // even if Save changes the unsaved list in between.
  ImGui::BeginDisabled(editor.unsaved().empty());
  if (ImGui::Button("Save")) {
    // Counted before Save runs, so the message does not depend on what Save leaves in the list.
    std::size_t count = editor.unsaved().size();
    auto error = editor.Save();
    editFailed_ = error.has_value();
    editMessage_ =
        error ? *error : "wrote " + std::to_string(count) + " value(s) to " + tuning_->configPath();
    if (error) std::cerr << "inkderby: " << *error << '\n';
  }
  ImGui::EndDisabled();
  ImGui::SameLine();
  ImGui::TextDisabled("%zu unsaved%s", editor.unsaved().size(),
                      editor.HasPending() ? "; applies at the next level start" : "");
  if (!editMessage_.empty()) {
    if (editFailed_)
      ImGui::TextColored(red, "%s", editMessage_.c_str());
    else
      ImGui::TextDisabled("%s", editMessage_.c_str());
  }
  // Drawn from a copy: the editors never write a value themselves, every change goes through the editor.
  game::Config shown = editor.pending();
  DevConsoleFields fields(
      [&](const std::string& pointer, nlohmann::json value) {
        // The outcome of the latest edit replaces the message: a refusal shows in red, an accepted
        // edit clears whatever stood there. The line is drawn above the fields, so it changes on
        // the next frame.
        auto error = editor.Edit(pointer, value);
        editFailed_ = error.has_value();
        editMessage_ = error ? *error : std::string();
        if (error) std::cerr << "inkderby: " << *error << '\n';
      },
      [&](std::string_view name) { return ConfigFieldNote(name, shown, maxDampingTime); });
  shown.Describe(fields);
  fields.Finish();
}

void DevConsole::DrawPhysics() {
  // Dereferences both pointers; Draw calls this method only when scene_ and config_ are set.
  const PhysicsFigures f = GatherPhysics(*scene_, *config_);
  auto row = [](const char* name, const std::string& value) {
    ImGui::TextUnformatted(name);
    ImGui::SameLine(260.0f);
    ImGui::TextUnformatted(value.c_str());
  };
  auto number = [](float v) {
    char buffer[32];
    // Three significant digits: 9.80665 shows as 9.81 and 1234.5 as 1.23e+03.
    std::snprintf(buffer, sizeof buffer, "%.3g", static_cast<double>(v));
    return std::string(buffer);
  };
  row("solver iterations", std::to_string(f.solverIterations));
  row("joint spring (configured / solver)", number(f.spring) + " / " + number(f.solverSpring));
  row("joint damper (configured / solver)", number(f.damper) + " / " + number(f.solverDamper) +
                                                "  (cap: spring x " + number(f.maxDampingTime) + " s)");
  const std::string wheel = f.wheelTemplate.empty() ? std::string("(no spawner)") : f.wheelTemplate;
  row("wheel template", wheel);
  // Both figures are optional; an absent one shows as "default" rather than as a number.
  row("wheel friction / mass", (f.wheelFriction ? number(*f.wheelFriction) : std::string("default")) + " / " +
                                   (f.wheelMass ? number(*f.wheelMass) : std::string("default")));
  ImGui::Separator();
  // The rows below describe the vehicle, so without one the panel ends here.
  if (!f.vehicle) {
    ImGui::TextDisabled("no player vehicle in the level");
    return;
  }
  row("speed (m/s)", number(f.speed));
  row("turn rate (deg/s)", number(f.turnRate));
  row("fastest sphere (m/s)", number(f.fastestSphere) + "  of " + std::to_string(f.spheres));
}

std::vector<std::string> DevConsole::TakeRequests() {
  // Swapping with an empty vector empties the queue in the same step, so a press is handed out
  // once. A button pressed twice between calls appears twice.
  std::vector<std::string> out;
  out.swap(requests_);
  return out;
}

}  // namespace app
