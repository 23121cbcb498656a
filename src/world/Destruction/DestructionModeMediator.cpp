/*
 * Connects the tiles' play event to the gameplay controller, checking that both the controller and
 * a picture exist before starting.
 */
#include "world/Destruction/DestructionModeMediator.h"

#include "engine/Log.h"
#include "world/Flow/GameplayController.h"

namespace Tessark {

DestructionModeMediator::DestructionModeMediator(Engine::DiContainer& container, DestructionModeView* view)
    : _diContainer(&container), _view(view) {
    RegisterEvent<PlayDestructionMapEvent>([this](const PlayDestructionMapEvent& e) { OnPlayDestructionMap(e); });
}

void DestructionModeMediator::OnPlayDestructionMap(const PlayDestructionMapEvent& event) {
    // TryResolve gives null when nothing is bound, so the event is logged and dropped.
    auto* gameplay = _diContainer->TryResolve<GameplayController>();
    if (!gameplay) {
        Engine::Log::Error("DestructionModeMediator: GameplayController is not bound; the map is not played");
        return;
    }
    if (!event.MapTexture) {
        Engine::Log::Error("DestructionModeMediator: a map without a picture is not played");
        return;
    }
    // The event's shared pointer keeps the picture alive during this call.
    gameplay->PlayMap(*event.MapTexture);
}

}  // namespace Tessark
