#pragma once
// Names of C++ types as the game spells them: "Game.Map.RoomConstructorSupport" and its short
// form "RoomConstructorSupport". Singletons build their resource paths from these.

#include <string>
#include <typeinfo>

namespace Default {

class TypeName {
public:
    // Namespaces and name joined by ".".
    static std::string Full(const std::type_info& type);
    // The name without namespaces.
    static std::string Short(const std::type_info& type);
    template <class T>
    static std::string Full() {
        return Full(typeid(T));
    }
    template <class T>
    static std::string Short() {
        return Short(typeid(T));
    }
};

}  // namespace Default
