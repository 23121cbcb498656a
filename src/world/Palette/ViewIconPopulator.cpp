/*
 * Builds one icon object per non-null listed item, in list order, and keeps the pointers in
 * _icons; without a template it logs an error and builds nothing.
 */
#include "world/Palette/ViewIconPopulator.h"

#include "engine/Log.h"

namespace Tessark::UI {

void ViewIconPopulator::Start() {
    if (!_iconTemplate) {
        Engine::Log::Error("ViewIconPopulator: no icon template");
        return;
    }
    // Without m_contentHolder the copies go under this component's own object.
    Engine::GameObject& holder = m_contentHolder ? *m_contentHolder : gameObject();
    for (const auto& item : m_dataList) {
        if (!item) continue;
        Engine::GameObject& object = Engine::Instantiate(*_iconTemplate, &holder);
        object.SetName(item->name);
        auto* icon = object.GetComponent<ViewIcon>();
        if (!icon) icon = &object.AddComponent<ViewIcon>();
        icon->iconImage = object.GetComponentInChildren<Engine::UI::Image>(true);
        object.SetActive(true);
        // A copy without an image is still listed in _icons.
        if (icon->iconImage) icon->iconImage->sprite = item->icon;
        _icons.push_back(icon);
    }
}

}  // namespace Tessark::UI
