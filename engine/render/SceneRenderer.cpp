/*
 * Walks the object tree depth first, turning enabled components into meshes, strokes and particles
 * in a RenderList; Build then adds the camera and UI. Both public builders must bracket Visit with
 * BeginWorld and EndWorld, because polylinesUsed_ counts the strokes filled in between and
 * EndWorld cuts off the leftovers. Visit hands each object's world pose to its children, while
 * KindOf remembers across frames what each component type draws.
 */
#include "engine/render/SceneRenderer.h"

#include <bit>
#include <cstdint>

#include "engine/camera/Camera.h"
#include "engine/core/Cxx20.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/components/LineRenderer.h"
#include "engine/render/components/MeshRenderer.h"
#include "engine/render/components/ParticleEffect.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

// Visit casts a MeshShape straight to a MeshKind, so reordering either enum alone would draw the
// wrong shapes.
static_assert(int(MeshShape::Sphere) == int(MeshKind::Sphere) && int(MeshShape::Box) == int(MeshKind::Box) &&
                  int(MeshShape::Cylinder) == int(MeshKind::Cylinder) &&
                  int(MeshShape::Capsule) == int(MeshKind::Capsule) &&
                  int(MeshShape::Plane) == int(MeshKind::Plane),
              "scene mesh shapes and renderer mesh kinds are numbered alike");

// A burst's pattern follows from where and how often it was played, so a replay shows the same sparks and
// two spheres breaking at once do not throw identical ones.
std::uint32_t BurstSeed(const ParticleEffect& effect) {
  Vec3 o = effect.origin();
  // FNV-1a's constants, but mixing in a whole 32-bit word at a time instead of a byte. The
  // unsigned products wrap by design.
  std::uint32_t h = 2166136261u;
  for (float f : {o.x, o.y, o.z}) h = (h ^ std::bit_cast<std::uint32_t>(f)) * 16777619u;
  return (h ^ static_cast<std::uint32_t>(effect.plays())) * 16777619u;
}

}  // namespace

void SceneRenderer::BeginWorld(RenderList& list) {
  list.meshes.clear();
  list.particles.clear();
  // The polylines are not cleared, since that would free each one's point storage; Visit
  // overwrites them from the front.
  polylinesUsed_ = 0;
}

// Shrinking keeps the rest's storage; entries past the end are only freed when the stroke count drops.
void SceneRenderer::EndWorld(RenderList& list) { list.polylines.resize(polylinesUsed_); }

void SceneRenderer::BuildObject(const GameObject& object, RenderList& list) {
  BeginWorld(list);
  // Only the object's own flag is tested here, so it is drawn even under an inactive parent.
  if (object.IsAlive() && object.activeSelf()) {
    Pose parent;
    // Starting from the parent's world pose lets Visit apply the object's own local transform
    // exactly once; an object without a parent starts from the identity.
    if (const GameObject* p = object.parent()) {
      parent.position = p->transform().position();
      parent.rotation = p->transform().rotation();
      parent.scale = p->transform().lossyScale();
    }
    Visit(object, parent, list);
  }
  EndWorld(list);
}

void SceneRenderer::Build(Scene& scene, RenderList& list) {
  BeginWorld(list);
  list.ui.clear();
  const Pose root{};
  for (const auto& object : scene.roots())
    if (object->IsAlive() && object->activeSelf()) Visit(*object, root, list);
  EndWorld(list);

  if (const Camera* camera = scene.GetService<Camera>()) {
    const Transform& t = camera->transform();
    list.camera.position = t.position();
    list.camera.rotation = t.rotation();
    list.camera.fovY = camera->shownFieldOfView();
    list.camera.nearPlane = camera->nearClip();
    list.camera.farPlane = camera->farClip();
  } else {
    // The list is reused between frames, so without this reset it would keep the view of a camera
    // that is gone.
    list.camera = CameraView{};
  }

  if (auto* uiSystem = scene.GetService<UiSystem>()) {
    uiSystem->BuildDrawList(uiItems_);
    ui_.Append(uiItems_, list.ui);
  }
}

SceneRenderer::Drawn SceneRenderer::KindOf(const Component& component) {
  // typeid of a reference gives the dynamic type, so a class derived from MeshRenderer gets its
  // own entry, and the casts below still find it to be a mesh.
  const std::type_info* type = &typeid(component);
  for (const TypeKind& k : kinds_)
    if (k.type == type) return k.kind;
  // A type seen for the first time (or the same type's info from another module, which just adds an entry).
  Drawn kind = dynamic_cast<const MeshRenderer*>(&component)     ? Drawn::Mesh
               : dynamic_cast<const LineRenderer*>(&component)   ? Drawn::Line
               : dynamic_cast<const ParticleEffect*>(&component) ? Drawn::Particles
                                                                 : Drawn::Nothing;
  // Nothing is stored too, so types that draw nothing also pay for the casts once.
  kinds_.push_back({type, kind});
  return kind;
}

void SceneRenderer::Visit(const GameObject& object, const Pose& parent, RenderList& list) {
  const Transform& t = object.transform();
  // The same composition as Transform's world accessors, done once per object instead of once per ancestor.
  Pose pose;
  // Scale, then turn, then move: under an unturned parent at x = 10 with scale 2, a local x of 1
  // lands at 12.
  pose.position = parent.position + parent.rotation * Scale(parent.scale, t.localPosition());
  pose.rotation = parent.rotation * t.localRotation();
  pose.scale = Scale(parent.scale, t.localScale());

  for (const auto& owned : object.components()) {
    const Component& c = *owned;
    if (!c.IsAlive() || !c.enabled()) continue;
    switch (KindOf(c)) {
      case Drawn::Nothing:
        break;
      case Drawn::Mesh: {
        const auto& mesh = static_cast<const MeshRenderer&>(c);
        MeshInstance m;
        m.kind = static_cast<MeshKind>(mesh.mesh);
        // The offset grows with the object's scale but not with the mesh's size: at scale 2 and
        // size 3, an offset of 1 moves the mesh by 2 while its scale is 6.
        m.position = pose.position + pose.rotation * Scale(pose.scale, mesh.offset);
        m.rotation = pose.rotation;
        m.scale = Scale(pose.scale, mesh.size);
        // Scene cylinders are 2 high like capsules; the renderer's unit cylinder is 1 high.
        if (mesh.mesh == MeshShape::Cylinder) m.scale.y *= 2.0f;
        m.color = mesh.color;
        m.grid = mesh.grid;
        list.meshes.push_back(m);
        break;
      }
      case Drawn::Line: {
        const auto& line = static_cast<const LineRenderer&>(c);
        if (line.points.empty()) break;
        // A slot is added only when the earlier ones are used up. A reused slot still holds an old
        // stroke, so each field of Polyline has to be written here.
        if (polylinesUsed_ == list.polylines.size()) list.polylines.emplace_back();
        Polyline& p = list.polylines[polylinesUsed_++];
        p.points.assign(line.points.begin(), line.points.end());
        p.width = line.width;
        p.color = line.color;
        p.onTop = line.onTop;
        break;
      }
      case Drawn::Particles: {
        const auto& effect = static_cast<const ParticleEffect&>(c);
        if (!effect.IsPlaying()) break;
        // No particle state is kept between frames: the burst is rebuilt from the effect's fields,
        // with a seed that holds for the whole play, and the time since it started selects the
        // moment shown.
        ParticleBurst burst;
        burst.origin = effect.origin();
        burst.count = effect.count;
        burst.speed = effect.speed;
        burst.size = effect.size;
        burst.lifetime = effect.lifetime;
        burst.color = effect.color;
        burst.seed = BurstSeed(effect);
        burst.AppendParticles(static_cast<float>(object.scene().time().gameTime - effect.playedAt()),
                              list.particles);
        break;
      }
    }
  }
  // Reached even when the object draws nothing itself, so an empty parent still passes its pose
  // down; an inactive child drops its whole subtree.
  for (const auto& child : object.children())
    if (child->IsAlive() && child->activeSelf()) Visit(*child, pose, list);
}

}  // namespace engine
