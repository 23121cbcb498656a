#pragma once
// The destruction mode's event bus. Playing a map reaches the game flow here: the flow is
// looked up in the scene's container when the event arrives and starts the mode with the
// map's picture.
#include "engine/di/DiContainer.h"
#include "shared/Core/Mediator.h"
#include "world/Destruction/DestructionModeEvent.h"

namespace Tessark {

class DestructionModeView;

class DestructionModeMediator : public Core::Mediator<DestructionModeEvent> {
public:
    DestructionModeMediator(Engine::DiContainer& container, DestructionModeView* view);
    DestructionModeView* View() const { return _view; }

private:
    void OnPlayDestructionMap(const PlayDestructionMapEvent& event);
    Engine::DiContainer* _diContainer;
    DestructionModeView* _view;
};

}  // namespace Tessark
