#pragma once
// Concrete event types for fields that content and tools store: one argument of a common type,
// or one to four of any. Listeners run in the order added; one added twice runs twice.

#include <string>

#include "core/Vector2Int.h"
#include "core/Vector3Int.h"
#include "platform/core/Event.h"
#include "platform/core/Math.h"

namespace Tollvane::Helpers::Events {

template <class... A>
class TypedEvent : public engine::Event<A...> {
    static_assert(sizeof...(A) >= 1 && sizeof...(A) <= 4, "one to four arguments");
};

class BoolEvent : public TypedEvent<bool> {};
class IntEvent : public TypedEvent<int> {};
class FloatEvent : public TypedEvent<float> {};
class StringEvent : public TypedEvent<const std::string&> {};
class Vector2Event : public TypedEvent<engine::Vector2> {};
class Vector2IntEvent : public TypedEvent<Default::Vector2Int> {};
class Vector3Event : public TypedEvent<engine::Vector3> {};
class Vector3IntEvent : public TypedEvent<Default::Vector3Int> {};
class QuaternionEvent : public TypedEvent<engine::Quaternion> {};
class ColorEvent : public TypedEvent<engine::Color> {};

}  // namespace Tollvane::Helpers::Events
