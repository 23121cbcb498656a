#pragma once
// One palette button: the element's icon and name, a selection frame and a lock overlay.
// Buttons are copied from a template; a copy finds its parts again by their child names.
#include "engine/ui/UI.h"

namespace Tessark::UI {

class ElementItemView : public Engine::Cloneable<ElementItemView> {
public:
    static constexpr const char* IconChild = "Icon";
    static constexpr const char* NameChild = "Name";
    static constexpr const char* SelectChild = "Select";
    static constexpr const char* LockChild = "Lock";

    Engine::UI::Button* mainBtn = nullptr;
    // Index of its item in the palette's item list.
    int id = -1;
    Engine::UI::Image* iconImage = nullptr;
    Engine::GameObject* _selectObject = nullptr;
    Engine::GameObject* _lockGroupObject = nullptr;
    Engine::UI::Text* nameText = nullptr;

    void SetSelect(bool on);
    void SetLocked(bool on);
    // Finds the parts on its object and the named children.
    void ResolveParts();

    ElementItemView() = default;
    // A copy's parts belong to the original's tree; they are resolved afresh.
    ElementItemView(const ElementItemView& o) : Engine::Cloneable<ElementItemView>(o) {}
};

}  // namespace Tessark::UI
