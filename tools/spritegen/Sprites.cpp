#include "Sprites.h"

#include <cmath>
#include <stdexcept>

#include "Shapes.h"

namespace spritegen {
namespace {

constexpr float Pi = 3.14159265358979f;

Rgba Shade(Rgba c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }
Rgba Lerp(Rgba a, Rgba b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Paints a shape with a darker rim around it: the rim first, grown outwards, then the fill.
void Outlined(Canvas& c, const Shape& s, Rgba fill, Rgba rim, float rimWidth) {
  c.Fill(Grow(s, rimWidth), rim);
  c.Fill(s, fill);
}

// The star's outline points, starting at the top, alternating outer and inner radius.
std::vector<P> StarPoints(P centre, float outer, float inner) {
  std::vector<P> points;
  for (int i = 0; i < 10; ++i) {
    float r = i % 2 ? inner : outer;
    float a = -Pi / 2 + static_cast<float>(i) * Pi / 5;
    points.push_back({centre.x + r * std::cos(a), centre.y + r * std::sin(a)});
  }
  return points;
}

}  // namespace

Canvas EnemyIcon() {
  // Red: told apart from the player's blue at a glance.
  const Rgba body{0.88f, 0.24f, 0.2f, 1};
  const Rgba rim = Shade(body, 0.5f);
  const Rgba dark{0.12f, 0.12f, 0.14f, 1};
  const Rgba white{1, 1, 1, 1};
  Canvas c(128, 128);

  // Wheels under the body.
  for (float x : {32.0f, 96.0f}) {
    c.Fill(Circle({x, 102}, 17), dark);
    c.Fill(Circle({x, 102}, 7), {0.72f, 0.72f, 0.76f, 1});
  }
  // Cabin and body.
  Outlined(c, RoundBox({64, 48}, 32, 20, 13), Lerp(body, white, 0.18f), rim, 3);
  Outlined(c, RoundBox({64, 80}, 54, 22, 14), body, rim, 3);
  // A highlight along the top of the body.
  c.Fill(RoundBox({64, 64}, 44, 3, 3), Rgba{1, 1, 1, 0.35f});

  // Eyes in the cabin window, looking at the player, under cross brows.
  for (float side : {-1.0f, 1.0f}) {
    P eye{64 + side * 13, 49};
    Outlined(c, Ellipse(eye, 9, 10), white, dark, 2);
    c.Fill(Circle({eye.x - side * 2.5f, eye.y + 2}, 4.5f), dark);
    c.Fill(Circle({eye.x - side * 1.0f, eye.y + 0.5f}, 1.5f), white);
    c.Fill(Segment({eye.x + side * 10, eye.y - 15}, {eye.x - side * 6, eye.y - 9}, 5), dark);
  }
  // A grin with two teeth.
  c.Fill(RoundBox({64, 84}, 22, 8, 7), dark);
  for (float side : {-1.0f, 1.0f})
    c.Fill(Polygon({{64 + side * 6, 76}, {64 + side * 16, 76}, {64 + side * 11, 84}}), white);
  return c;
}

Canvas Star() {
  Canvas c(128, 128);
  Shape star = Polygon(StarPoints({64, 68}, 60, 29));
  c.Fill(Grow(star, 2), Rgba{0.55f, 0.5f, 0.45f, 1});
  // Lit from above: light at the top, a little darker towards the lower points.
  c.Fill(Grow(star, -4), [](P p) {
    float t = std::clamp((p.y - 10) / 110, 0.0f, 1.0f);
    return Lerp({1, 1, 1, 1}, {0.82f, 0.8f, 0.78f, 1}, t);
  });
  c.Fill(Intersect(Grow(star, -12), Circle({54, 48}, 22)), Rgba{1, 1, 1, 0.55f});
  return c;
}

Canvas Pointer() {
  Canvas c(64, 64);
  // An arrowhead pointing up (screen up, y down here), its tip at the top: a dark rim so it reads on the
  // sky and on the ground alike, a light fill for the tint.
  Shape head = Polygon({{32, 4}, {60, 56}, {32, 44}, {4, 56}});
  c.Fill(Grow(head, 1), Rgba{0.1f, 0.1f, 0.12f, 1});
  c.Fill(Grow(head, -4), [](P p) {
    float t = std::clamp((p.y - 8) / 48, 0.0f, 1.0f);
    return Lerp({1, 1, 1, 1}, {0.8f, 0.8f, 0.8f, 1}, t);
  });
  return c;
}

Canvas AppIcon(int size) {
  if (size < 16 || size > 4096) throw std::out_of_range("no app icon of " + std::to_string(size) + " pixels");
  Canvas c(size, size);
  // Drawn on a 512 grid and scaled, so every size is the same picture.
  const float k = static_cast<float>(size) / 512;
  auto at = [k](float x, float y) { return P{x * k, y * k}; };
  c.Fill(RoundBox(at(256, 256), 256 * k, 256 * k, 0), [k](P p) {
    float t = std::clamp(p.y / (512 * k), 0.0f, 1.0f);
    return Lerp({0.16f, 0.19f, 0.25f, 1}, {0.1f, 0.11f, 0.14f, 1}, t);
  });
  const Rgba dark{0.08f, 0.08f, 0.1f, 1};
  // The stroke as a player draws the standard vehicle: down to the left, then across to the right.
  const P stroke[] = {{300, 176}, {132, 318}, {392, 330}};
  const Rgba ink{0.55f, 0.22f, 0.72f, 1};
  std::vector<P> spheres;
  for (int s = 0; s < 2; ++s) {
    P a = stroke[s], b = stroke[s + 1];
    int n = static_cast<int>(Length(b.x - a.x, b.y - a.y) / 36);
    for (int i = 0; i < n; ++i) {
      float t = static_cast<float>(i) / static_cast<float>(n);
      spheres.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  spheres.push_back(stroke[2]);
  for (float x : {150.0f, 372.0f}) {
    Outlined(c, Circle(at(x, 372), 60 * k), dark, Rgba{0.42f, 0.44f, 0.5f, 1}, 5 * k);
    c.Fill(Circle(at(x, 372), 26 * k), Rgba{0.7f, 0.7f, 0.74f, 1});
  }
  for (P s : spheres) {
    Outlined(c, Circle(at(s.x, s.y), 27 * k), ink, Shade(ink, 0.45f), 4 * k);
    c.Fill(Circle(at(s.x - 8, s.y - 9), 9 * k), Rgba{1, 1, 1, 0.3f});
  }
  const Rgba core{0.9f, 0.2f, 0.2f, 1};
  Outlined(c, Circle(at(300, 134), 44 * k), core, Shade(core, 0.45f), 5 * k);
  c.Fill(Circle(at(286, 118), 14 * k), Rgba{1, 1, 1, 0.45f});
  return c;
}

}  // namespace spritegen
