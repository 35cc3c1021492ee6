/*
 * Writes the translation of Id, in the chosen case, to a WorldText when enabled, when the key is
 * set and when the language changes. OnDestroy must remove the listener that Awake adds, because
 * it is bound to this object.
 */
#include "presentation/LocalizeTextMesh.h"

#include "platform/scene/GameObject.h"
#include "services/Localizator.h"

namespace Tollvane {

void LocalizeTextMesh::Awake() {
    Localizator::OnLanguageChanged.AddListener(
        engine::Event<>::Listener::Bind(this, &LocalizeTextMesh::UpdateText));
}

void LocalizeTextMesh::OnEnable() {
    UpdateText();
}

void LocalizeTextMesh::OnDestroy() {
    Localizator::OnLanguageChanged.RemoveListenersOf(this);
}

void LocalizeTextMesh::UpdateText() {
    if (!IsAlive()) return;
    if (!Text) Text = GetGameObject().GetComponent<engine::ui::WorldText>();
    if (!Text) return;
    std::string t = Localizator::s(Id);
    // The placeholder goes through ApplyCase too, so Uppercase shows it in capitals.
    if (t.empty()) t = "Undefined!";
    Text->text = ApplyCase(t, letters);
    OnLocalized.Invoke();
}

void LocalizeTextMesh::Register() {
    engine::Registry::Type<LocalizeTextMesh>("LocalizeTextMesh")
        .Field("Text", &LocalizeTextMesh::Text)
        .Field("Id", &LocalizeTextMesh::Id)
        .Field("letters", &LocalizeTextMesh::letters);
}

}  // namespace Tollvane
