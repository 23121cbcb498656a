/*
 * Runs a small pixel simulation of its own and plays a looping script of actions in it, shown
 * through two textures. Setup builds the simulation from the tables of a PixelWorld, which
 * ListenTo passes on at once or when the world announces them; until then Update does nothing.
 * Playback uses two routines: the script routine waits out the delays and starts each action as a
 * second routine that draws into the simulator, while Update separately advances the simulation
 * and uploads its pixels. Starting, stopping and destroying all go through StopRoutines first, so
 * scripts do not overlap.
 */
#include "world/Unlock/ElementPreviewFacade.h"

#include <cstring>

#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Time.h"
#include "engine/util/Random.h"
#include "world/PixelWorld.h"

namespace Tessark::UI {

using Data::PreviewAction;
using Data::PreviewDataSO;

// The drift and the job seeds come from the engine source, so one --seed reproduces the
// preview too.
class ElementPreviewFacade::EngineSimulationRandom final : public Simulator::ISimulationRandom {
public:
    float Value() override { return Engine::Random::value(); }
    int Range(int minInclusive, int maxExclusive) override { return Engine::Random::Range(minInclusive, maxExclusive); }
};

ElementPreviewFacade::ElementPreviewFacade() : _random(std::make_unique<EngineSimulationRandom>()) {
    // The simulator gets a raw pointer; the facade keeps ownership of the random source.
    _pixelWorldSimulator.SetRandom(_random.get());
    _pixelWorldSimulator.SetClock([] { return Engine::Time::time(); });
}

ElementPreviewFacade::~ElementPreviewFacade() = default;

void ElementPreviewFacade::ListenTo(PixelWorld& pixelWorld) {
    _pixelWorld = &pixelWorld;
    if (_listening) return;
    _listening = true;
    // Tables that are already built are used now; otherwise Setup waits for the event.
    if (pixelWorld.Factory().IsValid()) {
        Setup(pixelWorld.Factory(), pixelWorld.Tables());
        return;
    }
    // The handler captures a raw this and may be called after this object is gone. OnDestroy
    // resets _alive, so the expired weak pointer makes a late call return before it touches any
    // member.
    std::weak_ptr<int> alive = _alive;
    pixelWorld.onSharedTablesBuilt += [this, alive](const Simulator::PixelFactory& factory,
                                                    const Simulator::SimulationTables& tables) {
        if (alive.expired()) return;
        Setup(factory, tables);
    };
}

void ElementPreviewFacade::Awake() {
    // A world already given through ListenTo takes precedence over the scene search.
    if (_pixelWorld != nullptr) return;
    if (Engine::SceneManager* scenes = Engine::SceneManager::Current())
        if (PixelWorld* found = scenes->FindObjectOfType<PixelWorld>(true)) ListenTo(*found);
}

void ElementPreviewFacade::Setup(const Simulator::PixelFactory& pixelFactory,
                                 const Simulator::SimulationTables& tables) {
    // The first successful build stays: a repeated call keeps the simulation, its textures and the
    // sprites made from them.
    if (_pixelWorldSimulator.IsBuilt()) return;
    if (!pixelFactory.IsValid()) {
        Engine::Log::Error("ElementPreviewFacade: the material table is not built; the preview stays empty");
        return;
    }
    _pixelWorldSimulator.SetUp(pixelFactory, tables);
    _pixelWorldSimulator.BuildSimulation(PreviewWidth, PreviewHeight);
    _texture = std::make_shared<Engine::Texture2D>(PreviewWidth, PreviewHeight);
    _heatGlowTexture = std::make_shared<Engine::Texture2D>(PreviewWidth, PreviewHeight);
    // The sprite shares the texture, so later uploads into _texture show without a new sprite.
    if (_previewImage) _previewImage->sprite = Engine::Sprite::Create(_texture, {0.5f, 0.5f}, 100);
    if (_previewHeatGlowImage) _previewHeatGlowImage->sprite = Engine::Sprite::Create(_heatGlowTexture, {0.5f, 0.5f}, 100);
}

void ElementPreviewFacade::Display(bool isDisplay) {
    (_holder != nullptr ? *_holder : gameObject()).SetActive(isDisplay);
}

void ElementPreviewFacade::Update() {
    if (!_pixelWorldSimulator.IsBuilt()) return;
    {
        Engine::FrameProfile::Scope simulation(Engine::FramePart::Simulation);
        _pixelWorldSimulator.Tick();
    }
    Engine::FrameProfile::Scope upload(Engine::FramePart::TextureUpload);
    // The picture is refreshed after the tick and before the upload, which reads the simulator's
    // texture data.
    _pixelWorldSimulator.UpdateTexture();
    UploadTextures();
}

void ElementPreviewFacade::UploadTextures() {
    // A picture that did not change (a paused world) is not applied, so it is not scaled again.
    auto copy = [](std::span<const Simulator::Color32> from, Engine::Texture2D& to) {
        // The cast reinterprets the pixels without converting them, so both color types must keep
        // the same channel order as well as the size asserted here.
        static_assert(sizeof(Simulator::Color32) == sizeof(Engine::Color32));
        to.ApplyPixels({reinterpret_cast<const Engine::Color32*>(from.data()), from.size()});
    };
    if (_texture) copy(_pixelWorldSimulator.TextureData(), *_texture);
    if (_heatGlowTexture) copy(_pixelWorldSimulator.HeatGlowTextureData(), *_heatGlowTexture);
}

void ElementPreviewFacade::StopRoutines() {
    // The script waits for the action routine to end, so stopping the action alone would let it go
    // on to the next one.
    _scriptRoutine.Stop();
    _actionRoutine.Stop();
    _scriptRoutine = {};
    _actionRoutine = {};
    // _currentAction is set before an action's delay and kept after its end, so Terminate can
    // reach an action that has not begun or has already finished.
    if (_currentAction) _currentAction->Terminate();
    _currentAction.reset();
    _pendingData.reset();
    _hasPending = false;
}

void ElementPreviewFacade::PlayAnimation(std::shared_ptr<const PreviewDataSO> data) {
    StopRoutines();
    // A routine cannot run on an inactive object: the popup may ask before it shows itself.
    if (!isActiveAndEnabled()) {
        _pendingData = std::move(data);
        // The flag is separate from the data because null data can be pending too; its script then
        // ends at once.
        _hasPending = true;
        return;
    }
    StartScript(std::move(data));
}

void ElementPreviewFacade::StopAnimation() {
    StopRoutines();
    _pixelWorldSimulator.ClearAll();
}

void ElementPreviewFacade::OnEnable() {
    if (!_hasPending) return;
    // The pending request is emptied before the start, so enabling the object again does not
    // replay it.
    auto data = std::move(_pendingData);
    _pendingData.reset();
    _hasPending = false;
    StartScript(std::move(data));
}

void ElementPreviewFacade::StartScript(std::shared_ptr<const PreviewDataSO> data) {
    // The shared pointer goes into the coroutine by value, which keeps the data alive while the
    // script is suspended.
    _scriptRoutine = StartRoutine([this, data](Engine::CancellationToken token) { return ScriptRoutine(data, token); });
}

Engine::Task<void> ElementPreviewFacade::ScriptRoutine(std::shared_ptr<const PreviewDataSO> data,
                                                       Engine::CancellationToken token) {
    if (!data) co_return;
    const float fps = static_cast<float>(PreviewAction::FramesPerSecond);
    for (;;) {
        const int64_t passStart = Engine::Time::frameCount();
        // Cells are cleared once per pass, not per action, so each action draws onto what the
        // earlier ones left.
        _pixelWorldSimulator.ClearAll();
        ++_sequenceStarts;
        for (const std::shared_ptr<PreviewAction>& action : data->actions) {
            if (!action) continue;
            _currentAction = action;
            // Delays count frames, rounded up: at 60 frames per second a delay of 0.51 gives 30.6
            // and so 31 waits, and a delay of 0 gives none.
            for (int waited = 0; static_cast<float>(waited) < action->delay * fps; ++waited) {
                auto frame = Engine::EndOfFrame(token);
                co_await frame;
            }
            _actionRoutine.Stop();
            _actionRoutine =
                StartRoutine([this, action](Engine::CancellationToken t) { return ActionRoutine(action, t); });
            // The wait keeps its own copy of the handle, so it follows this action's routine and
            // not whatever the member holds later.
            Engine::RoutineHandle running = _actionRoutine;
            auto finished = Engine::WaitUntil([running] { return !running.IsRunning(); }, token);
            co_await finished;
        }
        for (int waited = 0; static_cast<float>(waited) < data->sequenceStayDuration * fps; ++waited) {
            auto frame = Engine::EndOfFrame(token);
            co_await frame;
        }
        // A script that waits for nothing would otherwise spin within one frame.
        if (Engine::Time::frameCount() == passStart) {
            auto frame = Engine::EndOfFrame(token);
            co_await frame;
        }
    }
}

Engine::Task<void> ElementPreviewFacade::ActionRoutine(std::shared_ptr<PreviewAction> action,
                                                       Engine::CancellationToken token) {
    // The sequence is a member coroutine holding only a raw pointer to its action; the action
    // parameter in this frame keeps that object alive until the sequence ends.
    Engine::Task<void> sequence = action->ActionSequence(_pixelWorldSimulator, token);
    co_await sequence;
}

void ElementPreviewFacade::OnDestroy() {
    // Routines stop first, since they draw into the simulator and call the current action. The
    // images then let go of their sprites before the textures are released.
    StopRoutines();
    _alive.reset();
    if (_previewImage) _previewImage->sprite.reset();
    if (_previewHeatGlowImage) _previewHeatGlowImage->sprite.reset();
    _texture.reset();
    _heatGlowTexture.reset();
}

}  // namespace Tessark::UI
