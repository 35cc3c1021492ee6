/*
 * Keeps one shared set of tables of registered types and enumerations, and uses them to fill
 * objects from JSON and copy them field by field. Registration goes through Add and AddEnum, where
 * the first entry for a type wins; lookups go by name, C++ type or mangled name. ReadFields and
 * CopyFields reach a field's storage through its locate and hand the value to its ops.
 */
#include "platform/templates/Registry.h"

#include <deque>
#include <map>
#include <unordered_map>

#include "platform/templates/TemplateError.h"

namespace engine {

namespace {
struct Tables {
    std::deque<TypeInfo> types;  // stable addresses
    std::map<std::string, TypeInfo*, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::unordered_map<std::string, TypeInfo*> byCppName;
    std::unordered_map<std::type_index, detail::EnumInfo> enums;
};
// Built on the first call, so registration works whatever order the callers run in.
Tables& T() {
    static Tables tables;
    return tables;
}
}  // namespace

// The result points into the fields vector, so adding another field may invalidate it.
const FieldInfo* TypeInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& f : fields)
        if (f.name == fieldName) return &f;
    return nullptr;
}

// A type counts as its own base: the walk starts at this and follows base until it is null.
bool TypeInfo::IsA(const TypeInfo& other) const {
    for (const TypeInfo* t = this; t; t = t->base)
        if (t == &other) return true;
    return false;
}

// A null result makes the builder's Field and Base calls do nothing, so a repeated registration
// leaves the first one untouched.
TypeInfo* Registry::Add(TypeInfo info) {
    Tables& t = T();
    auto byType = t.byType.find(info.cppType);
    auto byName = t.byName.find(info.name);
    if (byType != t.byType.end()) {
        if (byType->second->name != info.name)
            Log::Error("type " + byType->second->name + " registered again as \"" + info.name +
                       "\"");
        return nullptr;
    }
    if (byName != t.byName.end()) {
        Log::Error("type name \"" + info.name + "\" is already taken by another type");
        return nullptr;
    }
    if (info.name.empty()) {
        Log::Error("a type cannot be registered without a name");
        return nullptr;
    }
    // Stored only after every check has passed; the maps, builders and derived types' base
    // pointers all refer to this element.
    TypeInfo& stored = t.types.emplace_back(std::move(info));
    t.byName[stored.name] = &stored;
    t.byType[stored.cppType] = &stored;
    t.byCppName[stored.cppType.name()] = &stored;
    return &stored;
}

void Registry::AddEnum(std::type_index type, detail::EnumInfo info) {
    auto& enums = T().enums;
    if (auto it = enums.find(type); it != enums.end()) {
        // Order counts in this comparison: Idle=0, Flee=1 listed the other way round is reported
        // as different.
        if (it->second.values != info.values)
            Log::Error("enumeration " + info.name + " declared again with other values");
        return;
    }
    enums.emplace(type, std::move(info));
}

namespace detail {
const EnumInfo* FindEnum(std::type_index type) {
    auto it = T().enums.find(type);
    return it == T().enums.end() ? nullptr : &it->second;
}
}  // namespace detail

// Base copies inherited fields into the derived type, so one undeclared enumeration is listed
// under both types.
std::vector<std::string> Registry::UndeclaredEnums() {
    std::vector<std::string> out;
    for (const TypeInfo& t : T().types)
        for (const FieldInfo& f : t.fields)
            if (f.ops->enumType && !detail::FindEnum(*f.ops->enumType))
                out.push_back(t.name + "." + f.name + " (" +
                              detail::Demangle(f.ops->enumType->name()) + ")");
    return out;
}

const TypeInfo* Registry::Find(std::string_view name) {
    auto it = T().byName.find(name);
    return it == T().byName.end() ? nullptr : it->second;
}

const TypeInfo* Registry::Find(std::type_index type) {
    auto it = T().byType.find(type);
    return it == T().byType.end() ? nullptr : it->second;
}

const TypeInfo* Registry::FindByCppName(const char* cppName) {
    auto it = T().byCppName.find(cppName ? cppName : "");
    return it == T().byCppName.end() ? nullptr : it->second;
}

const char* Registry::NameOf(const std::type_info& type) {
    const TypeInfo* info = Find(std::type_index(type));
    return info ? info->name.c_str() : "";
}

std::vector<const TypeInfo*> Registry::All() {
    std::vector<const TypeInfo*> out;
    for (const TypeInfo& t : T().types) out.push_back(&t);
    return out;
}

// self must come from the type's own fromComponent or fromAsset, or point at the struct itself,
// because locate casts it back without a check.
void Registry::ReadFields(const TypeInfo& type, const Json& fields, void* self,
                          detail::ReadContext& ctx) {
    if (!fields.is_object())
        ctx.Fail("expected an object of " + type.name + " fields, got " + detail::Describe(fields));
    for (const auto& [key, value] : fields.items()) {
        detail::FieldScope scope(ctx, key);
        try {
            const FieldInfo* f = type.FindField(key);
            if (!f) ctx.Fail(type.name + " has no field \"" + key + "\"");
            f->ops->read(value, f->locate(self), ctx);
        } catch (const TemplateError& e) {
            // With a faults list the loop goes on to the next key; otherwise the first bad field
            // ends the read, leaving earlier fields already written.
            if (!ctx.faults) throw;
            ctx.faults->push_back(e.what());
        }
    }
}

void Registry::CopyFields(const TypeInfo& type, const void* src, void* dst,
                          detail::CopyContext& ctx) {
    // Inherited fields are already in this list, so the base is not visited. The const_cast only
    // serves locate's signature; copy takes the source as const.
    for (const FieldInfo& f : type.fields)
        f.ops->copy(f.locate(const_cast<void*>(src)), f.locate(dst), ctx);
}

}  // namespace engine
