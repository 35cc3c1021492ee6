/*
 * Looks up the translation of Id, applies the chosen case and writes it to the text component on
 * enable, on SetID and on a language change. The listener is added in Awake and removed in
 * OnDestroy, so it stays registered while the component is disabled.
 */
#include "presentation/LocalizeText.h"

#include "platform/scene/GameObject.h"
#include "services/Localizator.h"

namespace Tollvane {

void LocalizeText::Awake() {
    Localizator::OnLanguageChanged.AddListener(
        engine::Event<>::Listener::Bind(this, &LocalizeText::UpdateText));
}

void LocalizeText::OnEnable() {
    UpdateText();
}

void LocalizeText::OnDestroy() {
    Localizator::OnLanguageChanged.RemoveListenersOf(this);
}

void LocalizeText::UpdateText() {
    if (!IsAlive()) return;
    if (!Text) Text = GetGameObject().GetComponent<engine::ui::Text>();
    // Without a text component OnLocalized is not raised either.
    if (!Text) return;
    std::string t = Localizator::s(Id);
    if (t.empty()) t = "Undefined!";
    Text->SetText(ApplyCase(t, letters));
    OnLocalized.Invoke();
}

void LocalizeText::Register() {
    engine::Registry::Type<LocalizeText>("LocalizeText")
        .Field("Text", &LocalizeText::Text)
        .Field("Id", &LocalizeText::Id)
        .Field("letters", &LocalizeText::letters);
}

}  // namespace Tollvane
