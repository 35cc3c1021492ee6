#pragma once
// A trail of burning ground behind the hero: its zone (a FirePathZone) follows the hero and drops
// a burning piece every half unit walked; each piece lasts stepTime.

#include "perks/DotZonePerk.h"

namespace Data::Perks {

class FirePath : public DotZonePerk {
public:
    float stepTime = 2;

    void Add(Game::ParamsManager& manager) override;
    void OnLoaded() override;
};

}  // namespace Data::Perks
