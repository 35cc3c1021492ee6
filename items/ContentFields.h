#pragma once
// Reads one entry of authored item content and names the file, the entry and the field in
// every complaint, so a bad catalogue is fixed from the message alone.
//
// One rule for all authored content: a missing field, a value of the wrong kind, an enumeration
// outside its values and a field no reader asks for (a misspelling) are all faults. A fault of
// one field is noted and reading goes on with the field's fallback, so one pass lists every
// fault of the entry; Fail() is for faults that leave nothing sensible to go on with.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Math.h"
#include "platform/core/Resources.h"

namespace Data::Items {

class ContentFields {
public:
    // Thrown by Fail(): the fault is already noted, the entry stops being read.
    class Stopped : public engine::ContentError {
    public:
        using engine::ContentError::ContentError;
    };

    // Faults are appended to `faults` when given, else kept for Finish().
    ContentFields(std::string file, std::string entry, const engine::Json& json,
                  std::vector<std::string>* faults = nullptr);

    const std::string& File() const { return file_; }
    const std::string& Entry() const { return entry_; }
    // Whether the field is given (not null). Asking counts as reading it.
    bool Has(const char* field) const;
    // The raw value of a field (null when absent), for shapes the readers below do not cover.
    const engine::Json& Raw(const char* field) const;

    float Float(const char* field) const;
    float Float(const char* field, float fallback) const;
    int32_t Int(const char* field) const;
    int32_t Int(const char* field, int32_t fallback) const;
    bool Bool(const char* field, bool fallback) const;
    std::string String(const char* field) const;
    std::string String(const char* field, const std::string& fallback) const;
    // An enumeration given by its number or by its name (names[i] is value i).
    int32_t Enum(const char* field, const std::vector<const char*>& names) const;
    int32_t Enum(const char* field, const std::vector<const char*>& names, int32_t fallback) const;
    engine::Vector3 Vector(const char* field, engine::Vector3 fallback) const;
    std::vector<std::string> Strings(const char* field) const;
    // A nested object or array entry, named "<field>" or "<field>[i]" in messages. A missing or
    // malformed one is noted and read as an empty object whose own fields are not reported.
    ContentFields Child(const char* field) const;
    std::vector<ContentFields> Children(const char* field) const;

    // Notes a fault and goes on.
    void Report(const std::string& field, const std::string& problem) const;
    // Notes a fault and stops the entry (throws Stopped).
    [[noreturn]] void Fail(const std::string& field, const std::string& problem) const;
    // The fault line for a field, as Report writes it.
    std::string Message(const std::string& field, const std::string& problem) const;

    // Notes every field of the entry (and of its nested objects) that nothing read.
    void ReportUnknown() const;
    bool HasFaults() const;
    // ReportUnknown, then throws engine::ContentError with every fault, one per line.
    void Finish() const;

private:
    struct Node {
        engine::Json json;
        std::string prefix;
        std::vector<std::string> read;
        bool quiet = false;  // a stand-in for a broken object: nothing in it is reported
    };
    struct EntryState {
        std::vector<std::string> own;
        std::vector<std::string>* out = nullptr;
        std::vector<std::string> faulted;  // field paths with a fault
        std::vector<std::shared_ptr<Node>> nodes;
        std::vector<std::string>& Faults() { return out ? *out : own; }
        size_t first = 0;  // faults before this entry in a shared list
    };
    ContentFields(std::shared_ptr<EntryState> entry, std::string file, std::string entryName,
                  std::shared_ptr<Node> node);

    const engine::Json* Get(const char* field, bool required) const;
    void MarkRead(const char* field) const;
    ContentFields Quiet(const std::string& prefix) const;

    std::string file_;
    std::string entry_;
    std::shared_ptr<EntryState> state_;
    std::shared_ptr<Node> node_;
};

}  // namespace Data::Items
