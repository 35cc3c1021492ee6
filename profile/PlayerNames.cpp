/*
 * Takes a name from the registered source, or makes a default one, and strips tabs and line breaks
 * from either.
 */
#include "profile/PlayerNames.h"

#include "platform/core/Random.h"

namespace Data::PlayerInfo {

namespace {
std::function<std::string()>& Source() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

std::string GeneratePlayerName() {
    std::string name =
        Source() ? Source()() : "Player#" + std::to_string(engine::Random::Range(2759, 98462));
    std::erase_if(name, [](char c) { return c == '\r' || c == '\t' || c == '\n'; });
    return name;
}

// An empty function counts as no source, so passing one restores the default names.
void SetPlayerNameSource(std::function<std::string()> source) {
    Source() = std::move(source);
}

}  // namespace Data::PlayerInfo
