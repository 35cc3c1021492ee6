#pragma once
// Gives the hero on the same object a fixed set of perks one second after it is made (test
// heroes, authored trials).

#include <memory>
#include <vector>

#include "perks/BasePerk.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Routine.h"

namespace Game {

class PerksChecker : public engine::Behaviour {
public:
    const char* TypeName() const override { return "PerksChecker"; }

    std::vector<std::shared_ptr<Data::Perks::BasePerk>> perks;

protected:
    void Start() override;

private:
    engine::Routine GiveLater();
};

}  // namespace Game
