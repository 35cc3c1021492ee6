#pragma once
// Authored assets: plain objects whose fields are read from a JSON content file through the
// component registry's field tables. "A resource asset at a path" is the content file at that
// path ("Data/Items/ItemCreator" -> content/Data/Items/ItemCreator.json).
//
// The file is a JSON object of the type's registered fields (see Registry.h), in the same value
// forms as templates; fields left out keep their defaults. "$type" may name a registered type
// derived from the one asked for, for catalogues of kinds ({"$type": "FirePerk", ...} loaded as
// a BasePerk). Object references are not allowed in assets; template and asset references are.

#include <memory>
#include <string>
#include <typeinfo>

namespace engine {

class Asset {
public:
    virtual ~Asset() = default;
    // The asset's name: the file name without folder and extension.
    const std::string& AssetName() const { return assetName_; }
    // Called once after the fields are read; throw ContentError to reject bad data.
    virtual void OnLoaded() {}

private:
    friend class Assets;
    std::string assetName_;
};

class Assets {
public:
    // The asset of type T at a content path, loaded once and cached. None (with an error logged
    // that names the file and the field) when the file is missing or does not fit T.
    template <class T>
    static std::shared_ptr<T> Load(const std::string& path) {
        return std::dynamic_pointer_cast<T>(LoadAs(path, typeid(T).name()));
    }
    static void ClearCache();

private:
    static std::shared_ptr<Asset> LoadAs(const std::string& path, const char* cppTypeName);
};

}  // namespace engine
