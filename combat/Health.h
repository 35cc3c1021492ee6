#pragma once

#include <limits>
#include <string>

namespace Game {

// Hit points: a maximum and the current amount. Empty means below minConst.
class Health {
public:
    static constexpr float minConst = 1e-6f;

    float Value = 0;

    Health() = default;
    explicit Health(float maximum) : Value(maximum), max(maximum) {}
    virtual ~Health() = default;

    float Max() const { return max; }
    float Amount() const { return max < minConst ? 0.0f : Value / max; }
    // A negative or non-finite maximum is ignored.
    void SetMax(float maximum) {
        if (maximum >= 0 && maximum <= std::numeric_limits<float>::max()) max = maximum;
    }
    bool IsEmpty() const { return Value < minConst; }
    void Fill(float fraction = 1.0f) { Value = max * fraction; }
    // "{0:F0}/{1:F0}"
    std::string ToString() const;

protected:
    friend void RegisterCombatTypes();
    float max = 1;
};

}  // namespace Game
