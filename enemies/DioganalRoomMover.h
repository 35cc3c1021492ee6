#pragma once
// Runs across the room in long diagonal dashes: of five paths fanned out around the enemy it
// takes one of the longest and stops borderOffset short of its far end.

#include <array>

#include "enemies/StepMover.h"

namespace Game {

class DioganalRoomMover : public StepMover {
public:
    SF_TYPE_NAME()

    class PointInfo {
    public:
        engine::NavMeshPath Path;
        float Distance = 0;
    };

    static constexpr int Candidates = 5;
    static constexpr int MaxAttempts = 21;
    // Of the longest candidates, at most this many are drawn from.
    static constexpr int Picks = 3;

    float borderOffset = 1;
    float distance = 30;

    void Init(BaseEnemy* enemy) override;
    engine::Vector3 GetNewPoint() override;

    // The fan of the last attempt.
    const std::array<PointInfo, Candidates>& LastCandidates() const { return candidates; }

private:
    // Kept for the enemy's life, so planning a dash reuses the corner buffers.
    std::array<PointInfo, Candidates> candidates;
    std::array<int, Candidates> order{};
};

}  // namespace Game
