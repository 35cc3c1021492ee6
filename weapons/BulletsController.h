#pragma once
// The pool of bullets: every copy of every bullet template, kept for the life of the process
// and reused once it has faded. It survives scene loads and steps all its bullets each frame.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/SingletonBehaviour.h"
#include "platform/core/Json.h"
#include "platform/scene/Object.h"
#include "platform/templates/TemplateRef.h"
#include "weapons/BulletBase.h"

namespace Game {
class EnemiesPreset;
class MapInfo;
class Room;
}  // namespace Game

namespace Game::Bullets {

class BulletsController : public Default::SingletonBehaviour<BulletsController> {
public:
    SF_TYPE_NAME()

    // Copies of each template.
    std::map<engine::TemplateRef, std::vector<engine::Handle<BulletBase>>> bullets;

    // A free copy of the template, made when all are taken; the caller launches it at once.
    // None for an empty template or one whose root is not a bullet (logged).
    BulletBase* Get(const engine::TemplateRef& bulletTemplate);
    // Tops each template's list up to the given count with hidden copies.
    void Preload(const std::map<engine::TemplateRef, int>& counts);
    // The same from a content file {"counts": {"Bullets/Bullet": 300, ...}}. A bad entry is
    // skipped and reported (logged and returned, naming the file, the entry and the fault).
    std::vector<std::string> Preload(const std::string& poolPath);
    std::vector<std::string> Preload(const engine::Json& pool, const std::string& file);
    // The faults Preload would report, without making a copy (for the content check).
    static std::vector<std::string> CheckPool(const std::string& poolPath);
    static std::vector<std::string> CheckPool(const engine::Json& pool, const std::string& file);
    // More copies of one template than any battle flies is a mistake in the data.
    static constexpr int MaxPreload = 20000;
    // Every copy, for the frame step.
    size_t Count() const { return all.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    // The free copies of one template: a min-heap of places in its list, so a take is the
    // first free copy in pool order (as a scan would find) without walking the list. A copy
    // is queued once however often it is seen free.
    struct FreeList {
        std::vector<uint32_t> heap;
        std::vector<char> queued;
        uint32_t next = 0;  // for recounting places
    };
    struct Slot {
        engine::Handle<BulletBase> bullet;
        FreeList* free;
        uint32_t index;
    };
    BulletBase* MakeCopy(const engine::TemplateRef& bulletTemplate,
                         std::vector<engine::Handle<BulletBase>>& list);
    static void Release(FreeList& free, uint32_t index);
    // Rebuilds the free lists and slots from the template lists (after dead copies are dropped).
    void Reindex();
    void OnSceneChanged(const std::string& previous, const std::string& next);
    // Stops every bullet in flight (at a scene load or a room change).
    void HideFlying();
    // Moves the room-change subscription to the battle's map (none: no map).
    void ListenToMap(MapInfo* map);
    void OnRoomChange(Room*, EnemiesPreset*);
    // The counts a pool file asks for; each bad entry is left out and named in `faults`.
    static std::map<engine::TemplateRef, int> ReadPool(const engine::Json& pool,
                                                       const std::string& file,
                                                       std::vector<std::string>& faults);
    std::map<engine::TemplateRef, FreeList> freeLists;
    std::vector<Slot> all;
    engine::Handle<MapInfo> roomMap;
    bool listening = false;
};

}  // namespace Game::Bullets
