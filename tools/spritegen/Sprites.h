// The game's pictures, each drawn from shapes: an enemy face, the result star, the off-screen enemy marker,
// the app's icon.
#pragma once

#include "Canvas.h"

namespace spritegen {

/// A little red car with a cross face, 128 x 128 on a clear background: the workshop's enemy picture (the
/// levels' own are rendered from their enemies).
Canvas EnemyIcon();
/// A five-pointed star, 128 x 128, in light greys with a darker rim so the image's tint gives its colour.
Canvas Star();
/// An arrowhead pointing up, 64 x 64, light with a dark rim: the marker of an enemy off the screen.
Canvas Pointer();
/// The game's own icon for a phone's home screen, `size` x `size`: an ink stroke of spheres on two wheels
/// with the red core on top, on the page's dark colour to the edges (a system may cut it to any shape, so
/// the drawing keeps to the middle four fifths).
Canvas AppIcon(int size);

}  // namespace spritegen
