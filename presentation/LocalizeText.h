#pragma once
// Shows the translation of one key on an interface text (the one on the same object unless
// linked), and follows language changes.

#include <string>

#include "platform/core/Event.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Object.h"
#include "platform/templates/Registry.h"
#include "platform/ui/Text.h"
#include "presentation/CaseType.h"

namespace Tollvane {

class LocalizeText : public engine::Behaviour {
public:
    SF_TYPE_NAME()

    engine::Handle<engine::ui::Text> Text;
    std::string Id;
    CaseType letters = CaseType::Normal;
    engine::Event<> OnLocalized;

    const std::string& ID() const { return Id; }
    void SetID(std::string id) {
        Id = std::move(id);
        UpdateText();
    }
    void UpdateText();

    static void Register();

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
};

}  // namespace Tollvane
