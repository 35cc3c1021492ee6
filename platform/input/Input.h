#pragma once
// Keys, game controller and pointers, gathered once per frame in the engine's input phase.
//
// Everything arrives through the Feed* functions: the window layer feeds SDL events with
// FeedSdlEvent, tests and bots feed keys and pointers directly. Fed events wait in a queue and
// are applied, in order, at the next input phase, so "went down this frame" means the same in a
// window and headless. The mouse acts as finger 0 (left button); touches are fingers 1 and up.
//
// Actions ("MoveUp", "MoveDown", "MoveLeft", "MoveRight", "Back" and any others) are bound to
// keys and controller buttons by content/engine/input.json and can be rebound at run time.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Event.h"
#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/scene/Engine.h"

namespace engine {

// clang-format off
enum class KeyCode : int {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Return, Escape, Backspace, Tab,
    Up, Down, Left, Right,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Count
};

enum class GamepadButton : int {
    A = 0, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DPadUp, DPadDown, DPadLeft, DPadRight,
    Count
};
// clang-format on

enum class GamepadAxis : int { LeftX = 0, LeftY, RightX, RightY, Count };

// "W" <-> KeyCode::W; unknown names give None.
KeyCode KeyCodeFromName(std::string_view name);
std::string_view KeyCodeName(KeyCode key);
// Returns false for unknown names.
bool GamepadButtonFromName(std::string_view name, GamepadButton& out);

enum class PointerPhase : int { Down = 0, Move = 1, Up = 2 };

// One pointer change as the event system receives it. Positions are screen pixels (Screen.h).
struct PointerInput {
    PointerPhase phase = PointerPhase::Down;
    int pointerId = 0;
    Vector2 position;
};

enum class TouchPhase : int { Began = 0, Moved = 1, Stationary = 2, Ended = 3 };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 pressPosition;
    // Movement during this frame.
    Vector2 delta;
    TouchPhase phase = TouchPhase::Began;
};

class Input final : public EngineSystem {
public:
    static constexpr const char* DefaultMappingPath = "engine/input.json";
    static constexpr int MouseFinger = 0;

    Input();
    ~Input() override;

    // The engine's input system, or null when none was added.
    static Input* Find();
    // Adds an input system with the authored mapping unless the engine has one; returns it.
    static Input& Install(Engine& engine);

    // Replaces the bindings; throws ContentError naming the file, the action and the field.
    void LoadMapping(const std::string& path = DefaultMappingPath);
    void LoadMapping(const Json& json, const std::string& fileName);
    // Rebinds an action's keys (controller buttons stay). False for an unknown action name.
    bool Rebind(const std::string& action, std::vector<KeyCode> keys);
    std::vector<KeyCode> KeysOf(const std::string& action) const;

    // Feeding: applied at the next input phase.
    void FeedKey(KeyCode key, bool down);
    void FeedButton(GamepadButton button, bool down);
    // value in [-1, 1]; LeftY is positive downwards, as controllers report it.
    void FeedAxis(GamepadAxis axis, float value);
    void FeedPointer(PointerPhase phase, int pointerId, Vector2 screenPosition);
    // An SDL_Event (passed untyped so callers need no SDL headers). Unhandled kinds are ignored.
    void FeedSdlEvent(const void* sdlEvent);
    // Lifts every key, button, axis and finger, as when the window loses focus.
    void ReleaseAll();

    // Queries about the current frame.
    bool GetKey(KeyCode key) const;
    bool GetKeyDown(KeyCode key) const;
    bool GetKeyUp(KeyCode key) const;
    bool GetButton(GamepadButton button) const;
    bool GetAction(const std::string& action) const;
    bool GetActionDown(const std::string& action) const;
    // Any key, controller button or finger went down this frame.
    bool AnyKeyDown() const { return anyDown_; }
    // Escape (or what "Back" is bound to) went down this frame: back or pause.
    bool BackPressed() const { return GetActionDown("Back"); }
    // Direction from the move actions and the controller's left stick; length 0 to 1, y up.
    Vector2 StickDirection() const;
    float StickDeadZone() const { return deadZone_; }

    int TouchCount() const { return static_cast<int>(touches_.size()); }
    const Touch& GetTouch(int index) const { return touches_.at(static_cast<size_t>(index)); }
    const Touch* FindTouch(int fingerId) const;

    // Raised during the input phase for every pointer change, in arrival order.
    Event<const PointerInput&> pointerChanged;
    // Lets listeners that may outlive this system check that it still exists.
    std::weak_ptr<const int> LifeToken() const { return life_; }

    void OnInput() override;

private:
    struct Binding {
        std::vector<KeyCode> keys;
        std::vector<GamepadButton> buttons;
    };
    struct Queued {
        enum Kind { Key, Button, Axis, Pointer, Release } kind;
        int code;
        float value;
        PointerInput pointer;
    };
    void Apply(const Queued& q);
    void ApplyPointer(const PointerInput& p);
    bool ActionHeld(const Binding& b) const;
    bool ActionPressed(const Binding& b) const;

    std::shared_ptr<const int> life_;
    std::vector<Queued> queue_;
    std::vector<Queued> applying_;
    bool keys_[static_cast<int>(KeyCode::Count)] = {};
    bool keysDown_[static_cast<int>(KeyCode::Count)] = {};
    bool keysUp_[static_cast<int>(KeyCode::Count)] = {};
    bool buttons_[static_cast<int>(GamepadButton::Count)] = {};
    bool buttonsDown_[static_cast<int>(GamepadButton::Count)] = {};
    float axes_[static_cast<int>(GamepadAxis::Count)] = {};
    bool anyDown_ = false;
    std::vector<Touch> touches_;
    std::map<std::string, Binding> bindings_;
    float deadZone_ = 0.2f;
    // SDL finger ids are 64-bit and arbitrary; fingers get small ids from 1 up.
    std::map<long long, int> sdlFingers_;
    void* controller_ = nullptr;
};

}  // namespace engine
