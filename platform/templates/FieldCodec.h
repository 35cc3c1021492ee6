#pragma once
// How a registered field is read from content and copied from one live object to another.
// Internal to the registry: game code registers fields through Registry.h and never calls these.

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Math.h"
#include "platform/scene/GameObject.h"
#include "platform/templates/Assets.h"
#include "platform/templates/TemplateRef.h"

namespace engine {

struct TypeInfo;

// What a field holds, for tools that list a type's fields.
enum class FieldKind {
    Bool,
    Int,  // every integer type, and enums as their number
    Float,
    Double,
    String,
    Vector2,
    Vector3,
    Quaternion,  // authored as Euler degrees [x, y, z]
    Color,       // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)]
    List,        // std::vector of any kind
    Struct,      // a plain struct registered with the registry
    ObjectRef,   // Handle<GameObject> or Handle<Transform>: an object path inside the template
    ComponentRef,
    TemplateRef,  // a template name
    AssetRef,     // std::shared_ptr<A> of an Asset type: a content path
};

namespace detail {

struct ReadContext;
using ResolveFn = bool (*)(void* target, GameObject& object, const TypeInfo* component);

// An object or component reference waiting for the whole tree to exist.
struct PendingRef {
    void* target;
    ResolveFn resolve;
    std::string path;
    const TypeInfo* component;
    const std::type_info* cppType;
    std::string objectPath;
    std::string field;
};

struct ReadContext {
    std::string file;
    std::string objectPath;
    std::vector<std::string> fieldPath;
    // Only templates and scenes have objects to point at; assets do not.
    bool allowObjectRefs = false;
    std::vector<PendingRef> refs;
    // When set, a bad field is noted here and the other fields are still read (assets), so
    // one pass names every fault of a file.
    std::vector<std::string>* faults = nullptr;

    std::string Field() const;
    [[noreturn]] void Fail(const std::string& what) const;
};

class FieldScope {
public:
    FieldScope(ReadContext& ctx, std::string segment) : ctx_(ctx) {
        ctx_.fieldPath.push_back(std::move(segment));
    }
    // The path segment of a list element, "[i]".
    static std::string Index(size_t i) {
        std::string s = "[";
        s.append(std::to_string(i)).push_back(']');
        return s;
    }
    ~FieldScope() { ctx_.fieldPath.pop_back(); }
    FieldScope(const FieldScope&) = delete;
    FieldScope& operator=(const FieldScope&) = delete;

private:
    ReadContext& ctx_;
};

// Source objects of a clone mapped to their copies, so references inside the tree follow it.
struct CopyContext {
    std::unordered_map<const Object*, Object*> remap;
    Object* Find(const Object* o) const {
        auto it = remap.find(o);
        return it == remap.end() ? nullptr : it->second;
    }
};

std::string Describe(const Json& j);
// The registered name of a type, else its C++ name.
std::string DisplayName(const std::type_info& type);
std::string Demangle(const char* cppName);
bool IsInstance(const TypeInfo* type, const Component& c);

// The values an enumeration may take, declared with Registry::Enum.
struct EnumInfo {
    std::string name;
    std::vector<std::pair<std::string, int64_t>> values;  // name and number of each value
};
const EnumInfo* FindEnum(std::type_index type);
// An enumeration by number or by name. One without declared values takes any number of its
// underlying type in [lo, hi] (the content check lists such fields as faults).
int64_t ReadEnum(const Json& j, std::type_index type, int64_t lo, int64_t hi, ReadContext& ctx);

bool ReadBool(const Json& j, ReadContext& ctx);
int64_t ReadInteger(const Json& j, int64_t lo, int64_t hi, ReadContext& ctx);
double ReadNumber(const Json& j, ReadContext& ctx);
// ": " and the errors logged into the capture, one after another; nothing when there are none.
std::string Reasons(const LogCapture& capture);
// A number that fits a float: a larger one would turn into infinity.
float ReadFloat(const Json& j, ReadContext& ctx);
std::string ReadString(const Json& j, ReadContext& ctx);
Vector2 ReadVector2(const Json& j, ReadContext& ctx);
Vector3 ReadVector3(const Json& j, ReadContext& ctx);
Quaternion ReadRotation(const Json& j, ReadContext& ctx);
Color ReadColor(const Json& j, ReadContext& ctx);
void ReadStruct(const Json& j, void* value, std::type_index type, ReadContext& ctx);
void CopyStruct(const void* src, void* dst, std::type_index type, CopyContext& ctx);
void QueueRef(const Json& j, void* target, ResolveFn resolve, const std::type_info& cppType,
              bool allowComponent, ReadContext& ctx);
TemplateRef ReadTemplateRef(const Json& j, ReadContext& ctx);
// "" for null.
std::string ReadAssetPath(const Json& j, ReadContext& ctx);
void CheckTemplateRoot(const TemplateRef& ref, const std::type_info& type, bool hasIt,
                       ReadContext& ctx);

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <class T>
struct IsHandle : std::false_type {};
template <class T>
struct IsHandle<Handle<T>> : std::true_type {};
template <class T>
struct IsSharedPtr : std::false_type {};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsTemplateOf : std::false_type {};
template <class T>
struct IsTemplateOf<TemplateOf<T>> : std::true_type {};
template <class>
inline constexpr bool AlwaysFalse = false;

// Whether copying may need to remap a reference (plain values are simply assigned).
template <class M>
constexpr bool MayHoldRefs() {
    if constexpr (IsHandle<M>::value)
        return true;
    else if constexpr (IsVector<M>::value)
        return MayHoldRefs<typename M::value_type>();
    else if constexpr (std::is_same_v<M, std::string> || std::is_arithmetic_v<M> ||
                       std::is_enum_v<M> || std::is_base_of_v<TemplateRef, M> ||
                       IsSharedPtr<M>::value || std::is_same_v<M, Vector2> ||
                       std::is_same_v<M, Vector3> || std::is_same_v<M, Quaternion> ||
                       std::is_same_v<M, Color>)
        return false;
    else
        return true;  // a registered struct; its fields decide at run time
}

// False when the object has no component that fits; the caller names the path in its message.
template <class T>
bool ResolveHandle(void* target, GameObject& object, const TypeInfo* component) {
    auto& h = *static_cast<Handle<T>*>(target);
    if constexpr (std::is_same_v<T, GameObject>) {
        h = Handle<GameObject>(&object);
    } else if constexpr (std::is_same_v<T, Transform>) {
        h = Handle<Transform>(&object.GetTransform());
    } else {
        for (auto& c : object.Components())
            if (T* t = dynamic_cast<T*>(c.get()); t && (!component || IsInstance(component, *c))) {
                h = Handle<T>(t);
                return true;
            }
        return false;
    }
    return true;
}

template <class M>
constexpr FieldKind KindOf() {
    if constexpr (std::is_same_v<M, bool>)
        return FieldKind::Bool;
    else if constexpr (std::is_integral_v<M> || std::is_enum_v<M>)
        return FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        return FieldKind::Float;
    else if constexpr (std::is_floating_point_v<M>)
        return FieldKind::Double;
    else if constexpr (std::is_same_v<M, std::string>)
        return FieldKind::String;
    else if constexpr (std::is_same_v<M, Vector2>)
        return FieldKind::Vector2;
    else if constexpr (std::is_same_v<M, Vector3>)
        return FieldKind::Vector3;
    else if constexpr (std::is_same_v<M, Quaternion>)
        return FieldKind::Quaternion;
    else if constexpr (std::is_same_v<M, Color>)
        return FieldKind::Color;
    else if constexpr (IsVector<M>::value)
        return FieldKind::List;
    else if constexpr (std::is_same_v<M, Handle<GameObject>> ||
                       std::is_same_v<M, Handle<Transform>>)
        return FieldKind::ObjectRef;
    else if constexpr (IsHandle<M>::value)
        return FieldKind::ComponentRef;
    else if constexpr (std::is_base_of_v<TemplateRef, M>)
        return FieldKind::TemplateRef;
    else if constexpr (IsSharedPtr<M>::value)
        return FieldKind::AssetRef;
    else
        return FieldKind::Struct;
}

template <class M>
void ReadValue(const Json& j, M& v, ReadContext& ctx) {
    if constexpr (std::is_same_v<M, bool>) {
        v = ReadBool(j, ctx);
    } else if constexpr (std::is_enum_v<M>) {
        using U = std::underlying_type_t<M>;
        constexpr int64_t hi = sizeof(U) >= sizeof(int64_t) && std::is_unsigned_v<U>
                                   ? INT64_MAX
                                   : static_cast<int64_t>(std::numeric_limits<U>::max());
        v = static_cast<M>(
            ReadEnum(j, typeid(M), static_cast<int64_t>(std::numeric_limits<U>::min()), hi, ctx));
    } else if constexpr (std::is_integral_v<M>) {
        constexpr int64_t hi = sizeof(M) >= sizeof(int64_t) && std::is_unsigned_v<M>
                                   ? INT64_MAX
                                   : static_cast<int64_t>(std::numeric_limits<M>::max());
        v = static_cast<M>(
            ReadInteger(j, static_cast<int64_t>(std::numeric_limits<M>::min()), hi, ctx));
    } else if constexpr (std::is_same_v<M, float>) {
        v = ReadFloat(j, ctx);
    } else if constexpr (std::is_floating_point_v<M>) {
        v = static_cast<M>(ReadNumber(j, ctx));
    } else if constexpr (std::is_same_v<M, std::string>) {
        v = ReadString(j, ctx);
    } else if constexpr (std::is_same_v<M, Vector2>) {
        v = ReadVector2(j, ctx);
    } else if constexpr (std::is_same_v<M, Vector3>) {
        v = ReadVector3(j, ctx);
    } else if constexpr (std::is_same_v<M, Quaternion>) {
        v = ReadRotation(j, ctx);
    } else if constexpr (std::is_same_v<M, Color>) {
        v = ReadColor(j, ctx);
    } else if constexpr (IsVector<M>::value) {
        static_assert(!std::is_same_v<typename M::value_type, bool>,
                      "std::vector<bool> fields are not supported; use std::vector<int>");
        if (!j.is_array()) ctx.Fail("expected a list, got " + Describe(j));
        // Sized once: queued references point into the elements.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, FieldScope::Index(i));
            ReadValue(j[i], v[i], ctx);
        }
    } else if constexpr (IsHandle<M>::value) {
        using T = std::remove_cv_t<typename std::pointer_traits<decltype(v.Get())>::element_type>;
        v.Reset();
        constexpr bool isObject = std::is_same_v<T, GameObject> || std::is_same_v<T, Transform>;
        QueueRef(j, &v, &ResolveHandle<T>, typeid(T), !isObject, ctx);
    } else if constexpr (IsTemplateOf<M>::value) {
        using T = std::remove_cv_t<std::remove_reference_t<decltype(v.Root())>>;
        TemplateRef r = ReadTemplateRef(j, ctx);
        // A template still in its first building phase (a loop of templates) is taken on trust.
        if (r.HasPrototype())
            CheckTemplateRoot(r, typeid(T), r.Prototype().template GetComponent<T>() != nullptr,
                              ctx);
        v = M(std::move(r));
    } else if constexpr (std::is_same_v<M, TemplateRef>) {
        v = ReadTemplateRef(j, ctx);
    } else if constexpr (IsSharedPtr<M>::value) {
        using A = typename M::element_type;
        static_assert(std::is_base_of_v<Asset, A>, "shared_ptr fields must point at an Asset type");
        std::string path = ReadAssetPath(j, ctx);
        if (path.empty()) {
            v.reset();
            return;
        }
        // The asset's own faults name its file; the check of this field carries them along.
        LogCapture why;
        v = Assets::Load<std::remove_cv_t<A>>(path);
        if (!v)
            ctx.Fail("asset \"" + path + "\" of type " + DisplayName(typeid(A)) +
                     " could not be loaded" + Reasons(why));
    } else if constexpr (std::is_class_v<M>) {
        ReadStruct(j, &v, typeid(M), ctx);
    } else {
        static_assert(AlwaysFalse<M>, "this field type cannot be registered");
    }
}

template <class M>
void CopyValue(const M& src, M& dst, CopyContext& ctx) {
    if constexpr (!MayHoldRefs<M>()) {
        dst = src;
    } else if constexpr (IsHandle<M>::value) {
        auto* p = src.Get();
        if (!p) {
            dst.Reset();
        } else if (Object* mapped = ctx.Find(p)) {
            using T = std::remove_cv_t<std::remove_pointer_t<decltype(p)>>;
            dst = M(dynamic_cast<T*>(mapped));
        } else {
            dst = src;
        }
    } else if constexpr (IsVector<M>::value) {
        dst.clear();
        dst.resize(src.size());
        for (size_t i = 0; i < src.size(); ++i) CopyValue(src[i], dst[i], ctx);
    } else {
        CopyStruct(&src, &dst, typeid(M), ctx);
    }
}

template <class M>
const std::type_info* EnumTypeOf() {
    if constexpr (std::is_enum_v<M>)
        return &typeid(M);
    else if constexpr (IsVector<M>::value)
        return EnumTypeOf<typename M::value_type>();
    else
        return nullptr;
}

struct ValueOps {
    FieldKind kind;
    const std::type_info* enumType;  // the enumeration a field (or its list) holds; else null
    void (*read)(const Json& j, void* value, ReadContext& ctx);
    void (*copy)(const void* src, void* dst, CopyContext& ctx);
};

template <class M>
const ValueOps* OpsOf() {
    static const ValueOps ops{KindOf<M>(), EnumTypeOf<M>(),
                              [](const Json& j, void* value, ReadContext& ctx) {
                                  ReadValue(j, *static_cast<M*>(value), ctx);
                              },
                              [](const void* src, void* dst, CopyContext& ctx) {
                                  CopyValue(*static_cast<const M*>(src), *static_cast<M*>(dst),
                                            ctx);
                              }};
    return &ops;
}

}  // namespace detail
}  // namespace engine
