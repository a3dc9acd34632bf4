/*
 * Each frame turns the enemies out of view into arrows on the edge of the screen. OnFrame collects
 * this scene's enemy positions, sorts them by distance from the vehicle's body and hands markers
 * out from the front of the list. OnScreen drops the enemies already in view, OnEdge does the
 * geometry without touching any object, and HideFrom switches off the markers left over.
 */
#include "game/ui/EnemyMarkers.h"

#include <algorithm>
#include <cmath>

#include "engine/camera/Camera.h"
#include "engine/core/AuthoredCheck.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Play.h"
#include "game/vehicle/EnemyController.h"
#include "game/vehicle/PlayerConnectedPart.h"

namespace game {

void EnemyMarkers::Describe(engine::FieldVisitor& v) {
  // NaN fails the first test and infinity the second, so neither can reach the edge arithmetic.
  auto notNegative = [](float x) { return x >= 0 && std::isfinite(x); };
  v.Field("_markers", _markers);
  engine::RuledField(v, "margin", margin, notNegative, "must not be negative");
  engine::RuledField(v, "topMargin", topMargin, notNegative, "must not be negative");
}

EnemyMarkers::Place EnemyMarkers::OnEdge(engine::Vec2 bearing, engine::Vec2 half, float top, float side) {
  const float length = std::sqrt(bearing.x * bearing.x + bearing.y * bearing.y);
  // An enemy straight above or below the body has no level bearing; it counts as ahead instead of
  // dividing by zero.
  engine::Vec2 d = length > 1e-6f ? engine::Vec2{bearing.x / length, bearing.y / length} : engine::Vec2{0, 1};
  // The inset rectangle, from the centre: its right and left at half.x - side, its top at half.y - top and
  // its bottom at -(half.y - side). The ray from the centre leaves it through the nearest of its sides.
  const float right = std::max(half.x - side, 0.0f);
  // An inset wider than the half screen gives 0, so the marker stops at the centre and never
  // crosses to the opposite side.
  const float up = std::max(half.y - top, 0.0f), down = std::max(half.y - side, 0.0f);
  float reach = 1e30f;
  // With half (200, 400), side 34, top 150 and bearing (3, 4), d is (0.6, 0.8): the right side is
  // 166 / 0.6 = 276.7 away, the top 250 / 0.8 = 312.5. The nearer wins, giving offset (166, 221.3)
  // and a turn of about -37 degrees, clockwise.
  if (std::fabs(d.x) > 1e-6f) reach = std::min(reach, right / std::fabs(d.x));
  if (d.y > 1e-6f) reach = std::min(reach, up / d.y);
  if (d.y < -1e-6f) reach = std::min(reach, down / -d.y);
  if (reach > 1e29f) reach = 0;
  // A turn about z: positive turns the picture counter-clockwise on the screen.
  return {{d.x * reach, d.y * reach}, std::atan2(-d.x, d.y) * engine::Rad2Deg};
}

bool EnemyMarkers::OnScreen(const engine::Camera& camera, engine::Vec3 at, float inset) const {
  engine::ScreenPoint p = camera.WorldToScreenPoint(at);
  engine::Vec2 screen = camera.screenSize();
  return p.inFront && p.pixels.x >= inset && p.pixels.x <= screen.x - inset && p.pixels.y >= inset &&
         p.pixels.y <= screen.y - inset;
}

void EnemyMarkers::HideFrom(std::size_t first) {
  for (std::size_t i = first; i < _markers.size(); ++i)
    if (engine::GameObject* m = _markers[i].Get(); m && m->activeSelf()) m->SetActive(false);
}

void EnemyMarkers::OnFrame() {
  PlayerVehicle* player = Player();
  PlayerConnectedPart* body = player ? player->PlayerConnectedPart.Get() : nullptr;
  const engine::Camera* camera = scene().GetService<engine::Camera>();
  const engine::Canvas* canvas = gameObject().GetComponentInParent<engine::Canvas>();
  if (!body || !camera || !canvas || !InPlay()) return HideFrom(0);

  const engine::Vec3 from = body->transform().position();
  std::vector<engine::Vec3> enemies;
  // The controller list can hold enemies of another scene, hence the owner test.
  for (const auto& c : EnemyController::Controllers())
    if (c && c->OwnerScene() == &scene()) enemies.push_back(c->transform().position());
  std::sort(enemies.begin(), enemies.end(),
            [&](engine::Vec3 a, engine::Vec3 b) { return (a - from).SqrLength() < (b - from).SqrLength(); });

  // The bearing as the camera is turned: its right and its forward laid flat on the level plane.
  engine::Vec3 right = camera->transform().right(), forward = camera->transform().forward();
  right.y = forward.y = 0;
  // Screen pixels divided by the scale give canvas units, the units of the margins: 1080 pixels at
  // scale 2 make a half width of 270. The floor prevents a division by zero.
  const float scale = std::max(canvas->ScaleFactor(), 1e-3f);
  const engine::Vec2 half{camera->screenSize().x * 0.5f / scale, camera->screenSize().y * 0.5f / scale};
  std::size_t used = 0;
  for (engine::Vec3 enemy : enemies) {
    // When markers run out, the farthest enemies go without.
    if (used == _markers.size()) break;
    if (OnScreen(*camera, enemy, 0)) continue;
    engine::GameObject* marker = _markers[used].Get();
    auto* rect = marker ? marker->GetComponent<engine::RectTransform>() : nullptr;
    if (!rect) continue;
    engine::Vec3 to = enemy - from;
    Place place = OnEdge({engine::Dot(to, right), engine::Dot(to, forward)}, half, topMargin, margin);
    rect->SetAnchoredPosition(place.offset);
    marker->transform().SetLocalEulerAngles({0, 0, place.degrees});
    // Shown only once placed and turned, so it does not appear at its former spot.
    if (!marker->activeSelf()) marker->SetActive(true);
    ++used;
  }
  HideFrom(used);
}

}  // namespace game
