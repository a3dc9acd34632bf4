// Arrows at the screen's edge towards the enemies the driving view does not show.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

namespace engine {
class Camera;
}

namespace game {

/// On a full-screen UI object whose children are the markers (arrow images pointing up, inactive as
/// authored). While the vehicle drives, every live enemy whose body is off the screen (or behind the camera)
/// gets a marker, nearest enemy first: it sits on the screen's edge,
/// inset by `margin` (`topMargin` at the top, clear of the level label and the pause button), in the enemy's
/// bearing from the vehicle as the camera is turned (ahead is up, to the right is right, behind is down), and
/// points that way. The driving view stands behind the vehicle, so an enemy beside or behind it is out of
/// sight: the marker tells which way to turn. The rest are hidden, and all of them outside the drive.
class EnemyMarkers : public engine::Component {
 public:
  float margin = 34;
  float topMargin = 150;

  void Describe(engine::FieldVisitor& v) override;
  void OnFrame() override;

  /// Where a marker goes for an enemy on this bearing (screen x right, y up, any length), on the edge of the
  /// rectangle `half` (half its width and height, from the screen's centre) inset as above; and the turn of
  /// the marker about z in degrees (counter-clockwise on the screen, from up).
  struct Place {
    engine::Vec2 offset;
    float degrees = 0;
  };
  static Place OnEdge(engine::Vec2 bearing, engine::Vec2 half, float top, float side);

 private:
  bool OnScreen(const engine::Camera& camera, engine::Vec3 at, float inset) const;
  void HideFrom(std::size_t first);

  std::vector<engine::Ref<engine::GameObject>> _markers;
};

}  // namespace game
