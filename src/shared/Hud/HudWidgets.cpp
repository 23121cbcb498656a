#include "shared/Hud/HudWidgets.h"

#include "shared/Audio/BtnSfxClick.h"
#include "shared/Localize/LocalizeElement.h"

namespace Tessark::UI::HudWidgets {
using namespace Engine;
using namespace Engine::UI;

GameObject& Box(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, float inset) {
    GameObject& o = parent.CreateChild(std::move(name));
    RectTransform& rt = o.rectTransform();
    rt.anchorMin = anchorMin;
    rt.anchorMax = anchorMax;
    rt.sizeDelta = {-2 * inset, -2 * inset};
    return o;
}

Text& Label(GameObject& parent, std::string text, std::string key) {
    GameObject& o = parent.CreateChild("Text");
    o.rectTransform().Stretch(4);
    auto& t = o.AddComponent<Text>();
    t.text = std::move(text);
    t.bestFit = true;
    t.maxSize = 44;
    t.color = Ink;
    if (!key.empty()) o.AddComponent<Localize::LocalizeText>()._key = std::move(key);
    return t;
}

Button& MakeButton(GameObject& parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, std::string label,
                   std::string key, Color color) {
    GameObject& o = Box(parent, std::move(name), anchorMin, anchorMax);
    o.AddComponent<Image>().color = color;
    auto& b = o.AddComponent<Button>();
    o.AddComponent<BtnSfxClick>();
    if (!label.empty() || !key.empty()) Label(o, std::move(label), std::move(key));
    return b;
}

GameObject& Dimmer(GameObject& parent, std::string name, Color color) {
    GameObject& o = parent.CreateChild(std::move(name));
    o.rectTransform().Stretch();
    o.AddComponent<Image>().color = color;
    return o;
}

}  // namespace Tessark::UI::HudWidgets
