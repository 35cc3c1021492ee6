#pragma once
// Shows a cleared room's reward chest. Until chests exist nothing is shown (and a range with a
// reward leaves its portal shut: ship ranges without Reward until then).

#include <functional>

#include "platform/core/Math.h"
#include "run_map/RoomReward.h"

namespace Game {

class IRewardChestSpawner {
public:
    virtual ~IRewardChestSpawner() = default;
    virtual void Show(const RoomReward& /*reward*/, engine::Vector3 /*centre*/,
                      std::function<void()> /*onHide*/) {}
    virtual void Hide() {}

    static IRewardChestSpawner& Current() {
        static IRewardChestSpawner none;
        return current_ ? *current_ : none;
    }
    static void SetCurrent(IRewardChestSpawner* spawner) { current_ = spawner; }

private:
    static inline IRewardChestSpawner* current_ = nullptr;
};

}  // namespace Game
