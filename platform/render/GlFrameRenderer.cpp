/*
 * Draws a frame with OpenGL: cameras with a target texture first, by rising depth, then the main
 * camera, vignette and interface into an off-screen framebuffer. PresentTo copies that to the
 * window and ReadBack to a picture; both do nothing until Render has run. SceneRenderer supplies
 * projected batches and UiPainter a list of pieces, which State turns into vertex buffers and runs
 * of equal drawing state. GPU copies of pictures are cached by address and checked by serial and
 * version. The OpenGL context must be current for every step, from Create to destruction.
 */
#include "platform/render/GlFrameRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/UiPainter.h"
#include "platform/render/detail/GlApi.h"
#include "platform/render/detail/Raster.h"
#include "platform/render/detail/UiWork.h"

namespace engine {

using detail::BlendMode;
using detail::DrawMode;

namespace {

// [SECTION] shaders

// The scene's vertices arrive projected already (the software path's own projection), with the
// colour lit and fogged per vertex; the GPU interpolates in perspective and fills.
const char* kSceneVertex = R"(#version 330 core
layout(location = 0) in vec4 aPos;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec3 aLocal;
out vec4 vColor;
out vec3 vLocal;
void main() {
    gl_Position = aPos;
    vColor = aColor;
    vLocal = aLocal;
}
)";

// The dissolve pattern is the software path's value noise, hash for hash. The second output
// carries the blend weight, so the first can write an alpha of one as the software path does.
const char* kSceneFragment = R"(#version 330 core
in vec4 vColor;
in vec3 vLocal;
layout(location = 0, index = 0) out vec4 outColor;
layout(location = 0, index = 1) out vec4 outWeight;
uniform float uDissolve;
uniform float uNoiseScale;
uniform vec3 uEdge;
float Hash(int x, int y, int z) {
    uint h = uint(x) * 374761393u + uint(y) * 668265263u + uint(z) * 2147483647u;
    h = (h ^ (h >> 13u)) * 1274126177u;
    h ^= h >> 16u;
    return float(h & 0xFFFFFFu) / 16777215.0;
}
float ValueNoise(vec3 p) {
    vec3 f = floor(p);
    int ix = int(f.x), iy = int(f.y), iz = int(f.z);
    vec3 t = p - f;
    t = t * t * (3.0 - 2.0 * t);
    float c00 = mix(Hash(ix, iy, iz), Hash(ix + 1, iy, iz), t.x);
    float c10 = mix(Hash(ix, iy + 1, iz), Hash(ix + 1, iy + 1, iz), t.x);
    float c01 = mix(Hash(ix, iy, iz + 1), Hash(ix + 1, iy, iz + 1), t.x);
    float c11 = mix(Hash(ix, iy + 1, iz + 1), Hash(ix + 1, iy + 1, iz + 1), t.x);
    return mix(mix(c00, c10, t.y), mix(c01, c11, t.y), t.z);
}
void main() {
    vec3 c = vColor.rgb;
    if (uDissolve > 0.0) {
        float n = ValueNoise(vLocal * uNoiseScale);
        if (n < uDissolve) discard;
        if (n < uDissolve + 0.07) c = uEdge;
    }
    // Whole steps, cut as the software path packs them.
    outColor = vec4(clamp(floor(c) * (1.0 / 255.0), 0.0, 1.0), 1.0);
    outWeight = vec4(clamp(vColor.a * (1.0 / 255.0), 0.0, 1.0));
}
)";

// Interface quads in picture pixels, top-left origin.
const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uSize;
out vec2 vUv;
out vec4 vColor;
void main() {
    gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, 1.0 - aPos.y / uSize.y * 2.0, 0.0, 1.0);
    vUv = aUv;
    vColor = aColor;
}
)";

// A radial piece keeps the pixels whose angle lies inside the sweep. Angles count anticlockwise
// from the right, and gl_FragCoord counts up from the bottom, hence the flip by uHeight. With
// start 90 and sweep -90, a pixel at 45 degrees has rel 45 and stays, while one at 180 has
// mod(-90, 360) = 270 and is dropped.
const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
layout(location = 0, index = 0) out vec4 outColor;
layout(location = 0, index = 1) out vec4 outWeight;
uniform sampler2D uTex;
uniform int uTextured;
uniform int uRadial;
uniform vec4 uSector;  // centre x, centre y (top-left origin), start and sweep in degrees
uniform float uHeight;
void main() {
    vec4 c = vColor;
    if (uTextured != 0) c *= texture(uTex, vUv);
    if (uRadial != 0) {
        float y = uHeight - gl_FragCoord.y;
        float ang = degrees(atan(uSector.y - y, gl_FragCoord.x - uSector.x));
        float rel = uSector.w >= 0.0 ? mod(ang - uSector.z, 360.0) : mod(uSector.z - ang, 360.0);
        if (rel > abs(uSector.w)) discard;
    }
    if (c.a <= 0.002) discard;
    outColor = vec4(clamp(c.rgb, 0.0, 1.0), 1.0);
    outWeight = vec4(clamp(c.a, 0.0, 1.0));
}
)";

// A triangle over the whole picture, darkened towards the corners as the software path does.
const char* kVignetteVertex = R"(#version 330 core
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kVignetteFragment = R"(#version 330 core
out vec4 outColor;
uniform vec2 uSize;
uniform float uStrength;
void main() {
    vec2 d = gl_FragCoord.xy / uSize * 2.0 - 1.0;
    float r2 = dot(d, d) * 0.5;
    float k = clamp(1.0 - uStrength * r2 * r2 * 1.6, 0.0, 1.0);
    outColor = vec4(vec3(floor(k * 256.0) / 256.0), 1.0);
}
)";

// [SECTION] state

struct SceneVertex {
    // Clip-space position, so the GPU still divides by w. The field order must agree with the
    // attribute offsets set in Create.
    float x, y, z, w;
    // Runs 0..255; the fragment shader scales to 0..1 and clamps.
    float r, g, b, a;
    // Position fed to the dissolve noise, scaled by uNoiseScale there.
    float lx, ly, lz;
};

// Position in picture pixels and texture coordinates in 0..1. Unlike the scene's, these colours
// run 0..1, since the interface shader clamps them without scaling.
struct UiVertex {
    float x, y, u, v;
    float r, g, b, a;
};

// A stretch of the index buffer drawn with one mode. first and count are in indices, neither bytes
// nor triangles.
struct Run {
    DrawMode mode;
    size_t first, count;
};

// A picture's copy on the GPU: uploaded from its pixels, or drawn there (a camera's target,
// whose rows are then bottom first).
struct GpuPicture {
    // For an uploaded picture, a different serial rebuilds the texture, while a different version
    // alone only sends the pixels again.
    uint64_t serial = 0, version = 0;
    GLuint texture = 0, framebuffer = 0, depth = 0;
    int width = 0, height = 0;
    bool drawnHere = false;
    int64_t lastUsed = 0;
};

// A stretch of interface vertices that share texture and clip. Radial pieces are not merged, so
// full and sector describe exactly one quad whenever the shader uses them.
struct UiRun {
    GLuint texture;  // 0: plain colour
    bool radial;
    detail::UiClip clip;
    detail::UiBox full;
    ui::Image::Sector sector;
    size_t first, count;
};

}  // namespace

// Holds the GL objects, the picture cache and the working lists of a frame. The lists are members
// so that their storage is reused from frame to frame. DrawSky and DrawScene share vertices and
// indices, each refilling them before its own upload.
struct GlFrameRenderer::State {
    detail::GlApi gl;
    GLuint sceneProgram = 0, uiProgram = 0, vignetteProgram = 0;
    // OpenGL ignores a write to location -1, so a uniform the driver has optimised away does no
    // harm.
    GLint uDissolve = -1, uNoiseScale = -1, uEdge = -1;
    GLint uUiSize = -1, uUiTex = -1, uUiTextured = -1, uUiRadial = -1, uUiSector = -1,
          uUiHeight = -1;
    GLint uVigSize = -1, uVigStrength = -1;
    GLuint sceneVao = 0, sceneVbo = 0, sceneIbo = 0, uiVao = 0, uiVbo = 0, emptyVao = 0;
    GLuint screenFbo = 0, screenColor = 0, screenDepth = 0;
    int screenW = 0, screenH = 0;
    SceneRenderer scene;
    std::vector<Camera*> targets;
    std::vector<SceneVertex> vertices;
    std::vector<size_t> bases;  // where each batch's vertices start
    std::vector<uint32_t> indices;
    std::vector<Run> runs;
    std::vector<detail::UiPiece> pieces;
    std::vector<UiVertex> uiVertices;
    std::vector<UiRun> uiRuns;
    std::vector<uint32_t> readback;
    std::unordered_map<const RenderTexture*, GpuPicture> pictures;
    // Counts calls to Render and serves as the clock for GpuPicture::lastUsed.
    int64_t frame = 0;

    // Issues GL calls, so the context must still exist and be current. Names that are still 0 are
    // ignored by OpenGL, which lets this clean up after a Create that failed halfway.
    ~State() {
        for (auto& [key, p] : pictures) Release(p);
        const GLuint buffers[] = {sceneVbo, sceneIbo, uiVbo};
        gl.DeleteBuffers(3, buffers);
        const GLuint arrays[] = {sceneVao, uiVao, emptyVao};
        gl.DeleteVertexArrays(3, arrays);
        if (screenFbo) gl.DeleteFramebuffers(1, &screenFbo);
        if (screenColor) gl.DeleteTextures(1, &screenColor);
        if (screenDepth) gl.DeleteRenderbuffers(1, &screenDepth);
        gl.DeleteProgram(sceneProgram);
        gl.DeleteProgram(uiProgram);
        gl.DeleteProgram(vignetteProgram);
    }

    void Release(GpuPicture& p) {
        if (p.texture) gl.DeleteTextures(1, &p.texture);
        if (p.framebuffer) gl.DeleteFramebuffers(1, &p.framebuffer);
        if (p.depth) gl.DeleteRenderbuffers(1, &p.depth);
        // This also zeroes lastUsed, so a caller that goes on using the entry has to stamp it
        // again, or Prune could take it as long unused.
        p = {};
    }

    // Returns 0 with the compiler's log in why on failure; otherwise the caller owns the shader.
    GLuint Compile(GLenum kind, const char* source, std::string& why) {
        GLuint sh = gl.CreateShader(kind);
        gl.ShaderSource(sh, 1, &source, nullptr);
        gl.CompileShader(sh);
        GLint ok = 0;
        gl.GetShaderiv(sh, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetShaderInfoLog(sh, sizeof log, nullptr, log);
            why = std::string("a shader does not compile: ") + log;
            gl.DeleteShader(sh);
            return 0;
        }
        return sh;
    }

    GLuint Link(const char* vertex, const char* fragment, std::string& why) {
        GLuint vs = Compile(GL_VERTEX_SHADER, vertex, why);
        if (!vs) return 0;
        GLuint fs = Compile(GL_FRAGMENT_SHADER, fragment, why);
        if (!fs) {
            gl.DeleteShader(vs);
            return 0;
        }
        GLuint p = gl.CreateProgram();
        gl.AttachShader(p, vs);
        gl.AttachShader(p, fs);
        gl.LinkProgram(p);
        // The shaders are still attached, so this only marks them; OpenGL frees them together with
        // the program.
        gl.DeleteShader(vs);
        gl.DeleteShader(fs);
        GLint ok = 0;
        gl.GetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            gl.GetProgramInfoLog(p, sizeof log, nullptr, log);
            why = std::string("a shader program does not link: ") + log;
            gl.DeleteProgram(p);
            return 0;
        }
        return p;
    }

    // A colour texture and a depth buffer of this size behind a framebuffer.
    void MakeFramebuffer(GLuint& fbo, GLuint& color, GLuint& depth, int w, int h) {
        // Names are made only where they are still 0, so calling this again with another size
        // gives the same objects new storage. The framebuffer is left bound.
        if (!fbo) gl.GenFramebuffers(1, &fbo);
        if (!color) gl.GenTextures(1, &color);
        if (!depth) gl.GenRenderbuffers(1, &depth);
        gl.BindTexture(GL_TEXTURE_2D, color);
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
        // The texture has no mipmaps and the default minifying filter expects them; without this
        // line it would be incomplete and could not be sampled.
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.BindRenderbuffer(GL_RENDERBUFFER, depth);
        gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT32F, w, h);
        gl.BindFramebuffer(GL_FRAMEBUFFER, fbo);
        gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
        gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }

    // The GPU copy of a picture for the interface to sample, uploaded when it changed.
    GpuPicture& Picture(const RenderTexture& t) {
        // A new picture gets an empty entry here. References into an unordered_map survive later
        // insertions, so the one returned holds until the entry is erased.
        GpuPicture& p = pictures[&t];
        p.lastUsed = frame;
        // A camera's target that has not changed since it was drawn is already on the GPU. If its
        // pixels were altered afterwards, the versions differ and the branch below replaces it
        // with an uploaded copy.
        if (p.drawnHere && p.serial == t.Serial() && p.version == t.Version()) return p;
        // A target's texture comes with a framebuffer and depth buffer, so turning it into an
        // uploaded copy starts afresh instead of reusing it.
        if (p.serial != t.Serial() || p.drawnHere) {
            Release(p);
            p.lastUsed = frame;
            gl.GenTextures(1, &p.texture);
            gl.BindTexture(GL_TEXTURE_2D, p.texture);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
            gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.Width(), t.Height(), 0, GL_BGRA,
                          GL_UNSIGNED_BYTE, t.Pixels());
            p.serial = t.Serial();
            p.version = t.Version();
            p.width = t.Width();
            p.height = t.Height();
        } else if (p.version != t.Version()) {
            gl.BindTexture(GL_TEXTURE_2D, p.texture);
            // Same serial, so the storage is taken to have the right size and only its contents
            // are replaced.
            gl.TexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t.Width(), t.Height(), GL_BGRA,
                             GL_UNSIGNED_BYTE, t.Pixels());
            p.version = t.Version();
        }
        return p;
    }

    // The framebuffer a camera with this target draws into.
    GpuPicture& Target(const RenderTexture& t) {
        GpuPicture& p = pictures[&t];
        p.lastUsed = frame;
        // Rebuilds when the entry is new, was an uploaded copy or belongs to another serial. The
        // size is not compared, so a resized picture has to arrive with a new serial.
        if (!p.drawnHere || p.serial != t.Serial()) {
            Release(p);
            p.lastUsed = frame;
            MakeFramebuffer(p.framebuffer, p.texture, p.depth, t.Width(), t.Height());
            p.drawnHere = true;
            p.serial = t.Serial();
            p.width = t.Width();
            p.height = t.Height();
        }
        return p;
    }

    // Drops GPU copies not used for more than 300 frames: one last used in frame 100 survives
    // frame 400 and goes in frame 401. The key is only compared as an address and not read
    // through, so it may outlast its picture.
    void Prune() {
        constexpr int64_t kKeepFrames = 300;
        for (auto it = pictures.begin(); it != pictures.end();) {
            if (frame - it->second.lastUsed > kKeepFrames) {
                Release(it->second);
                it = pictures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Sets depth, blending and dissolve for one run. The scene program must be in use, as the
    // uniforms go to whichever program is current.
    void SetMode(const DrawMode& m) {
        // Untested drawing uses GL_ALWAYS and keeps the depth test enabled, because OpenGL writes
        // no depth while the test is disabled, and a mode may ask for writing without testing.
        gl.DepthFunc(m.depthTest ? GL_LESS : GL_ALWAYS);
        gl.DepthMask(m.depthWrite ? GL_TRUE : GL_FALSE);
        switch (m.blend) {
            case BlendMode::Opaque:
                gl.Disable(GL_BLEND);
                break;
            case BlendMode::Alpha:
                gl.Enable(GL_BLEND);
                // The weight comes from the shader's second output. Colour 0.8 over 0.4 with
                // weight 0.25 gives 0.8 * 0.25 + 0.4 * 0.75 = 0.5, while the alpha factors store
                // the first output's alpha of 1 unchanged.
                gl.BlendFuncSeparate(GL_SRC1_ALPHA, GL_ONE_MINUS_SRC1_ALPHA, GL_ONE, GL_ZERO);
                break;
            case BlendMode::Additive:
                gl.Enable(GL_BLEND);
                // Adds on top without dimming what is there: 0.8 at weight 0.25 over 0.4 gives
                // 0.6.
                gl.BlendFuncSeparate(GL_SRC1_ALPHA, GL_ONE, GL_ONE, GL_ZERO);
                break;
        }
        gl.Uniform1f(uDissolve, m.dissolve);
        gl.Uniform1f(uNoiseScale, m.noiseScale);
        gl.Uniform3f(uEdge, m.edgeR, m.edgeG, m.edgeB);  // 0..255, as the vertex colours
    }

    // Joins the batches into one vertex and one index buffer, then draws a run at a time into the
    // framebuffer that is bound. The batches' order and the triangles' order inside them are kept,
    // since blended triangles depend on what was drawn before them.
    void DrawScene(const detail::RasterTarget& t, detail::RasterBatch* const* batches,
                   size_t count) {
        indices.clear();
        runs.clear();
        bases.resize(count + 1);
        bases[0] = 0;
        // Running totals: batches of 4, 6 and 3 vertices give 0, 4, 10 and 13, the last being the
        // size of the whole buffer.
        for (size_t b = 0; b < count; ++b) bases[b + 1] = bases[b] + batches[b]->vertices.size();
        // The size must be final before the jobs start, because they write through raw pointers
        // into this storage.
        vertices.resize(bases[count]);
        const double sx = 2.0 / t.width, sy = 2.0 / t.height;
        const float halfNear = t.nearPlane * 0.5f;
        // Batches convert on the band threads, each into its own stretch of the buffer.
        detail::ForEachJob(static_cast<int>(count), [&](int job) {
            const detail::RasterBatch& batch = *batches[job];
            SceneVertex* out = vertices.data() + bases[static_cast<size_t>(job)];
            for (const detail::ScreenVertex& v : batch.vertices) {
                // Depth grows with distance and is linear in 1/z over the screen, as the
                // software path's; clip w = z undoes the division so colours interpolate in
                // perspective.
                const float w = 1.0f / v.iz;
                // Pixels become -1..1: on a picture 800 wide, 0 gives -1, 400 gives 0 and 800
                // gives 1. y is turned over, as pixel rows count down and clip space counts up.
                const float x = static_cast<float>(v.x * sx - 1.0);
                const float y = static_cast<float>(1.0 - v.y * sy);
                // iz is one over the distance. With a near plane of 0.1, a vertex at distance 0.1
                // gives 0, at 0.2 it gives 0.5, and far away it nears 1, the cleared depth.
                // Placing the near plane at 0 leaves room down to half its distance before the GPU
                // clips, so rounding at the plane cuts nothing off.
                const float z = (1.0f - v.iz * halfNear) * 2.0f - 1.0f;
                *out++ = {x * w, y * w, z * w, w, v.r * w, v.g * w, v.b * w, v.a * w,
                          v.lx * w, v.ly * w, v.lz * w};
            }
        });
        // Done on one thread, since the runs depend on the order in which triangles are visited.
        for (size_t b = 0; b < count; ++b) {
            const detail::RasterBatch& batch = *batches[b];
            // Triangles number vertices within their batch; vertex 2 of a batch that starts at 4
            // is vertex 6 of the buffer.
            const uint32_t base = static_cast<uint32_t>(bases[b]);
            for (const detail::RasterTriangle& tri : batch.triangles) {
                const DrawMode& mode = batch.modes[tri.mode];
                // Only neighbours with equal modes are joined, also across batches. Modes A, A, B,
                // A make three runs, because moving the last A forward would change the drawing
                // order.
                if (runs.empty() || !(runs.back().mode == mode))
                    runs.push_back({mode, indices.size(), 0});
                indices.push_back(base + tri.v[0]);
                indices.push_back(base + tri.v[1]);
                indices.push_back(base + tri.v[2]);
                runs.back().count += 3;
            }
        }
        if (indices.empty()) return;
        gl.UseProgram(sceneProgram);
        gl.BindVertexArray(sceneVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, sceneVbo);
        gl.BufferData(GL_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)),
                      vertices.data(), GL_STREAM_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneIbo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                      GL_STREAM_DRAW);
        gl.Enable(GL_DEPTH_TEST);
        for (const Run& r : runs) {
            SetMode(r.mode);
            // With a bound index buffer the pointer argument is a byte offset: a run starting at
            // index 6 begins at byte 24.
            gl.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(r.first * sizeof(uint32_t)));
        }
        // A depth clear obeys the depth mask, so writing is switched on again after runs that
        // turned it off.
        gl.DepthMask(GL_TRUE);
        gl.Disable(GL_BLEND);
    }

    // The sky gradient, with the colour of each row's centre the software path gives it.
    void DrawSky(int h) {
        const Color top = RenderSettings::skyTop, bottom = RenderSettings::skyBottom;
        // A picture one row high would divide by 0.
        const float span = h > 1 ? static_cast<float>(h - 1) : 1.0f;
        auto at = [&](float t) {
            return Color{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
                         top.b + (bottom.b - top.b) * t, 1};
        };
        // Row y has the colour at y / (h - 1), taken at its centre, so the picture's edges lie
        // half a row outside 0..1. With h = 5 they are -0.125 and 1.125; the first row's centre, a
        // tenth of the way down, then comes to 0 and the last row's to 1.
        const Color up = at(-0.5f / span), down = at((static_cast<float>(h) - 0.5f) / span);
        auto vertex = [](float x, float y, Color c) {
            return SceneVertex{x, y, 0, 1, c.r * 255.0f, c.g * 255.0f, c.b * 255.0f, 255.0f,
                               0, 0, 0};
        };
        vertices.assign({vertex(-1, 1, up), vertex(1, 1, up), vertex(1, -1, down),
                         vertex(-1, -1, down)});
        indices.assign({0, 1, 2, 0, 2, 3});
        gl.UseProgram(sceneProgram);
        gl.BindVertexArray(sceneVao);
        gl.BindBuffer(GL_ARRAY_BUFFER, sceneVbo);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex)),
                      vertices.data(), GL_STREAM_DRAW);
        gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, sceneIbo);
        gl.BufferData(GL_ELEMENT_ARRAY_BUFFER,
                      static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                      GL_STREAM_DRAW);
        // With the test disabled no depth is written either, so the cleared depth stays for the
        // scene to draw over.
        gl.Disable(GL_DEPTH_TEST);
        gl.Disable(GL_BLEND);
        // The uniform keeps its value between draws, and the last scene run may have been
        // dissolving, which would cut holes in the sky.
        gl.Uniform1f(uDissolve, 0);
        gl.DrawElements(GL_TRIANGLES, 6, GL_UNSIGNED_INT, nullptr);
    }

    // Draws one camera's view into the bound framebuffer, which must be w by h. The background
    // comes first and the scene's batches go over it.
    RenderStats DrawCamera(const Camera& cam, int w, int h) {
        gl.Viewport(0, 0, w, h);
        // Clears obey the scissor box and the depth mask, so both are reset before any clearing.
        gl.Disable(GL_SCISSOR_TEST);
        gl.DepthMask(GL_TRUE);
        gl.ClearDepth(1.0);
        if (cam.clearFlags == CameraClearFlags::SolidColor) {
            const Color c = cam.backgroundColor;
            gl.ClearColor(Mathf::Clamp01(c.r), Mathf::Clamp01(c.g), Mathf::Clamp01(c.b),
                          Mathf::Clamp01(c.a));
            gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        } else {
            // For flags other than SolidColor and Sky, the colour already in the framebuffer stays
            // as the background.
            gl.Clear(GL_DEPTH_BUFFER_BIT);
            if (cam.clearFlags == CameraClearFlags::Sky) DrawSky(h);
        }
        return scene.Record(cam, w, h,
                            [this](const detail::RasterTarget& t,
                                   detail::RasterBatch* const* batches,
                                   size_t count) { DrawScene(t, batches, count); });
    }

    void DrawVignette(int w, int h, float strength) {
        gl.UseProgram(vignetteProgram);
        gl.Uniform2f(uVigSize, static_cast<float>(w), static_cast<float>(h));
        gl.Uniform1f(uVigStrength, strength);
        gl.Disable(GL_DEPTH_TEST);
        gl.Enable(GL_BLEND);
        // Multiplies the stored colour by the shader's output and leaves the stored alpha as it
        // is.
        gl.BlendFuncSeparate(GL_ZERO, GL_SRC_COLOR, GL_ZERO, GL_ONE);
        // The corners come from gl_VertexID alone, but a core profile refuses to draw without a
        // vertex array bound.
        gl.BindVertexArray(emptyVao);
        gl.DrawArrays(GL_TRIANGLES, 0, 3);
        gl.Disable(GL_BLEND);
    }

    // Appends two triangles, six vertices in all; DrawUi's run counts rely on that number. u0, v0
    // belong to the top-left corner and u1, v1 to the bottom-right.
    void AddQuad(const detail::UiBox& d, float u0, float v0, float u1, float v1, Color c) {
        const float x0 = d.x, y0 = d.y, x1 = d.x + d.w, y1 = d.y + d.h;
        const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a},
            e{x1, y1, u1, v1, c.r, c.g, c.b, c.a}, f{x0, y1, u0, v1, c.r, c.g, c.b, c.a};
        uiVertices.insert(uiVertices.end(), {a, b, e, a, e, f});
    }

    // Turns the recorded pieces into quads, joins neighbours that share texture and clip, and
    // draws the runs in recorded order so later pieces cover earlier ones. Targets drawn in the
    // same frame are sampled straight from their GPU texture.
    void DrawUi(int w, int h, const Camera* main) {
        UiPainter::Record(w, h, main, pieces);
        uiVertices.clear();
        uiRuns.clear();
        for (const detail::UiPiece& p : pieces) {
            GLuint texture = 0;
            bool flipped = false;
            float sw = 1, sh = 1;
            if (p.source) {
                GpuPicture& g = Picture(*p.source);
                texture = g.texture;
                flipped = g.drawnHere;
                sw = static_cast<float>(g.width);
                sh = static_cast<float>(g.height);
            }
            const bool radial = p.kind == detail::UiPiece::Kind::Radial;
            // A fill shows just its tint, even if the piece names a source.
            if (p.kind == detail::UiPiece::Kind::Fill) texture = 0;
            const size_t first = uiVertices.size();
            if (p.kind == detail::UiPiece::Kind::Blit) {
                // Skipped before any vertices are added, so the runs stay in step with the vertex
                // list.
                if (p.to.w <= 0 || p.to.h <= 0 || p.from.w <= 0 || p.from.h <= 0) continue;
                // From picture pixels to 0..1: in a picture 64 wide, a part at 16 with width 32
                // runs from 0.25 to 0.75.
                float u0 = p.from.x / sw, u1 = (p.from.x + p.from.w) / sw;
                float v0 = p.from.y / sh, v1 = (p.from.y + p.from.h) / sh;
                // A picture drawn here has its bottom row first, so v is mirrored: 0 to 0.25
                // becomes 1 to 0.75.
                if (flipped) {
                    v0 = 1 - v0;
                    v1 = 1 - v1;
                }
                AddQuad(p.to, u0, v0, u1, v1, p.tint);
            } else {
                AddQuad(p.to, 0, flipped ? 1.0f : 0.0f, 1, flipped ? 0.0f : 1.0f, p.tint);
            }
            const bool same = !uiRuns.empty() && !radial && !uiRuns.back().radial &&
                              uiRuns.back().texture == texture &&
                              uiRuns.back().clip.x0 == p.clip.x0 &&
                              uiRuns.back().clip.y0 == p.clip.y0 &&
                              uiRuns.back().clip.x1 == p.clip.x1 &&
                              uiRuns.back().clip.y1 == p.clip.y1;
            if (same)
                uiRuns.back().count += 6;
            else
                uiRuns.push_back({texture, radial, p.clip, p.to, p.sector, first, 6});
        }
        if (!uiVertices.empty()) {
            gl.Viewport(0, 0, w, h);
            gl.UseProgram(uiProgram);
            gl.Uniform2f(uUiSize, static_cast<float>(w), static_cast<float>(h));
            gl.Uniform1f(uUiHeight, static_cast<float>(h));
            gl.Uniform1i(uUiTex, 0);
            gl.ActiveTexture(GL_TEXTURE0);
            gl.BindVertexArray(uiVao);
            gl.BindBuffer(GL_ARRAY_BUFFER, uiVbo);
            gl.BufferData(GL_ARRAY_BUFFER,
                          static_cast<GLsizeiptr>(uiVertices.size() * sizeof(UiVertex)),
                          uiVertices.data(), GL_STREAM_DRAW);
            gl.Disable(GL_DEPTH_TEST);
            // Set here because the vertices carry no meaningful depth; restored after the loop so
            // that later clears work.
            gl.DepthMask(GL_FALSE);
            gl.Enable(GL_BLEND);
            gl.BlendFuncSeparate(GL_SRC1_ALPHA, GL_ONE_MINUS_SRC1_ALPHA, GL_ONE, GL_ZERO);
            gl.Enable(GL_SCISSOR_TEST);
            for (const UiRun& r : uiRuns) {
                const int x0 = std::max(0, r.clip.x0), y0 = std::max(0, r.clip.y0);
                const int x1 = std::min(w, r.clip.x1), y1 = std::min(h, r.clip.y1);
                // Nothing of the clip lies inside the picture. A negative width or height would
                // also be an error in glScissor.
                if (x0 >= x1 || y0 >= y1) continue;
                // The scissor box counts from the bottom: in a picture 600 high, a clip from row
                // 100 to row 150 starts at 450 and is 50 high.
                gl.Scissor(x0, h - y1, x1 - x0, y1 - y0);
                gl.Uniform1i(uUiTextured, r.texture ? 1 : 0);
                if (r.texture) gl.BindTexture(GL_TEXTURE_2D, r.texture);
                gl.Uniform1i(uUiRadial, r.radial ? 1 : 0);
                if (r.radial)
                    gl.Uniform4f(uUiSector, r.full.x + r.full.w * 0.5f, r.full.y + r.full.h * 0.5f,
                                 r.sector.startDegrees, r.sector.sweepDegrees);
                gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(r.first),
                              static_cast<GLsizei>(r.count));
            }
            // Left on, the box would also cut the copy in PresentTo.
            gl.Disable(GL_SCISSOR_TEST);
            gl.Disable(GL_BLEND);
            gl.DepthMask(GL_TRUE);
        }
        pieces.clear();
        UiPainter::EndFrame();
    }

    // Reads the bound framebuffer's colour into a picture, top row first.
    void Read(int w, int h, uint32_t* out, bool opaque) {
        readback.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
        gl.PixelStorei(GL_PACK_ALIGNMENT, 4);
        gl.ReadPixels(0, 0, w, h, GL_BGRA, GL_UNSIGNED_BYTE, readback.data());
        const size_t row = static_cast<size_t>(w);
        for (int y = 0; y < h; ++y) {
            // glReadPixels gives the bottom row first. With h = 3, output row 0 is taken from row
            // 2 of the buffer.
            const uint32_t* from = readback.data() + static_cast<size_t>(h - 1 - y) * row;
            uint32_t* to = out + static_cast<size_t>(y) * row;
            if (opaque) {
                // Forces the top byte, alpha, to 255: 0x00123456 becomes 0xFF123456.
                for (size_t x = 0; x < row; ++x) to[x] = from[x] | 0xFF000000u;
            } else {
                std::memcpy(to, from, row * sizeof(uint32_t));
            }
        }
    }
};

GlFrameRenderer::GlFrameRenderer() : s_(std::make_unique<State>()) {}
GlFrameRenderer::~GlFrameRenderer() = default;

std::unique_ptr<GlFrameRenderer> GlFrameRenderer::Create(std::string& why) {
    detail::GlApi api;
    std::string missing;
    if (!api.Load(missing)) {
        why = "the OpenGL function " + missing + " is missing";
        return nullptr;
    }
    auto self = std::unique_ptr<GlFrameRenderer>(new GlFrameRenderer());
    State& s = *self->s_;
    s.gl = api;
    auto& gl = s.gl;
    s.sceneProgram = s.Link(kSceneVertex, kSceneFragment, why);
    // Each program is tried only if the one before it linked, so a missing vignette program stands
    // for a failure of any of the three, and why holds the first error.
    if (s.sceneProgram) s.uiProgram = s.Link(kUiVertex, kUiFragment, why);
    if (s.uiProgram) s.vignetteProgram = s.Link(kVignetteVertex, kVignetteFragment, why);
    if (!s.vignetteProgram) return nullptr;
    s.uDissolve = gl.GetUniformLocation(s.sceneProgram, "uDissolve");
    s.uNoiseScale = gl.GetUniformLocation(s.sceneProgram, "uNoiseScale");
    s.uEdge = gl.GetUniformLocation(s.sceneProgram, "uEdge");
    s.uUiSize = gl.GetUniformLocation(s.uiProgram, "uSize");
    s.uUiTex = gl.GetUniformLocation(s.uiProgram, "uTex");
    s.uUiTextured = gl.GetUniformLocation(s.uiProgram, "uTextured");
    s.uUiRadial = gl.GetUniformLocation(s.uiProgram, "uRadial");
    s.uUiSector = gl.GetUniformLocation(s.uiProgram, "uSector");
    s.uUiHeight = gl.GetUniformLocation(s.uiProgram, "uHeight");
    s.uVigSize = gl.GetUniformLocation(s.vignetteProgram, "uSize");
    s.uVigStrength = gl.GetUniformLocation(s.vignetteProgram, "uStrength");

    gl.GenVertexArrays(1, &s.sceneVao);
    gl.GenBuffers(1, &s.sceneVbo);
    gl.GenBuffers(1, &s.sceneIbo);
    gl.BindVertexArray(s.sceneVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.sceneVbo);
    // The index buffer binding is stored in the bound vertex array, so the array must be bound
    // first.
    gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.sceneIbo);
    const GLsizei stride = sizeof(SceneVertex);
    gl.EnableVertexAttribArray(0);
    // The attribute numbers here and below must match the layout locations in the shaders. A null
    // offset means the position is the first field.
    gl.VertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, stride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(SceneVertex, r)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(SceneVertex, lx)));

    gl.GenVertexArrays(1, &s.uiVao);
    gl.GenBuffers(1, &s.uiVbo);
    gl.BindVertexArray(s.uiVao);
    gl.BindBuffer(GL_ARRAY_BUFFER, s.uiVbo);
    const GLsizei uiStride = sizeof(UiVertex);
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, uiStride, nullptr);
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, uiStride,
                           reinterpret_cast<const void*>(offsetof(UiVertex, u)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, uiStride,
                           reinterpret_cast<const void*>(offsetof(UiVertex, r)));
    gl.GenVertexArrays(1, &s.emptyVao);
    gl.BindVertexArray(0);
    // OpenGL holds an error until it is asked for, so one check covers the calls above.
    if (gl.GetError() != GL_NO_ERROR) {
        why = "the OpenGL objects could not be made";
        return nullptr;
    }
    return self;
}

RenderStats GlFrameRenderer::Render(int width, int height) {
    State& s = *s_;
    auto& gl = s.gl;
    // Advanced before any picture is looked up, so everything touched below carries this frame's
    // number.
    ++s.frame;
    // Sizes of 0 are lifted to 1, as the projection and the shaders divide by them.
    width = std::max(1, width);
    height = std::max(1, height);
    if (s.screenW != width || s.screenH != height) {
        s.MakeFramebuffer(s.screenFbo, s.screenColor, s.screenDepth, width, height);
        s.screenW = width;
        s.screenH = height;
    }
    std::vector<Camera*>& targets = s.targets;
    targets.clear();
    for (Camera* c : Camera::Live())
        if (c->targetTexture) targets.push_back(c);
    // Insertion sort by depth: 2, 0, 1 becomes 0, 2, 1 and then 0, 1, 2. Only a strictly smaller
    // depth moves ahead, so cameras of equal depth keep their order from Live.
    for (size_t i = 1; i < targets.size(); ++i)
        for (size_t j = i; j > 0 && targets[j]->depth < targets[j - 1]->depth; --j)
            std::swap(targets[j], targets[j - 1]);
    RenderStats total;
    auto add = [&](const RenderStats& r) {
        total.objects += r.objects;
        total.triangles += r.triangles;
    };
    for (Camera* c : targets) {
        RenderTexture& t = *c->targetTexture;
        GpuPicture& p = s.Target(t);
        gl.BindFramebuffer(GL_FRAMEBUFFER, p.framebuffer);
        add(s.DrawCamera(*c, t.Width(), t.Height()));
        // The target's pixels are kept up to date for whatever reads them.
        s.Read(t.Width(), t.Height(), t.Pixels(), false);
        t.MarkRendered();
        // Taken after MarkRendered, so that Picture finds the GPU copy up to date and does not
        // upload the pixels just read from it.
        p.version = t.Version();
    }
    gl.BindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
    Camera* main = Camera::Main();
    if (main) {
        add(s.DrawCamera(*main, width, height));
        if (RenderSettings::vignette > 0) s.DrawVignette(width, height, RenderSettings::vignette);
    } else {
        // Without a main camera the interface is drawn over opaque black, not over the previous
        // frame.
        gl.Viewport(0, 0, width, height);
        gl.Disable(GL_SCISSOR_TEST);
        gl.DepthMask(GL_TRUE);
        gl.ClearColor(0, 0, 0, 1);
        gl.ClearDepth(1.0);
        gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    s.DrawUi(width, height, main);
    // Runs after the interface, so a picture that came back into use this frame is not thrown away
    // just before it is needed.
    s.Prune();
    return total;
}

void GlFrameRenderer::PresentTo(int width, int height) {
    State& s = *s_;
    auto& gl = s.gl;
    if (!s.screenFbo) return;
    gl.BindFramebuffer(GL_READ_FRAMEBUFFER, s.screenFbo);
    // Framebuffer 0 is the window's own. The copy lands in its back buffer; swapping is left to
    // the caller.
    gl.BindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel; otherwise the picture is stretched to the window with
    // smoothing.
    const bool same = width == s.screenW && height == s.screenH;
    gl.BlitFramebuffer(0, 0, s.screenW, s.screenH, 0, 0, width, height, GL_COLOR_BUFFER_BIT,
                       same ? GL_NEAREST : GL_LINEAR);
    gl.BindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
}

void GlFrameRenderer::ReadBack(RenderTexture& out) {
    State& s = *s_;
    if (!s.screenFbo) return;
    if (out.Width() != s.screenW || out.Height() != s.screenH) out.Resize(s.screenW, s.screenH);
    s.gl.BindFramebuffer(GL_FRAMEBUFFER, s.screenFbo);
    // Alpha is forced to 255 because a main camera's background colour may have left a lower one.
    s.Read(s.screenW, s.screenH, out.Pixels(), true);
    out.MarkRendered();
}

void GlFrameRenderer::Finish() {
    // Blocks until the GPU has carried out everything issued so far.
    s_->gl.Finish();
}

}  // namespace engine
