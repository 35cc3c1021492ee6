/*
 * Reads typed fields from one JSON entry and gathers faults, so an author sees them together. A
 * getter that meets a bad value reports it and returns a default, which lets reading go on. Child
 * and Children give readers for nested objects that share one EntryState with their parent. Finish
 * must come after all fields are read: it reports those nobody asked for and throws if the entry
 * has faults.
 */
#include "items/ContentFields.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Data::Items {

namespace {
// Whether one field path lies inside the other ("a.b" and "a", "a" and "a[2].c").
bool Related(const std::string& a, const std::string& b) {
    const std::string& shorter = a.size() <= b.size() ? a : b;
    const std::string& longer = a.size() <= b.size() ? b : a;
    if (longer.compare(0, shorter.size(), shorter) != 0) return false;
    // The prefix must end at a dot or bracket, so "health" and "healthMax" are unrelated.
    return longer.size() == shorter.size() || longer[shorter.size()] == '.' ||
           longer[shorter.size()] == '[';
}
}  // namespace

ContentFields::ContentFields(std::string file, std::string entry, const engine::Json& json,
                             std::vector<std::string>* faults)
    : file_(std::move(file)), entry_(std::move(entry)), state_(std::make_shared<EntryState>()) {
    state_->out = faults;
    // The list may already hold faults of other entries. With two there, this entry's faults start
    // at index 2.
    state_->first = faults ? faults->size() : 0;
    node_ = std::make_shared<Node>();
    node_->json = json;
    state_->nodes.push_back(node_);
}

ContentFields::ContentFields(std::shared_ptr<EntryState> entry, std::string file,
                             std::string entryName, std::shared_ptr<Node> node)
    : file_(std::move(file)),
      entry_(std::move(entryName)),
      state_(std::move(entry)),
      node_(std::move(node)) {
    // Registers the node, so ReportUnknown checks its fields too.
    state_->nodes.push_back(node_);
}

std::string ContentFields::Message(const std::string& field, const std::string& problem) const {
    return file_ + ": entry \"" + entry_ + "\": field \"" + node_->prefix + field +
           "\": " + problem;
}

// Works in both directions: once "health" is at fault, "health.Weight" is dropped, and the
// reverse.
void ContentFields::Report(const std::string& field, const std::string& problem) const {
    if (node_->quiet) return;
    std::string path = node_->prefix + field;
    // A fault inside a field already at fault is its consequence, not news.
    for (const auto& f : state_->faulted)
        if (Related(f, path)) return;
    state_->faulted.push_back(path);
    state_->Faults().push_back(Message(field, problem));
}

// For faults that leave no way to continue. It throws even when Report drops the message.
void ContentFields::Fail(const std::string& field, const std::string& problem) const {
    Report(field, problem);
    throw Stopped(Message(field, problem));
}

bool ContentFields::HasFaults() const {
    return state_->Faults().size() > state_->first;
}

void ContentFields::MarkRead(const char* field) const {
    node_->read.emplace_back(field);
}

const engine::Json* ContentFields::Get(const char* field, bool required) const {
    // Marked before any check, so a missing or mistyped field is not also reported as unknown.
    MarkRead(field);
    if (!node_->json.is_object()) {
        Report(field, "the entry is not a JSON object");
        return nullptr;
    }
    auto it = node_->json.find(field);
    if (it == node_->json.end() || it->is_null()) {
        if (required) Report(field, "missing");
        return nullptr;
    }
    return &*it;
}

// A JSON null counts as absent, so it selects the fallback.
bool ContentFields::Has(const char* field) const {
    MarkRead(field);
    return node_->json.is_object() && node_->json.contains(field) &&
           !node_->json.at(field).is_null();
}

const engine::Json& ContentFields::Raw(const char* field) const {
    // Static, so the returned reference stays valid when the field is absent.
    static const engine::Json null;
    const engine::Json* v = Get(field, false);
    return v ? *v : null;
}

float ContentFields::Float(const char* field) const {
    const engine::Json* v = Get(field, true);
    if (!v) return 0;
    if (!v->is_number()) {
        Report(field, "expected a number");
        return 0;
    }
    // Read as double first, so 1e40 is reported instead of overflowing a float.
    double d = v->get<double>();
    if (!std::isfinite(d) || std::abs(d) > std::numeric_limits<float>::max()) {
        Report(field, "number out of range");
        return 0;
    }
    return static_cast<float>(d);
}

// The fallback covers an absent field only; a bad value is reported and gives 0.
float ContentFields::Float(const char* field, float fallback) const {
    return Has(field) ? Float(field) : fallback;
}

int32_t ContentFields::Int(const char* field) const {
    const engine::Json* v = Get(field, true);
    if (!v) return 0;
    if (!v->is_number_integer()) {
        Report(field, "expected an integer");
        return 0;
    }
    // A huge unsigned value could turn negative in the cast. Capping it at 2^40 avoids that and
    // still leaves it outside the int32 range, so it is reported.
    int64_t i =
        v->is_number_unsigned()
            ? static_cast<int64_t>(std::min<uint64_t>(v->get<uint64_t>(), uint64_t(1) << 40))
            : v->get<int64_t>();
    if (i < std::numeric_limits<int32_t>::min() || i > std::numeric_limits<int32_t>::max()) {
        Report(field, "integer out of range");
        return 0;
    }
    return static_cast<int32_t>(i);
}

int32_t ContentFields::Int(const char* field, int32_t fallback) const {
    return Has(field) ? Int(field) : fallback;
}

bool ContentFields::Bool(const char* field, bool fallback) const {
    const engine::Json* v = Get(field, false);
    if (!v) return fallback;
    if (!v->is_boolean()) {
        Report(field, "expected true or false");
        return fallback;
    }
    return v->get<bool>();
}

std::string ContentFields::String(const char* field) const {
    const engine::Json* v = Get(field, true);
    if (!v) return {};
    if (!v->is_string()) {
        Report(field, "expected a string");
        return {};
    }
    return v->get<std::string>();
}

std::string ContentFields::String(const char* field, const std::string& fallback) const {
    return Has(field) ? String(field) : fallback;
}

// Takes a name or its index: with Health and MoveSpeed, both "MoveSpeed" and 1 give 1. A bad value
// is reported and gives 0, the first choice.
int32_t ContentFields::Enum(const char* field, const std::vector<const char*>& names) const {
    const engine::Json* v = Get(field, true);
    if (!v) return 0;
    std::string known;
    for (size_t i = 0; i < names.size(); ++i)
        known += (i ? ", " : "") + std::to_string(i) + " " + names[i];
    if (v->is_string()) {
        std::string s = v->get<std::string>();
        for (size_t i = 0; i < names.size(); ++i)
            if (s == names[i]) return static_cast<int32_t>(i);
        Report(field, "\"" + s + "\" is not one of " + known);
        return 0;
    }
    if (!v->is_number_integer()) {
        Report(field, "expected one of " + known);
        return 0;
    }
    // A number outside int32 comes back as 0, but Int has already reported it.
    int32_t i = Int(field);
    if (i < 0 || i >= static_cast<int32_t>(names.size())) {
        Report(field, std::to_string(i) + " is not one of " + known);
        return 0;
    }
    return i;
}

int32_t ContentFields::Enum(const char* field, const std::vector<const char*>& names,
                            int32_t fallback) const {
    return Has(field) ? Enum(field, names) : fallback;
}

engine::Vector3 ContentFields::Vector(const char* field, engine::Vector3 fallback) const {
    const engine::Json* v = Get(field, false);
    if (!v) return fallback;
    auto fits = [](const engine::Json& n) {
        return n.is_number() && std::abs(n.get<double>()) <= std::numeric_limits<float>::max();
    };
    if (!v->is_array() || v->size() != 3 || !fits((*v)[0]) || !fits((*v)[1]) || !fits((*v)[2])) {
        Report(field, "expected [x, y, z]");
        return fallback;
    }
    return {(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

// One bad element discards the whole list. An absent field gives an empty list and no fault.
std::vector<std::string> ContentFields::Strings(const char* field) const {
    std::vector<std::string> out;
    const engine::Json* v = Get(field, false);
    if (!v) return out;
    if (!v->is_array()) {
        Report(field, "expected an array of strings");
        return out;
    }
    for (const auto& e : *v) {
        if (!e.is_string()) {
            Report(field, "expected an array of strings");
            return {};
        }
        out.push_back(e.get<std::string>());
    }
    return out;
}

// A reader over an empty object, used when the real one is missing or broken. The caller can read
// on and get defaults without each field adding a fault.
ContentFields ContentFields::Quiet(const std::string& prefix) const {
    auto node = std::make_shared<Node>();
    node->json = engine::Json::object();
    node->prefix = prefix;
    node->quiet = true;
    return ContentFields(state_, file_, entry_, node);
}

// The prefix carries the path, so a fault in a child's "Weight" is shown as "health.Weight". A
// missing object is a fault here, unlike a missing array in Children.
ContentFields ContentFields::Child(const char* field) const {
    std::string prefix = node_->prefix + field + ".";
    const engine::Json* v = Get(field, true);
    if (!v) return Quiet(prefix);
    if (!v->is_object()) {
        Report(field, "expected an object");
        return Quiet(prefix);
    }
    auto node = std::make_shared<Node>();
    node->json = *v;
    node->prefix = std::move(prefix);
    node->quiet = node_->quiet;
    return ContentFields(state_, file_, entry_, node);
}

// Elements that are not objects are reported and skipped, so the result can be shorter than the
// array. Paths keep the original index: if element 0 is bad, the first reader is still "[1]".
std::vector<ContentFields> ContentFields::Children(const char* field) const {
    std::vector<ContentFields> out;
    const engine::Json* v = Get(field, false);
    if (!v) return out;
    if (!v->is_array()) {
        Report(field, "expected an array");
        return out;
    }
    for (size_t i = 0; i < v->size(); ++i) {
        std::string name = std::string(field) + "[" + std::to_string(i) + "]";
        if (!(*v)[i].is_object()) {
            Report(name, "expected an object");
            continue;
        }
        auto node = std::make_shared<Node>();
        node->json = (*v)[i];
        node->prefix = node_->prefix + name + ".";
        node->quiet = node_->quiet;
        out.push_back(ContentFields(state_, file_, entry_, node));
    }
    return out;
}

void ContentFields::ReportUnknown() const {
    const auto nodes = state_->nodes;  // Report may add to the list
    for (const auto& node : nodes) {
        if (node->quiet || !node->json.is_object()) continue;
        for (auto it = node->json.begin(); it != node->json.end(); ++it) {
            if (std::find(node->read.begin(), node->read.end(), it.key()) != node->read.end())
                continue;
            // A temporary reader gives the message this node's path. Its constructor appends the
            // node to the entry's list, which is why the loop runs over a copy.
            ContentFields(state_, file_, entry_, node)
                .Report(it.key(), "unknown field (misspelt, or not a field of this kind)");
        }
    }
}

void ContentFields::Finish() const {
    // Must come before the check, since unknown fields count as faults too.
    ReportUnknown();
    if (!HasFaults()) return;
    std::string all;
    const auto& faults = state_->Faults();
    for (size_t i = state_->first; i < faults.size(); ++i)
        all += (all.empty() ? "" : "\n") + faults[i];
    throw engine::ContentError(all);
}

}  // namespace Data::Items
