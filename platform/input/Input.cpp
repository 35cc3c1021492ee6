/*
 * Turns keyboard, mouse, touch and controller events into one input state that holds still for a
 * frame and is read by key, button, touch or named action. Events arrive through the Feed calls,
 * which only append to a queue. OnInput must run once per frame: it clears the last frame's press
 * and release marks, then applies the queue in arrival order. The getters read the arrays and the
 * touch list it leaves behind, so they report nothing fed since. Named actions go through a
 * binding table that starts with built-in defaults and is replaced whole by a mapping file.
 */
#include "platform/input/Input.h"

#include <SDL.h>

#include <algorithm>
#include <array>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/input/Screen.h"

namespace engine {

namespace {

// clang-format off
// In the order of the enumerations.
constexpr std::array<std::string_view, static_cast<size_t>(KeyCode::Count)> kKeyNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R",
    "S", "T", "U", "V", "W", "X", "Y", "Z",
    "Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4", "Alpha5", "Alpha6", "Alpha7", "Alpha8",
    "Alpha9",
    "Space", "Return", "Escape", "Backspace", "Tab",
    "Up", "Down", "Left", "Right",
    "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt", "RightAlt",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"};

// A button's index here is cast straight to GamepadButton, so a name out of order would bind the
// wrong button without any error.
constexpr std::array<std::string_view, static_cast<size_t>(GamepadButton::Count)> kButtonNames = {
    "A", "B", "X", "Y", "Back", "Guide", "Start", "LeftStick", "RightStick", "LeftShoulder",
    "RightShoulder", "DPadUp", "DPadDown", "DPadLeft", "DPadRight"};
// clang-format on

KeyCode FromScancode(SDL_Scancode sc) {
    // The range cases need the letters, Alpha1 to Alpha9 and F1 to F12 to be consecutive in
    // KeyCode as they are in SDL: SDL_SCANCODE_C is A + 2 and becomes KeyCode::C. Scancodes name
    // physical positions, so bindings stay in the same place on the keyboard whatever its layout.
    if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (sc - SDL_SCANCODE_A));
    // SDL orders the digit row 1..9, 0.
    if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + (sc - SDL_SCANCODE_1));
    if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (sc - SDL_SCANCODE_F1));
    switch (sc) {
        case SDL_SCANCODE_0:
            return KeyCode::Alpha0;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_RETURN:
            return KeyCode::Return;
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Return;
        case SDL_SCANCODE_ESCAPE:
            return KeyCode::Escape;
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Escape;  // the phone's back key
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_LSHIFT:
            return KeyCode::LeftShift;
        case SDL_SCANCODE_RSHIFT:
            return KeyCode::RightShift;
        case SDL_SCANCODE_LCTRL:
            return KeyCode::LeftControl;
        case SDL_SCANCODE_RCTRL:
            return KeyCode::RightControl;
        case SDL_SCANCODE_LALT:
            return KeyCode::LeftAlt;
        case SDL_SCANCODE_RALT:
            return KeyCode::RightAlt;
        // Keys without a KeyCode become None, which FeedKey drops.
        default:
            return KeyCode::None;
    }
}

// Returns false and leaves out untouched for a button the engine has no name for; the caller must
// test the result before reading out.
bool FromSdlButton(Uint8 b, GamepadButton& out) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A:
            out = GamepadButton::A;
            return true;
        case SDL_CONTROLLER_BUTTON_B:
            out = GamepadButton::B;
            return true;
        case SDL_CONTROLLER_BUTTON_X:
            out = GamepadButton::X;
            return true;
        case SDL_CONTROLLER_BUTTON_Y:
            out = GamepadButton::Y;
            return true;
        case SDL_CONTROLLER_BUTTON_BACK:
            out = GamepadButton::Back;
            return true;
        case SDL_CONTROLLER_BUTTON_GUIDE:
            out = GamepadButton::Guide;
            return true;
        case SDL_CONTROLLER_BUTTON_START:
            out = GamepadButton::Start;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK:
            out = GamepadButton::LeftStick;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
            out = GamepadButton::RightStick;
            return true;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
            out = GamepadButton::LeftShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
            out = GamepadButton::RightShoulder;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            out = GamepadButton::DPadUp;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            out = GamepadButton::DPadDown;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            out = GamepadButton::DPadLeft;
            return true;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            out = GamepadButton::DPadRight;
            return true;
        default:
            return false;
    }
}

// Window coordinates (top-left origin, y down) to screen coordinates (lower-left, y up).
Vector2 FromWindow(float x, float y) {
    // With a window 720 high, a y of 100 from the top becomes 620 from the bottom.
    return {x, static_cast<float>(Screen::Height()) - y};
}

// StickDirection asks for the four moves by name, and an unbound name simply reads as not held.
// LoadMapping therefore refuses a mapping that lacks one of these, rather than let a control go
// dead silently.
const char* const kRequiredActions[] = {"MoveUp", "MoveDown", "MoveLeft", "MoveRight", "Back"};

}  // namespace

// The match is exact, including case. The scan starts at 1 to pass over "None", so that word and
// an unknown name give the same answer and LoadMapping can reject both with one test.
KeyCode KeyCodeFromName(std::string_view name) {
    for (size_t i = 1; i < kKeyNames.size(); ++i)
        if (kKeyNames[i] == name) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

// A value outside the table reads as "None" instead of indexing past its end.
std::string_view KeyCodeName(KeyCode key) {
    auto i = static_cast<size_t>(key);
    return i < kKeyNames.size() ? kKeyNames[i] : "None";
}

// Index 0 is a real button here ("A"), so failure needs the separate bool; out is written only on
// success.
bool GamepadButtonFromName(std::string_view name, GamepadButton& out) {
    for (size_t i = 0; i < kButtonNames.size(); ++i)
        if (kButtonNames[i] == name) {
            out = static_cast<GamepadButton>(i);
            return true;
        }
    return false;
}

Input::Input() : life_(std::make_shared<const int>(0)) {
    // Usable before any mapping loads: the standard bindings.
    bindings_["MoveUp"] = {{KeyCode::W, KeyCode::Up}, {GamepadButton::DPadUp}};
    bindings_["MoveDown"] = {{KeyCode::S, KeyCode::Down}, {GamepadButton::DPadDown}};
    bindings_["MoveLeft"] = {{KeyCode::A, KeyCode::Left}, {GamepadButton::DPadLeft}};
    bindings_["MoveRight"] = {{KeyCode::D, KeyCode::Right}, {GamepadButton::DPadRight}};
    bindings_["Back"] = {{KeyCode::Escape}, {GamepadButton::B, GamepadButton::Back}};
}

// Closes the one controller that FeedSdlEvent may have opened.
Input::~Input() {
    if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

// Null when there is no engine or when no Input was added to it.
Input* Input::Find() {
    Engine* e = Engine::TryGet();
    return e ? e->GetSystem<Input>() : nullptr;
}

// Calling this again returns the installed instance and does not reload the mapping. The mapping
// is loaded before the system is added, so a ContentError from it leaves the engine without a
// half-configured Input.
Input& Input::Install(Engine& engine) {
    if (Input* existing = engine.GetSystem<Input>()) return *existing;
    auto input = std::make_unique<Input>();
    input->LoadMapping();
    return engine.AddSystem(std::move(input));
}

// The path also serves as the file name in error messages.
void Input::LoadMapping(const std::string& path) {
    LoadMapping(Resources::LoadJson(path), path);
}

// Everything is read into locals and stored only at the end, so a mapping with a fault throws and
// leaves the current bindings and dead zone as they were.
void Input::LoadMapping(const Json& json, const std::string& fileName) {
    // Always throws, so the code after a failed check can rely on what was checked. For a file
    // input.json, a bad key reads: input.json: actions.Back.keys: unknown key "Esc".
    auto fail = [&](const std::string& entry, const std::string& what) {
        throw ContentError(fileName + ": " + entry + ": " + what);
    };
    if (!json.is_object()) fail("(root)", "expected an object");
    auto actionsIt = json.find("actions");
    if (actionsIt == json.end() || !actionsIt->is_object())
        fail("actions", "missing or not an object");
    std::map<std::string, Binding> parsed;
    for (auto it = actionsIt->begin(); it != actionsIt->end(); ++it) {
        const std::string entry = "actions." + it.key();
        if (!it->is_object()) fail(entry, "expected an object with \"keys\" and \"buttons\"");
        Binding b;
        // Field names and their array type are checked first, so the two loops below can walk the
        // lists without testing them again.
        for (auto f = it->begin(); f != it->end(); ++f) {
            if (f.key() != "keys" && f.key() != "buttons")
                fail(entry + "." + f.key(), "unknown field");
            if (!f->is_array()) fail(entry + "." + f.key(), "expected an array of names");
        }
        // Both lists are optional; an action with neither is accepted but has nothing that can
        // trigger it.
        if (auto k = it->find("keys"); k != it->end())
            for (const auto& name : *k) {
                KeyCode code =
                    name.is_string() ? KeyCodeFromName(name.get<std::string>()) : KeyCode::None;
                if (code == KeyCode::None) fail(entry + ".keys", "unknown key " + name.dump());
                b.keys.push_back(code);
            }
        if (auto k = it->find("buttons"); k != it->end())
            for (const auto& name : *k) {
                // Left uninitialised on purpose of the check below: it is read only after
                // GamepadButtonFromName has filled it.
                GamepadButton button;
                if (!name.is_string() || !GamepadButtonFromName(name.get<std::string>(), button))
                    fail(entry + ".buttons", "unknown controller button " + name.dump());
                b.buttons.push_back(button);
            }
        parsed[it.key()] = std::move(b);
    }
    // Used when the file gives no dead zone, so loading such a file puts the value back to 0.2
    // rather than keeping the one from an earlier mapping.
    float deadZone = 0.2f;
    if (auto s = json.find("stick"); s != json.end()) {
        if (!s->is_object()) fail("stick", "expected an object");
        for (auto f = s->begin(); f != s->end(); ++f)
            if (f.key() != "deadZone") fail("stick." + f.key(), "unknown field");
        if (auto dz = s->find("deadZone"); dz != s->end()) {
            // The type test must come first, because get<float> on a non-number throws the
            // library's own exception instead of a ContentError. The limit stays below 1 because
            // StickDirection divides by 1 - deadZone_.
            if (!dz->is_number() || dz->get<float>() < 0.0f || dz->get<float>() >= 1.0f)
                fail("stick.deadZone", "expected a number in [0, 1)");
            deadZone = dz->get<float>();
        }
    }
    // A misspelt "stick" fails here instead of quietly leaving the default dead zone. A "note" is
    // allowed and its content ignored.
    for (auto f = json.begin(); f != json.end(); ++f)
        if (f.key() != "actions" && f.key() != "stick" && f.key() != "note")
            fail(f.key(), "unknown field");
    // Further actions beyond the required ones are welcome; GetAction finds them by the name used
    // in the file.
    for (const char* required : kRequiredActions)
        if (!parsed.count(required)) fail(std::string("actions.") + required, "missing");
    // Nothing can be rejected from here on, so the bindings and the dead zone change together.
    bindings_ = std::move(parsed);
    deadZone_ = deadZone;
}

// Replaces only the keys of an existing action; its controller buttons stay, and an unknown action
// returns false rather than being created.
bool Input::Rebind(const std::string& action, std::vector<KeyCode> keys) {
    auto it = bindings_.find(action);
    if (it == bindings_.end()) return false;
    // A list holding nothing but None ends up empty, which unbinds the keyboard from the action.
    std::erase(keys, KeyCode::None);
    it->second.keys = std::move(keys);
    return true;
}

// Returns a copy. An unknown action and one without keys both give an empty list.
std::vector<KeyCode> Input::KeysOf(const std::string& action) const {
    auto it = bindings_.find(action);
    return it == bindings_.end() ? std::vector<KeyCode>{} : it->second.keys;
}

// The range check here is what lets Apply index the key arrays directly. The state changes only at
// the next OnInput.
void Input::FeedKey(KeyCode key, bool down) {
    if (key == KeyCode::None || key >= KeyCode::Count) return;
    queue_.push_back({Queued::Key, static_cast<int>(key), down ? 1.0f : 0.0f, {}});
}

void Input::FeedButton(GamepadButton button, bool down) {
    // There is no lower test as there is for keys, since value 0 is a real button.
    if (button >= GamepadButton::Count) return;
    queue_.push_back({Queued::Button, static_cast<int>(button), down ? 1.0f : 0.0f, {}});
}

void Input::FeedAxis(GamepadAxis axis, float value) {
    if (axis >= GamepadAxis::Count) return;
    queue_.push_back({Queued::Axis, static_cast<int>(axis), Mathf::Clamp(value, -1.0f, 1.0f), {}});
}

// The position must already be in screen coordinates, with the origin at the lower left.
void Input::FeedPointer(PointerPhase phase, int pointerId, Vector2 screenPosition) {
    queue_.push_back({Queued::Pointer, 0, 0.0f, {phase, pointerId, screenPosition}});
}

// Queued like any other event, so it keeps its place in the order: W pressed and then ReleaseAll
// in one frame gives both GetKeyDown and GetKeyUp for W, while GetKey is false.
void Input::ReleaseAll() {
    queue_.push_back({Queued::Release, 0, 0.0f, {}});
}

// Translates one SDL event into Feed calls; a null pointer and event types not listed are ignored.
void Input::FeedSdlEvent(const void* sdlEvent) {
    if (!sdlEvent) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Apply ignores a repeat while the key counts as held, but after ReleaseAll a repeat
            // from a key still physically down would pass for a new press.
            if (e.key.repeat) return;
            FeedKey(FromScancode(e.key.keysym.scancode), e.type == SDL_KEYDOWN);
            return;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touch screens also report synthetic mouse events; the finger events carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) return;
            // The left button is fed as a pointer with the fixed id MouseFinger, so mouse and
            // touch share one path from here on.
            FeedPointer(e.type == SDL_MOUSEBUTTONDOWN ? PointerPhase::Down : PointerPhase::Up,
                        MouseFinger,
                        FromWindow(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
            return;
        case SDL_MOUSEMOTION:
            // Motion counts only while the left button is down, as there is no hovering pointer in
            // the touch list.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !(e.motion.state & SDL_BUTTON_LMASK)) return;
            FeedPointer(PointerPhase::Move, MouseFinger,
                        FromWindow(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL's finger ids can be any 64-bit number, so each finger gets the smallest free id
            // from 1 up. With fingers 1 and 2 down, lifting the first lets the next finger take 1
            // again.
            long long key = static_cast<long long>(e.tfinger.fingerId);
            auto it = sdlFingers_.find(key);
            if (it == sdlFingers_.end()) {
                if (e.type != SDL_FINGERDOWN) return;  // a finger we never saw go down
                int id = 1;
                auto taken = [&](int candidate) {
                    for (auto& entry : sdlFingers_)
                        if (entry.second == candidate) return true;
                    return false;
                };
                while (taken(id)) ++id;
                it = sdlFingers_.emplace(key, id).first;
            }
            // Copied out because the erase below invalidates the iterator.
            int id = it->second;
            // Finger positions are normalised to the window.
            Vector2 pos = FromWindow(e.tfinger.x * static_cast<float>(Screen::Width()),
                                     e.tfinger.y * static_cast<float>(Screen::Height()));
            PointerPhase phase = e.type == SDL_FINGERDOWN ? PointerPhase::Down
                                 : e.type == SDL_FINGERUP ? PointerPhase::Up
                                                          : PointerPhase::Move;
            // The id is free as soon as the lift is fed, before it is applied. A new finger in the
            // same frame can therefore reuse it, and touches_ may briefly hold an ended and a live
            // touch with one id.
            if (phase == PointerPhase::Up) sdlFingers_.erase(it);
            FeedPointer(phase, id, pos);
            return;
        }
        case SDL_CONTROLLERAXISMOTION: {
            // SDL's range is -32768 to 32767, so full left gives about -1.00003; FeedAxis clamps
            // it to -1.
            float v = static_cast<float>(e.caxis.value) / 32767.0f;
            switch (e.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX:
                    FeedAxis(GamepadAxis::LeftX, v);
                    break;
                case SDL_CONTROLLER_AXIS_LEFTY:
                    FeedAxis(GamepadAxis::LeftY, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTX:
                    FeedAxis(GamepadAxis::RightX, v);
                    break;
                case SDL_CONTROLLER_AXIS_RIGHTY:
                    FeedAxis(GamepadAxis::RightY, v);
                    break;
                // The other axes, such as the triggers, are not tracked.
                default:
                    break;
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            GamepadButton b;
            if (FromSdlButton(e.cbutton.button, b))
                FeedButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // Events for controllers only flow once one is opened.
            if (!controller_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER))
                controller_ = SDL_GameControllerOpen(e.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Only one controller is open at a time, and others may come and go. The event's which
            // is an instance id here, whereas in the added event it is a device index, hence the
            // lookup before comparing.
            if (controller_ &&
                SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(
                    static_cast<SDL_GameController*>(controller_))) == e.cdevice.which) {
                SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
                controller_ = nullptr;
                // A removed controller sends no more motion, so a stick tilted at that moment
                // would otherwise keep steering.
                for (int a = 0; a < static_cast<int>(GamepadAxis::Count); ++a)
                    FeedAxis(static_cast<GamepadAxis>(a), 0.0f);
            }
            return;
        case SDL_WINDOWEVENT:
            // Keys held while focus left would otherwise stay down forever.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            return;
        default:
            return;
    }
}

// Press and release marks last exactly from one call to the next, so they must be cleared before
// the queue is applied.
void Input::OnInput() {
    std::fill(std::begin(keysDown_), std::end(keysDown_), false);
    std::fill(std::begin(keysUp_), std::end(keysUp_), false);
    std::fill(std::begin(buttonsDown_), std::end(buttonsDown_), false);
    anyDown_ = false;
    // An ended touch stays in the list for the frame in which it ended, so readers can see the
    // end, and is dropped here on the following one.
    std::erase_if(touches_, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    // Touches that carry over count as resting until a queued move says otherwise.
    for (Touch& t : touches_) {
        t.delta = {};
        t.phase = TouchPhase::Stationary;
    }
    // Listeners may feed more events while we apply these; they wait for the next frame. The
    // two queues trade places and keep their capacity, so a steady frame allocates nothing.
    applying_.swap(queue_);
    for (const Queued& q : applying_) Apply(q);
    applying_.clear();
}

// Applies one queued event; q.code was range-checked when it was fed.
void Input::Apply(const Queued& q) {
    switch (q.kind) {
        case Queued::Key: {
            bool down = q.value > 0.5f;
            bool& held = keys_[q.code];
            // Marks are set only on a change and not taken back within the frame. A quick tap
            // whose down and up arrive together thus sets both keysDown_ and keysUp_ although the
            // key ends up not held.
            if (down && !held) keysDown_[q.code] = anyDown_ = true;
            if (!down && held) keysUp_[q.code] = true;
            held = down;
            return;
        }
        case Queued::Button: {
            bool down = q.value > 0.5f;
            // Buttons record presses but, unlike keys, no releases.
            if (down && !buttons_[q.code]) buttonsDown_[q.code] = anyDown_ = true;
            buttons_[q.code] = down;
            return;
        }
        case Queued::Axis:
            // Several motions in one frame overwrite each other; the last one counts.
            axes_[q.code] = q.value;
            return;
        case Queued::Pointer:
            ApplyPointer(q.pointer);
            return;
        case Queued::Release: {
            for (int k = 0; k < static_cast<int>(KeyCode::Count); ++k) {
                // Held keys get a normal release mark, so code waiting on GetKeyUp still hears of
                // it.
                if (keys_[k]) keysUp_[k] = true;
                keys_[k] = false;
            }
            std::fill(std::begin(buttons_), std::end(buttons_), false);
            std::fill(std::begin(axes_), std::end(axes_), 0.0f);
            // The ids are gathered first because ApplyPointer changes the touches and calls
            // listeners while it runs.
            std::vector<int> held;
            for (const Touch& t : touches_)
                if (t.phase != TouchPhase::Ended) held.push_back(t.fingerId);
            // Each touch ends where it last was, so the release adds no movement.
            for (int id : held) ApplyPointer({PointerPhase::Up, id, FindTouch(id)->position});
            // A finger still on the glass is forgotten, so its later motion and lift are ignored
            // until it goes down again.
            sdlFingers_.clear();
            return;
        }
    }
}

// Updates the touch list and then tells the listeners, who run in the middle of the queue: they
// see the events applied so far, not the later ones of the frame.
void Input::ApplyPointer(const PointerInput& p) {
    auto it = std::find_if(touches_.begin(), touches_.end(), [&](const Touch& t) {
        return t.fingerId == p.pointerId && t.phase != TouchPhase::Ended;
    });
    switch (p.phase) {
        case PointerPhase::Down:
            // The nested call marks the old touch as ended, and it stays in the list beside the
            // new one. Listeners get an up and then a down, so their presses stay paired.
            if (it != touches_.end()) {
                // A second down without an up (a lost event): finish the old press first.
                ApplyPointer({PointerPhase::Up, p.pointerId, it->position});
            }
            touches_.push_back({p.pointerId, p.position, p.position, {}, TouchPhase::Began});
            anyDown_ = true;
            break;
        case PointerPhase::Move:
            // A move or lift without a live touch returns before the listeners are called.
            if (it == touches_.end()) return;
            // Moves add up over the frame: from x 100 to 110 to 125 gives a delta of 25.
            it->delta += p.position - it->position;
            it->position = p.position;
            // A touch that began this frame keeps Began even if it also moved, or readers that
            // poll once per frame would miss its start.
            if (it->phase != TouchPhase::Began) it->phase = TouchPhase::Moved;
            break;
        case PointerPhase::Up:
            if (it == touches_.end()) return;
            it->delta += p.position - it->position;
            it->position = p.position;
            // A touch that begins and ends within one frame shows only as Ended; anyDown_ still
            // records the press.
            it->phase = TouchPhase::Ended;
            break;
    }
    pointerChanged.Invoke(p);
}

// The live touch wins over an ended one with the same id; the ended one is returned only when no
// other is left. The pointer goes into touches_, so use it at once and do not keep it past the
// next OnInput.
const Touch* Input::FindTouch(int fingerId) const {
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    for (const Touch& t : touches_)
        if (t.fingerId == fingerId) return &t;
    return nullptr;
}

// The range test precedes the array access, so None and out-of-range values read as not held.
bool Input::GetKey(KeyCode key) const {
    return key > KeyCode::None && key < KeyCode::Count && keys_[static_cast<int>(key)];
}
bool Input::GetKeyDown(KeyCode key) const {
    return key > KeyCode::None && key < KeyCode::Count && keysDown_[static_cast<int>(key)];
}
bool Input::GetKeyUp(KeyCode key) const {
    return key > KeyCode::None && key < KeyCode::Count && keysUp_[static_cast<int>(key)];
}
bool Input::GetButton(GamepadButton button) const {
    return button < GamepadButton::Count && buttons_[static_cast<int>(button)];
}

// One held key or button out of the binding is enough.
bool Input::ActionHeld(const Binding& b) const {
    for (KeyCode k : b.keys)
        if (keys_[static_cast<int>(k)]) return true;
    for (GamepadButton g : b.buttons)
        if (buttons_[static_cast<int>(g)]) return true;
    return false;
}

// Each bound key counts on its own: pressing Up while W is already held is a new press of MoveUp.
bool Input::ActionPressed(const Binding& b) const {
    for (KeyCode k : b.keys)
        if (keysDown_[static_cast<int>(k)]) return true;
    for (GamepadButton g : b.buttons)
        if (buttonsDown_[static_cast<int>(g)]) return true;
    return false;
}

// An unknown action reads as not held, so a misspelt name gives no error.
bool Input::GetAction(const std::string& action) const {
    auto it = bindings_.find(action);
    return it != bindings_.end() && ActionHeld(it->second);
}

bool Input::GetActionDown(const std::string& action) const {
    auto it = bindings_.find(action);
    return it != bindings_.end() && ActionPressed(it->second);
}

// Adds the digital moves, which include the bound controller buttons, to the left stick. The
// result has y up and a length of at most 1.
Vector2 Input::StickDirection() const {
    auto held = [&](const char* action) { return GetAction(action) ? 1.0f : 0.0f; };
    // Opposite directions held together cancel to 0.
    Vector2 keys{held("MoveRight") - held("MoveLeft"), held("MoveUp") - held("MoveDown")};
    // SDL reports a stick pushed up as negative y, hence the sign change.
    Vector2 stick{axes_[static_cast<int>(GamepadAxis::LeftX)],
                  -axes_[static_cast<int>(GamepadAxis::LeftY)]};
    // A radial dead zone, rescaled so that output starts from zero at its edge.
    float m = stick.Magnitude();
    // With a dead zone of 0.2, a tilt of 0.6 gives (0.6 - 0.2) / 0.8 = 0.5 in the same direction,
    // and a corner reading longer than 1 is capped at 1. Testing with <= also keeps a centred
    // stick from dividing by a zero m when the dead zone is 0.
    if (m <= deadZone_)
        stick = {};
    else
        stick = stick * (std::min(1.0f, (m - deadZone_) / (1.0f - deadZone_)) / m);
    // Normalising makes a diagonal such as W and D about (0.71, 0.71), no faster than a straight
    // move. The clamp stops keys and stick together from exceeding full speed.
    return Vector2::ClampMagnitude(keys.Normalized() + stick, 1.0f);
}

}  // namespace engine
