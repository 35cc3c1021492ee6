#pragma once
// Base of the scene-object managers. Instance finds the live one, or copies the template at
// AssetPath, or makes one from scratch. Destroyable() false keeps it across scene loads; true
// lets it die with its scene.
//
//   class CameraShaker : public Default::SingletonBehaviour<CameraShaker> {
//       bool Destroyable() const override { return true; }
//   };
//   CameraShaker::Instance()->ShowKill();
//
// A class that overrides Awake or OnDestroy calls the base first: that is where a duplicate
// destroys itself and where the instance is set and cleared. Inside such a class the name
// Destroyable means the member below; write Game::Destroyable for the combat type.

#include <string>

#include "core/TypeName.h"
#include "platform/core/Event.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Object.h"
#include "platform/templates/Templates.h"

namespace Default {

template <class T>
class SingletonBehaviour : public engine::Behaviour {
public:
    // Raised with the new value every time the instance is assigned (also with none).
    static inline engine::Event<T*> OnInstanceChanged;
    // Set when the application quits; from then on Instance never creates an object.
    static inline bool applicationQuit = false;

    static T* Instance() {
        if (!_instance) {
            if (T* found = engine::FindObjectOfType<T>()) SetInstance(found);
        }
        if (!_instance && !Quitting()) {
            const std::string shortName = TypeName::Short<T>();
            if (engine::TemplateRef source = engine::Templates::TryGet(AssetPath())) {
                engine::GameObject& copy = engine::Instantiate(source);
                if (T* t = copy.GetComponent<T>()) {
                    if (_instance != t) SetInstance(t);
                    engine::Log::Info(shortName + " instanced from resource.");
                } else {
                    engine::Destroy(copy);
                }
            }
            if (!_instance) {
                engine::GameObject& go = engine::GameObject::Create(shortName);
                T& t = go.AddComponent<T>();
                if (_instance != &t) SetInstance(&t);
                engine::Log::Info(shortName + " instanced from scratch.");
            }
            if (_instance)
                _instance->GetGameObject().SetName(shortName);
            else
                engine::Log::Error(shortName + " cannot be instanced.");
        }
        return _instance.Get();
    }

    // True when a live instance exists; never creates one.
    static bool IsInstanced() { return static_cast<bool>(_instance); }
    static std::string AssetPath() {
        return engine::Resources::AssetPathOfType(TypeName::Full<T>());
    }

    // False: survives scene loads. True: belongs to its scene.
    virtual bool Destroyable() const { return false; }

protected:
    static void SetInstance(T* value) {
        _instance = value;
        OnInstanceChanged.Invoke(value);
    }

    void Awake() override {
        T* self = static_cast<T*>(this);
        if (_instance && _instance.Get() != self) {
            engine::Log::Warning(TypeName::Short<T>() + " instance duplication.");
            engine::Destroy(GetGameObject());
            return;
        }
        if (!_instance) {
            SetInstance(self);
            if (!Destroyable()) {
                GetTransform().SetParent(nullptr);
                engine::DontDestroyOnLoad(GetGameObject());
            }
        }
    }

    void OnDestroy() override {
        if (_instance.RawUnchecked() == static_cast<T*>(this)) SetInstance(nullptr);
    }

private:
    static bool Quitting() {
        engine::Engine* e = engine::Engine::TryGet();
        return applicationQuit || !e || e->QuitRequested();
    }
    static inline engine::Handle<T> _instance;
};

}  // namespace Default
