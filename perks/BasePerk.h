#pragma once
// The perk base as the parameter manager sees it. A perk's identity is its asset name.

#include <memory>
#include <string>

#include "platform/templates/Assets.h"

namespace Game {
class ParamsManager;
}

namespace Data::Perks {

class BasePerk : public engine::Asset {
public:
    int MaxStack = 1;
    // A perk that must be held before this one is offered, or none.
    std::shared_ptr<BasePerk> Requirement;

    // The asset name; tests and code-made perks may answer another.
    virtual const std::string& Name() const { return AssetName(); }

    virtual void Add(Game::ParamsManager& manager) = 0;
    virtual void Remove(Game::ParamsManager& manager) = 0;
    virtual void ReInit(Game::ParamsManager& manager) = 0;
};

}  // namespace Data::Perks
