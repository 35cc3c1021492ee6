#pragma once
// The walls round a room of one size pair. Visual sets name a template; the map holds the copy
// built from it in the scene.

#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/templates/TemplateRef.h"
#include "run_map/Room.h"

namespace Game {

struct RoomBackGround {
    SizeType LengthSize = SizeType::Small;
    SizeType WightSize = SizeType::Small;
    engine::TemplateRef BackGround;
    // The scene copy (the map's own backgrounds); none in a visual set.
    engine::Handle<engine::GameObject> Object;
};

}  // namespace Game
