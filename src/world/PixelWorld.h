#pragma once
// The world component of the gameplay scene: it builds the material table and direction
// tables every simulator shares, fits the main world (192 cells wide) between the toolbar
// and the banner, and once per frame runs the brushes, turns gravity by the tilt, steps the
// simulation (unless paused) and always uploads the world's picture. It also writes level
// data into the world and answers the palette's eraser and clear-all buttons.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/graphics/Texture.h"
#include "sdk/Core/Event.h"
#include "sim/LevelData.h"
#include "sim/PixelFactory.h"
#include "sim/PixelMaterialSO.h"
#include "sim/PixelWorldSimulator.h"
#include "world/Brushes/ShapeFactory.h"
#include "world/DrawSetting/DrawLimitZone.h"
#include "world/Services/IWorldAds.h"
#include "world/Services/IWorldAnalytics.h"
#include "shared/Services/IWorldAudio.h"
#include "shared/Services/IWorldHaptics.h"
#include "shared/Services/IWorldPause.h"
#include "world/Services/IWorldHud.h"
#include "world/Services/IWorldPalette.h"

namespace Tessark {

// The collaborators of the world; any left null is replaced by its stand-in.
struct PixelWorldServices {
    IWorldAudio* audio = nullptr;
    IWorldHaptics* haptics = nullptr;
    IWorldHud* hud = nullptr;
    IWorldAds* ads = nullptr;
    IWorldAnalytics* analytics = nullptr;
    IWorldPalette* palette = nullptr;
    Brushes::ShapeFactory* shapeFactory = nullptr;
};

class PixelWorld : public Engine::Component, public IWorldPause {
public:
    using int2 = Simulator::int2;
    using Pixel = Simulator::Pixel;
    using PixelMaterialId = Simulator::PixelMaterialId;
    template <class... Args>
    using Event = CorvaneSDK::Ads::Core::Event<Args...>;

    static constexpr int width = 192;
    // 342 until the first frame fits the viewport; fixed afterwards.
    static inline int height = 342;

    PixelWorld();
    ~PixelWorld() override;

    // Editor data: the material assets (indexed by id) and the asset of Empty, placed at
    // the front when the list lacks it; cameras; and the world's collaborators.
    std::vector<Simulator::PixelMaterialSO> _pixelMaterialSOList;
    std::optional<Simulator::PixelMaterialSO> _emptySo;
    Engine::Camera* _mainCam = nullptr;
    Engine::Camera* _effectCam = nullptr;
    void Construct(const PixelWorldServices& services);
    // The simulator's job system (the program-wide one when null).
    void SetJobSystem(Engine::Jobs::JobSystem* jobs) { _simulator.SetJobSystem(jobs); }

    // Raised by the brushes on the main thread.
    Event<> onPlayNewElement;
    Event<int, int> onSpawnElement;  // material id, cells written
    // Raised once the shared tables exist (the intro world and the preview copy them).
    Event<const Simulator::PixelFactory&, const Simulator::SimulationTables&> onSharedTablesBuilt;

    bool IsPaused() const { return _isPaused; }
    void SetPaused(bool paused);
    bool IsThermalView() const { return _simulator.ThermalView(); }
    void SetThermalView(bool thermal);
    bool IsUniversalPause = false;
    bool GetUniversalPause() const override { return IsUniversalPause; }
    void SetUniversalPause(bool paused) override { IsUniversalPause = paused; }
    bool IsGyroGravity = true;
    bool CanDraw = true;
    bool IsDrawing = false;
    bool IsDragging() const { return _isDragging; }
    bool IsBusy() const { return _isBusy; }
    void SetBusy(bool busy) { _isBusy = busy; }
    bool IsCreativeMode() const { return _isCreativeMode; }
    Simulator::PixelWorldSimulator& GetSimulator() { return _simulator; }
    const Simulator::PixelFactory& Factory() const { return _pixelFactory; }
    const Simulator::SimulationTables& Tables() const { return _tables; }
    bool IsBuilt() const { return _simulator.IsBuilt(); }

    static bool IsWeapon(int materialId) { return Simulator::PixelFactory::IsWeapon(materialId); }
    // The palette's selection: the material to create and a spout's emitted material; the
    // eraser goes off and the new-element notice is armed.
    void SetElementCreate(int createId, int spoutSpawnId = 0);
    int CreateId() const { return _createId; }
    bool IsClearBrush() const { return _isClearBrush; }

    static bool InBounds(int x, int y) { return x >= 0 && x < width && y >= 0 && y < height; }
    static int ToFlat(int x, int y) { return x + y * width; }
    static int2 ToGrid(int flat) { return {flat % width, flat / width}; }

    void ClearAll() { _simulator.ClearAll(); }
    // Overwrites every cell from the level's arrays (short arrays leave empty cells).
    void CreateLevel(const Data::LevelData& levelData);
    // Every cell's material and truncated temperature: the inverse of CreateLevel.
    Data::LevelData BakeCreativeData() const;

    int2 MousePosToPixelWorld() const;
    int2 ScreenPointToPixelWorld(Engine::Vector2 pos) const;
    int2 PixelWorldToScreenPoint(int2 pos) const;
    Engine::Vector2 PixelWorldToWorldPoint(int2 pos) const;
    Engine::Vector2 ScreenToWorldPoint(Engine::Vector2 pos) const;

    Pixel GetPixel(int x, int y) const;
    void UpdatePixel(const Pixel& pixel);
    void ChangePixel(Pixel& pixel, int newMaterialId, bool retainTemp, Simulator::SimRandom& random);
    static void ClearPixel(Pixel& pixel) { pixel = Simulator::PixelFactory::CreateEmpty(pixel.x, pixel.y); }

    // Brushes.
    void HandleBrush();
    int CreatePixelLine(int2 startPixel, int2 endPixel, int materialId, Simulator::SimRandom& rnd, bool isReplacer);
    void DeletePixelLine(int2 startPixel, int2 endPixel, int materialId, Simulator::SimRandom& rnd);
    void SpawnNuke(int2 point);
    void SetDrawLimitZone(std::shared_ptr<DrawSetting::DrawLimitZone> drawLimitZone) {
        _drawLimitZone = std::move(drawLimitZone);
    }
    bool DrawZoneValid(int x, int y) const { return !_drawLimitZone || _drawLimitZone->IsValidPoint(x, y); }

    // Palette buttons and the clear-all answer.
    void OnEraseButtonClick();
    void OnClearAllButtonClick();
    void OnClearAllConfirm(bool yes);
    int ClearAllCount = 0;

    // A destruction-mode picture to turn into the world on the next frame.
    std::optional<Simulator::RgbaImage> MapTexture;
    void RequestMapTexture(std::optional<Simulator::RgbaImage> picture) {
        MapTexture = std::move(picture);
        _needLoadedMapTexture = true;
    }

    // The gravity step for an accelerometer reading: 0 down, 2 left, 4 up, 6 right.
    static int CalculateAngleIndex(Engine::Vector3 acceleration, bool isGyroGravity);
    // Degrees from down (counter-clockwise positive) to the step, ties to even.
    static int AngleIndexFromDegrees(float degrees);
    // The seed of a brush or level generator: one 32-bit draw of the engine source.
    static uint32_t GetRandomSeed();
    static int GetNumberOfThreadProcessors();

    Pixel DebugPixel() const { return _debugPixel; }
    float WorldSpriteScaleY() const { return _spriteScaleY; }
    std::shared_ptr<Engine::Texture2D> ColorTexture() const { return _texture; }
    std::shared_ptr<Engine::Texture2D> HeatGlowTexture() const { return _heatGlowTexture; }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void InitGameViewport();
    void UpdateGravity();
    void UploadTextures();
    void HandleLineBrush(int2 p);
    void HandleClearBrush(int2 p);
    void HandleWeaponStamp(int2 p);
    void HandleSpoutStamp(int2 p);
    void EndStamp();
    void RaisePlayNewElement();
    void TurnOnEraser();
    void SetPixelToNormalTemp();
    template <class F>
    void ForEachDiscOffset(int r, F&& f) const;
    bool PlayUniqueDrawSound(int materialId);

    Simulator::PixelWorldSimulator _simulator;
    Simulator::PixelFactory _pixelFactory;
    Simulator::SimulationTables _tables;
    class EngineSimulationRandom;
    std::unique_ptr<EngineSimulationRandom> _simRandom;

    // Stand-ins, used for every collaborator not given.
    SilentWorldAudio _silentAudio;
    NoWorldHaptics _noHaptics;
    FixedWorldHud _fixedHud;
    NoWorldAds _noAds;
    RecordingWorldAnalytics _noAnalytics;
    HiddenWorldPalette _hiddenPalette;
    Brushes::ShapeFactory _emptyShapes;
    IWorldAudio* _audioManager = &_silentAudio;
    IWorldHaptics* _vibration = &_noHaptics;
    IWorldHud* _gameUI = &_fixedHud;
    IWorldAds* _ads = &_noAds;
    IWorldAnalytics* _analytics = &_noAnalytics;
    IWorldPalette* _elementOptionPanel = &_hiddenPalette;
    Brushes::ShapeFactory* _shapeFactory = &_emptyShapes;

    int _createId = static_cast<int>(PixelMaterialId::Sand);
    int _spoutSpawnId = 0;
    bool _isClearBrush = false;
    bool _isPlayNewElement = false;
    bool _isPaused = false;
    bool _isBusy = false;
    bool _isCreativeMode = false;
    bool _needLoadedMapTexture = false;
    int2 _lastPos{0, 0};
    bool _isDragging = false;
    std::shared_ptr<DrawSetting::DrawLimitZone> _drawLimitZone;
    // Materials that play their own sound while drawn instead of the brush loop.
    std::map<int, void (IWorldAudio::*)()> _uniqueDrawBushEntitySoundFunctionMap;

    int _debugPixelX = -1, _debugPixelY = -1;
    Pixel _debugPixel{};
    int _lookupPixelX = -1, _lookupPixelY = -1;
    float _spriteScaleY = 1;

    Engine::GameObject* _spriteObject = nullptr;
    Engine::SpriteRenderer* _spriteRenderer = nullptr;
    Engine::SpriteRenderer* _heatGlowRenderer = nullptr;
    std::shared_ptr<Engine::Texture2D> _texture;
    std::shared_ptr<Engine::Texture2D> _heatGlowTexture;
};

}  // namespace Tessark
