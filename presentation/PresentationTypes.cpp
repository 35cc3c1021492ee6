#include "presentation/PresentationTypes.h"

#include "presentation/BasePopup.h"
#include "presentation/ElementAnimator.h"
#include "presentation/LocalizeText.h"
#include "presentation/LocalizeTextMesh.h"
#include "presentation/ShowFromMask.h"

namespace Tollvane {

void RegisterPresentationTypes() {
    LocalizeText::Register();
    LocalizeTextMesh::Register();
    ElementAnimator::Register();
    BasePopup::Register();
    ShowFromMask::Register();
}

}  // namespace Tollvane
