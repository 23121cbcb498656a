#pragma once
// One page of the palette: the items it lists, its category, the rectangle its buttons
// sit in and its vertical scroll view. The All page lists nothing of its own; it borrows
// the buttons of the category pages while it is shown.
#include <vector>

#include "engine/ui/UI.h"
#include "world/Palette/Category.h"
#include "world/Palette/ElementItemView.h"
#include "world/Palette/PaletteContent.h"

namespace Tessark::UI {

class ElementOptionPage : public Engine::Component {
public:
    std::vector<Data::ElementItemPtr> DataList;
    UI::Category Category = UI::Category::Other;
    Engine::GameObject* ContentHolder = nullptr;
    Engine::UI::ScrollRect* ScrollRect = nullptr;
    std::vector<ElementItemView*> Views;

    void AddView(ElementItemView* view) { Views.push_back(view); }
};

}  // namespace Tessark::UI
