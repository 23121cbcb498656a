#include "engine/ui/UI.h"
#include "world/Unlock/ElementPreviewFacade.h"

namespace Tessark::UI {
using namespace Engine;
using namespace Engine::UI;

ElementPreviewFacade& ElementPreviewFacade::Create(GameObject& parent, std::string name) {
    GameObject& root = parent.CreateChild(std::move(name));
    // The preview world is 72 by 144 cells: a frame of the same shape keeps cells square.
    root.rectTransform().sizeDelta = {280, 560};
    root.AddComponent<Image>().color = Color{0.05f, 0.05f, 0.07f, 1};
    auto& preview = root.AddComponent<ElementPreviewFacade>();
    auto picture = [&root](const char* childName) -> Image& {
        GameObject& o = root.CreateChild(childName);
        o.rectTransform().Stretch(4);
        auto& image = o.AddComponent<Image>();
        image.preserveAspect = true;
        image.raycastTarget = false;
        return image;
    };
    preview._previewImage = &picture("Picture");
    // The glow is drawn over the colours.
    preview._previewHeatGlowImage = &picture("HeatGlow");
    return preview;
}

}  // namespace Tessark::UI
