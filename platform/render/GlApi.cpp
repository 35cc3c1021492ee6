/*
 * Fills the table of OpenGL entry points through SDL, one for each name in SF_GL_FUNCTIONS, and
 * stops at the first that SDL cannot resolve, handing back its full gl-prefixed name in missing.
 */
#include "platform/render/detail/GlApi.h"

#include <SDL.h>

namespace engine::detail {

bool GlApi::Load(std::string& missing) {
#define SF_GL_LOAD(name)                                                                 \
    name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name));        \
    if (!name) {                                                                         \
        missing = "gl" #name;                                                            \
        return false;                                                                    \
    }
    SF_GL_FUNCTIONS(SF_GL_LOAD)
#undef SF_GL_LOAD
    return true;
}

}  // namespace engine::detail
