/*
 * Adds the listed deltas and takes them off by adding each one negated.
 */
#include "perks/ParamsPerk.h"

namespace Data::Perks {

void ParamsPerk::Add(Game::ParamsManager& manager) {
    manager.AddParams(params);
}

void ParamsPerk::Remove(Game::ParamsManager& manager) {
    for (const Game::ParamValue& v : params) manager.AddParams(-v);
}

}  // namespace Data::Perks
