/*
 * Loads authored object trees into cached prototypes and makes live copies of object trees.
 * Building and copying follow the same order: all objects and components are made under an
 * inactive root, then fields are filled in, then references point at their targets, and the root
 * takes its active flag last. A tree that nests another template copies that template's prototype,
 * so building relies on copying. The cache is shared by all lookups and holds templates from
 * before their build starts, which is how a template that contains itself is noticed.
 */
#include "platform/templates/Templates.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/scene/Engine.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateError.h"

namespace engine {

using detail::CopyContext;
using detail::FieldScope;
using detail::ReadContext;

// [SECTION] Template and TemplateRef

Template::Template(std::string name, std::string file)
    : name_(std::move(name)), file_(std::move(file)) {}

Template::~Template() {
    Release();
}

// May run more than once: the second call finds no root and no scene. The object tree goes before
// the scene that owns it. A template that was already broken keeps its first error, so the real
// cause isn't replaced by the unload message.
void Template::Release() {
    if (GameObject* root = root_.Get()) DestroyImmediate(*root);
    root_.Reset();
    scene_.reset();
    if (state_ != State::Broken) {
        state_ = State::Broken;
        error_.emplace(file_, "", "", "the template was unloaded");
    }
}

const std::string& TemplateRef::Name() const {
    // Returned by reference, so the empty name has to outlive the call.
    static const std::string none;
    return template_ ? template_->Name() : none;
}

// Being in state Building is no bar by itself. BuildObjectTree hands over the root once all
// objects exist and before it reads fields, so from then on this returns a tree whose fields may
// still hold defaults.
const GameObject& TemplateRef::Prototype() const {
    if (!template_) throw TemplateError("", "", "", "empty template reference");
    if (template_->GetState() == Template::State::Broken && template_->Error())
        throw *template_->Error();
    if (!template_->Root())
        throw TemplateError(template_->File(), "", "", "the template is still being built");
    return *template_->Root();
}

bool TemplateRef::HasPrototype() const {
    return template_ && template_->GetState() != Template::State::Broken && template_->Root();
}

// [SECTION] Copying live trees

namespace {

// A source component and its new counterpart, waiting for the field copy that follows once the
// whole tree exists.
struct CopiedComponent {
    const Component* source;
    Component* copy;
    const TypeInfo* type;
};

// Walks the tree before anything is made, so an uncopyable component deep down costs no cleanup.
// It must skip exactly what CopyNode skips, because CopyNode uses the type info without checking
// it again.
void CheckCopyable(const GameObject& g, const std::string& path, const std::string& label) {
    for (auto& c : g.Components()) {
        const Component& comp = *c;
        // Each new object already has a Transform; CopyNode sets its values directly instead of
        // adding a second one.
        if (dynamic_cast<const Transform*>(&comp)) continue;
        const TypeInfo* info = Registry::Find(std::type_index(typeid(comp)));
        if (!info || !info->createComponent)
            throw TemplateError(label, path, "",
                                "component " + detail::DisplayName(typeid(comp)) +
                                    (info ? " cannot be created" : " is not registered") +
                                    ", so the object cannot be copied");
    }
    for (Transform* child : g.GetTransform().Children())
        if (!child->GetGameObject().IsDestroyRequested())
            CheckCopyable(child->GetGameObject(), path + "/" + child->Name(), label);
}

// Makes the objects and components of the copy but leaves the registered fields alone. Every
// object, Transform and component is entered in map under its source's address, so that references
// can later be redirected to the copy.
GameObject& CopyNode(const GameObject& src, Scene& scene, Transform* parent, bool isRoot,
                     CopyContext& map, std::vector<CopiedComponent>& copies) {
    // Only the root is forced inactive. Children keep their own flag, since an inactive root
    // already keeps them from waking.
    GameObject& g = parent
                        ? GameObject::Create(src.Name(), parent, isRoot ? false : src.ActiveSelf())
                        : GameObject::CreateIn(scene, src.Name(), false);
    g.SetLayer(src.Layer());
    g.SetTag(src.Tag());
    const Transform& st = src.GetTransform();
    Transform& t = g.GetTransform();
    t.SetLocalPosition(st.LocalPosition());
    t.SetLocalRotation(st.LocalRotation());
    t.SetLocalScale(st.LocalScale());
    map.remap[&src] = &g;
    map.remap[&st] = &t;
    for (auto& c : src.Components()) {
        const Component& comp = *c;
        if (dynamic_cast<const Transform*>(&comp)) continue;
        const TypeInfo* info = Registry::Find(std::type_index(typeid(comp)));
        Component& copy = g.AddComponent(info->createComponent());
        copy.SetEnabled(c->Enabled());
        map.remap[c.get()] = &copy;
        copies.push_back({c.get(), &copy, info});
    }
    // Children already marked for destruction are left out of the copy.
    for (Transform* child : st.Children())
        if (!child->GetGameObject().IsDestroyRequested())
            CopyNode(child->GetGameObject(), scene, &t, false, map, copies);
    return g;
}

// The copy's root stays inactive; the caller decides when it wakes.
GameObject& CopyTree(const GameObject& src, Scene& scene, Transform* parent, CopyContext& map,
                     const std::string& label) {
    CheckCopyable(src, src.Name(), label);
    std::vector<CopiedComponent> copies;
    GameObject* root = nullptr;
    try {
        // The root is made first, so on failure it takes everything built so far with it.
        root = &CopyNode(src, scene, parent, true, map, copies);
        // Fields are copied in a second pass because a component may refer to an object further
        // along in the tree. By now map holds all of them.
        for (const CopiedComponent& c : copies)
            Registry::CopyFields(*c.type, c.type->fromComponent(const_cast<Component&>(*c.source)),
                                 c.type->fromComponent(*c.copy), map);
    } catch (...) {
        if (root) DestroyImmediate(*root);
        throw;
    }
    return *root;
}

// A copy under a parent joins the parent's scene; without one it becomes a root of the creation
// scene.
Scene& SceneFor(Transform* parent) {
    return parent ? parent->GetGameObject().GetScene() : Engine::Get().Scenes().CreationScene();
}

// Placement comes before SetActive so that Awake and OnEnable see the final position. A null
// position or rotation keeps the local value taken from the source. The copy ends with the
// source's own active flag, so copying a switched-off object gives a switched-off copy.
GameObject& InstantiateTree(const GameObject& src, Transform* parent, const Vector3* position,
                            const Quaternion* rotation, CopyContext& map) {
    GameObject& root =
        CopyTree(src, SceneFor(parent), parent, map, "copy of \"" + src.Name() + "\"");
    if (position) root.GetTransform().SetPosition(*position);
    if (rotation) root.GetTransform().SetRotation(*rotation);
    root.SetActive(src.ActiveSelf());
    return root;
}

}  // namespace

GameObject& Instantiate(const GameObject& source, Transform* parent) {
    CopyContext map;
    return InstantiateTree(source, parent, nullptr, nullptr, map);
}

GameObject& Instantiate(const GameObject& source, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    CopyContext map;
    return InstantiateTree(source, parent, &position, &rotation, map);
}

// Prototype() throws for an empty or broken reference, before any object is made.
GameObject& Instantiate(const TemplateRef& source, Transform* parent) {
    return Instantiate(source.Prototype(), parent);
}

GameObject& Instantiate(const TemplateRef& source, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    return Instantiate(source.Prototype(), position, rotation, parent);
}

// Copies the whole object the component sits on, then uses the map filled on the way to find the
// counterpart of this one component.
Component& detail::InstantiateCopyOf(const Component& source, Transform* parent) {
    CopyContext map;
    InstantiateTree(source.GetGameObject(), parent, nullptr, nullptr, map);
    return *dynamic_cast<Component*>(map.Find(&source));
}

// [SECTION] Building authored trees

namespace {

// A component whose fields are still to be read. The fields pointer leads into the JSON being
// built from, so that document must stay unchanged until the build ends. The object path is kept
// because the context has moved on by the time the fields are read.
struct PendingComponent {
    Component* component;
    const TypeInfo* type;
    const Json* fields;
    std::string objectPath;
};

// Everything one build shares across its recursion: the error location and queued references in
// ctx, and the components in the order they were made.
struct TreeBuild {
    ReadContext ctx;
    std::vector<PendingComponent> components;
};

// The root has depth 0 and an object at depth 64 may not have children, so the longest chain is 65
// objects. A nested template is built separately and starts its own count.
constexpr int kMaxDepth = 64;

// BuildNode rejects any key not listed here, so a new key has to be added both here and where it
// is handled.
const char* const kNodeKeys[] = {"name",     "active", "layer",      "tag",      "position",
                                 "rotation", "scale",  "components", "children", "template"};

// A nested template is copied on the spot, so it must be finished. If A contains B and B contains
// A, building B finds A in the cache still marked Building, and the build fails here instead of
// recursing forever.
TemplateRef NestedTemplate(const Json& j, ReadContext& ctx) {
    TemplateRef ref = detail::ReadTemplateRef(j, ctx);
    if (!ref) ctx.Fail("expected a template name, got null");
    if (ref.Get()->GetState() == Template::State::Building)
        ctx.Fail("template \"" + ref.Name() + "\" would contain itself");
    return ref;
}

// Creates the listed components but only queues their fields, as those may refer to objects not
// yet made.
void AddComponents(const Json& list, GameObject& g, TreeBuild& b) {
    ReadContext& ctx = b.ctx;
    FieldScope scope(ctx, "components");
    if (!list.is_array()) ctx.Fail("expected a list of components, got " + detail::Describe(list));
    for (size_t i = 0; i < list.size(); ++i) {
        FieldScope item(ctx, FieldScope::Index(i));
        const Json& entry = list[i];
        if (!entry.is_object())
            ctx.Fail("expected {\"type\": ..., \"fields\": {...}}, got " + detail::Describe(entry));
        auto type = entry.find("type");
        if (type == entry.end()) ctx.Fail("a component needs a \"type\"");
        const TypeInfo* info = nullptr;
        {
            FieldScope field(ctx, "type");
            std::string typeName = detail::ReadString(*type, ctx);
            info = Registry::Find(typeName);
            if (!info) ctx.Fail("unknown component type \"" + typeName + "\"");
            if (info->category != TypeInfo::Category::Component)
                ctx.Fail("\"" + typeName + "\" is not a component type");
            if (!info->createComponent)
                ctx.Fail("component type \"" + typeName +
                         "\" cannot be created (abstract or no default constructor)");
        }
        bool enabled = true;
        const Json* fields = nullptr;
        // All keys are checked before the component is created, so their order in the file doesn't
        // matter and an unknown key adds nothing to the object.
        for (const auto& [key, value] : entry.items()) {
            if (key == "type") continue;
            FieldScope field(ctx, key);
            if (key == "enabled")
                enabled = detail::ReadBool(value, ctx);
            else if (key == "fields")
                fields = &value;
            else
                ctx.Fail("unknown key \"" + key + "\" in a component (fields go in \"fields\")");
        }
        Component& c = g.AddComponent(info->createComponent());
        if (!enabled) c.SetEnabled(false);
        // Without "fields" nothing is queued and the component keeps its defaults.
        if (fields) b.components.push_back({&c, info, fields, ctx.objectPath});
    }
}

// Builds one object and its children. Every object is made inactive or under the inactive root,
// so nothing wakes while the tree is incomplete. Returns the object's authored active flag.
bool BuildNode(const Json& node, Scene& scene, Transform* parent, const std::string& parentPath,
               const std::string& defaultName, TreeBuild& b, GameObject*& made, int depth) {
    ReadContext& ctx = b.ctx;
    // Each object starts a fresh field path; the parent's comes back on the way out.
    struct Restore {
        // Takes the parent's location out of the context and puts it back on every way out,
        // exceptions included.
        ReadContext& ctx;
        std::vector<std::string> fieldPath;
        std::string objectPath;
        ~Restore() {
            ctx.fieldPath = std::move(fieldPath);
            ctx.objectPath = std::move(objectPath);
        }
    } restore{ctx, std::move(ctx.fieldPath), ctx.objectPath};
    auto pathOf = [&](const std::string& n) {
        return parentPath.empty() ? n : parentPath + "/" + n;
    };
    // The real name isn't known yet, so faults found up to the naming step are reported under the
    // default name.
    ctx.objectPath = pathOf(defaultName);
    ctx.fieldPath.clear();
    if (!node.is_object()) ctx.Fail("expected an object, got " + detail::Describe(node));
    TemplateRef nested;
    if (auto it = node.find("template"); it != node.end()) {
        FieldScope field(ctx, "template");
        nested = NestedTemplate(*it, ctx);
    }
    // An explicit "name" wins over the template root's name, which wins over the default.
    // {"template": "Parts/Hat"} takes the name of that prototype's root; adding "name": "Cap"
    // makes it "Cap".
    std::string name = nested ? nested.Prototype().Name() : defaultName;
    if (auto it = node.find("name"); it != node.end()) {
        FieldScope field(ctx, "name");
        name = detail::ReadString(*it, ctx);
    }
    ctx.objectPath = pathOf(name);
    // Checked before the object is made, so a misspelt key fails early.
    for (const auto& [key, value] : node.items()) {
        bool known = false;
        for (const char* k : kNodeKeys) known = known || key == k;
        if (!known) {
            FieldScope field(ctx, key);
            ctx.Fail("unknown key \"" + key + "\" in an object");
        }
    }

    GameObject* g = nullptr;
    bool active = true;
    // The copy arrives with its fields set and its inner references already pointing into itself.
    // The keys handled below then override its placement, layer, tag and active flag, or add to
    // it.
    if (nested) {
        CopyContext map;
        g = &CopyTree(nested.Prototype(), scene, parent, map, nested.Get()->File());
        g->SetName(name);
        active = nested.Prototype().ActiveSelf();
    } else {
        g = parent ? &GameObject::Create(name, parent, false)
                   : &GameObject::CreateIn(scene, name, false);
    }
    // Handed out before the steps below, which can throw, so that BuildObjectTree can destroy a
    // half-built root along with its children.
    made = g;

    // The keys not matched here are dealt with before or after this loop.
    for (const auto& [key, value] : node.items()) {
        FieldScope field(ctx, key);
        Transform& t = g->GetTransform();
        if (key == "active")
            active = detail::ReadBool(value, ctx);
        else if (key == "layer")
            g->SetLayer(static_cast<int>(detail::ReadInteger(value, 0, 31, ctx)));
        else if (key == "tag")
            g->SetTag(detail::ReadString(value, ctx));
        else if (key == "position")
            t.SetLocalPosition(detail::ReadVector3(value, ctx));
        else if (key == "rotation")
            t.SetLocalRotation(detail::ReadRotation(value, ctx));
        else if (key == "scale")
            t.SetLocalScale(detail::ReadVector3(value, ctx));
    }
    // For a nested template these come on top of the components the copy brought along.
    if (auto it = node.find("components"); it != node.end()) AddComponents(*it, *g, b);
    if (auto it = node.find("children"); it != node.end()) {
        FieldScope field(ctx, "children");
        if (!it->is_array()) ctx.Fail("expected a list of objects, got " + detail::Describe(*it));
        // Copied because the context's object path changes while each child is built.
        std::string path = ctx.objectPath;
        for (const Json& child : *it) {
            GameObject* childMade = nullptr;
            // A bound on nesting keeps a runaway file from exhausting the stack.
            if (depth >= kMaxDepth)
                ctx.Fail("objects are nested more than " + std::to_string(kMaxDepth) + " deep");
            bool childActive = BuildNode(child, scene, &g->GetTransform(), path, "GameObject", b,
                                         childMade, depth + 1);
            // A child gets its flag only after its own subtree is complete. It still can't wake,
            // because the root above it is inactive.
            childMade->SetActive(childActive);
        }
    }
    return active;
}

// Connects the references queued while fields were read, so it has to run after the last
// ReadFields. Paths start below the root: in a tree rooted at "Slime" the gun is "Body/Gun", not
// "Slime/Body/Gun", and "" or "." means the root itself.
void ResolveRefs(GameObject& root, TreeBuild& b) {
    ReadContext& ctx = b.ctx;
    for (const detail::PendingRef& r : ctx.refs) {
        // Restores the location of the field that asked for the reference, so a failure names that
        // field and not the last one read.
        ctx.objectPath = r.objectPath;
        ctx.fieldPath = {r.field};
        GameObject* target = &root;
        if (!r.path.empty() && r.path != ".") {
            Transform* t = root.GetTransform().Find(r.path);
            if (!t)
                ctx.Fail("no object at \"" + r.path +
                         "\" in this tree (paths start below its root)");
            target = &t->GetGameObject();
        }
        // A false result means the object was found but has no component of the wanted type. The
        // message also gives the component name when the author wrote one.
        if (!r.resolve(r.target, *target, r.component))
            ctx.Fail("object \"" + r.path + "\" has no " +
                     (r.component ? r.component->name + " component that is a " +
                                        detail::DisplayName(*r.cppType)
                                  : detail::DisplayName(*r.cppType) + " component"));
    }
}

// "Enemies/Slime" gives "Slime"; a name without a slash comes back whole.
std::string LastSegment(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

}  // namespace

// Runs the build in a fixed order: objects and components, fields, references, activation. Each
// step relies on the one before it being complete for the whole tree.
GameObject& detail::BuildObjectTree(const Json& node, const std::string& file, Scene& scene,
                                    const std::string& defaultName, Handle<GameObject>* rootOut) {
    TreeBuild b;
    b.ctx.file = file;
    b.ctx.allowObjectRefs = true;
    GameObject* root = nullptr;
    try {
        bool active = BuildNode(node, scene, nullptr, "", defaultName, b, root, 0);
        // Set before fields are read, so a field that names the template being built can already
        // reach its tree.
        if (rootOut) *rootOut = Handle<GameObject>(root);
        for (const PendingComponent& p : b.components) {
            b.ctx.objectPath = p.objectPath;
            b.ctx.fieldPath = {p.type->name};
            Registry::ReadFields(*p.type, *p.fields, p.type->fromComponent(*p.component), b.ctx);
        }
        ResolveRefs(*root, b);
        // Activated last, so in a running scene no component wakes with missing fields or
        // unresolved references.
        root->SetActive(active);
    } catch (const TemplateError&) {
        // The handle is cleared first, so the caller's template doesn't keep pointing at the tree
        // destroyed next. The error already carries its location and passes through unchanged.
        if (rootOut) rootOut->Reset();
        if (root) DestroyImmediate(*root);
        throw;
    } catch (const std::exception& e) {
        // A component constructor or a JSON accessor gave up; report it against the file.
        if (rootOut) rootOut->Reset();
        if (root) DestroyImmediate(*root);
        throw TemplateError(file, b.ctx.objectPath, b.ctx.Field(), e.what());
    }
    return *root;
}

// [SECTION] The template library

namespace {

// Created on first use. Templates whose components refer to each other form a cycle of shared
// pointers that never reaches zero by itself; Release breaks it by destroying the prototypes.
std::map<std::string, std::shared_ptr<Template>>& Cache() {
    // Cleared before it goes so that templates naming each other let go of one another.
    struct Holder {
        std::map<std::string, std::shared_ptr<Template>> map;
        ~Holder() {
            auto gone = std::move(map);
            for (auto& [name, t] : gone) t->Release();
        }
    };
    static Holder holder;
    return holder.map;
}

}  // namespace

// Rejects the empty name, and asks Resources::Find only about paths that IsSafePath accepts.
bool Templates::Exists(const std::string& name) {
    return !name.empty() && Resources::IsSafePath(ContentPath(name)) &&
           Resources::Find(ContentPath(name) + ".json").has_value();
}

// Returns a cached template even while it is still being built, so callers inside a build must
// check its state. A missing file throws before anything is cached, so a later call looks for it
// again.
TemplateRef Templates::Get(const std::string& name) {
    auto& cache = Cache();
    if (auto it = cache.find(name); it != cache.end()) {
        // A broken template fails with its stored error and isn't read again until ClearCache.
        // This relies on Broken always coming with an error.
        if (it->second->GetState() == Template::State::Broken) throw *it->second->Error();
        return TemplateRef(it->second);
    }
    std::string path = ContentPath(name);
    std::string file = path + ".json";
    if (!Exists(name)) throw TemplateError(file, "", "", "no such template");
    auto t = std::make_shared<Template>(name, file);
    // Cached before it is built: templates that name each other find it in progress.
    cache[name] = t;
    try {
        Json json;
        // Load faults become TemplateError, the type the outer handler needs to mark the template
        // broken.
        try {
            json = Resources::LoadJson(file);
        } catch (const ContentError& e) {
            throw TemplateError(file, "", "", e.what());
        }
        t->scene_ = std::make_unique<Scene>();
        // "Enemies/Slime" gives its root the default name "Slime".
        detail::BuildObjectTree(json, file, *t->scene_, LastSegment(name), &t->root_);
        t->state_ = Template::State::Ready;
    } catch (const TemplateError& e) {
        // The entry stays in the cache. References taken during the build share this object, so
        // they see the failure too.
        t->state_ = Template::State::Broken;
        t->error_ = e;
        throw;
    }
    return TemplateRef(t);
}

// A missing file gives an empty reference silently. A broken one is logged on every call, because
// Get throws its stored error each time.
TemplateRef Templates::TryGet(const std::string& name) {
    if (!Exists(name)) return {};
    try {
        return Get(name);
    } catch (const ContentError& e) {
        Log::Error(e.what());
        return {};
    }
}

// The whole file string serves as the template's name, while the root's default name is cut from
// it: "tools/Slime.json" gives "Slime". On a fault the exception goes to the caller and the
// unfinished template is dropped.
TemplateRef Templates::FromJson(const Json& json, const std::string& file) {
    auto t = std::make_shared<Template>(file, file);
    t->scene_ = std::make_unique<Scene>();
    std::string name = LastSegment(file);
    // The size test keeps a bare ".json" from becoming an empty name.
    if (name.size() > 5 && name.ends_with(".json")) name.resize(name.size() - 5);
    detail::BuildObjectTree(json, file, *t->scene_, name, &t->root_);
    t->state_ = Template::State::Ready;
    return TemplateRef(t);
}

void Templates::ClearCache() {
    auto& cache = Cache();
    // Release first: a prototype may hold references to other templates, even to itself.
    std::map<std::string, std::shared_ptr<Template>> gone;
    // Swapped out first, so the cache is already empty while prototypes are destroyed and nothing
    // that runs then can disturb the map being walked. The next Get of a name loads a new
    // template; old references don't come back to life.
    gone.swap(cache);
    for (auto& [name, t] : gone) t->Release();
}

}  // namespace engine
