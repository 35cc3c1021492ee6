#pragma once
// The type registry: each component, asset or plain struct type that content can describe
// registers its name and its fields once. That one table reads templates, scenes and assets and
// copies live objects.
//
//   void RegisterCombat() {
//       engine::Registry::Type<Health>("Health")
//           .Field("maxHealth", &Health::maxHealth)
//           .Field("bar", &Health::bar);          // Handle<HealthBar>: an object path
//       engine::Registry::Type<BossHealth>("BossHealth")
//           .Base<Health>()                        // inherits Health's fields
//           .Field("phases", &BossHealth::phases);
//   }
//
// Register from a plain function that the executable (and each test) calls: registration from
// static initialisers is dropped by the linker when it sits in a static library. Calling the
// function twice is harmless; a second registration of a type changes nothing. Register a base
// before the types that name it in Base<>(). Private fields can be registered from a static
// member function of the class. Put SF_TYPE_NAME() in a component class so that TypeName()
// reports its registered name.
//
// Field types: bool, any integer type, enums (as their number), float, double, std::string,
// Vector2, Vector3, Quaternion (Euler degrees), Color, std::vector of any of these, registered
// plain structs, Handle<GameObject>, Handle<Transform>, Handle<SomeComponent>, TemplateRef,
// TemplateOf<SomeComponent> and std::shared_ptr<SomeAsset>.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/scene/Behaviour.h"
#include "platform/templates/FieldCodec.h"

namespace engine {

struct FieldInfo {
    std::string name;
    const detail::ValueOps* ops = nullptr;
    // The field's storage, given a pointer to an object of the type it was registered on.
    std::function<void*(void*)> locate;
    FieldKind Kind() const { return ops->kind; }
};

struct TypeInfo {
    enum class Category { Component, Asset, Struct };

    std::string name;
    std::type_index cppType = typeid(void);
    Category category = Category::Struct;
    const TypeInfo* base = nullptr;
    std::vector<FieldInfo> fields;
    // Null for abstract types and types without a default constructor.
    std::unique_ptr<Component> (*createComponent)() = nullptr;
    std::shared_ptr<Asset> (*createAsset)() = nullptr;
    bool (*isInstance)(const Component&) = nullptr;
    // A pointer fit for the fields' locate() from the component or asset base.
    void* (*fromComponent)(Component&) = nullptr;
    void* (*fromAsset)(Asset&) = nullptr;

    const FieldInfo* FindField(std::string_view fieldName) const;
    // This type or one it names as a base, however far up.
    bool IsA(const TypeInfo& other) const;
    bool CanCreate() const { return createComponent || createAsset; }
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo* info) : info_(info) {}

    template <class M, class C>
    TypeBuilder& Field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to the type or its base");
        static_assert(!std::is_function_v<M>, "register data members, not member functions");
        if (!info_) return *this;
        if (info_->FindField(name)) {
            Log::Error("field \"" + name + "\" of " + info_->name + " registered twice");
            return *this;
        }
        info_->fields.push_back(
            {std::move(name), detail::OpsOf<M>(),
             [member](void* self) -> void* { return &(static_cast<T*>(self)->*member); }});
        return *this;
    }

    // Takes the fields registered for B (registered before T).
    template <class B>
    TypeBuilder& Base();

private:
    TypeInfo* info_;  // null when this registration repeats an earlier one
};

class Registry {
public:
    template <class T>
    static TypeBuilder<T> Type(std::string name) {
        static_assert(std::is_class_v<T>, "only classes and structs can be registered");
        static_assert(!std::is_same_v<T, Transform> && !std::is_same_v<T, GameObject>,
                      "GameObject and Transform are built in");
        TypeInfo info;
        info.name = std::move(name);
        info.cppType = typeid(T);
        if constexpr (std::is_base_of_v<Component, T>) {
            info.category = TypeInfo::Category::Component;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info.createComponent = [] {
                    auto c = std::unique_ptr<T>(new T());
                    detail::StampMoments(*c);  // the moment lists its type needs
                    return std::unique_ptr<Component>(std::move(c));
                };
            info.isInstance = [](const Component& c) {
                return dynamic_cast<const T*>(&c) != nullptr;
            };
            info.fromComponent = [](Component& c) -> void* { return dynamic_cast<T*>(&c); };
        } else if constexpr (std::is_base_of_v<Asset, T>) {
            info.category = TypeInfo::Category::Asset;
            if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
                info.createAsset = [] { return std::shared_ptr<Asset>(std::make_shared<T>()); };
            info.fromAsset = [](Asset& a) -> void* { return dynamic_cast<T*>(&a); };
        } else {
            static_assert(std::is_default_constructible_v<T>,
                          "plain structs need a default constructor");
        }
        return TypeBuilder<T>(Add(std::move(info)));
    }

    // Declares the values of an enumeration (values[i] is value i). Fields of that type then
    // accept only those numbers, or the names. Declare every enumeration content can hold:
    // the content check lists fields of undeclared ones.
    template <class E>
    static void Enum(std::string name, const std::vector<std::string>& values) {
        std::vector<std::pair<std::string, E>> numbered;
        for (size_t i = 0; i < values.size(); ++i)
            numbered.emplace_back(values[i], static_cast<E>(i));
        EnumNumbered<E>(std::move(name), numbered);
    }
    // The same for values that are not 0, 1, 2...: {{"Idle", Mode::Idle}, {"Flee", Mode::Flee}}.
    template <class E>
    static void EnumNumbered(std::string name,
                             const std::vector<std::pair<std::string, E>>& values) {
        static_assert(std::is_enum_v<E>, "only enumerations have values");
        detail::EnumInfo info{std::move(name), {}};
        for (const auto& [n, v] : values) info.values.emplace_back(n, static_cast<int64_t>(v));
        AddEnum(typeid(E), std::move(info));
    }
    // "Type.field" of every registered field whose enumeration has no declared values.
    static std::vector<std::string> UndeclaredEnums();

    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index type);
    template <class T>
    static const TypeInfo* Find() {
        return Find(std::type_index(typeid(T)));
    }
    // Lookup by typeid(T).name(), for code that only has the mangled name.
    static const TypeInfo* FindByCppName(const char* cppName);
    // The registered name of a dynamic type; "" when unregistered.
    static const char* NameOf(const std::type_info& type);
    static std::vector<const TypeInfo*> All();

    // Reads a JSON object of field values into an object of the given type; unknown fields and
    // values of the wrong kind throw TemplateError.
    static void ReadFields(const TypeInfo& type, const Json& fields, void* self,
                           detail::ReadContext& ctx);
    static void CopyFields(const TypeInfo& type, const void* src, void* dst,
                           detail::CopyContext& ctx);

private:
    // Null when the type (or its name) is already taken.
    static TypeInfo* Add(TypeInfo info);
    static void AddEnum(std::type_index type, detail::EnumInfo info);
    static TypeInfo* FindMutable(std::type_index type);
};

template <class T>
template <class B>
TypeBuilder<T>& TypeBuilder<T>::Base() {
    static_assert(std::is_base_of_v<B, T> && !std::is_same_v<B, T>, "B must be a base of T");
    if (!info_) return *this;
    const TypeInfo* base = Registry::Find<B>();
    if (!base) {
        Log::Error(info_->name + " names an unregistered base; register the base first");
        return *this;
    }
    info_->base = base;
    for (const FieldInfo& f : base->fields) {
        if (info_->FindField(f.name)) continue;
        info_->fields.push_back({f.name, f.ops, [loc = f.locate](void* self) -> void* {
                                     return loc(static_cast<B*>(static_cast<T*>(self)));
                                 }});
    }
    return *this;
}

}  // namespace engine

// Inside a component class: TypeName() answers the registered name of the object's type.
#define SF_TYPE_NAME()                                    \
    const char* TypeName() const override {               \
        return ::engine::Registry::NameOf(typeid(*this)); \
    }
