// A headless scene stepped frame by frame, with a component that records its callbacks.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace coretest {

// One journal for the whole process, shared by every recorder and kept between tests, so SetUp has
// to clear it.
inline std::vector<std::string>& Journal() {
  static std::vector<std::string> j;
  return j;
}

/// Writes "<tag>:<callback>" into the journal for every callback.
inline std::string& NextTag() {
  // AddComponent<Recorder>() passes no tag, so it travels through this variable. It keeps its
  // value until it is set again.
  static std::string t = "r";
  return t;
}

class Recorder : public engine::Component {
 public:
  std::string tag = NextTag();
  // Each hook runs after its callback's own journal entry, so whatever the hook causes is recorded
  // later. There is none for OnCreate, which runs inside AddComponent before a test could set it.
  std::function<void(Recorder&)> onStep, onFrame, onFirst, onDestroy;
  void OnCreate() override { Journal().push_back(tag + ":create"); }
  void OnFirstFrame() override {
    Journal().push_back(tag + ":first");
    if (onFirst) onFirst(*this);
  }
  void OnFrame() override {
    Journal().push_back(tag + ":frame");
    if (onFrame) onFrame(*this);
  }
  void OnStep() override {
    Journal().push_back(tag + ":step");
    if (onStep) onStep(*this);
  }
  void OnDestroy() override {
    Journal().push_back(tag + ":destroy");
    if (onDestroy) onDestroy(*this);
  }
};

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Journal().clear(); }
  Recorder& AddRecorder(const std::string& tag, engine::GameObject* parent = nullptr) {
    auto& obj = scene.CreateObject(tag, parent);
    // Must come before AddComponent, as the recorder copies the tag while it is being constructed.
    NextTag() = tag;
    return obj.AddComponent<Recorder>();
  }
  void Frames(int n, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < n; ++i) scene.RunFrame(dt);
  }
  std::vector<std::string> TakeJournal() {
    auto j = Journal();
    Journal().clear();
    return j;
  }
  engine::Scene scene;
};

}  // namespace coretest
