/*
 * Turns a JSON document into a checked, read-only controller and shares the result by content
 * path. Load looks in a mutex-guarded map and, on a miss, reads the JSON and hands it to Parse.
 * Parse works in an order that later steps depend on: parameters first, then for each layer its
 * states, then its transitions, because names are resolved there to indices into lists already
 * filled. Every broken rule ends in Reader's Fail, which throws, so a half-built controller never
 * reaches a caller or the cache.
 */
#include "platform/animation/AnimatorController.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/core/Resources.h"

namespace engine {

namespace {

// Builds "file: entry: field \"x\": what" messages as the reader walks down.
class Reader {
public:
    // Keeps a pointer to source, not a copy, so the string must outlive this reader and every
    // Child made from it. Parse passes the controller's own source_ for that reason. A pointer,
    // unlike a reference member, also lets Parse assign a new reader over an old one.
    Reader(const std::string& source, std::string entry)
        : source_(&source), entry_(std::move(entry)) {}
    // Gives a new reader one level deeper and leaves this one unchanged. Below the root, entries
    // are joined with ": ", as in layers[0] "Base": states[1] "Run".
    Reader Child(const std::string& entry) const {
        return Reader(*source_, entry_.empty() ? entry : entry_ + ": " + entry);
    }
    // Does not return, so callers may use the checked value straight after the test. A bad weight
    // reads: hero.json: layers[0] "Base": field "weight": must be within 0 to 1.
    [[noreturn]] void Fail(const std::string& field, const std::string& what) const {
        std::string m = *source_ + ": ";
        if (!entry_.empty()) m += entry_ + ": ";
        m += "field \"" + field + "\": " + what;
        throw ContentError(m);
    }
    const Json& Object(const Json& j, const std::string& field) const {
        if (!j.is_object()) Fail(field, "must be an object");
        return j;
    }
    // Null means the field is absent. A field authored as JSON null is present, so the typed
    // getters refuse it instead of using their fallback. The pointer leads into obj and is valid
    // only as long as obj is.
    const Json* Member(const Json& obj, const char* field) const {
        auto it = obj.find(field);
        return it == obj.end() ? nullptr : &*it;
    }
    std::string String(const Json& obj, const char* field, bool required,
                       std::string fallback = "") const {
        const Json* m = Member(obj, field);
        if (!m) {
            if (required) Fail(field, "is missing");
            return fallback;
        }
        if (!m->is_string()) Fail(field, "must be a string");
        return m->get<std::string>();
    }
    // The finite test runs on the narrowed float, so a number that turns infinite as a float is
    // refused too. Range checks in Parse can therefore ignore NaN and infinity.
    float Number(const Json& obj, const char* field, float fallback) const {
        const Json* m = Member(obj, field);
        if (!m) return fallback;
        if (!m->is_number()) Fail(field, "must be a number");
        float v = m->get<float>();
        if (!std::isfinite(v)) Fail(field, "must be finite");
        return v;
    }
    // A fraction such as 2.5 fails here; it is not rounded.
    int Integer(const Json& obj, const char* field, int fallback) const {
        const Json* m = Member(obj, field);
        if (!m) return fallback;
        if (!m->is_number_integer()) Fail(field, "must be a whole number");
        return m->get<int>();
    }
    bool Bool(const Json& obj, const char* field, bool fallback) const {
        const Json* m = Member(obj, field);
        if (!m) return fallback;
        if (!m->is_boolean()) Fail(field, "must be true or false");
        return m->get<bool>();
    }
    // An absent optional array comes back as one shared static empty array, so the returned
    // reference stays valid and callers can loop without a null test.
    const Json& Array(const Json& obj, const char* field, bool required) const {
        static const Json empty = Json::array();
        const Json* m = Member(obj, field);
        if (!m) {
            if (required) Fail(field, "is missing");
            return empty;
        }
        if (!m->is_array()) Fail(field, "must be an array");
        return *m;
    }

private:
    const std::string* source_;
    std::string entry_;
};

// Gives states[2] "Run", or just states[2] while the name is not yet known. Indices count from 0.
std::string Entry(const char* list, size_t index, const std::string& name) {
    std::string e = std::string(list) + "[" + std::to_string(index) + "]";
    if (!name.empty()) e += " \"" + name + "\"";
    return e;
}

// Matches the exact spelling, case included; out is left untouched when nothing matches.
bool ParseType(const std::string& s, AnimatorParameterType& out) {
    static const std::pair<const char*, AnimatorParameterType> table[] = {
        {"float", AnimatorParameterType::Float},
        {"int", AnimatorParameterType::Int},
        {"bool", AnimatorParameterType::Bool},
        {"trigger", AnimatorParameterType::Trigger}};
    for (auto& [name, type] : table)
        if (s == name) {
            out = type;
            return true;
        }
    return false;
}

// "trigger" and "true" both give True, so the word used in the content is not kept and a trigger
// condition is stored like a bool one.
bool ParseMode(const std::string& s, AnimatorConditionMode& out) {
    static const std::pair<const char*, AnimatorConditionMode> table[] = {
        {"greater", AnimatorConditionMode::Greater}, {"less", AnimatorConditionMode::Less},
        {"equals", AnimatorConditionMode::Equals},   {"notEqual", AnimatorConditionMode::NotEqual},
        {"true", AnimatorConditionMode::True},       {"false", AnimatorConditionMode::False},
        {"trigger", AnimatorConditionMode::True}};
    for (auto& [name, mode] : table)
        if (s == name) {
            out = mode;
            return true;
        }
    return false;
}

// Decides which comparisons a parameter type allows: Float has order only, Int adds equality, Bool
// takes True or False, and a Trigger can only be tested for being set.
bool ModeFits(AnimatorParameterType type, AnimatorConditionMode mode) {
    switch (type) {
        case AnimatorParameterType::Float:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less;
        case AnimatorParameterType::Int:
            return mode == AnimatorConditionMode::Greater || mode == AnimatorConditionMode::Less ||
                   mode == AnimatorConditionMode::Equals || mode == AnimatorConditionMode::NotEqual;
        case AnimatorParameterType::Bool:
            return mode == AnimatorConditionMode::True || mode == AnimatorConditionMode::False;
        case AnimatorParameterType::Trigger:
            return mode == AnimatorConditionMode::True;
    }
    // Reached only by a value outside the four enumerators; false makes Parse refuse the
    // condition.
    return false;
}

// Hold this mutex around every use of Cache(). Both are function-local statics, built on first
// call, so a Load made during static initialisation still finds them ready.
std::mutex& CacheMutex() {
    static std::mutex m;
    return m;
}
std::map<std::string, std::shared_ptr<const AnimatorController>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>> c;
    return c;
}

}  // namespace

// Linear search giving the index that transitions and defaultState store, or -1. Parse also calls
// it on the partly filled list, to spot a duplicate before adding a state.
int AnimatorLayerDef::FindState(std::string_view n) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == n) return static_cast<int>(i);
    return -1;
}

// Gives the index that conditions store, or -1 for an unknown name.
int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

// Builds through a non-const pointer and returns it as const, so nothing can change the controller
// through the shared pointer afterwards. The first error found throws and drops the partial build.
std::shared_ptr<const AnimatorController> AnimatorController::Parse(const Json& json,
                                                                    const std::string& source) {
    auto c = std::make_shared<AnimatorController>();
    c->source_ = source;
    Reader root(c->source_, "");
    if (!json.is_object()) root.Fail("(root)", "must be an object");

    const Json& params = root.Array(json, "parameters", false);
    for (size_t i = 0; i < params.size(); ++i) {
        // The first reader knows only the index, to report a missing name; once the name is read,
        // a second one adds it to later messages. Layers, states, events and transitions follow
        // the same two steps.
        Reader r = root.Child(Entry("parameters", i, ""));
        const Json& p = r.Object(params[i], "parameters");
        AnimatorParameter def;
        def.name = r.String(p, "name", true);
        r = root.Child(Entry("parameters", i, def.name));
        if (def.name.empty()) r.Fail("name", "must not be empty");
        if (c->FindParameter(def.name) >= 0) r.Fail("name", "is used twice");
        std::string type = r.String(p, "type", true);
        if (!ParseType(type, def.type))
            r.Fail("type", "\"" + type + "\" is not float, int, bool or trigger");
        // Only the default that matches the type is read. A trigger has none, so a "default" on it
        // is ignored.
        switch (def.type) {
            case AnimatorParameterType::Float:
                def.defaultFloat = r.Number(p, "default", 0);
                break;
            case AnimatorParameterType::Int:
                def.defaultInt = r.Integer(p, "default", 0);
                break;
            case AnimatorParameterType::Bool:
                def.defaultBool = r.Bool(p, "default", false);
                break;
            case AnimatorParameterType::Trigger:
                break;
        }
        c->parameters_.push_back(std::move(def));
    }

    const Json& layers = root.Array(json, "layers", true);
    if (layers.empty()) root.Fail("layers", "must hold at least one layer");
    for (size_t li = 0; li < layers.size(); ++li) {
        Reader lr = root.Child(Entry("layers", li, ""));
        const Json& lj = lr.Object(layers[li], "layers");
        AnimatorLayerDef layer;
        layer.name = lr.String(lj, "name", false, "Layer" + std::to_string(li));
        lr = root.Child(Entry("layers", li, layer.name));
        layer.ikPass = lr.Bool(lj, "ikPass", false);
        // Without an authored weight the first layer counts fully and later ones start at 0.
        layer.weight = lr.Number(lj, "weight", li == 0 ? 1.0f : 0.0f);
        if (layer.weight < 0 || layer.weight > 1) lr.Fail("weight", "must be within 0 to 1");

        const Json& states = lr.Array(lj, "states", true);
        if (states.empty()) lr.Fail("states", "must hold at least one state");
        for (size_t si = 0; si < states.size(); ++si) {
            Reader sr = lr.Child(Entry("states", si, ""));
            const Json& sj = sr.Object(states[si], "states");
            AnimatorStateDef st;
            st.name = sr.String(sj, "name", true);
            sr = lr.Child(Entry("states", si, st.name));
            if (st.name.empty()) sr.Fail("name", "must not be empty");
            // Transitions use "any" as a source, so a state of that name could never be told apart
            // from it.
            if (st.name == "any") sr.Fail("name", "\"any\" names the any-state source");
            if (layer.FindState(st.name) >= 0) sr.Fail("name", "is used twice in the layer");
            st.length = sr.Number(sj, "length", 1);
            // Event and exit times are measured in state lengths, so the length must be positive.
            // Speed, by contrast, may be 0.
            if (!(st.length > 0)) sr.Fail("length", "must be above 0 seconds");
            st.loop = sr.Bool(sj, "loop", false);
            st.speed = sr.Number(sj, "speed", 1);
            if (st.speed < 0) sr.Fail("speed", "must not be negative");
            const Json& events = sr.Array(sj, "events", false);
            for (size_t ei = 0; ei < events.size(); ++ei) {
                Reader er = sr.Child(Entry("events", ei, ""));
                const Json& ej = er.Object(events[ei], "events");
                AnimationEventDef ev;
                ev.name = er.String(ej, "name", true);
                er = sr.Child(Entry("events", ei, ev.name));
                if (ev.name.empty()) er.Fail("name", "must not be empty");
                ev.time = er.Number(ej, "time", 0);
                if (ev.time < 0 || ev.time > 1) er.Fail("time", "must be within 0 to 1");
                ev.floatParameter = er.Number(ej, "float", 0);
                ev.intParameter = er.Integer(ej, "int", 0);
                ev.stringParameter = er.String(ej, "string", false);
                st.events.push_back(std::move(ev));
            }
            // Stable, so events at the same time keep their authored order: A at 0.5, B at 0.2, C
            // at 0.5 become B, A, C.
            std::stable_sort(st.events.begin(), st.events.end(),
                             [](const auto& a, const auto& b) { return a.time < b.time; });
            // Only checks that each entry is a non-empty string; whether a type of that name
            // exists is not tested here.
            const Json& behaviours = sr.Array(sj, "behaviours", false);
            for (size_t bi = 0; bi < behaviours.size(); ++bi) {
                if (!behaviours[bi].is_string() || behaviours[bi].get<std::string>().empty())
                    sr.Fail("behaviours", "entry " + std::to_string(bi) + " must be a type name");
                st.behaviours.push_back(behaviours[bi].get<std::string>());
            }
            layer.states.push_back(std::move(st));
        }
        // The fallback is the first state, which exists because an empty list was refused above.
        // An authored empty string is not a fallback: it matches no state and fails.
        std::string def = lr.String(lj, "defaultState", false, layer.states.front().name);
        layer.defaultState = layer.FindState(def);
        if (layer.defaultState < 0) lr.Fail("defaultState", "unknown state \"" + def + "\"");

        // Read after all states, so a transition may name any state of its layer whatever the
        // authored order.
        const Json& transitions = lr.Array(lj, "transitions", false);
        for (size_t ti = 0; ti < transitions.size(); ++ti) {
            Reader tr = lr.Child(Entry("transitions", ti, ""));
            const Json& tj = tr.Object(transitions[ti], "transitions");
            AnimatorTransitionDef t;
            std::string from = tr.String(tj, "from", true);
            std::string to = tr.String(tj, "to", true);
            tr = lr.Child(Entry("transitions", ti, from + " -> " + to));
            if (from == "any") {
                t.from = AnimatorTransitionDef::AnyState;
            } else {
                t.from = layer.FindState(from);
                if (t.from < 0) tr.Fail("from", "unknown state \"" + from + "\"");
            }
            // "any" fails as a target, since no state can bear that name.
            t.to = layer.FindState(to);
            if (t.to < 0) tr.Fail("to", "unknown state \"" + to + "\"");
            t.hasExitTime = tr.Bool(tj, "hasExitTime", false);
            // May exceed 1: 2.5 means two and a half lengths of the state. A negative value is
            // refused even when hasExitTime is false.
            t.exitTime = tr.Number(tj, "exitTime", 1);
            if (t.exitTime < 0) tr.Fail("exitTime", "must not be negative");
            t.duration = tr.Number(tj, "duration", 0);
            if (t.duration < 0) tr.Fail("duration", "must not be negative");
            t.canTransitionToSelf = tr.Bool(tj, "canTransitionToSelf", false);
            const Json& conds = tr.Array(tj, "conditions", false);
            for (size_t ci = 0; ci < conds.size(); ++ci) {
                Reader cr = tr.Child(Entry("conditions", ci, ""));
                const Json& cj = cr.Object(conds[ci], "conditions");
                AnimatorCondition cond;
                std::string pname = cr.String(cj, "parameter", true);
                cond.parameter = c->FindParameter(pname);
                if (cond.parameter < 0) cr.Fail("parameter", "unknown parameter \"" + pname + "\"");
                std::string mode = cr.String(cj, "mode", true);
                if (!ParseMode(mode, cond.mode)) cr.Fail("mode", "unknown mode \"" + mode + "\"");
                if (!ModeFits(c->parameters_[static_cast<size_t>(cond.parameter)].type, cond.mode))
                    cr.Fail("mode",
                            "\"" + mode + "\" does not apply to parameter \"" + pname + "\"");
                // Stored as a float for Int parameters as well, and read for every mode, 0 when
                // absent.
                cond.threshold = cr.Number(cj, "threshold", 0);
                t.conditions.push_back(cond);
            }
            // Such a transition would fire on every frame; the authoring tool refuses it too.
            if (t.conditions.empty() && !t.hasExitTime)
                tr.Fail("conditions", "a transition needs a condition or an exit time");
            // Stricter than the rule above: an any-state transition with an exit time but no
            // conditions passes that one and fails here.
            if (t.from == AnimatorTransitionDef::AnyState && t.conditions.empty())
                tr.Fail("conditions", "a transition from any state needs a condition");
            // The size before the push is the index this transition is about to take. It is filed
            // under its source state or under the any-state list, and each list stays in authored
            // order.
            int index = static_cast<int>(layer.transitions.size());
            if (t.from == AnimatorTransitionDef::AnyState)
                layer.anyStateTransitions.push_back(index);
            else
                layer.states[static_cast<size_t>(t.from)].transitions.push_back(index);
            layer.transitions.push_back(std::move(t));
        }
        // Compares final names, generated ones included: an unnamed first layer becomes "Layer0",
        // so a later layer authored as "Layer0" is refused.
        for (size_t other = 0; other < c->layers_.size(); ++other)
            if (c->layers_[other].name == layer.name) lr.Fail("name", "is used twice");
        c->layers_.push_back(std::move(layer));
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(const std::string& path) {
    {
        // The braces end this lock before the file is read. The mutex is not recursive, so still
        // holding it at the second lock below would lock it twice on one thread.
        std::lock_guard lock(CacheMutex());
        if (auto it = Cache().find(path); it != Cache().end()) return it->second;
    }
    Json json = Resources::LoadJson(path);
    // If loading or parsing throws, nothing has been stored, and the next call for this path tries
    // again.
    auto c = Parse(json, path);
    std::lock_guard lock(CacheMutex());
    Cache()[path] = c;
    return c;
}

// Drops only the cache's own references. Controllers still held elsewhere live on, and the next
// Load of a path reads its content anew.
void AnimatorController::ClearCache() {
    std::lock_guard lock(CacheMutex());
    Cache().clear();
}

}  // namespace engine
