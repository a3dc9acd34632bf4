#include "app/game/DevConsole.h"

#include <imgui.h>

#include "app/game/DevConsoleFields.h"
#include "engine/services/DevCommands.h"
#include "game/core/Config.h"

namespace app {

void DevConsole::Draw(bool& open) {
  ImGui::SetNextWindowPos({8, 8}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({420, 520}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowBgAlpha(0.92f);
  if (!ImGui::Begin("Developer console", &open)) {
    ImGui::End();
    return;
  }
  if (ImGui::CollapsingHeader("Commands", ImGuiTreeNodeFlags_DefaultOpen)) {
    for (const std::string& category : commands_.Categories()) {
      if (!ImGui::TreeNodeEx(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
      for (const std::string& name : commands_.Commands(category)) {
        if (ImGui::Button(name.c_str())) {
          requests_.push_back(name);
          lastRun_ = name;
        }
      }
      ImGui::TreePop();
    }
    if (!lastRun_.empty()) ImGui::TextDisabled("last: %s", lastRun_.c_str());
  }
  if (config_ && ImGui::CollapsingHeader("Configuration", ImGuiTreeNodeFlags_DefaultOpen)) {
    DevConsoleFields fields;
    config_->Describe(fields);
    fields.Finish();
  }
  ImGui::End();
}

std::vector<std::string> DevConsole::TakeRequests() {
  std::vector<std::string> out;
  out.swap(requests_);
  return out;
}

}  // namespace app
