/*
 * Holds the enemy catalogue's name lookup and the check of its rows. The lookup walks the rows in
 * order, so a repeated name, which the check lets through, yields the earlier row. The check
 * throws at the first bad row.
 */
#include "enemies/Enemies.h"

#include <cmath>

#include "platform/templates/Templates.h"

namespace Data {

const EnemyInfo* Enemies::GetEnemy(std::string_view name) const {
    for (const auto& row : enemies)
        if (row.Name == name) return &row;
    return nullptr;
}

void Enemies::OnLoaded() {
    for (size_t i = 0; i < enemies.size(); ++i) {
        const EnemyInfo& row = enemies[i];
        const std::string where = AssetName() + ": enemies[" + std::to_string(i) + "]";
        if (row.Name.empty()) throw engine::ContentError(where + ": field \"Name\" is empty");
        if (!row.Object)
            throw engine::ContentError(where + " (" + row.Name + "): field \"Object\" is empty");
        // The finiteness test is needed beside the sign test, because NaN compares false with 0
        // and would otherwise pass.
        for (auto [field, value] : {std::pair{"Damage", row.Damage}, std::pair{"Speed", row.Speed},
                                    std::pair{"Health", row.Health}})
            if (!std::isfinite(value) || value < 0)
                throw engine::ContentError(where + " (" + row.Name + "): field \"" + field +
                                           "\" must be a number of 0 or more");
    }
}

}  // namespace Data
