#pragma once
// Shows the translation of one key on a text placed in the 3D scene. UpdateText is virtual:
// the tutorial's variant writes its own text.

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/ui/WorldText.h"
#include "presentation/CaseType.h"

namespace Tollvane {

class LocalizeTextMesh : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Handle<engine::ui::WorldText> Text;
    std::string Id;
    CaseType letters = CaseType::Normal;
    engine::Event<> OnLocalized;

    const std::string& ID() const { return Id; }
    void SetID(std::string id) {
        Id = std::move(id);
        UpdateText();
    }
    virtual void UpdateText();

    static void Register();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Tollvane
