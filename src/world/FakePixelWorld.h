#pragma once
// The intro world component behind the home screen: it takes the shared tables from the
// main world when they are built, sizes itself from the camera (192 wide, the screen's
// rows less the top banner), loads "IntroLevel" and shows it running every frame through
// its own textures and sprites. It reads no input but a debug pointer, plays no sound and
// never tilts; the stepping itself is Simulator::FakePixelWorld. Each frame's update shows
// the step started at the end of the last one and starts the next, which runs on the
// workers while the rest of the frame is updated and drawn.
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/graphics/Texture.h"
#include "engine/jobs/JobSystem.h"
#include "sim/FakePixelWorld.h"
#include "sim/LevelData.h"
#include "world/Services/IWorldHud.h"

namespace Tessark {

class PixelWorld;

class FakePixelWorld : public Engine::Component {
public:
    using int2 = Simulator::int2;
    using Pixel = Simulator::Pixel;

    // 160 x 342 until Initialize takes the main world's width and the screen's rows.
    static inline int width = 160;
    static inline int height = 342;
    static constexpr int Step = Simulator::FakePixelWorld::Step;

    FakePixelWorld();
    ~FakePixelWorld() override;

    // Editor settings: the camera whose aspect sizes the world (the main camera when null),
    // sequential band jobs, a frozen world and the gravity angle (0 = down).
    Engine::Camera* _mainCam = nullptr;
    bool _mainThread = false;
    bool _isPaused = false;
    int _angleIndex = 0;

    // For tests, the reference: each frame's step runs whole on the main thread at the start
    // of the frame's update, none is started at the end of the update to run meanwhile.
    // Cells, pictures and random draws come out the same either way.
    static inline bool referenceTicks = false;

    // The HUD that gives the top banner height (the fixed stand-in when null).
    void Construct(IWorldHud* gameUI);
    // The job system of the passes (the program-wide one when null).
    void SetJobSystem(Engine::Jobs::JobSystem* jobs) { _world.SetJobSystem(jobs); }
    // Takes the shared tables from this world as it builds them, or at once when it has.
    void ListenTo(PixelWorld& pixelWorld);

    // Copies the tables, sizes the world and its sprites and fills it with empty cells.
    void Initialize(const Simulator::PixelFactory& pixelFactory, const Simulator::SimulationTables& tables);
    // Loads the resource "IntroLevel" into the world; false (logged) when it cannot.
    bool CreateWorld();
    void CreateLevel(const Data::LevelData& levelData);
    // Development aid: loads the named level resource when "<fileName>.txt" exists.
    void LoadLevelData(std::string_view fileName);
    // Releases the cells, colour arrays, textures and sprites; also run when destroyed.
    void Dispose();

    bool CanSimulate() const { return _world.CanSimulate(); }
    bool InBounds(int x, int y) const { return _world.InBounds(x, y); }
    int ToFlat(int x, int y) const { return x + y * width; }
    // Debug: the pointer's cell (may lie outside the world).
    int2 MousePosToPixelWorld() const;

    Simulator::FakePixelWorld& Simulation() { return _world; }
    const Simulator::FakePixelWorld& Simulation() const { return _world; }
    PixelWorld* GetPixelWorld() const { return _pixelWorld; }
    Pixel DebugPixel() const { return _debugPixel; }
    float WorldSpriteScaleY() const { return _spriteScaleY; }
    std::shared_ptr<Engine::Texture2D> ColorTexture() const { return _texture; }
    std::shared_ptr<Engine::Texture2D> HeatGlowTexture() const { return _heatGlowTexture; }

protected:
    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void UploadTextures();
    float CameraAspect() const;

    Simulator::FakePixelWorld _world;
    class EngineSimulationRandom;
    std::unique_ptr<EngineSimulationRandom> _random;
    FixedWorldHud _fixedHud;
    IWorldHud* _gameUI = &_fixedHud;
    PixelWorld* _pixelWorld = nullptr;
    // Lets a table handler left on a world that outlives this component do nothing.
    std::shared_ptr<int> _alive = std::make_shared<int>(0);
    bool _listening = false;

    int _debugPixelX = -1, _debugPixelY = -1;
    Pixel _debugPixel{};
    float _spriteScaleY = 1;

    Engine::GameObject* _spriteObject = nullptr;
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::SpriteRenderer* _heatGlowRenderer = nullptr;
    std::shared_ptr<Engine::Texture2D> _texture;
    std::shared_ptr<Engine::Texture2D> _heatGlowTexture;
    // The colour pass writes into the textures' own texels.
    bool _direct = false;
    // The versions of the colour arrays that the textures hold.
    uint64_t _appliedTextureVersion = 0;
    uint64_t _appliedHeatGlowVersion = 0;
};

}  // namespace Tessark
