#pragma once
// Places the autopilot walks to when no enemy is left in the room, in the order they were added:
// the first one that has a point is visited. Pieces that leave something to walk up to after a
// battle (a reward chest) add one line to RegisterDefaultGoals:
//
//   goals.VisitEach<Game::RewardChest>("reward chest");
//
// The room's open portal is the last default, so whatever is added first is visited before the
// hero leaves the room.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace bot {

class BotGoals {
public:
    using Finder = std::function<std::optional<engine::Vector3>(engine::Vector3 hero)>;
    struct Goal {
        std::string name;
        engine::Vector3 point;
    };

    // A place found by a function of the hero's position; none when there is nothing to visit.
    void Add(std::string name, Finder where);
    // The nearest active object with a T (a component) is visited until none is left.
    template <class T>
    void VisitEach(std::string name) {
        Add(std::move(name), [](engine::Vector3 hero) -> std::optional<engine::Vector3> {
            std::optional<engine::Vector3> best;
            float bestDistance = 0;
            for (T* item : engine::FindObjectsOfType<T>()) {
                const engine::Vector3 p = item->GetTransform().Position();
                const float d = (p - hero).SqrMagnitude();
                if (!best || d < bestDistance) best = p, bestDistance = d;
            }
            return best;
        });
    }

    // The first goal with a point.
    std::optional<Goal> Next(engine::Vector3 hero) const;
    size_t Count() const { return goals.size(); }
    void Clear() { goals.clear(); }

private:
    struct Entry {
        std::string name;
        Finder where;
    };
    std::vector<Entry> goals;
};

// What every autopilot visits: pieces of the battle register here, the portal last.
void RegisterDefaultGoals(BotGoals& goals);

}  // namespace bot
