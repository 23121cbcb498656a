#pragma once
// One button of the background picker: shows its view model's colour, shows the select
// frame while the item is chosen, and executes the choose command when tapped. The view
// owns every subscription it makes; binding again drops the previous ones.
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "engine/util/Reactive.h"
#include "meta/Pickers/BackgroundItemViewModel.h"

namespace Tessark::Background {

class BackgroundItemView : public Engine::Component {
public:
    // Editor data.
    Engine::UI::Image* bgIconImage = nullptr;
    Engine::UI::Button* button = nullptr;
    Engine::GameObject* m_selectGroup = nullptr;

    Engine::CompositeDisposable m_bindings;

    BackgroundItemView() = default;
    // A copy finds its own widgets at the places the original's sit.
    BackgroundItemView(const BackgroundItemView& o);
    std::unique_ptr<Engine::Component> Clone() const override { return std::make_unique<BackgroundItemView>(*this); }

    void Binding(const std::shared_ptr<BackgroundItemViewModel>& vm);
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

}  // namespace Tessark::Background
