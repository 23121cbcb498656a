#include "app/AutomatonScene.h"

#include "automaton/CellularAutomaton.h"
#include "engine/input/Input.h"

namespace Tessark::App {
using namespace Engine;
using Elements::ElementType;

namespace {

// Chooses what the pointer paints before the automaton's frame reads it.
class AutomatonKeys : public Component {
public:
    CellularAutomaton* automaton = nullptr;

protected:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Alpha1)) _left = ElementType::SAND;
        if (Input::GetKeyDown(KeyCode::Alpha2)) _left = ElementType::WATER;
        automaton->SetElementType(Input::pointerButton() == 1 ? ElementType::WATER : _left);
    }

private:
    ElementType _left = ElementType::SAND;
};

}  // namespace

void RegisterAutomatonScene(SceneManager& scenes) {
    scenes.Register(AutomatonSceneName, [](Scene& scene) {
        GameObject& camObj = scene.CreateGameObject("Main Camera");
        auto& camera = camObj.AddComponent<Camera>();
        camera.backgroundColor = {0.05f, 0.05f, 0.08f, 1};
        GameObject& grid = scene.CreateGameObject("CellularAutomaton");
        // The keys run first so that a press paints its element on the same frame.
        auto& keys = grid.AddComponent<AutomatonKeys>();
        auto& renderer = grid.AddComponent<SpriteRenderer>();
        auto& automaton = grid.AddComponent<CellularAutomaton>();
        automaton.SetRenderer(&renderer);
        automaton.SetCamera(&camera);
        keys.automaton = &automaton;
    });
}

}  // namespace Tessark::App
