/*
 * Checks that JSON templates become the right object trees, and that broken ones fail with a
 * message saying where and leave nothing in the scene. The fixture registers its component types;
 * each test then writes files into a folder, builds them through the library and inspects the live
 * objects, their dump or the journal that OnCreate fills. Builds read from the file are also
 * compared with builds replayed from the checked form, including for a component whose field order
 * changes between calls.
 */
#include "CoreFixture.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Fields.h"
#include "engine/core/Template.h"
#include "tests/support/TemplateFolder.h"

using namespace engine;
using namespace coretest;

namespace {

enum class Mode { Off, On, Auto };
// Indexed by the enum's value, so the order must match Mode: "Auto" sits at 2 and reads as
// Mode::Auto. A new enumerator needs its name at the same position.
constexpr std::string_view ModeNames[] = {"Off", "On", "Auto"};

class Holder : public Component {
 public:
  float speed = 1;
  int count = 0;
  Vec3 offset{};
  Mode mode = Mode::Off;
  Ref<GameObject> target;
  Ref<Holder> peer;
  std::vector<Ref<GameObject>> items;
  bool peerSetAtCreate = false;
  // The strings are the JSON keys, and a key not visited here is reported as an unknown field.
  // peerSetAtCreate is left out, so no file can set it and no dump shows it.
  void Describe(FieldVisitor& v) override {
    v.Field("speed", speed);
    v.Field("count", count);
    v.Field("offset", offset);
    v.Field("mode", mode, ModeNames);
    v.Field("target", target);
    v.Field("peer", peer);
    v.Field("items", items);
  }
  void OnCreate() override {
    // False only when a file set peer but it does not resolve yet, which would mean OnCreate ran
    // before references were filled in. A Holder without a peer passes through the second half.
    peerSetAtCreate = bool(peer) || !peer.WasSet();
    Journal().push_back("create:" + gameObject().name());
  }
};

// Uses its reference without a check, so a file must set it.
class Needy : public Component {
 public:
  Ref<GameObject> target;
  void Describe(FieldVisitor& v) override { v.Field("target", target, Required); }
};

// Visits its fields in a different order on every other call: a description the checked form cannot replay.
class Fickle : public Component {
 public:
  float a = 0, b = 0;
  void Describe(FieldVisitor& v) override {
    static int calls = 0;
    // The counter is shared by all Fickle objects and lives as long as the process, so the order
    // depends on every earlier visit: call 0 gives a then b, call 1 gives b then a.
    if (calls++ % 2) {
      v.Field("b", b);
      v.Field("a", a);
    } else {
      v.Field("a", a);
      v.Field("b", b);
    }
  }
};

class TemplateTest : public CoreTest {
 protected:
  void SetUp() override {
    CoreTest::SetUp();
    ComponentRegistry::Register<Holder>("Holder");
    ComponentRegistry::Register<Needy>("Needy");
    ComponentRegistry::Register<Fickle>("Fickle");
  }
  void Write(const std::string& name, const std::string& text) { templates.Write(name, text); }
  std::string ErrorOf(const std::string& name) { return templates.ErrorOf(name); }
  TemplateLibrary& library() { return templates.Library(); }
  TemplateFolder templates{scene};
};

}  // namespace

TEST_F(TemplateTest, BuildsTreeResolvesReferencesThenCreates) {
  Write("inner.json", R"({"name":"Inner","components":[{"type":"Holder","target":"@"}]})");
  // Root's components point at A and B, which come later in the text, so these references can only
  // be resolved once those objects exist. For peer, a Ref<Holder>, "@A" means the Holder on A
  // rather than A itself.
  Write("outer.json", R"({"name":"Root","layer":3,"components":[
      {"type":"Holder","speed":2.5,"count":7,"offset":[1,2,3],"mode":"Auto",
       "target":"@A/B","peer":"@A","items":["@","@A",null]}],
    "children":[{"name":"A","position":[1,0,0],"components":[{"type":"Holder","peer":"@"}],
                 "children":[{"name":"B"}]},
                {"template":"inner.json","name":"Nested","position":[0,5,0]}]})");
  GameObject& root = library().Instantiate(scene, {"outer.json"}, Vec3{10, 0, 0}, Quat::Identity());
  auto* h = root.GetComponent<Holder>();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->speed, 2.5f);
  EXPECT_EQ(h->count, 7);
  EXPECT_EQ(h->mode, Mode::Auto);
  EXPECT_EQ(h->target.Get(), root.FindPath("A/B"));
  EXPECT_EQ(h->peer.Get(), root.FindChild("A")->GetComponent<Holder>());
  // null keeps its slot as an empty reference, so the count is 3 and not 2.
  ASSERT_EQ(h->items.size(), 3u);
  EXPECT_EQ(h->items[0].Get(), &root);
  EXPECT_FALSE(h->items[2]);
  EXPECT_TRUE(h->peerSetAtCreate);
  EXPECT_EQ(root.layer(), 3);
  EXPECT_NEAR(root.FindChild("A")->transform().position().x, 11, 1e-5);
  // A nested template's references stay inside its own file.
  GameObject* nested = root.FindChild("Nested");
  ASSERT_NE(nested, nullptr);
  EXPECT_EQ(nested->GetComponent<Holder>()->target.Get(), nested);
  EXPECT_NEAR(nested->transform().localPosition().y, 5, 1e-5);
  // Parents come before children and siblings in file order; B has no Holder and leaves no entry.
  // Nested appears under the name its entry gives, so the change from "Inner" came before
  // OnCreate.
  EXPECT_EQ(Journal(), (std::vector<std::string>{"create:Root", "create:A", "create:Nested"}));
}

TEST_F(TemplateTest, TwoInstancesAreIndependentCopies) {
  Write("t.json", R"({"name":"T","components":[{"type":"Holder","target":"@"}]})");
  auto& a = library().Instantiate(scene, {"t.json"});
  auto& b = library().Instantiate(scene, {"t.json"});
  EXPECT_EQ(a.GetComponent<Holder>()->target.Get(), &a);
  EXPECT_EQ(b.GetComponent<Holder>()->target.Get(), &b);
}

TEST_F(TemplateTest, BrokenTemplatesNameFileAndPath) {
  struct Case {
    std::string text;
    const char* expected;
  };
  // Inline children nested far deeper than any scene (20,000 levels): an error, not a stack overflow.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += R"({"children":[)";
  deep += "{}";
  for (int i = 0; i < 20000; ++i) deep += "]}";
  // Paths count from zero: /children/1/position/1 is y of the second child. 1e39 fits a double but
  // not a float, whose limit is about 3.4e38, while 1e999 fits neither. Positions add up along the
  // tree: the parent at 60000 passes, its child at 60000 + 60000 = 120000 does not. The case that
  // nests bad.json refers to itself and must end at the depth limit.
  const Case cases[] = {
      {R"({"name":"X","components":[{"type":"Nope"}]})",
       "bad.json: /components/0/type: unknown component type"},
      {R"({"components":[{"type":"Holder","speeed":1}]})", "bad.json: /components/0/speeed: unknown field"},
      {R"({"components":[{"type":"Holder","speed":"fast"}]})",
       "bad.json: /components/0/speed: expected a number"},
      {R"({"components":[{"type":"Holder","count":1.5}]})", "/components/0/count: expected a whole number"},
      {R"({"components":[{"type":"Holder","mode":"Sometimes"}]})", "/components/0/mode: unknown value"},
      {R"({"components":[{"type":"Holder","target":"@Missing"}]})",
       "/components/0/target: unresolved reference"},
      {R"({"children":[{"name":"A"}],"components":[{"type":"Holder","peer":"@A"}]})",
       "/components/0/peer: \"@A\" has no Holder component"},
      {R"({"children":[{"template":"absent.json"}]})",
       "/children/0/template: template \"absent.json\" not found"},
      {R"({"layer":40})", "/layer: expected a layer from 0 to 31"},
      {R"({"name":"X",)", "bad.json: /: not valid JSON (line 1)"},
      {R"({"children":[{"template":"bad.json"}]})", "nested too deeply"},
      {deep, "nested too deeply"},
      {R"({"components":[{"type":"Needy"}]})", "bad.json: /components/0/target: a reference is required"},
      {R"({"components":[{"type":"Needy","target":null}]})",
       "bad.json: /components/0/target: a reference is required"},
      {R"({"components":[{"type":"Holder","speed":1e999}]})",
       "bad.json: /components/0/speed: number out of range"},
      {R"({"children":[{},{"position":[0,-1e999,0]}]})",
       "bad.json: /children/1/position/1: number out of range"},
      {R"({"components":[{"type":"Holder","speed":1e39}]})",
       "bad.json: /components/0/speed: number out of range"},
      // An object's own pose is held to the float range as fields are: 1e308 became an infinite position that
      // passed the boot check and stopped the game in the physics.
      {R"({"children":[{"name":"RearWheels","position":[0,0.45,1e308]}]})",
       "bad.json: /children/0/position/2: number out of range"},
      {R"({"scale":[1,-1e39,1]})", "bad.json: /scale/1: number out of range"},
      {std::string(R"({"name":"X"})") + '\0' + "{", "bad.json: /: not valid JSON (line 1): a NUL byte"},
      // Inside the float range, yet no body can stand there: the first sum or step made it infinite.
      {R"({"children":[{"name":"Far","position":[0,0,3e38]}]})",
       "bad.json: /children/0/position: the object would stand at [0, 0, 3e+38]"},
      {R"({"position":[60000,0,0],"children":[{"position":[60000,0,0]}]})",
       "bad.json: /children/0/position: the object would stand at [120000, 0, 0]"},
      // Paths stay in the assets folder: the error names the file that refers, never the file referred to.
      {R"({"children":[{"template":"/etc/hostname"}]})",
       R"(bad.json: /children/0/template: "/etc/hostname": an absolute path leaves the assets folder)"},
      {R"({"children":[{"template":"sub/../../outside.json"}]})",
       R"(bad.json: /children/0/template: "sub/../../outside.json": a path with ".." leaves the assets folder)"},
  };
  for (const Case& c : cases) {
    Write("bad.json", c.text);
    // Every case reuses the name bad.json, so whatever the library kept from the one before must
    // go, or it could answer for the new text.
    templates.DropCache();
    std::string err = ErrorOf("bad.json");
    EXPECT_NE(err.find(c.expected), std::string::npos)
        << c.text.substr(0, 200) << "\n  gave: " << err.substr(0, 200);
    // There is no DropCache between the two calls, so what the first failure left in the library
    // must not change the answer.
    EXPECT_EQ(ErrorOf("bad.json"), err) << "a second build must fail the same way";
    Frames(1);
    EXPECT_EQ(scene.roots().size(), 0u) << "a failed template left objects behind: " << c.text.substr(0, 200);
  }
}

TEST_F(TemplateTest, DumpListsObjectsAndFields) {
  Write("t.json", R"({"name":"T","components":[{"type":"Holder","speed":3,"target":"@"}]})");
  library().Instantiate(scene, {"t.json"});
  auto dump = DumpScene(scene);
  auto& obj = dump["objects"][0];
  EXPECT_EQ(obj["name"], "T");
  EXPECT_EQ(obj["components"][0]["type"], "Holder");
  EXPECT_EQ(obj["components"][0]["speed"], 3.0);
  // The file says "@", relative to its own root; the dump names that object from the scene, so T
  // appears as "@T".
  EXPECT_EQ(obj["components"][0]["target"], "@T");
}

// The first build (or the boot's check) reads the JSON; later ones come from the checked form. They must give
// the same tree: names, layers, flags, poses, every field, references to the right copy and the right
// component, and the same creation order.
TEST_F(TemplateTest, BuildsFromTheCheckedFormMatchTheFirstBuild) {
  Write("inner.json", R"({"name":"Inner","components":[{"type":"Holder","target":"@","speed":4}]})");
  // "@A#1" picks A's second Holder, counted from zero, which is why A carries two. The entry for
  // inner.json sets layer, active and position, so overrides on a nested file are compared too.
  Write("outer.json", R"({"name":"Root","layer":3,"rotation":[0,30,0],"scale":[2,2,2],"components":[
      {"type":"Holder","speed":2.5,"count":7,"offset":[1,2,3],"mode":"Auto",
       "target":"@A/B","peer":"@A#1","items":["@","@A",null,"@Nested"]},
      {"type":"Holder","enabled":false}],
    "children":[{"name":"A","position":[1,0,0],"components":[{"type":"Holder","peer":"@"},{"type":"Holder"}],
                 "children":[{"name":"B","active":false}]},
                {"template":"inner.json","name":"Nested","layer":5,"active":false,"position":[0,5,0]}]})");
  // Each build in turn, at the same place: from the file (a fresh library), from the form the boot's check
  // wrote down, and once more from that form.
  auto build = [&](TemplateLibrary& from) -> std::pair<std::string, std::vector<std::string>> {
    TakeJournal();
    GameObject& root = from.Instantiate(scene, {"outer.json"}, Vec3{10, 0, 0}, Quat::Identity());
    std::string dump = DumpScene(scene)["objects"].dump();
    // The dump is already text by now. The tree must go before the next build, or that build's
    // dump would list two roots and never match.
    scene.DestroyImmediate(&root);
    Frames(1);
    return {dump, TakeJournal()};
  };
  TemplateLibrary fresh(templates.Path().string());
  const auto fromFile = build(fresh);
  library().Validate(scene, {"outer.json"});
  EXPECT_EQ(build(library()), fromFile);
  EXPECT_EQ(build(library()), fromFile);

  // The comparisons above see references only as text; this tree is kept alive to check that they
  // point into this very copy.
  GameObject& second = library().Instantiate(scene, {"outer.json"});
  auto* h = second.GetComponent<Holder>();
  GameObject* childA = second.FindChild("A");
  EXPECT_EQ(h->target.Get(), second.FindPath("A/B"));
  EXPECT_EQ(h->peer.Get(), childA->components()[1].get());
  ASSERT_EQ(h->items.size(), 4u);
  EXPECT_EQ(h->items[1].Get(), childA);
  EXPECT_FALSE(h->items[2]);
  EXPECT_EQ(h->items[3].Get(), second.FindChild("Nested"));
  EXPECT_FALSE(second.components()[1]->enabled());
  // Root has two Holders and "@" carries no index, so the first is taken, the same one
  // GetComponent returns.
  EXPECT_EQ(childA->GetComponent<Holder>()->peer.Get(), h);
  GameObject* nested = second.FindChild("Nested");
  EXPECT_EQ(nested->layer(), 5);
  EXPECT_FALSE(nested->activeSelf());
  EXPECT_EQ(nested->GetComponent<Holder>()->target.Get(), nested);
  EXPECT_EQ(nested->GetComponent<Holder>()->speed, 4.0f);
}

TEST_F(TemplateTest, ADescriptionThatVisitsOtherFieldsIsReadFromTheFileAgain) {
  Write("f.json", R"({"name":"F","components":[{"type":"Fickle","a":1,"b":2}]})");
  // The unequal values expose a mix-up: if fields were replayed by position in the other order, a
  // would be 2 and b would be 1. Repeated builds give the library the chance to replay what it
  // kept.
  for (int i = 0; i < 4; ++i) {
    auto* f = library().Instantiate(scene, {"f.json"}).GetComponent<Fickle>();
    EXPECT_EQ(f->a, 1.0f) << "build " << i;
    EXPECT_EQ(f->b, 2.0f) << "build " << i;
  }
  Frames(1);
  // One root per build: a replay given up partway must not leave a half-built object as a fifth.
  EXPECT_EQ(scene.roots().size(), 4u);
}
