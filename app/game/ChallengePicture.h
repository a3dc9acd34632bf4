// The start screen's picture of a challenger, who has no picture file: drawn by the host's renderer.
#pragma once

#include "app/game/VehiclePicture.h"
#include "engine/render/Image.h"
#include "engine/render/RenderList.h"

namespace app {

/// The challenger standing in the live level, drawn by `drawVehicle` into a texture of `renderer`; the
/// picture loader's answer for game::ChallengerPicture, asked once when the start screen first shows it.
/// Throws std::runtime_error when there is no challenger or nothing to draw it with.
engine::TextureId ChallengerTexture(engine::Renderer& renderer, const VehiclePicture& drawVehicle);

}  // namespace app
