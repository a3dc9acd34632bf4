/*
 * Scripted mouse and finger events are run through a PointerTracker, and the single pointer it
 * keeps in a DeviceInput is checked frame by frame. Mouse and Finger build the events, Play feeds
 * them in and takes one snapshot per frame, and ExpectFrames compares those snapshots with a
 * table. One tracker and one input live through a whole script, so a press in one frame still
 * decides who owns the pointer in later ones. Each script starts from a fresh pair, which keeps
 * two scripts in the same test apart.
 */
#include "engine/platform/PointerTracker.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace engine {

// gtest finds this by argument-dependent lookup, which does not look into unnamed namespaces, so
// it has to stay outside the one below. A failed comparison then prints a point such as (10, 20).
void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }

namespace {

using Type = PointerEvent::Type;
using Source = PointerEvent::Source;

PointerEvent Mouse(Type type, Vec2 p, int button = 1, bool synthetic = false) {
  PointerEvent e;
  e.type = type;
  e.source = Source::Mouse;
  e.mouseButton = button;
  e.synthetic = synthetic;
  e.position = p;
  return e;
}

PointerEvent Finger(Type type, std::int64_t id, Vec2 p, bool synthetic = false) {
  PointerEvent e;
  e.type = type;
  e.source = Source::Touch;
  e.finger = id;
  e.synthetic = synthetic;
  e.position = p;
  return e;
}

// What the input layer sees after each frame of events.
struct FrameResult {
  // Where the pointer is once all the frame's events are applied; positions passed through on the
  // way are not kept.
  Vec2 pointer;
  // held is the state at the end of the frame, while down and up are edges seen at some moment
  // within it. The expected tables fill these by position, so the order matters.
  bool held, down, up;
};

std::vector<FrameResult> Play(const std::vector<std::vector<PointerEvent>>& frames) {
  PointerTracker tracker;
  DeviceInput input;
  std::vector<FrameResult> out;
  for (const auto& events : frames) {
    // Clears the previous frame's edges before new events arrive. Without it a press would show as
    // down in every later frame as well.
    input.BeginFrame();
    for (const PointerEvent& e : events) tracker.Apply(e, input);
    out.push_back({input.pointer, input.pointerHeld, input.pointerWentDown, input.pointerWentUp});
  }
  return out;
}

void ExpectFrames(const std::vector<FrameResult>& got, const std::vector<FrameResult>& want,
                  const std::string& name) {
  // An ASSERT, because the loop indexes both lists by want's size and must not run when got is
  // shorter.
  ASSERT_EQ(got.size(), want.size()) << name;
  for (std::size_t i = 0; i < want.size(); ++i) {
    SCOPED_TRACE(name + ", frame " + std::to_string(i));
    EXPECT_EQ(got[i].pointer, want[i].pointer);
    EXPECT_EQ(got[i].held, want[i].held);
    EXPECT_EQ(got[i].down, want[i].down);
    EXPECT_EQ(got[i].up, want[i].up);
  }
}

// The closing empty frame shows that the up edge is gone after one frame while the pointer stays
// at (31, 41).
TEST(PointerTracker, MouseClickHoldsBetweenEdges) {
  ExpectFrames(Play({{Mouse(Type::Move, {5, 5})},
                     {Mouse(Type::Down, {10, 20})},
                     {Mouse(Type::Move, {30, 40})},
                     {Mouse(Type::Up, {31, 41})},
                     {}}),
               {{{5, 5}, false, false, false},
                {{10, 20}, true, true, false},
                {{30, 40}, true, false, false},
                {{31, 41}, false, false, true},
                {{31, 41}, false, false, false}},
               "mouse click");
}

// The copy follows the real event in some frames and comes before it in the mouse script's
// release, so the result must not depend on their order.
TEST(PointerTracker, TouchWithSdlMouseCopiesCountsOnce) {
  // SDL sends a mouse copy of every touch; those copies carry the synthetic mark and must not press again.
  ExpectFrames(
      Play({{Finger(Type::Down, 7, {100, 200}), Mouse(Type::Down, {100, 200}, 1, true)},
            {Finger(Type::Move, 7, {110, 210}), Mouse(Type::Move, {110, 210}, 1, true)},
            {Finger(Type::Up, 7, {120, 220}), Mouse(Type::Up, {120, 220}, 1, true)}}),
      {{{100, 200}, true, true, false}, {{110, 210}, true, false, false}, {{120, 220}, false, false, true}},
      "touch with mouse copies");
  // The reverse: touches made up from the mouse are dropped; the mouse events alone press.
  ExpectFrames(Play({{Mouse(Type::Down, {1, 2}), Finger(Type::Down, -1, {1, 2}, true)},
                     {Finger(Type::Up, -1, {1, 2}, true), Mouse(Type::Up, {1, 2})}}),
               {{{1, 2}, true, true, false}, {{1, 2}, false, false, true}}, "mouse with touch copies");
}

// Finger 2 lands, moves and lifts while finger 1 holds, leaving the pointer at (10, 10) and making
// no edge. Once finger 1 is up, the same id 2 can press afresh at (50, 60).
TEST(PointerTracker, OnlyTheFirstFingerOwnsThePointer) {
  ExpectFrames(Play({{Finger(Type::Down, 1, {10, 10})},
                     {Finger(Type::Down, 2, {300, 300}), Finger(Type::Move, 2, {310, 310})},
                     {Finger(Type::Up, 2, {310, 310}), Finger(Type::Move, 1, {20, 20})},
                     {Finger(Type::Up, 1, {25, 25})},
                     {Finger(Type::Down, 2, {50, 60})}}),
               {{{10, 10}, true, true, false},
                {{10, 10}, true, false, false},
                {{20, 20}, true, false, false},
                {{25, 25}, false, false, true},
                {{50, 60}, true, true, false}},
               "two fingers");
}

// In both scripts the middle frame holds a complete press and release from the other device. It
// must leave neither an edge nor a moved pointer, and its release must not end the owner's hold.
TEST(PointerTracker, MouseAndFingerDoNotStealEachOther) {
  // A finger holds: the real mouse can neither move nor press the pointer.
  ExpectFrames(
      Play({{Finger(Type::Down, 3, {10, 10})},
            {Mouse(Type::Move, {400, 400}), Mouse(Type::Down, {400, 400}), Mouse(Type::Up, {400, 400})},
            {Finger(Type::Up, 3, {12, 12})}}),
      {{{10, 10}, true, true, false}, {{10, 10}, true, false, false}, {{12, 12}, false, false, true}},
      "finger first");
  // The mouse holds: a finger is ignored until the button is released.
  ExpectFrames(Play({{Mouse(Type::Down, {5, 5})},
                     {Finger(Type::Down, 4, {90, 90}), Finger(Type::Up, 4, {90, 90})},
                     {Mouse(Type::Up, {6, 6})}}),
               {{{5, 5}, true, true, false}, {{5, 5}, true, false, false}, {{6, 6}, false, false, true}},
               "mouse first");
}

// The tap ends with held false but down and up both true, so code that looks at held alone would
// miss it.
TEST(PointerTracker, OtherButtonsAndQuickTaps) {
  // Right and middle buttons never press (but still say where the mouse is); a press and release inside one
  // frame shows both edges.
  ExpectFrames(Play({{Mouse(Type::Down, {1, 1}, 3), Mouse(Type::Up, {1, 1}, 3), Mouse(Type::Down, {2, 2}, 2)},
                     {Finger(Type::Down, 9, {8, 8}), Finger(Type::Up, 9, {8, 9})},
                     {}}),
               {{{2, 2}, false, false, false}, {{8, 9}, false, true, true}, {{8, 9}, false, false, false}},
               "buttons and taps");
}

}  // namespace
}  // namespace engine
