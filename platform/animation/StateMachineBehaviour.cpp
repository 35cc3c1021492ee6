/*
 * Keeps one table from behaviour name to factory, so that Create can turn a name into an object,
 * or null when the name is unknown or its factory is empty.
 */
#include "platform/animation/StateMachineBehaviour.h"

#include <map>

namespace engine {

namespace {
// Built on first use, so registering from another file's static initialiser works.
std::map<std::string, StateMachineBehaviour::Factory>& Factories() {
    static std::map<std::string, StateMachineBehaviour::Factory> f;
    return f;
}
}  // namespace

void StateMachineBehaviour::Register(const std::string& name, Factory factory) {
    Factories()[name] = std::move(factory);
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(const std::string& name) {
    auto it = Factories().find(name);
    if (it == Factories().end() || !it->second) return nullptr;
    return it->second();
}

}  // namespace engine
