/*
 * Builds camera rigs from JSON templates and checks the loaded components, the JSON they write
 * back and the errors that bad values give. Each test writes its text into a scratch folder
 * through the fixture, and the folder then instantiates it into the fixture's scene. The component
 * types have to be registered before that, which SetUp does. The rig text is shared by the loading
 * test and the round-trip test, so a change to it affects both.
 */
#include <string>

#include "CameraFixture.h"
#include "engine/camera/RegisterCameraComponents.h"
#include "engine/core/JsonFields.h"
#include "engine/core/Template.h"
#include "tests/support/TemplateFolder.h"

using namespace engine;
using namespace cameratest;

namespace {

/// Templates written to a scratch assets folder; the scene starts without the fixture's camera.
class CameraTemplateTest : public ::testing::Test {
 protected:
  // Templates name components by type string, and the round-trip test finds its factories in
  // ComponentRegistry by the same names.
  void SetUp() override { RegisterCameraComponents(); }
  void Write(const std::string& name, const std::string& text) { templates.Write(name, text); }
  /// Each text in a file of its own: the library caches templates by path.
  std::string ErrorOf(const std::string& text) {
    // The counter goes up before it is used, so the first file is bad1.json. Afterwards it still
    // holds the number of the last file, which BadValuesNameTheFileAndTheField uses to rebuild the
    // name.
    std::string name = "bad" + std::to_string(++written) + ".json";
    Write(name, text);
    return templates.ErrorOf(name);
  }

  Scene scene;
  // Takes the scene in its initialiser, so it must stay declared after it: members are built in
  // declaration order and destroyed in reverse.
  TemplateFolder templates{scene};
  int written = 0;
};

// The two views share priority 10, but the drawing view starts disabled, so the driving view wins
// until a test enables the other. Members is an object keyed by index, not an array. The second
// member leaves out Radius so that its default can be checked.
const char* RigTemplate = R"({"name": "Rig", "children": [
  {"name": "Main Camera", "components": [
    {"type": "Camera", "FieldOfView": 50, "NearClip": 0.5, "FarClip": 300, "IsMain": true},
    {"type": "CameraBrain", "DefaultBlendTime": 0, "BlendCurve": "Linear"}]},
  {"name": "Player", "position": [-3, 0, 0]},
  {"name": "Enemy", "position": [3, 0, 0]},
  {"name": "Targets", "components": [
    {"type": "TargetGroup", "Members": {"0": {"Target": "@Player", "Weight": 1, "Radius": 0.5},
                                        "1": {"Target": "@Enemy", "Weight": 3}}}]},
  {"name": "Drawing view", "position": [0, 20, -5], "rotation": [70, 0, 0], "components": [
    {"type": "VirtualCamera", "enabled": false, "Priority": 10}]},
  {"name": "Driving view", "rotation": [45, 0, 0], "components": [
    {"type": "VirtualCamera", "Priority": 10, "Group": "@Targets", "MinDistance": 4, "MaxDistance": 60,
     "FramingSize": 0.7, "FieldOfView": 55, "PositionDamping": 0.2, "BlendInTime": 0.5}]}]})";

}  // namespace

// The values from the file are checked before the first frame, because running a frame lets the
// live view overwrite the camera's field of view: 50 from the file becomes 55 from the driving
// view.
TEST_F(CameraTemplateTest, RigLoadsFromATemplateAndFramesItsGroup) {
  Write("rig.json", RigTemplate);
  GameObject& rig = templates.Instantiate("rig.json");
  auto* camera = rig.FindChild("Main Camera")->GetComponent<Camera>();
  auto* brain = rig.FindChild("Main Camera")->GetComponent<CameraBrain>();
  auto* group = rig.FindChild("Targets")->GetComponent<TargetGroup>();
  auto* driving = rig.FindChild("Driving view")->GetComponent<VirtualCamera>();
  auto* drawing = rig.FindChild("Drawing view")->GetComponent<VirtualCamera>();
  // The lines below dereference all five pointers, so a missing component has to end the test
  // here.
  ASSERT_TRUE(camera && brain && group && driving && drawing);

  EXPECT_EQ(scene.GetService<Camera>(), camera);
  EXPECT_EQ(camera->fieldOfView(), 50);
  EXPECT_EQ(camera->farClip(), 300);
  EXPECT_EQ(brain->blendCurve(), BlendCurve::Linear);
  ASSERT_EQ(group->members().size(), 2u);
  EXPECT_EQ(group->members()[0].target.Get(), rig.FindChild("Player"));
  EXPECT_EQ(group->members()[0].radius, 0.5f);
  EXPECT_EQ(group->members()[1].weight, 3);
  EXPECT_EQ(group->members()[1].radius, 0) << "defaults for what the file leaves out";
  EXPECT_EQ(driving->group(), group);
  EXPECT_EQ(driving->blendInTime(), 0.5f);

  scene.RunFrame(Frame60);
  EXPECT_EQ(brain->liveCamera(), driving);
  // The driving view frames the group, so the group's centre has to land in the middle of the
  // screen.
  EXPECT_TRUE(Near(camera->WorldToScreenPoint(group->Center()).pixels, camera->screenSize() * 0.5f));
  // The full 55 is there after one frame although the view has a BlendInTime of 0.5: the first
  // view to go live is not blended in.
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 55);

  drawing->SetEnabled(true);  // equal priority, enabled later: it takes over
  scene.RunFrame(Frame60);
  EXPECT_EQ(brain->liveCamera(), drawing);
}

TEST_F(CameraTemplateTest, WrittenFieldsReadBackTheSame) {
  Write("rig.json", RigTemplate);
  GameObject& rig = templates.Instantiate("rig.json");
  for (const char* name : {"Main Camera", "Targets", "Driving view"}) {
    SCOPED_TRACE(name);
    for (const auto& c : rig.FindChild(name)->components()) {
      // The ordered JSON type keeps fields in the order they were written, so comparing the dumps
      // also compares field order.
      nlohmann::ordered_json first = nlohmann::ordered_json::object();
      JsonFieldWriter writer(first);
      c->Describe(writer);
      // Reading the dump into a fresh component and writing it again gives the same JSON.
      auto copy = (*ComponentRegistry::Find(c->TypeName()))();
      // References are not resolved while reading. The reader collects them here, and the loop
      // after Finish sets each one, so the second dump has to come after that loop.
      std::vector<PendingReference> refs;
      nlohmann::json asRead = nlohmann::json::parse(first.dump());
      JsonFieldReader reader(asRead, "dump.json", "", nullptr, &refs, &rig);
      copy->Describe(reader);
      reader.Finish(c->TypeName());
      for (auto& r : refs) {
        // The dump writes world paths ("@Rig/Player"); resolve them from the scene root.
        ASSERT_TRUE(r.set(scene.Find(r.target.substr(1))));
      }
      nlohmann::ordered_json second = nlohmann::ordered_json::object();
      JsonFieldWriter writer2(second);
      copy->Describe(writer2);
      EXPECT_EQ(first.dump(), second.dump());
    }
  }
}

TEST_F(CameraTemplateTest, BadValuesNameTheFileAndTheField) {
  struct Case {
    const char* component;
    const char* where;
  };
  // The paths are JSON pointers from the template's root, and each case is wrapped as the only
  // component, hence /components/0. When two limits contradict each other the upper one is blamed:
  // NearClip 5 with FarClip 1 reports FarClip. Member keys must run on from 0, so "0" followed by
  // "2" fails at "2". An unknown key such as Wieght is an error too, not ignored.
  const Case cases[] = {
      {R"({"type": "Camera", "FieldOfView": 0})", "/components/0/FieldOfView"},
      {R"({"type": "Camera", "NearClip": 5, "FarClip": 1})", "/components/0/FarClip"},
      {R"({"type": "Camera", "NearClip": -1})", "/components/0/NearClip"},
      {R"({"type": "CameraBrain", "DefaultBlendTime": -2})", "/components/0/DefaultBlendTime"},
      {R"({"type": "CameraBrain", "BlendCurve": "Wobble"})", "/components/0/BlendCurve"},
      {R"({"type": "VirtualCamera", "Binding": "Sideways"})", "/components/0/Binding"},
      {R"({"type": "VirtualCamera", "MinDistance": 9, "MaxDistance": 3})", "/components/0/MaxDistance"},
      {R"({"type": "VirtualCamera", "PositionDamping": -0.1})", "/components/0/PositionDamping"},
      {R"({"type": "VirtualCamera", "FramingSize": 2})", "/components/0/FramingSize"},
      {R"({"type": "VirtualCamera", "Group": "@"})", "/components/0/Group"},
      {R"({"type": "TargetGroup", "Members": {"0": {"Radius": -1}}})", "/components/0/Members/0/Radius"},
      {R"({"type": "TargetGroup", "Members": {"0": {"Weight": 1}, "2": {"Weight": 1}}})",
       "/components/0/Members/2"},
      {R"({"type": "TargetGroup", "Members": {"0": {"Target": "@Nowhere"}}})",
       "/components/0/Members/0/Target"},
      {R"({"type": "TargetGroup", "Members": {"0": {"Wieght": 1}}})", "/components/0/Members/0/Wieght"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    // ErrorOf raises the counter, so the file name in the next check has to be built after this
    // call.
    std::string error = ErrorOf(std::string(R"({"name": "Thing", "components": [)") + c.component + "]}");
    EXPECT_NE(error.find("bad" + std::to_string(written) + ".json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
  scene.RunFrame(Frame60);  // discarded objects are freed at the end of the frame
  EXPECT_TRUE(scene.roots().empty()) << "nothing half-built is left behind";
  EXPECT_EQ(scene.GetService<Camera>(), nullptr);
}
