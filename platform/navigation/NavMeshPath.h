#pragma once

#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class NavMeshPathStatus { PathComplete = 0, PathPartial = 1, PathInvalid = 2 };

// A walk over the walkable mesh: the start, every turn, and the goal.
class NavMeshPath {
public:
    NavMeshPathStatus Status() const { return status_; }
    const std::vector<Vector3>& Corners() const { return corners_; }
    // Summed from the first corner through every corner (0 with fewer than two).
    float Length() const;
    // Room for this many corners, so later paths up to that length fill it without allocating.
    void Reserve(size_t corners) { corners_.reserve(corners); }
    void Clear() {
        corners_.clear();
        status_ = NavMeshPathStatus::PathInvalid;
    }

private:
    friend class NavMesh;
    std::vector<Vector3> corners_;
    NavMeshPathStatus status_ = NavMeshPathStatus::PathInvalid;
};

}  // namespace engine
