/*
 * Builds the drawing aids when the prepare phase begins, removes them when play starts, and
 * colours the outline by where the pointer is. Show puts a panel, an outline and ghost wheels
 * under one guides object and keeps references to that object, the surface and the outline; Hide
 * destroys the object and empties the references. An empty outline reference is what keeps OnFrame
 * idle outside drawing. The service slots must be filled before OnCreate, which uses the game
 * manager unchecked.
 */
#include "game/drawing/DrawingGuides.h"

#include <cmath>
#include <vector>

#include "engine/camera/Camera.h"
#include "engine/core/Scene.h"
#include "engine/physics/components/BoxCollider.h"
#include "engine/render/components/MeshRenderer.h"
#include "game/core/Config.h"
#include "game/core/GameManager.h"
#include "game/core/LevelCreator.h"
#include "game/core/LevelPrefab.h"
#include "game/core/ServiceLocator.h"
#include "game/vehicle/WheelMirrorInitializer.h"

namespace game {

namespace {

constexpr int DrawingSurfaceLayer = 6;

// Depth-first search that returns the first match. Layer, name and BoxCollider must all agree, so
// callers can use the collider without a null check.
engine::GameObject* FindSurface(engine::GameObject& root) {
  if (root.layer() == DrawingSurfaceLayer && root.name() == "DrawingSurface" &&
      root.GetComponent<engine::BoxCollider>())
    return &root;
  for (const auto& child : root.children())
    if (child->IsAlive())
      if (engine::GameObject* found = FindSurface(*child)) return found;
  return nullptr;
}

// Returns 0, 1 or 2 for x, y or z. A tie goes to the earlier axis: {2, 1, 0.1} gives 2, {1, 1, 1}
// gives 0.
int ThinnestAxis(engine::Vec3 half) {
  return half.x <= half.y && half.x <= half.z ? 0 : half.y <= half.z ? 1 : 2;
}

engine::MeshRenderer& AddMesh(engine::GameObject& o, engine::MeshShape shape, engine::Color color,
                              engine::Vec3 size) {
  auto& mesh = o.AddComponent<engine::MeshRenderer>();
  mesh.mesh = shape;
  mesh.color = color;
  mesh.size = size;
  return mesh;
}

}  // namespace

void DrawingGuides::Describe(engine::FieldVisitor& v) {
  v.Field("panelColor", panelColor);
  v.Field("outlineColor", outlineColor);
  v.Field("offSurfaceColor", offSurfaceColor);
  v.Field("ghostWheelColor", ghostWheelColor);
  v.Field("outlineWidth", outlineWidth);
}

void DrawingGuides::OnCreate() {
  GameManager* gm = ServiceLocator::GameManager();
  gm->OnPreparePhase.Add(this, &DrawingGuides::Show);
  gm->OnPlaying.Add(this, &DrawingGuides::Hide);
  gm->OnStart.Add(this, &DrawingGuides::Hide);
}

void DrawingGuides::Show() {
  // Without this, a second OnPreparePhase with no OnPlaying in between would leave the earlier set
  // of guides in the scene.
  Hide();
  LevelPrefab* level = ServiceLocator::LevelCreator()->CurrentLevel();
  if (!level) return;
  engine::GameObject& guides = scene().CreateObject("DrawingGuides", &level->gameObject());
  _guides = &guides;

  if (engine::GameObject* surface = FindSurface(level->gameObject())) {
    _surface = surface;
    const auto* box = surface->GetComponent<engine::BoxCollider>();
    const engine::Transform& t = surface->transform();
    engine::Vec3 half = engine::Scale(t.lossyScale(), box->size) * 0.5f;
    engine::Vec3 centre = t.TransformPoint(box->center);
    engine::GameObject& panel = scene().CreateObject("Panel", &guides);
    panel.transform().SetPosition(centre);
    panel.transform().SetRotation(t.rotation());
    AddMesh(panel, engine::MeshShape::Box, panelColor, engine::Scale(t.lossyScale(), box->size));
    // The outline runs round the surface's face across the view: its two larger sides.
    engine::GameObject& outline = scene().CreateObject("Outline", &guides);
    auto& line = outline.AddComponent<engine::LineRenderer>();
    line.width = outlineWidth;
    line.color = outlineColor;
    line.onTop = true;
    int thin = ThinnestAxis(half);
    engine::Vec3 axes[3] = {{half.x, 0, 0}, {0, half.y, 0}, {0, 0, half.z}};
    // The two axes after the thin one, wrapping round, span the face: with thin 2 they are x and
    // y, with thin 1 they are z and x.
    engine::Vec3 a = t.rotation() * axes[(thin + 1) % 3], b = t.rotation() * axes[(thin + 2) % 3];
    // The first corner is repeated to close the loop.
    line.points = {centre + a + b, centre + a - b, centre - a - b, centre - a + b, centre + a + b};
    _outline = &line;
  }

  const Config* config = ServiceLocator::Config();
  std::vector<WheelMirrorInitializer*> spawners;
  level->gameObject().GetComponentsInChildren(spawners, false);
  for (WheelMirrorInitializer* spawner : spawners) {
    engine::Vec3 p = spawner->transform().position();
    // Only the first and last offsets get a ghost, and the list must not be empty: with {-1, 0, 1}
    // and a spawner at x 5, the ghosts stand at x 4 and 6.
    for (float offset : {config->OffsetPositions.front(), config->OffsetPositions.back()}) {
      engine::GameObject& ghost = scene().CreateObject("GhostWheel", &guides);
      ghost.transform().SetPosition(p + engine::Vec3{offset, 0, 0});
      // The wheel's own shape: a disc 0.9 across turning about x.
      ghost.transform().SetRotation(engine::Quat::Euler(0, 0, 90));
      AddMesh(ghost, engine::MeshShape::Cylinder, ghostWheelColor, {0.9f, 0.06f, 0.9f});
    }
  }
}

void DrawingGuides::Hide() {
  // The panel, outline and ghosts are children of this object and go with it. When nothing is
  // shown the reference is empty, so a repeated Hide does nothing.
  if (engine::GameObject* g = _guides.Get()) scene().Destroy(g);
  _guides.Reset();
  _surface.Reset();
  _outline.Reset();
}

bool DrawingGuides::PointerOnSurface() const {
  const engine::GameObject* surface = _surface.Get();
  const auto* camera = scene().GetService<engine::Camera>();
  // With nothing to test against, the pointer counts as on the surface, so the outline keeps its
  // normal colour.
  if (!surface || !camera) return true;
  const auto* box = surface->GetComponent<engine::BoxCollider>();
  const engine::Transform& t = surface->transform();
  engine::Ray ray = camera->ScreenPointToRay(scene().input().PointerPosition());
  // In the box's own frame: the ray meets the surface's mid-plane across its thinnest side, inside the rest.
  engine::Vec3 o = t.InverseTransformPoint(ray.origin) - box->center;
  engine::Vec3 d = t.InverseTransformDirection(ray.direction);
  engine::Vec3 half = box->size * 0.5f;
  int thin = ThinnestAxis(half);
  float od[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z}, hd[3] = {half.x, half.y, half.z};
  // A ray almost parallel to the mid-plane has no usable crossing, and the division below needs a
  // divisor away from zero.
  if (std::fabs(dd[thin]) < 1e-6f) return false;
  float s = -od[thin] / dd[thin];
  if (s < 0) return false;
  // The thin axis is skipped because s was chosen to make that coordinate zero.
  for (int i = 0; i < 3; ++i)
    if (i != thin && std::fabs(od[i] + dd[i] * s) > hd[i]) return false;
  return true;
}

void DrawingGuides::OnFrame() {
  engine::LineRenderer* line = _outline.Get();
  if (!line) return;
  const engine::Input& input = scene().input();
  bool off = input.PointerHeld() && !PointerOnSurface();
  line->color = off ? offSurfaceColor : outlineColor;
}

}  // namespace game
