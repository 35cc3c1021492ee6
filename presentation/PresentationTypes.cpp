/*
 * Tells the template registry which presentation types and enums content can use, and under which
 * names. The larger components describe themselves in their own Register methods, and the small
 * ones are described here in place. It has to run before a template that uses these types is
 * instantiated.
 */
#include "presentation/PresentationTypes.h"

#include "presentation/AutoStaticBlur.h"
#include "presentation/BackgroundScaler.h"
#include "presentation/BasePopup.h"
#include "presentation/CameraTextureGraber.h"
#include "presentation/CaseType.h"
#include "presentation/CanvasCameraSetter.h"
#include "presentation/CanvasContentScaler.h"
#include "presentation/DestroyInRelease.h"
#include "presentation/ElementAnimator.h"
#include "presentation/LocalizeText.h"
#include "presentation/LocalizeTextMesh.h"
#include "presentation/MobileBlurMask.h"
#include "presentation/ShowFromMask.h"

namespace Tollvane {

void RegisterPresentationTypes() {
    using engine::Registry;
    // The names carry no numbers, so their order has to follow the order of the enumerators; a new
    // one goes at the same position in both places.
    Registry::Enum<CaseType>("CaseType", {"Normal", "Uppercase", "Capitalize", "Lowercase"});
    Registry::Enum<ElementAnimator::HideSideType>(
        "HideSideType", {"None", "MoveTop", "MoveBottom", "MoveLeft", "MoveRight", "Scale", "Alpha"});
    LocalizeText::Register();
    LocalizeTextMesh::Register();
    ElementAnimator::Register();
    BasePopup::Register();
    ShowFromMask::Register();
    CameraTextureGraber::Register();
    AutoStaticBlur::Register();
    MobileBlurMask::Register();
    Registry::Type<CanvasCameraSetter>("CanvasCameraSetter")
        .Field("planeDistance", &CanvasCameraSetter::planeDistance);
    Registry::Type<BackgroundScaler>("BackgroundScaler")
        .Field("testAspectRatio", &BackgroundScaler::testAspectRatio);
    Registry::Type<CanvasContentScaler>("CanvasContentScaler")
        .Field("additionHeight", &CanvasContentScaler::additionHeight);
    Registry::Type<DestroyInRelease>("DestroyInRelease");
}

}  // namespace Tollvane
