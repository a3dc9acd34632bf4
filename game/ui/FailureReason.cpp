/*
 * Picks a fixed, already broken text by two keys. `cause` chooses the group, and within "core",
 * "wheels" and "out" `by` chooses the sentence. A `by` the group does not list falls through to
 * its general sentence, so "wheels" with "ground" gives the advice on drawing strokes.
 */
#include "game/ui/FailureReason.h"

namespace game {

std::string FailureReason(std::string_view cause, std::string_view by) {
  if (cause == "core") {
    if (by == "weapon") return "The enemy's lance\nhit your core.";
    if (by == "lava") return "Your core touched\nthe lava.";
    if (by == "ground") return "Your core touched the ground:\nthe frame fell apart.";
    return "Your core\nwas destroyed.";
  }
  if (cause == "wheels") {
    if (by == "weapon") return "No wheel is held any more:\nthe enemy's lance\nbroke them off.";
    if (by == "lava") return "No wheel is held any more:\nthe lava burnt them off.";
    if (by == "destroyer") return "No wheel is held any more:\na red box swallowed\nwhat held them.";
    return "No wheel is held any more:\ndraw strokes that\nreach the wheels.";
  }
  // Here "core" and "wheels" are values of `by` and tell how the vehicle was stuck; as causes,
  // above, they mean the part was lost.
  if (cause == "out") {
    if (by == "back") return "Your vehicle lay on its back\nfor 3 seconds: it is out.";
    if (by == "side") return "Your vehicle lay on its side\nfor 3 seconds: it is out.";
    if (by == "torn") return "Your body was torn from\nthe wheels that drive it:\nit is out.";
    if (by == "core") return "Your core lay on the ground\nfor 3 seconds: it is out.";
    if (by == "wheels") return "Your front wheels were off\nthe ground for 3 seconds:\nit could not drive.";
    return "Your vehicle could\nno longer fight.";
  }
  // The last two causes ignore `by`.
  if (cause == "body") return "There was no vehicle\nto drive.";
  if (cause == "developer") return "Lost with the\ndeveloper key.";
  return "";
}

}  // namespace game
