#pragma once
// Base of the authored catalogues: Instance loads the asset at AssetPath once and keeps it.
// The instance is the loaded asset itself, not a copy.

#include <memory>
#include <string>

#include "core/TypeName.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/templates/Assets.h"

namespace Default {

template <class T>
class SingletonAsset : public engine::Asset {
public:
    static inline bool applicationQuit = false;

    static T* Instance() {
        if (!_instance && !applicationQuit) {
            _instance = engine::Assets::Load<T>(AssetPath());
            if (!_instance) engine::Log::Error(TypeName::Short<T>() + " cannot be instanced.");
        }
        return _instance.get();
    }
    static std::shared_ptr<T> SharedInstance() {
        Instance();
        return _instance;
    }
    static bool IsInstanced() { return _instance != nullptr; }
    static std::string AssetPath() {
        return engine::Resources::AssetPathOfType(TypeName::Full<T>());
    }

protected:
    static inline std::shared_ptr<T> _instance;
};

}  // namespace Default
