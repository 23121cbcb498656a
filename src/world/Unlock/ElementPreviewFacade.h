#pragma once
// The live preview of the unlock popup: a pixel world of its own, 72 cells wide and 144
// high, built from the main world's shared tables, stepped and drawn every frame while the
// component is active, and a script routine that plays an element's demonstration into it
// (empty the world, run the actions one after another, stay, start again).
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/jobs/JobSystem.h"
#include "engine/ui/UI.h"
#include "sim/PixelWorldSimulator.h"
#include "world/Unlock/PreviewDataSO.h"

namespace Tessark {
class PixelWorld;
}

namespace Tessark::UI {

class ElementPreviewFacade : public Engine::Component {
public:
    static constexpr int PreviewWidth = 72;
    static constexpr int PreviewHeight = 144;

    // Editor data: the images of the colour and heat-glow pictures, and the object shown
    // and hidden (this object when null).
    Engine::UI::Image* _previewImage = nullptr;
    Engine::UI::Image* _previewHeatGlowImage = nullptr;
    Engine::GameObject* _holder = nullptr;

    ElementPreviewFacade();
    ~ElementPreviewFacade() override;

    // The job system of the preview's steps (the program-wide one when null).
    void SetJobSystem(Engine::Jobs::JobSystem* jobs) { _pixelWorldSimulator.SetJobSystem(jobs); }
    // Takes the shared tables from the main world as it builds them, or at once when it has.
    void ListenTo(PixelWorld& pixelWorld);
    // Builds the preview world from value copies of the shared tables (once; later calls
    // are ignored) and puts its pictures into the two images.
    void Setup(const Simulator::PixelFactory& pixelFactory, const Simulator::SimulationTables& tables);
    void Display(bool isDisplay);
    // Restarts the demonstration with this script (on the next activation when inactive).
    void PlayAnimation(std::shared_ptr<const Data::PreviewDataSO> data);
    // Stops the demonstration and empties the world.
    void StopAnimation();

    // A preview frame under parent with the colour picture and the heat glow over it.
    static ElementPreviewFacade& Create(Engine::GameObject& parent, std::string name = "Preview");

    bool IsBuilt() const { return _pixelWorldSimulator.IsBuilt(); }
    Simulator::PixelWorldSimulator& Simulator() { return _pixelWorldSimulator; }
    const Simulator::PixelWorldSimulator& Simulator() const { return _pixelWorldSimulator; }
    const Data::PreviewAction* CurrentAction() const { return _currentAction.get(); }
    bool IsPlaying() const { return _scriptRoutine.IsRunning(); }
    // How often a script emptied the world to start its demonstration (inspection).
    int SequenceStarts() const { return _sequenceStarts; }
    std::shared_ptr<Engine::Texture2D> ColorTexture() const { return _texture; }
    std::shared_ptr<Engine::Texture2D> HeatGlowTexture() const { return _heatGlowTexture; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDestroy() override;

private:
    void StopRoutines();
    void StartScript(std::shared_ptr<const Data::PreviewDataSO> data);
    Engine::Task<void> ScriptRoutine(std::shared_ptr<const Data::PreviewDataSO> data, Engine::CancellationToken token);
    Engine::Task<void> ActionRoutine(std::shared_ptr<Data::PreviewAction> action, Engine::CancellationToken token);
    void UploadTextures();

    class EngineSimulationRandom;
    std::unique_ptr<EngineSimulationRandom> _random;
    Simulator::PixelWorldSimulator _pixelWorldSimulator;
    Engine::RoutineHandle _scriptRoutine;
    Engine::RoutineHandle _actionRoutine;
    std::shared_ptr<Data::PreviewAction> _currentAction;
    // A script asked for while the object was inactive, started when it becomes active.
    std::shared_ptr<const Data::PreviewDataSO> _pendingData;
    bool _hasPending = false;
    int _sequenceStarts = 0;
    std::shared_ptr<Engine::Texture2D> _texture;
    std::shared_ptr<Engine::Texture2D> _heatGlowTexture;
    PixelWorld* _pixelWorld = nullptr;
    bool _listening = false;
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
};

}  // namespace Tessark::UI
