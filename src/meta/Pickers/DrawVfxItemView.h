#pragma once
// One button of the trail-effect picker: shows its view model's icon, shows the select
// frame while the item is chosen, and executes the choose command when tapped. The view
// owns every subscription it makes; binding again drops the previous ones.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/util/Reactive.h"
#include "meta/Pickers/DrawVfxItemViewModel.h"

namespace Tessark::Brushes {

class DrawVfxItemView : public Engine::Component {
public:
    // Editor data.
    Engine::UI::Image* iconImage = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::GameObject* m_selectGroup = nullptr;

    Engine::CompositeDisposable m_bindings;

    DrawVfxItemView() = default;
    // A copy finds its own widgets at the places the original's sit.
    DrawVfxItemView(const DrawVfxItemView& o);
    std::unique_ptr<Engine::Component> Clone() const override { return std::make_unique<DrawVfxItemView>(*this); }

    void Binding(const std::shared_ptr<DrawVfxItemViewModel>& vm);
    void SetSelected(bool selected);

protected:
    void Awake() override { ResolveCopiedRefs(); }
    void OnDestroy() override { m_bindings.Dispose(); }

private:
    void ResolveCopiedRefs();
    struct Paths {
        std::optional<std::string> icon, button, selectGroup;
    };
    std::optional<Paths> _copiedPaths;
};

}  // namespace Tessark::Brushes
