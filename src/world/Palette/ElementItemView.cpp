/*
 * Switches a palette button's selection frame and lock overlay, and finds its parts by child name.
 */
#include "world/Palette/ElementItemView.h"

namespace Tessark::UI {

void ElementItemView::SetSelect(bool on) {
    if (_selectObject) _selectObject->SetActive(on);
}

void ElementItemView::SetLocked(bool on) {
    if (_lockGroupObject) _lockGroupObject->SetActive(on);
}

// Each part pointer is overwritten, with null where a child or component is missing, so none keeps
// pointing into another button's tree.
void ElementItemView::ResolveParts() {
    Engine::GameObject& self = gameObject();
    mainBtn = self.GetComponent<Engine::UI::Button>();
    auto* icon = self.Find(IconChild);
    iconImage = icon ? icon->GetComponent<Engine::UI::Image>() : nullptr;
    auto* name = self.Find(NameChild);
    nameText = name ? name->GetComponent<Engine::UI::Text>() : nullptr;
    _selectObject = self.Find(SelectChild);
    _lockGroupObject = self.Find(LockChild);
}

}  // namespace Tessark::UI
