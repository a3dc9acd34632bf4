// Reads what a scene shows (meshes, strokes, particle bursts, the main camera, the screen UI) into one
// RenderList per frame. No GL here: the list is plain data, so the mapping runs and is tested headless.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/RenderList.h"
#include "engine/render/UiRenderBridge.h"
#include "engine/ui/UiDrawItem.h"

namespace engine {

class Component;
class GameObject;
class Scene;

/// Owned by the host loop next to the Renderer, and kept for the whole run: it caches UI pictures and keeps
/// its scratch storage between frames, so a steady scene allocates next to nothing.
///
/// Build fills the list from the scene as it stands between frames:
/// - every MeshRenderer that is enabled on an active object: its mesh at the object's world pose, scaled by
///   its size times the object's world scale, moved by its offset (in the object's own frame), in its colour;
/// - every LineRenderer likewise, its points as they are (they are world positions);
/// - the particles of every ParticleEffect that is playing (enabled and active, like the others);
/// - the main camera's view (the scene service Camera), or the list's default view when there is none;
/// - the UI's draw list from the UiSystem service, when the scene has one, drawn over everything.
class SceneRenderer {
 public:
  /// Pictures, font and warnings of the UI (see UiRenderBridge).
  UiRenderBridge& ui() { return ui_; }

  /// Replaces `list`'s camera, meshes, polylines, particles and UI with what `scene` shows now. Light and
  /// clear colours are left as the caller set them. Reuses `list`'s storage.
  void Build(Scene& scene, RenderList& list);
  /// Replaces `list`'s meshes, polylines and particles with what `object` and its subtree show, at their
  /// world poses and by the same rules as Build (an inactive `object` shows nothing). Camera, UI, light and
  /// clear colours are left as they are. For pictures of one part of a scene (the enemy icons).
  void BuildObject(const GameObject& object, RenderList& list);

 private:
  // The world pose of an object, carried down the tree so each object costs one step from its parent.
  struct Pose {
    Vec3 position{};
    Quat rotation{};
    Vec3 scale{1, 1, 1};
  };
  enum class Drawn : std::uint8_t { Nothing, Mesh, Line, Particles };
  // What a component draws, by its dynamic type: the answer is found once per type, because a dynamic_cast
  // per component per frame (names compared as strings) cost more than the rest of the walk together.
  Drawn KindOf(const Component& component);
  void BeginWorld(RenderList& list);
  void EndWorld(RenderList& list);
  void Visit(const GameObject& object, const Pose& parent, RenderList& list);

  struct TypeKind {
    const std::type_info* type;
    Drawn kind;
  };
  std::vector<TypeKind> kinds_;
  UiRenderBridge ui_;
  std::vector<UiDrawItem> uiItems_;
  std::size_t polylinesUsed_ = 0;  // polylines filled so far this Build; the rest of the list is reused
};

}  // namespace engine
