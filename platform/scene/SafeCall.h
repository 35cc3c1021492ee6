#pragma once
// A moment that throws is logged and the frame goes on, as players expect of a game.

#include <exception>
#include <string>

#include "platform/core/Log.h"
#include "platform/scene/Component.h"

namespace engine::detail {

template <class F>
void SafeCall(const Component& c, const char* moment, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Error(std::string("exception in ") + moment + " of \"" + c.Name() + "\": " + e.what());
    } catch (...) {
        Log::Error(std::string("unknown exception in ") + moment + " of \"" + c.Name() + "\"");
    }
}

}  // namespace engine::detail
