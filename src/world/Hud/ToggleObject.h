#pragma once
// A button that shows and hides a list of objects: each click flips the shown state,
// the first click hides them.
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"

namespace Project::Scripts::GameUtil {

class ToggleObject : public Tessark::Engine::Component {
public:
    // Scene references.
    std::vector<Tessark::Engine::GameObject*> _objects;
    Tessark::Engine::UI::Button* _btn = nullptr;

    bool IsDisplay() const { return _isDisplay; }

protected:
    void Awake() override;

private:
    bool _isDisplay = true;
};

}  // namespace Project::Scripts::GameUtil
