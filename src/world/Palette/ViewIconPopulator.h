#pragma once
// A strip of element icons (on screens that show what the palette offers): on its first
// frame it copies its icon template once per listed item into its holder and shows the
// item's icon.
#include <vector>

#include "engine/ui/UI.h"
#include "world/Palette/PaletteContent.h"
#include "world/Palette/ViewIcon.h"

namespace Tessark::UI {

class ViewIconPopulator : public Engine::Component {
public:
    Engine::GameObject* _iconTemplate = nullptr;
    Engine::GameObject* m_contentHolder = nullptr;
    std::vector<Data::ElementItemPtr> m_dataList;

    const std::vector<ViewIcon*>& Icons() const { return _icons; }

protected:
    void Start() override;

private:
    std::vector<ViewIcon*> _icons;
};

}  // namespace Tessark::UI
