#include "world/FakePixelWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "engine/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "world/PixelWorld.h"

namespace Tessark {

using Engine::Input;

// The drift and the job seeds come from the engine source, so one --seed reproduces the
// intro world too.
class FakePixelWorld::EngineSimulationRandom final : public Simulator::ISimulationRandom {
public:
    float Value() override { return Engine::Random::value(); }
    int Range(int minInclusive, int maxExclusive) override { return Engine::Random::Range(minInclusive, maxExclusive); }
};

namespace {

// A float cell coordinate to an int without undefined behaviour: truncated toward zero,
// held far outside the world when huge, and outside it when not a number.
int ToCell(float v) {
    if (std::isnan(v)) return -1000000;
    return static_cast<int>(std::clamp(v, -1000000.0f, 1000000.0f));
}

}  // namespace

FakePixelWorld::FakePixelWorld() : _random(std::make_unique<EngineSimulationRandom>()) {
    _world.SetRandom(_random.get());
    _world.SetClock([] { return Engine::Time::time(); });
}

FakePixelWorld::~FakePixelWorld() = default;

void FakePixelWorld::Construct(IWorldHud* gameUI) { _gameUI = gameUI != nullptr ? gameUI : &_fixedHud; }

void FakePixelWorld::ListenTo(PixelWorld& pixelWorld) {
    _pixelWorld = &pixelWorld;
    if (_listening) return;
    _listening = true;
    if (pixelWorld.Factory().IsValid()) {
        Initialize(pixelWorld.Factory(), pixelWorld.Tables());
        return;
    }
    std::weak_ptr<int> alive = _alive;
    pixelWorld.onSharedTablesBuilt += [this, alive](const Simulator::PixelFactory& factory,
                                                    const Simulator::SimulationTables& tables) {
        if (alive.expired()) return;
        Initialize(factory, tables);
    };
}

void FakePixelWorld::Awake() {
    _spriteObject = &gameObject().CreateChild("IntroWorldSprite");
    _spriteRenderer = &_spriteObject->AddComponent<Engine::SpriteRenderer>();
    Engine::GameObject& glow = _spriteObject->CreateChild("HeatGlow");
    _heatGlowRenderer = &glow.AddComponent<Engine::SpriteRenderer>();
    _heatGlowRenderer->sortingOrder = _spriteRenderer->sortingOrder + 1;
    if (_pixelWorld == nullptr) {
        if (Engine::SceneManager* scenes = Engine::SceneManager::Current())
            if (PixelWorld* found = scenes->FindObjectOfType<PixelWorld>(true)) ListenTo(*found);
    }
}

float FakePixelWorld::CameraAspect() const {
    Engine::Camera* cam = _mainCam ? _mainCam : Engine::Camera::main();
    float aspect = cam ? cam->aspect()
                       : (Engine::Screen::height() > 0
                              ? static_cast<float>(Engine::Screen::width()) / static_cast<float>(Engine::Screen::height())
                              : 0.0f);
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        Engine::Log::Error("FakePixelWorld: screen aspect is not usable; the world keeps 342 rows");
        aspect = 0.5625f;
    }
    return aspect;
}

void FakePixelWorld::Initialize(const Simulator::PixelFactory& pixelFactory,
                                const Simulator::SimulationTables& tables) {
    width = PixelWorld::width;
    height = PixelWorld::height;
    const float aspect = CameraAspect();
    const float w = static_cast<float>(width);
    const int h = aspect > 0.5625f ? static_cast<int>(std::ceil(w / 0.5625f))
                                   : static_cast<int>(std::min(std::ceil(w / aspect), 8192.0f));
    // The bottom toolbar is not subtracted: the intro world runs under the home screen.
    const int top = _gameUI->GetBannerTopHeight();
    int rows = h - top;
    if (rows < 1) {
        Engine::Log::Error("FakePixelWorld: the banner leaves " + std::to_string(rows) + " rows; using 1");
        rows = 1;
    }
    height = rows;

    if (!_world.Initialize(pixelFactory, tables, width, height)) return;

    _texture = std::make_shared<Engine::Texture2D>(width, height);
    _heatGlowTexture = std::make_shared<Engine::Texture2D>(width, height);
    // The colour pass writes straight into the two textures (the reference colour pass of the
    // tests copies from the world's own arrays).
    _direct = !Simulator::FakePixelWorld::referenceColourPass;
    if (_direct) {
        static_assert(sizeof(Simulator::Color32) == sizeof(Engine::Color32));
        auto texels = [](Engine::Texture2D& t) {
            const auto raw = t.GetRawTextureData();
            return std::span<Simulator::Color32>(reinterpret_cast<Simulator::Color32*>(raw.data()), raw.size());
        };
        _world.SetPictureTargets(texels(*_texture), texels(*_heatGlowTexture));
    }
    // Both hold what the colour arrays hold: nothing yet.
    _appliedTextureVersion = _world.TextureVersion();
    _appliedHeatGlowVersion = _world.HeatGlowTextureVersion();
    if (_spriteRenderer) _spriteRenderer->sprite = Engine::Sprite::Create(_texture, {0.5f, 0.5f}, 100);
    if (_heatGlowRenderer) _heatGlowRenderer->sprite = Engine::Sprite::Create(_heatGlowTexture, {0.5f, 0.5f}, 100);
    _spriteScaleY = static_cast<float>(std::floor(w / aspect) - static_cast<float>(top)) / static_cast<float>(height);
    if (_spriteObject) {
        auto& rt = _spriteObject->rectTransform();
        rt.localScale = {1, _spriteScaleY, 1};
        rt.localPosition = {0, -static_cast<float>(top) / 100.0f * 0.5f, 0};
    }

    if (_pixelWorld == nullptr)
        if (Engine::SceneManager* scenes = Engine::SceneManager::Current())
            _pixelWorld = scenes->FindObjectOfType<PixelWorld>(true);
}

bool FakePixelWorld::CreateWorld() {
    auto text = Engine::Resources::LoadText(Data::IntroLevelResourceName);
    if (!text) {
        Engine::Log::Error("FakePixelWorld: cannot load \"" + std::string(Data::IntroLevelResourceName) +
                           "\": " + text.error());
        return false;
    }
    auto level = Data::ParseLevelData(*text);
    if (!level) {
        Engine::Log::Error("FakePixelWorld: \"" + std::string(Data::IntroLevelResourceName) + "\": " + level.error());
        return false;
    }
    if (!_world.CanSimulate()) {
        Engine::Log::Error("FakePixelWorld: CreateWorld before the world is initialised");
        return false;
    }
    CreateLevel(*level);
    return true;
}

void FakePixelWorld::CreateLevel(const Data::LevelData& levelData) { _world.CreateLevel(levelData); }

void FakePixelWorld::LoadLevelData(std::string_view fileName) {
    if (!Engine::Resources::IsSafePath(fileName)) return;
    if (!Engine::Resources::Resolve(std::string(fileName) + ".txt")) return;
    auto text = Engine::Resources::LoadText(fileName);
    if (!text) return;
    if (auto level = Data::ParseLevelData(*text))
        CreateLevel(*level);
    else
        Engine::Log::Error("FakePixelWorld: \"" + std::string(fileName) + "\": " + level.error());
}

void FakePixelWorld::Update() {
    if (!_world.CanSimulate()) return;
    _world.SetPaused(_isPaused);
    _world.SetAngleIndex(_angleIndex);
    _world.SetMainThread(_mainThread);
    {
        // The step of this frame was started at the end of the last one: here the main thread
        // only waits for what is left of it.
        Engine::FrameProfile::Scope simulation(Engine::FramePart::Simulation);
        if (referenceTicks) _world.Tick();
        else _world.FinishTick();
    }
    {
        Engine::FrameProfile::Scope upload(Engine::FramePart::TextureUpload);
        _world.UpdateTexture();
        UploadTextures();
    }

    if (Input::GetMouseButtonDown(0)) {
        const int2 p = MousePosToPixelWorld();
        _debugPixelX = p.x;
        _debugPixelY = p.y;
        if (InBounds(p.x, p.y)) {
            _debugPixel = _world.GetPixel(p.x, p.y);
            _world.SetDebugPixel(p.x, p.y);
        }
    }
    if (referenceTicks) return;
    // The next frame's step runs on the workers while this frame's UI is updated and drawn.
    Engine::FrameProfile::Scope simulation(Engine::FramePart::Simulation);
    _world.StartTick();
}

void FakePixelWorld::OnDisable() {
    // A hidden world leaves no step running.
    _world.CompleteStep();
}

void FakePixelWorld::UploadTextures() {
    // A picture that did not change (a paused world, a heat glow that stays clear) is not
    // applied, so it is not uploaded or scaled again.
    auto apply = [this](std::span<const Simulator::Color32> from, Engine::Texture2D& to) {
        if (_direct) {
            to.Apply();
            return;
        }
        to.ApplyPixels({reinterpret_cast<const Engine::Color32*>(from.data()), from.size()});
    };
    if (_texture && _world.TextureVersion() != _appliedTextureVersion) {
        apply(_world.TextureData(), *_texture);
        _appliedTextureVersion = _world.TextureVersion();
    }
    if (_heatGlowTexture && _world.HeatGlowTextureVersion() != _appliedHeatGlowVersion) {
        apply(_world.HeatGlowTextureData(), *_heatGlowTexture);
        _appliedHeatGlowVersion = _world.HeatGlowTextureVersion();
    }
}

FakePixelWorld::int2 FakePixelWorld::MousePosToPixelWorld() const {
    const Engine::Vector2 pointer = Input::mousePosition();
    const float safeHeight = std::max(_gameUI->GetSafeHeightSP(), 1.0f);
    const float screenWidth = std::max(static_cast<float>(Engine::Screen::width()), 1.0f);
    return {ToCell(pointer.x / screenWidth * static_cast<float>(width)),
            ToCell(pointer.y / safeHeight * static_cast<float>(height))};
}

void FakePixelWorld::Dispose() {
    // The textures go: the world writes into them no more.
    _world.Dispose();
    _direct = false;
    if (_spriteRenderer) _spriteRenderer->sprite.reset();
    if (_heatGlowRenderer) _heatGlowRenderer->sprite.reset();
    _texture.reset();
    _heatGlowTexture.reset();
}

void FakePixelWorld::OnDestroy() {
    Dispose();
    _alive.reset();
}

}  // namespace Tessark
