/*
 * Loads JSON content files into typed asset objects and caches them by path. LoadAs resolves the
 * wanted type, looks for the path among finished and in-progress assets, and only then reads the
 * file, creates the object and fills its fields through the registry. Failures inside the load are
 * thrown, then caught at the end of LoadAs, logged and turned into a null result. An asset enters
 * the finished cache only after its fields and its OnLoaded have succeeded.
 */
#include "platform/templates/Assets.h"

#include <map>

#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/templates/Registry.h"
#include "platform/templates/TemplateError.h"

namespace engine {

namespace {
// Both maps are keyed by the path as given, without ".json"; a path moves from loading to loaded
// when its load succeeds.
struct AssetCache {
    std::map<std::string, std::shared_ptr<Asset>> loaded;
    // Assets whose fields are being read; one that names itself (or a loop of them) gets the
    // object in progress instead of recursing forever.
    std::map<std::string, std::shared_ptr<Asset>> loading;
};
AssetCache& Cache() {
    static AssetCache cache;
    return cache;
}

// The faults of an asset's fields, already logged one per line.
struct Reported {};

std::string NameOfPath(const std::string& path) {
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Whether the asset's type is the wanted one or derives from it as registered.
bool Fits(const Asset& asset, const TypeInfo& wanted) {
    // typeid on a reference to a polymorphic object gives its actual type, so an asset loaded as a
    // derived kind also fits requests for its bases.
    const TypeInfo* have = Registry::Find(std::type_index(typeid(asset)));
    return have && have->IsA(wanted);
}
}  // namespace

// Drops only the cache's own references; assets still held by callers live on, and a later load
// builds a new object.
void Assets::ClearCache() {
    Cache().loaded.clear();
    Cache().loading.clear();
}

std::shared_ptr<Asset> Assets::LoadAs(const std::string& path, const char* cppTypeName) {
    const TypeInfo* wanted = Registry::FindByCppName(cppTypeName);
    std::string file = path + ".json";
    if (!wanted || wanted->category != TypeInfo::Category::Asset) {
        Log::Error(file + ": asset type " + detail::Demangle(cppTypeName) +
                   " is not a registered asset type");
        return nullptr;
    }
    AssetCache& cache = Cache();
    // A hit in either map is still checked against the wanted type, because the same path may have
    // been loaded earlier as another one.
    for (auto* map : {&cache.loaded, &cache.loading}) {
        if (auto it = map->find(path); it != map->end()) {
            const Asset& found = *it->second;
            if (Fits(found, *wanted)) return it->second;
            Log::Error(file + ": asset is a " + detail::DisplayName(typeid(found)) + ", not a " +
                       wanted->name);
            return nullptr;
        }
    }
    try {
        // Checked before the file is opened, so a rejected path never reaches LoadJson.
        if (!Resources::IsSafePath(path))
            throw TemplateError(file, "", "", "not an allowed content path");
        Json json;
        try {
            json = Resources::LoadJson(file);
        } catch (const ContentError& e) {
            throw TemplateError(file, "", "", e.what());
        }
        if (!json.is_object()) throw TemplateError(file, "", "", "expected an object of fields");
        // "$type" names a registered kind derived from the wanted type (perks, bonuses...).
        const TypeInfo* type = wanted;
        // A copy, so that "$type" can be removed before the fields are read while the iterator
        // into json stays valid.
        Json fields = json;
        if (auto it = json.find("$type"); it != json.end()) {
            if (!it->is_string()) throw TemplateError(file, "", "$type", "expected a type name");
            type = Registry::Find(it->get<std::string>());
            // The named type must be the wanted one or derive from it, or the caller's cast to the
            // wanted type could not succeed.
            if (!type || !type->IsA(*wanted))
                throw TemplateError(file, "", "$type",
                                    "\"" + it->get<std::string>() +
                                        "\" is not a registered kind of " + wanted->name);
            fields.erase("$type");
        }
        if (!type->createAsset)
            throw TemplateError(
                file, "", "",
                type->name + " cannot be created (abstract or no default constructor)");
        std::shared_ptr<Asset> asset = type->createAsset();
        asset->assetName_ = NameOfPath(path);
        // Has to come before ReadFields, so that a reference back to this path finds the object in
        // progress.
        cache.loading[path] = asset;
        try {
            detail::ReadContext ctx;
            ctx.file = file;
            ctx.allowObjectRefs = false;
            std::vector<std::string> faults;
            // Collects the field faults in a list, so that they can be logged together instead of
            // stopping at the first.
            ctx.faults = &faults;
            Registry::ReadFields(*type, fields, type->fromAsset(*asset), ctx);
            if (!faults.empty()) {
                // Every bad field gets its own line; the asset is not made.
                for (const auto& fault : faults) Log::Error(fault);
                throw Reported{};
            }
            asset->OnLoaded();
        } catch (...) {
            // Removes the half-read object, so the next load of this path starts afresh instead of
            // finding it.
            cache.loading.erase(path);
            throw;
        }
        cache.loading.erase(path);
        cache.loaded[path] = asset;
        return asset;
    } catch (const Reported&) {
    } catch (const TemplateError& e) {
        Log::Error(e.what());
    } catch (const std::exception& e) {
        Log::Error(file + ": " + e.what());
    }
    // A failure is not remembered: the next request reads the file again and logs again.
    return nullptr;
}

}  // namespace engine
