#pragma once
// The scene installer of a task-list tutorial: binds the tutorial's setting, one data
// handler for the container and the tutorial component found on the installer's object.
#include "engine/core/GameObject.h"
#include "engine/di/DiContainer.h"
#include "puzzles/TaskTutorial/TutorialSystem.h"

class TutorialSystemInstaller : public Tessark::Engine::Installer {
public:
    TutorialSystemInstaller(TutorialSystem::Setting setting, Tessark::Engine::GameObject& object)
        : _setting(std::move(setting)), _object(&object) {}

    void InstallBindings(Tessark::Engine::DiContainer& container) override;

private:
    TutorialSystem::Setting _setting;
    Tessark::Engine::GameObject* _object;
};
