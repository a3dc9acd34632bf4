// Everything one frame shows, as plain data: the camera, lit meshes, camera-facing ribbons, particles and the
// screen-space UI drawn over them. Built by the game each frame and handed to Renderer::Draw; no GL types
// here.
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

/// A texture made by the Renderer (LoadTexture, CreateTexture). 0 means none: a plain colour.
using TextureId = std::uint32_t;

/// The viewpoint, in the world frame (x right, y up, z forward, left-handed): the camera looks along its
/// rotation's +z with its +y up.
struct CameraView {
  Vec3 position{0, 0, -10};
  Quat rotation{};
  /// Vertical field of view in degrees.
  float fovY = 60.0f;
  float nearPlane = 0.1f;
  float farPlane = 500.0f;
};

/// The built-in unit meshes. Sphere: diameter 1. Box: 1x1x1. Cylinder: diameter 1, height 1 along y.
/// Capsule: diameter 1, height 2 along y (as capsule colliders are usually given). Plane: 1x1 in x-z, facing
/// +y. All are centred on the origin.
enum class MeshKind : std::uint8_t { Sphere, Box, Cylinder, Capsule, Plane };
inline constexpr int MeshKindCount = 5;

/// One lit, solid mesh. `scale` multiplies the unit mesh along its own axes before rotating. A colour with
/// alpha below 1 is drawn blended, after every opaque mesh.
struct MeshInstance {
  MeshKind kind = MeshKind::Sphere;
  Vec3 position{};
  Quat rotation{};
  Vec3 scale{1, 1, 1};
  Color color{};
  /// Side of a world-space checker drawn over the surface's upward faces (x-z cells); 0 for none. Ground with
  /// a pattern shows motion that a flat colour hides.
  float grid = 0.0f;
};

/// A stroke drawn as a flat ribbon `width` world units wide that turns to face the camera, through `points`
/// (world positions, in order). Unlit. A single point (or points all in one place) draws a round dot one
/// and a half widths across, so the shortest stroke still shows; no points draw nothing. `onTop` lines are
/// drawn after everything else in the world and are never hidden behind it.
struct Polyline {
  std::vector<Vec3> points{};
  float width = 0.1f;
  Color color{};
  bool onTop = false;
};

/// One camera-facing round particle, `size` world units across. Unlit, blended.
struct Particle {
  Vec3 position{};
  float size = 0.1f;
  Color color{};
};

/// A screen rectangle in pixels, origin at the bottom left: (x, y) is its lower-left corner before rotation.
/// It turns by `rotationDeg` counter-clockwise about its pivot, given as a fraction of its size ((0.5, 0.5)
/// is the centre). With a texture, the image fills the rectangle (its top row at the top edge), tinted by
/// `color`; `uvMin`/`uvMax` pick a sub-rectangle of it (u right, v down from the image's top-left).
struct UiQuad {
  float x = 0, y = 0, w = 0, h = 0;
  float rotationDeg = 0;
  Vec2 pivot{0.5f, 0.5f};
  Color color{};
  TextureId texture = 0;
  Vec2 uvMin{0, 0};
  Vec2 uvMax{1, 1};
};

/// A line (or lines, split at '\n') of UTF-8 text in the renderer's font. (x, y) is in pixels from the bottom
/// left: y is the first line's baseline; x is the left end, the centre or the right end of each line by
/// `align`. Characters the font atlas lacks are drawn as '?'.
struct UiText {
  enum class Align : std::uint8_t { Left, Center, Right };
  std::string text{};
  float x = 0, y = 0;
  float pixelHeight = 24.0f;
  Color color{};
  Align align = Align::Left;
};

/// The UI is drawn in list order, later elements over earlier ones.
using UiElement = std::variant<UiQuad, UiText>;

/// One frame's content. Owned by the caller; the renderer reads it during Draw and keeps nothing.
struct RenderList {
  CameraView camera;
  Color clearColor{0.53f, 0.74f, 0.93f, 1.0f};
  /// The direction the light travels (from the light into the scene), world frame; need not be unit length.
  Vec3 lightDirection{-0.35f, -1.0f, 0.45f};
  Color lightColor{1.0f, 0.97f, 0.9f, 1.0f};
  /// Ambient light from above and from below; mixed by how much a surface faces up, so undersides stay
  /// readable.
  Color ambientSky{0.45f, 0.5f, 0.6f, 1.0f};
  Color ambientGround{0.3f, 0.27f, 0.22f, 1.0f};
  std::vector<MeshInstance> meshes{};
  std::vector<Polyline> polylines{};
  std::vector<Particle> particles{};
  std::vector<UiElement> ui{};
};

}  // namespace engine
