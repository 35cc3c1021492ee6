#pragma once
// The OpenGL 3.3 core functions the GL path calls, looked up through SDL once a context is
// current, so nothing links against a GL library. Internal to platform/render.

#define GL_GLEXT_PROTOTYPES 1
#include <SDL_opengl.h>

#include <string>

namespace engine::detail {

#define SF_GL_FUNCTIONS(X)                                                                    \
    X(Viewport) X(Clear) X(ClearColor) X(ClearDepth) X(Enable) X(Disable) X(BlendFunc)        \
    X(DepthFunc) X(DepthMask) X(Scissor) X(DrawElements) X(DrawArrays) X(GenTextures)         \
    X(DeleteTextures) X(BindTexture) X(TexImage2D) X(TexSubImage2D) X(TexParameteri)          \
    X(PixelStorei) X(ReadPixels) X(GetString) X(GetIntegerv) X(GetError) X(Finish)            \
    X(CreateShader) X(ShaderSource) X(CompileShader) X(GetShaderiv) X(GetShaderInfoLog)       \
    X(CreateProgram) X(AttachShader) X(LinkProgram) X(GetProgramiv) X(GetProgramInfoLog)      \
    X(UseProgram) X(DeleteShader) X(DeleteProgram) X(GetUniformLocation) X(Uniform1f)         \
    X(Uniform1i) X(Uniform2f) X(Uniform3f) X(Uniform4f) X(BindAttribLocation) X(GenBuffers)   \
    X(DeleteBuffers) X(BindBuffer) X(BufferData) X(EnableVertexAttribArray)                   \
    X(VertexAttribPointer) X(GenVertexArrays) X(BindVertexArray) X(DeleteVertexArrays)        \
    X(GenFramebuffers) X(BindFramebuffer) X(FramebufferTexture2D) X(DeleteFramebuffers)       \
    X(CheckFramebufferStatus) X(BlitFramebuffer) X(GenRenderbuffers) X(BindRenderbuffer)      \
    X(RenderbufferStorage) X(FramebufferRenderbuffer) X(DeleteRenderbuffers) X(ActiveTexture) \
    X(BlendFuncSeparate)

struct GlApi {
#define SF_GL_MEMBER(name) decltype(&::gl##name) name = nullptr;
    SF_GL_FUNCTIONS(SF_GL_MEMBER)
#undef SF_GL_MEMBER

    // Looks every function up with the calling thread's current context; false, naming the
    // first one missing, when any is absent.
    bool Load(std::string& missing);
};

}  // namespace engine::detail
