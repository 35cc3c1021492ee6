/*
 * Turns one camera's view of the scene into triangle batches and either rasterises them into a
 * RenderTexture or hands them to a sink. The public entry points all lead to Draw, which sets up a
 * Frame (projection, view, light, culling planes), gathers visible mesh renderers in slices on
 * worker threads, sorts them, then records them in runs. The order in which batches join the
 * Recording is the drawing order: opaque objects, shadows, transparent objects, trails, and last
 * lines and particles. Working memory lives in RenderState and is reused from frame to frame, so
 * one renderer can serve only one draw at a time. Clearing is done band by band during the flush,
 * not up front.
 */
#include "platform/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/animation/LineRenderer.h"
#include "platform/animation/ParticleSystem.h"
#include "platform/animation/TrailRenderer.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/detail/Raster.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace engine {

using detail::BlendMode;
using detail::DrawMode;
using detail::Mat3;
using detail::ViewVertex;

namespace {

// The camera set-up shared by one draw. Worker threads take a copy and change only the batch and
// the triangle counter in it, so the rest must be complete before recording starts.
struct Frame {
    detail::RasterTarget target;
    Mat3 view;  // world to view rotation
    Vector3 eye;
    Vector3 toLight;
    Color light;
    // Used to reject whole objects in Visible; triangles are not cut at this distance here.
    float far = 1000;
    // Outward normals of the four side planes in view space.
    Vector3 planes[4];

    // The eye is subtracted before rotating, so in view space the eye is the origin and z grows
    // forward.
    Vector3 ToView(Vector3 world) const { return view * (world - eye); }
    // Takes a sphere in view space. The side planes pass through the eye, so a dot product with a
    // unit normal is the centre's distance outside that plane, and the sphere is hidden once this
    // exceeds its radius. The test errs towards keeping: a sphere just off a corner of the view
    // may pass.
    bool Visible(Vector3 c, float radius) const {
        if (c.z + radius < target.nearPlane || c.z - radius > far) return false;
        for (const Vector3& p : planes)
            if (Vector3::Dot(p, c) > radius) return false;
        return true;
    }
};

// Gives the share of fog colour to mix in, from 0 to 0.85, so the farthest surface still keeps 15%
// of its own colour. With start 18 and end 60, distance 39 gives 0.5 * 0.85 = 0.425.
float FogAt(float distance) {
    // An end at or before the start counts as no fog, which also keeps the division below away
    // from zero.
    if (!RenderSettings::fog || RenderSettings::fogEnd <= RenderSettings::fogStart) return 0;
    return Mathf::Clamp01((distance - RenderSettings::fogStart) /
                          (RenderSettings::fogEnd - RenderSettings::fogStart)) *
           0.85f;
}

// Mixes in fog and scales to the 0..255 range used for vertex colours. Alpha is not fogged, and
// nothing is clamped here, so strong light or emission can give values above 255.
void Shade(ViewVertex& v, Color c, float distance) {
    float f = FogAt(distance);
    const Color& fog = RenderSettings::fogColor;
    v.r = (c.r + (fog.r - c.r) * f) * 255.0f;
    v.g = (c.g + (fog.g - c.g) * f) * 255.0f;
    v.b = (c.b + (fog.b - c.b) * f) * 255.0f;
    v.a = c.a * 255.0f;
}

// Additive wins when a material is also transparent. Both blended modes leave depth unwritten, so
// a see-through surface does not hide what is drawn after it.
DrawMode ModeOf(const Material& m) {
    DrawMode mode;
    if (m.additive) {
        mode.blend = BlendMode::Additive;
        mode.depthWrite = false;
    } else if (m.IsTransparent()) {
        mode.blend = BlendMode::Alpha;
        mode.depthWrite = false;
    }
    if (m.dissolve > 0) {
        mode.dissolve = std::min(m.dissolve, 1.01f);
        mode.edgeR = m.dissolveEdgeColor.r * 255.0f;
        mode.edgeG = m.dissolveEdgeColor.g * 255.0f;
        mode.edgeB = m.dissolveEdgeColor.b * 255.0f;
    }
    return mode;
}

// One visible object with its transform read once, so sorting and recording need not go back to
// the scene for it.
struct Placed {
    const Renderer* renderer;
    const Mesh* mesh;
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    float viewZ;
    uint32_t order;  // place in the list before sorting, to keep equal depths in that order
};

// Transforms and lights each vertex, then records the indexed triangles. Normals are read only for
// lit materials, and there must then be one for each position. The scratch vector belongs to the
// run and is overwritten by the next mesh.
void DrawMesh(const Frame& f, const Placed& p, const Material& m,
              std::vector<ViewVertex>& scratch) {
    const Mesh& mesh = *p.mesh;
    Mat3 rot = Mat3::FromQuaternion(p.rotation);
    // Scale, rotation and view are folded into one matrix; translation is added separately as the
    // view-space offset.
    Mat3 toView = f.view * rot * Mat3::Scale(p.scale);
    Vector3 offset = f.ToView(p.position);
    // Normals need the inverse scale to stay perpendicular to a stretched surface: with scale (2,
    // 1, 1) the direction (1, 1, 0) becomes (0.5, 1, 0) before it is rotated and normalised. A
    // flattened axis uses 0 instead of dividing by zero.
    Vector3 inv{p.scale.x != 0 ? 1 / p.scale.x : 0, p.scale.y != 0 ? 1 / p.scale.y : 0,
                p.scale.z != 0 ? 1 / p.scale.z : 0};
    Mat3 normalToWorld = rot * Mat3::Scale(inv);
    const Color base = m.color;
    const float alpha = m.Alpha();
    const Color& sky = RenderSettings::ambientSky;
    const Color& ground = RenderSettings::ambientGround;

    // "_Ripple" moves bands of light over a surface (water).
    const float ripple = m.GetFloat("_Ripple");
    const float now = static_cast<float>(Time::GameTime());
    scratch.resize(mesh.positions.size());
    for (size_t i = 0; i < mesh.positions.size(); ++i) {
        ViewVertex& v = scratch[i];
        v.local = mesh.positions[i];
        v.p = toView * mesh.positions[i] + offset;
        Color c;
        if (m.unlit) {
            c = {base.r + m.emission.r, base.g + m.emission.g, base.b + m.emission.b, alpha};
        } else {
            Vector3 n = (normalToWorld * mesh.normals[i]).Normalized();
            // Surfaces turned away from the light are held at 0, so they keep their ambient light
            // instead of being darkened by a negative value.
            float ndl = std::max(0.0f, Vector3::Dot(n, f.toLight));
            // Maps the normal's height from -1..1 to 0..1: straight up takes the sky colour,
            // straight down the ground colour, a wall half of each.
            float up = n.y * 0.5f + 0.5f;
            float lr = ground.r + (sky.r - ground.r) * up + f.light.r * ndl;
            float lg = ground.g + (sky.g - ground.g) * up + f.light.g * ndl;
            float lb = ground.b + (sky.b - ground.b) * up + f.light.b * ndl;
            c = {base.r * lr + m.emission.r, base.g * lg + m.emission.g, base.b * lb + m.emission.b,
                 alpha};
        }
        if (ripple > 0) {
            // Uses the world position, so the bands run on unbroken across neighbouring objects.
            // The product of sines lies in -1..1, so a ripple of 0.2 scales the colour between 0.8
            // and 1.2.
            Vector3 w = p.position + rot * Vector3::Scale(p.scale, mesh.positions[i]);
            float k = 1.0f + ripple * (std::sin(w.x * 2.1f + now * 1.7f) *
                                       std::sin(w.z * 1.7f - now * 1.3f));
            c.r *= k;
            c.g *= k;
            c.b *= k;
        }
        // Fog goes by straight-line distance from the eye, not depth, so turning the camera on the
        // spot does not change it.
        Shade(v, c, v.p.Magnitude());
    }
    DrawMode mode = ModeOf(m);
    mode.noiseScale = 3.0f;
    detail::DrawIndexed(f.target, scratch.data(), scratch.size(), mesh.indices.data(),
                        mesh.indices.size(), mode);
}

// A soft disc on the floor: dark in the middle, fading out at the rim.
void DrawShadow(const Frame& f, Vector3 at, float radius) {
    constexpr int kSides = 14;
    DrawMode mode;
    mode.blend = BlendMode::Alpha;
    mode.depthWrite = false;
    ViewVertex centre;
    // The object's height is ignored: the disc lies just above y = 0, which keeps it from tying in
    // depth with a floor at that height.
    centre.p = f.ToView({at.x, 0.02f, at.z});
    centre.a = 0.45f * 255.0f;
    ViewVertex prev;
    // Runs one step past the last side to come back to the start angle. The first pass only sets
    // prev, so 15 rim points give 14 triangles.
    for (int i = 0; i <= kSides; ++i) {
        float ang = 2 * Mathf::PI * static_cast<float>(i) / kSides;
        ViewVertex rim;
        rim.p = f.ToView({at.x + std::cos(ang) * radius, 0.02f, at.z + std::sin(ang) * radius});
        rim.a = 0;
        if (i > 0) detail::DrawTriangle(f.target, centre, prev, rim, mode);
        prev = rim;
    }
}

// Scales a colour to vertex range without fog, unlike Shade; ribbons and particles use this one.
void SetColor(ViewVertex& v, Color c, float alphaScale = 1) {
    v.r = c.r * 255.0f;
    v.g = c.g * 255.0f;
    v.b = c.b * 255.0f;
    v.a = c.a * alphaScale * 255.0f;
}

// A camera-facing ribbon through view-space points.
void DrawRibbon(const Frame& f, const std::vector<Vector3>& pts, const std::vector<float>& widths,
                const std::vector<Color>& colors, const DrawMode& mode) {
    // Each pair of neighbouring points makes one quad of two triangles. The widths and colours
    // must be as long as the points; fewer than two points draw nothing.
    for (size_t i = 0; i + 1 < pts.size(); ++i) {
        Vector3 p0 = pts[i], p1 = pts[i + 1];
        Vector3 d = p1 - p0;
        // Points closer than about 0.00001 apart give no usable direction, so the segment is
        // skipped.
        if (d.SqrMagnitude() < 1e-10f) continue;
        // The eye is the origin, so p0 is also the line of sight to the point. The cross product
        // is at right angles to both that and the segment, which turns the ribbon's flat side to
        // the camera.
        Vector3 side = Vector3::Cross(d, p0).Normalized();
        Vector3 s0 = side * (widths[i] * 0.5f), s1 = side * (widths[i + 1] * 0.5f);
        ViewVertex a, b, c, e;
        a.p = p0 - s0;
        b.p = p0 + s0;
        c.p = p1 + s1;
        e.p = p1 - s1;
        SetColor(a, colors[i]);
        SetColor(b, colors[i]);
        SetColor(c, colors[i + 1]);
        SetColor(e, colors[i + 1]);
        detail::DrawTriangle(f.target, a, b, c, mode);
        detail::DrawTriangle(f.target, a, c, e, mode);
    }
}

bool LayerVisible(const Camera& cam, const GameObject& go) {
    // The layer is a bit number: layer 3 tests mask bit 8. It must fit within the bits of an int.
    return (cam.cullingMask & (1 << go.Layer())) != 0;
}

// Draws each particle as a six-sided fan, coloured at the centre and fading to nothing at the rim.
// Blending is additive, so the particles need no sorting.
void DrawParticles(const Frame& f, const Camera& cam) {
    DrawMode mode;
    mode.blend = BlendMode::Additive;
    mode.depthWrite = false;
    constexpr int kSides = 6;
    struct Rim {
        float cosT[kSides + 1], sinT[kSides + 1];
    };
    // The angles are the same for each particle, so their sines and cosines are worked out once.
    // The extra last entry repeats the first angle to close the fan.
    static const Rim rimTable = [] {
        Rim t{};
        for (int i = 0; i <= kSides; ++i) {
            t.cosT[i] = std::cos(2 * Mathf::PI * i / kSides);
            t.sinT[i] = std::sin(2 * Mathf::PI * i / kSides);
        }
        return t;
    }();
    const float* cosT = rimTable.cosT;
    const float* sinT = rimTable.sinT;
    for (const ParticleSystem* ps : ParticleSystem::Live()) {
        if (!LayerVisible(cam, ps->GetGameObject())) continue;
        for (const Particle& p : ps->Particles()) {
            Vector3 c = f.ToView(p.position);
            float t = p.Progress();
            // The result is a radius that shrinks to half over the particle's life: size 0.4
            // starts at 0.2 and ends at 0.1. The centre's alpha falls to 0 over the same time.
            float size = p.size * (1.0f - 0.5f * t) * 0.5f;
            if (!f.Visible(c, size)) continue;
            ViewVertex centre, prev;
            centre.p = c;
            SetColor(centre, p.color, 1.0f - t);
            for (int i = 0; i <= kSides; ++i) {
                ViewVertex rim;
                // Offsetting only x and y in view space keeps the fan parallel to the screen
                // without any further rotation.
                rim.p = c + Vector3{cosT[i] * size, sinT[i] * size, 0};
                SetColor(rim, p.color, 0);
                if (i > 0) detail::DrawTriangle(f.target, centre, prev, rim, mode);
                prev = rim;
            }
        }
    }
}

// One run's own batch and scratch space.
struct Run {
    detail::RasterBatch batch;
    std::vector<ViewVertex> scratch;
    std::vector<Vector3> pts;
    std::vector<float> widths;
    std::vector<Color> colors;
    int64_t triangles = 0;
};

// Batches in the order they are to be filled.
struct Recording {
    std::vector<detail::RasterBatch*> batches;
    // Runs handed out so far in this draw. The next RecordInRuns call starts from here, so it
    // cannot overwrite batches still waiting to be flushed.
    size_t runsUsed = 0;
    int64_t triangles = 0;
};

// Which items a run gets changes from frame to frame, so every run makes room for the most any
// run has held: the batches stop growing soon, and a steady frame allocates nothing.
struct Room {
    size_t vertices = 0, triangles = 0, modes = 0, remap = 0, scratch = 0, points = 0;
};

// The visible objects of a slice of the live renderers, found on a band thread.
struct Gathered {
    std::vector<Placed> opaque, transparent;
    // Goes in step with shadowRadii: entry i of one belongs to entry i of the other.
    std::vector<Vector3> shadows;
    std::vector<float> shadowRadii;
    int objects = 0;
};

// What one renderer keeps from frame to frame.
struct RenderState {
    std::vector<std::unique_ptr<Gathered>> gathered;
    // Held by pointer because the recording keeps the address of each run's batch; those addresses
    // must survive when a later call makes this vector grow.
    std::vector<std::unique_ptr<Run>> runs;
    Room most;
    detail::RasterBatch shadowBatch, lastBatch;
    Recording rec;
    std::vector<Placed> opaque, transparent;
    std::vector<Vector3> shadows;
    std::vector<float> shadowRadii;
    std::vector<const TrailRenderer*> trails;
    std::vector<Vector3> linePoints;
    std::vector<float> lineWidths;
    std::vector<Color> lineColors;
};

// Records items [0, count) a run of `perRun` at a time on the band threads, each run into its
// own batch; the runs' batches join the recording in order. draw(frame, item, run) must only
// read shared state.
template <class Draw>
void RecordInRuns(const Frame& f, size_t count, size_t perRun, RenderState& state,
                  const Draw& draw, const detail::FunctionRef<void()>* alongside = nullptr) {
    std::vector<std::unique_ptr<Run>>& runs = state.runs;
    Room& most = state.most;
    Recording& rec = state.rec;
    // Rounds up, so 70 items at 32 a run make three runs, the last with 6. No items make no runs.
    const size_t jobs = (count + perRun - 1) / perRun, first = rec.runsUsed;
    rec.runsUsed += jobs;
    while (runs.size() < rec.runsUsed) runs.push_back(std::make_unique<Run>());
    detail::ForEachJob(static_cast<int>(jobs), [&](int job) {
        Run& run = *runs[first + static_cast<size_t>(job)];
        run.batch.Clear();
        // The jobs only read the marks in Room; they are raised after the jobs are done, on the
        // calling thread, so no lock is needed.
        run.batch.vertices.reserve(most.vertices);
        run.batch.triangles.reserve(most.triangles);
        run.batch.modes.reserve(most.modes);
        run.batch.remap.reserve(most.remap);
        run.scratch.reserve(most.scratch);
        run.pts.reserve(most.points);
        run.widths.reserve(most.points);
        run.colors.reserve(most.points);
        run.triangles = 0;
        // Each job points its own copy of the frame at its own batch and counter, so threads never
        // write to the same ones.
        Frame local = f;
        local.target.batch = &run.batch;
        local.target.triangleCounter = &run.triangles;
        const size_t from = static_cast<size_t>(job) * perRun, to = std::min(count, from + perRun);
        for (size_t i = from; i < to; ++i) draw(local, i, run);
    }, alongside);
    // Half as much again as seen, so a crowd that varies does not keep raising the mark.
    auto grow = [](size_t& room, size_t n) {
        // A size of 100 against a mark of 80 raises it to 150, and the mark then stays put until
        // something passes 150.
        if (n > room) room = n + n / 2;
    };
    // Joins by index, not by which job finished first, so the drawing order matches the item order
    // on each frame.
    for (size_t i = first; i < rec.runsUsed; ++i) {
        const Run& run = *runs[i];
        rec.batches.push_back(&runs[i]->batch);
        rec.triangles += run.triangles;
        grow(most.vertices, run.batch.vertices.size());
        grow(most.triangles, run.batch.triangles.size());
        grow(most.modes, run.batch.modes.size());
        grow(most.remap, run.batch.remap.size());
        grow(most.scratch, run.scratch.size());
        grow(most.points, run.pts.size());
    }
}

const Material& MaterialOf(const Placed& p) {
    // Stands in for a renderer without a material, so drawing code never has to deal with null.
    static const Material kDefault;
    return p.renderer->DrawMaterial() ? *p.renderer->DrawMaterial() : kDefault;
}

void DrawObjects(const Frame& f, const std::vector<Placed>& list, RenderState& state,
                 const detail::FunctionRef<void()>* alongside = nullptr) {
    RecordInRuns(f, list.size(), 32, state, [&](const Frame& local, size_t i, Run& run) {
        DrawMesh(local, list[i], MaterialOf(list[i]), run.scratch);
    }, alongside);
}

DrawMode RibbonMode() {
    DrawMode mode;
    mode.blend = BlendMode::Alpha;
    mode.depthWrite = false;
    return mode;
}

// Filters first and records after, so the runs are shared out over trails that will be drawn.
// Fewer than two points make no segment.
void DrawTrails(const Frame& f, const Camera& cam, RenderState& state) {
    std::vector<const TrailRenderer*>& trails = state.trails;
    trails.clear();
    for (const TrailRenderer* tr : TrailRenderer::Live())
        if (LayerVisible(cam, tr->GetGameObject()) && tr->PositionCount() >= 2)
            trails.push_back(tr);
    const double now = Time::GameTime();
    const DrawMode mode = RibbonMode();
    RecordInRuns(f, trails.size(), 64, state, [&](const Frame& local, size_t i, Run& run) {
        const TrailRenderer* tr = trails[i];
        run.pts.clear();
        run.widths.clear();
        run.colors.clear();
        for (const TrailRenderer::Point& p : tr->Points()) {
            run.pts.push_back(local.ToView(p.position));
            run.widths.push_back(tr->WidthAt(p));
            // Subtracts before narrowing to float, so ages stay exact late in a long session. With
            // a trail time of 2, a point born half a second ago gets 0.25; a time of zero or less
            // gives the end colour throughout.
            float age =
                tr->time > 0 ? Mathf::Clamp01(static_cast<float>(now - p.born) / tr->time) : 1;
            run.colors.push_back(Color::Lerp(tr->startColor, tr->endColor, age));
        }
        DrawRibbon(local, run.pts, run.widths, run.colors, mode);
    });
}

// Records on the calling thread into the frame's current batch, reusing the same three vectors for
// one line after another.
void DrawLines(const Frame& f, const Camera& cam, RenderState& state) {
    const DrawMode mode = RibbonMode();
    std::vector<Vector3>& pts = state.linePoints;
    std::vector<float>& widths = state.lineWidths;
    std::vector<Color>& colors = state.lineColors;
    for (const LineRenderer* lr : LineRenderer::Live()) {
        if (!LayerVisible(cam, lr->GetGameObject()) || lr->PositionCount() < 2) continue;
        pts.clear();
        widths.clear();
        colors.clear();
        int n = lr->PositionCount();
        // A loop visits the first point again to close itself: four points give indices 0, 1, 2,
        // 3, 0 with t at 0, 0.25, 0.5, 0.75 and 1.
        int count = lr->loop ? n + 1 : n;
        const Transform& tf = lr->GetTransform();
        for (int i = 0; i < count; ++i) {
            Vector3 p = lr->GetPosition(i % n);
            if (!lr->useWorldSpace) p = tf.TransformPoint(p);
            float t = count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0;
            pts.push_back(f.ToView(p));
            widths.push_back(lr->WidthAt(t));
            colors.push_back(lr->ColorAt(t));
        }
        DrawRibbon(f, pts, widths, colors, mode);
    }
}

// Clears rows [y0, y1) as the camera asks: depth always, colour by its clear flags.
void ClearRows(const Camera& cam, RenderTexture& target, int y0, int y1) {
    const int h = target.Height();
    const size_t stride = static_cast<size_t>(target.Width());
    uint32_t* px = target.Pixels();
    float* depth = target.Depth();
    const CameraClearFlags flags = cam.clearFlags;
    // Depth is stored as 1 / distance, so 0 is infinitely far and the first surface drawn at a
    // pixel is nearer.
    std::fill(depth + static_cast<size_t>(y0) * stride, depth + static_cast<size_t>(y1) * stride,
              0.0f);
    // With other flags the colours stay, so this camera draws over what the picture already holds.
    if (flags != CameraClearFlags::SolidColor && flags != CameraClearFlags::Sky) return;
    const uint32_t solid = RenderTexture::Pack(cam.backgroundColor);
    const Color top = RenderSettings::skyTop, bottom = RenderSettings::skyBottom;
    for (int y = y0; y < y1; ++y) {
        uint32_t c = solid;
        if (flags == CameraClearFlags::Sky) {
            // Row 0 is the top of the picture. The fraction uses the full height, not the band's,
            // so the gradient runs smoothly across bands cleared by different threads.
            float t = h > 1 ? static_cast<float>(y) / static_cast<float>(h - 1) : 0;
            c = RenderTexture::Pack(Color::Lerp(top, bottom, t));
        }
        std::fill(px + static_cast<size_t>(y) * stride, px + static_cast<size_t>(y + 1) * stride,
                  c);
    }
}

}  // namespace

struct SceneRenderer::State : RenderState {};

SceneRenderer::SceneRenderer() : state_(std::make_unique<State>()) {}
// Defined here because the unique_ptr needs the complete State type to delete it.
SceneRenderer::~SceneRenderer() = default;

RenderStats SceneRenderer::Render(const Camera& cam, RenderTexture& target) {
    return Draw(cam, &target, target.Width(), target.Height(), nullptr, nullptr, nullptr);
}

RenderStats SceneRenderer::Render(const Camera& cam, RenderTexture& target, detail::RowsFn after,
                                  const detail::FunctionRef<void()>* alongside) {
    return Draw(cam, &target, target.Width(), target.Height(), nullptr, &after, alongside);
}

// Records without a picture, so no pixels are cleared or filled here. Sizes are raised to at least
// 1, as RenderTexture does with its own.
RenderStats SceneRenderer::Record(const Camera& cam, int width, int height,
                                  detail::BatchSink fill) {
    return Draw(cam, nullptr, std::max(1, width), std::max(1, height), &fill, nullptr, nullptr);
}

// The shared path behind Render and Record. Without a fill sink there must be a target, since the
// clear and the flush write to it.
RenderStats SceneRenderer::Draw(const Camera& cam, RenderTexture* target, int width, int height,
                                const detail::BatchSink* fill, const detail::RowsFn* after,
                                const detail::FunctionRef<void()>* alongside) {
    // A call that arrives while this renderer is still drawing gets a renderer of its own, because
    // it would otherwise clear the lists and batches in use.
    if (drawing_) {
        SceneRenderer inner;
        return inner.Draw(cam, target, width, height, fill, after, alongside);
    }
    drawing_ = true;
    // Lowers the flag on each way out, exceptions included; left raised, it would send all later
    // draws through a temporary renderer.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{drawing_};
    RenderState& state = *state_;
    RenderStats stats;
    Frame f;
    if (target) {
        f.target.color = target->Pixels();
        f.target.depth = target->Depth();
    }
    f.target.width = width;
    f.target.height = height;
    f.target.triangleCounter = &stats.triangles;
    // Objects and trails are recorded a run at a time on the band threads, each run into its
    // own batch; shadows, lines and particles into these two.
    detail::RasterBatch& shadowBatch = state.shadowBatch;
    detail::RasterBatch& lastBatch = state.lastBatch;
    Recording& rec = state.rec;
    shadowBatch.Clear();
    lastBatch.Clear();
    rec.batches.clear();
    rec.runsUsed = 0;
    rec.triangles = 0;
    f.target.batch = &shadowBatch;
    // Focal length in pixels: height 1080 with a 60 degree field of view gives 540 / tan(30) =
    // about 935. The clamp keeps the tangent away from zero and from its pole at 90 degrees.
    float fy = static_cast<float>(height) * 0.5f /
               std::tan(Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    // The same value serves both axes, so pixels are square and a wider picture shows more to the
    // sides.
    f.target.fx = fy;
    f.target.fy = fy;
    f.target.cx = static_cast<float>(width) * 0.5f;
    f.target.cy = static_cast<float>(height) * 0.5f;
    // Kept above zero because depth is stored as 1 / distance.
    f.target.nearPlane = std::max(0.01f, cam.nearClipPlane);
    f.far = cam.farClipPlane;
    const Transform& ct = cam.GetTransform();
    f.eye = ct.Position();
    f.view = Mat3::FromQuaternion(Quaternion::Inverse(ct.Rotation()));
    // Right, left and the two vertical limits. For a 200 x 200 picture at 90 degrees, fx and cx
    // are both 100 and the first normal is (0.707, 0, -0.707); a point at (3, 0, 1) is then 1.41
    // outside.
    f.planes[0] = Vector3{f.target.fx, 0, -f.target.cx}.Normalized();
    f.planes[1] = Vector3{-f.target.fx, 0, -f.target.cx}.Normalized();
    f.planes[2] = Vector3{0, f.target.fy, -f.target.cy}.Normalized();
    f.planes[3] = Vector3{0, -f.target.fy, -f.target.cy}.Normalized();
    if (const Light* light = Light::Main()) {
        // Negated because lighting needs the direction towards the light, not the one it shines
        // in.
        f.toLight = -light->GetTransform().Forward().Normalized();
        f.light = {light->color.r * light->intensity, light->color.g * light->intensity,
                   light->color.b * light->intensity, 1};
    } else {
        f.toLight = -RenderSettings::defaultLightDirection.Normalized();
        f.light = {0.9f, 0.86f, 0.8f, 1};
    }

    std::vector<Placed>& opaque = state.opaque;
    std::vector<Placed>& transparent = state.transparent;
    opaque.clear();
    std::vector<Vector3>& shadows = state.shadows;
    std::vector<float>& shadowRadii = state.shadowRadii;
    transparent.clear();
    shadows.clear();
    shadowRadii.clear();
    static const Material kDefault;
    // Slices of the live renderers are looked at on the band threads (this only reads them),
    // then joined in order, so the lists are the ones a single pass makes.
    const std::vector<Renderer*>& live = Renderer::Live();
    constexpr size_t kPerSlice = 256;
    const size_t slices = (live.size() + kPerSlice - 1) / kPerSlice;
    while (state.gathered.size() < slices) state.gathered.push_back(std::make_unique<Gathered>());
    // Each job writes only to its own Gathered, cleared first since it still holds the last draw's
    // objects.
    detail::ForEachJob(static_cast<int>(slices), [&](int slice) {
        Gathered& g = *state.gathered[static_cast<size_t>(slice)];
        g.opaque.clear();
        g.transparent.clear();
        g.shadows.clear();
        g.shadowRadii.clear();
        g.objects = 0;
        const size_t from = static_cast<size_t>(slice) * kPerSlice,
                     to = std::min(live.size(), from + kPerSlice);
        for (size_t i = from; i < to; ++i) {
            const Renderer* r = live[i];
            const GameObject& go = r->GetGameObject();
            if (!LayerVisible(cam, go)) continue;
            const auto* mr = dynamic_cast<const MeshRenderer*>(r);
            if (!mr) continue;
            const Material& m = r->DrawMaterial() ? *r->DrawMaterial() : kDefault;
            // Nearly invisible objects are dropped, along with their shadows; additive ones stay
            // whatever their alpha.
            if (m.Alpha() <= 0.002f && !m.additive) continue;
            if (m.dissolve >= 1.0f) continue;
            const Transform& t = go.GetTransform();
            Placed p{r, &mr->DrawMesh(), t.Position(), t.Rotation(), t.LossyScale(), 0, 0};
            // The largest axis, sign ignored, gives a sphere that holds the object however it is
            // turned: scale (1, -3, 2) triples the radius.
            float scale =
                std::max({std::fabs(p.scale.x), std::fabs(p.scale.y), std::fabs(p.scale.z)});
            Vector3 c = f.ToView(p.position);
            // Tested on its own and before the object is culled, since a shadow on the floor can
            // be in view while the object above it is not.
            if (r->shadowRadius > 0 &&
                f.Visible(f.ToView({p.position.x, 0, p.position.z}), r->shadowRadius)) {
                g.shadows.push_back(p.position);
                g.shadowRadii.push_back(r->shadowRadius);
            }
            // The size later used to choose a primitive is this radius in pixels: 0.5 at depth 10
            // with a focal length of 935 is about 47. Requiring the depth to exceed the radius
            // keeps that division above zero.
            const float radius = p.mesh->BoundingRadius() * scale;
            if (!f.Visible(c, radius)) continue;
            // Small rounded primitives are drawn with fewer triangles.
            if (!mr->mesh && c.z > radius)
                p.mesh = &Mesh::PrimitiveForSize(mr->primitive, radius * f.target.fy / c.z);
            ++g.objects;
            p.viewZ = c.z;
            (m.IsTransparent() ? g.transparent : g.opaque).push_back(p);
        }
    });
    // Stops at this draw's slice count, because the vector may hold more from a busier one.
    for (size_t slice = 0; slice < slices; ++slice) {
        const Gathered& g = *state.gathered[slice];
        stats.objects += g.objects;
        // Copied by value so that order can be set to the index in the joined list, which the
        // opaque sort uses for ties.
        for (Placed p : g.opaque) {
            p.order = static_cast<uint32_t>(opaque.size());
            opaque.push_back(p);
        }
        for (Placed p : g.transparent) {
            p.order = static_cast<uint32_t>(transparent.size());
            transparent.push_back(p);
        }
        shadows.insert(shadows.end(), g.shadows.begin(), g.shadows.end());
        shadowRadii.insert(shadowRadii.end(), g.shadowRadii.begin(), g.shadowRadii.end());
    }
    // Nearest first, so the depth test turns away most of what is hidden before it is shaded.
    // Ties keep their order, as a stable sort would, without its scratch allocation.
    std::sort(opaque.begin(), opaque.end(), [](const Placed& a, const Placed& b) {
        if (a.viewZ < b.viewZ) return true;
        if (b.viewZ < a.viewZ) return false;
        return a.order < b.order;
    });
    DrawObjects(f, opaque, state, alongside);
    for (size_t i = 0; i < shadows.size(); ++i) DrawShadow(f, shadows[i], shadowRadii[i]);
    // Shadows blend over the floor, so their batch joins only after the opaque runs and ahead of
    // the transparent ones.
    rec.batches.push_back(&shadowBatch);
    // Farthest first, since blending needs what lies behind to be there already. Objects are
    // ordered whole, by the depth of their position.
    std::sort(transparent.begin(), transparent.end(),
              [](const Placed& a, const Placed& b) { return a.viewZ > b.viewZ; });
    DrawObjects(f, transparent, state);
    // Lines and particles go here. Trails take runs of their own, which join the recording before
    // this batch does.
    f.target.batch = &lastBatch;
    // Without an engine, meshes and shadows are still drawn, and the rest is left out.
    if (Engine::TryGet()) {
        DrawTrails(f, cam, state);
        DrawLines(f, cam, state);
        DrawParticles(f, cam);
    }
    rec.batches.push_back(&lastBatch);
    // Shadows, lines and particles were counted straight into stats; the runs kept separate
    // counts, added here.
    stats.triangles += rec.triangles;
    if (fill) {
        (*fill)(f.target, rec.batches.data(), rec.batches.size());
        // The batches are emptied as soon as the sink returns, so it must have used or copied
        // their contents by then.
        for (detail::RasterBatch* b : rec.batches) b->Clear();
    } else {
        // Each band is cleared just before it is filled, on the thread that fills it.
        auto clear = [&](int y0, int y1) { ClearRows(cam, *target, y0, y1); };
        const detail::RowsFn before(clear);
        detail::Flush(f.target, rec.batches.data(), rec.batches.size(), &before, after);
    }
    if (target) target->MarkRendered();
    return stats;
}

}  // namespace engine
