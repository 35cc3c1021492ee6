/*
 * Connects a hit bonus to the bullets of a unit and loads the buff look such a bonus needs.
 * InitUnit registers a listener that passes each reported hit to the derived class's OnHit,
 * together with the bonus data.
 */
#include "items/HitBonusPreset.h"

#include "combat/BaseUnit.h"
#include "combat/ParamsManager.h"
#include "items/ContentFields.h"
#include "platform/core/Log.h"
#include "platform/templates/Assets.h"

namespace Data::Items {

void HitBonusPreset::InitUnit(Game::BaseUnit& playerUnit, const Bonus::Value& data) const {
    auto* params = playerUnit.ParamsManager();
    if (!params) return;
    // The preset outlives no hero that holds it: the listener keeps it alive with the data.
    auto self = std::static_pointer_cast<const HitBonusPreset>(Self());
    // `data` is captured by copy because the caller's reference may be gone by the time a bullet
    // hits.
    params->OnBulletHit.AddListener(
        [self, data](Game::Bullets::BulletBase& bullet, Game::Destroyable::HitInfo& hitInfo) {
            self->OnHit(&bullet, hitInfo, data);
        });
}

// An empty path gives null without a fault, so a caller that needs a buff must check for it.
std::shared_ptr<const Game::BuffPreset> HitBonusPreset::LoadBuff(const ContentFields& fields,
                                                                 const char* field,
                                                                 const std::string& path) {
    if (path.empty()) return nullptr;
    // Must exist before the load to catch what it logs; the last error line becomes the detail in
    // brackets.
    engine::LogCapture capture;
    auto buff = engine::Assets::Load<Game::BuffPreset>(path);
    if (!buff) {
        std::string detail;
        for (const auto& line : capture.Lines())
            if (line.level == engine::LogLevel::Error) detail = line.text;
        fields.Report(field, "no buff preset at \"" + path + "\"" +
                                 (detail.empty() ? "" : " (" + detail + ")"));
    }
    return buff;
}

}  // namespace Data::Items
