#pragma once
// Perks that do nothing but carry a name, a rarity and a stack limit, in a catalogue the tests
// install as the game's own.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "perks/BasePerk.h"
#include "perks/Perks.h"

namespace RunMapTests {

struct RolledPerk : Data::Perks::BasePerk {
    RolledPerk(std::string n, Data::Items::Rarity::Type r, int maxStack = 1) : name(std::move(n)) {
        Rarity = r;
        MaxStack = maxStack;
    }
    const std::string& Name() const override { return name; }
    void Add(Game::ParamsManager&) override {}
    void Remove(Game::ParamsManager&) override {}
    void ReInit(Game::ParamsManager&) override {}
    std::string name;
};

struct Catalogue {
    using PerkPtr = std::shared_ptr<Data::Perks::BasePerk>;
    std::shared_ptr<Data::Perks::Perks> perks = std::make_shared<Data::Perks::Perks>();
    std::vector<PerkPtr>& all = perks->Items;
    PerkPtr Add(const std::string& name, Data::Items::Rarity::Type rarity, int maxStack = 1) {
        all.push_back(std::make_shared<RolledPerk>(name, rarity, maxStack));
        return all.back();
    }
};

}  // namespace RunMapTests
