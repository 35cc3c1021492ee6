#include "enemies/FollowMover.h"

#include "combat/PlayerUnit.h"
#include "run_map/GameInfo.h"

namespace Game {

using engine::Vector3;

Vector3 FollowMover::GetNewPoint() {
    const Vector3 here = OwnPosition();
    // Without a run (tools, a bare room) there is no one to follow.
    if (!GameInfo::IsInstanced()) return here;
    const Game::PlayerUnit* hero = GameInfo::Instance()->PlayerUnit();
    if (!hero) return here;
    const Vector3 at = hero->GetTransform().Position();
    if ((at - here).SqrMagnitude() < CloseSqr) return here;
    return at;
}

}  // namespace Game
