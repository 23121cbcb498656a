/*
 * Sets up the main simulation, drives it once per frame and converts between its cells, the screen
 * and level data. Construct belongs before Start, because Start asks the HUD for its bar heights
 * when it fits the world. Start builds the material factory and the direction tables, then fixes
 * height, builds the simulator and creates the textures; until the simulator is built, Update,
 * CreateLevel and the cell accessors change no cells. Afterwards palette choices and brushes
 * change members or cells, and Update steps the simulation and uploads the result.
 */
#include "world/PixelWorld.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <thread>

#include "engine/Log.h"
#include "engine/core/FrameProfile.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/util/Random.h"
#include "world/Brushes/LineUtil.h"

namespace Tessark {
using namespace Simulator;
using Engine::Input;
using Engine::KeyCode;

// The scheduler's band drift and job seeds come from the engine source, so one --seed
// reproduces a whole run.
class PixelWorld::EngineSimulationRandom final : public ISimulationRandom {
public:
    float Value() override { return Engine::Random::value(); }
    int Range(int minInclusive, int maxExclusive) override { return Engine::Random::Range(minInclusive, maxExclusive); }
};

PixelWorld::PixelWorld() : _simRandom(std::make_unique<EngineSimulationRandom>()) {
    _simulator.SetRandom(_simRandom.get());
    _simulator.SetClock([] { return Engine::Time::time(); });
    _simulator.SetSoundPlayer(_audioManager);
}

PixelWorld::~PixelWorld() = default;

void PixelWorld::Construct(const PixelWorldServices& s) {
    _audioManager = s.audio ? s.audio : &_silentAudio;
    _vibration = s.haptics ? s.haptics : &_noHaptics;
    _gameUI = s.hud ? s.hud : &_fixedHud;
    _ads = s.ads ? s.ads : &_noAds;
    _analytics = s.analytics ? s.analytics : &_noAnalytics;
    _elementOptionPanel = s.palette ? s.palette : &_hiddenPalette;
    _shapeFactory = s.shapeFactory ? s.shapeFactory : &_emptyShapes;
    _simulator.SetSoundPlayer(_audioManager);
}

void PixelWorld::SetPaused(bool paused) {
    _isPaused = paused;
    _gameUI->SetPauseButtonView(paused);
}

void PixelWorld::SetThermalView(bool thermal) {
    _simulator.SetThermalView(thermal);
    _gameUI->SetThermalViewButtonActive(thermal);
}

// An unknown createId is refused before anything changes, so the previous material and the eraser
// state remain. An unknown spout material is not an error and becomes 0.
void PixelWorld::SetElementCreate(int createId, int spoutSpawnId) {
    if (!IsValidMaterialId(createId)) {
        Engine::Log::Error("PixelWorld: selected material " + std::to_string(createId) + " does not exist");
        return;
    }
    _createId = createId;
    _spoutSpawnId = IsValidMaterialId(spoutSpawnId) ? spoutSpawnId : 0;
    _isClearBrush = false;
    _isPlayNewElement = true;
}

uint32_t PixelWorld::GetRandomSeed() { return Engine::Random::NextUInt(); }

int PixelWorld::GetNumberOfThreadProcessors() {
    // hardware_concurrency may return 0 when the count is unknown, hence the cast to a signed
    // value before subtracting: 0 gives max(10, -1) = 10, 8 gives 10 and 16 gives 15.
    return std::max(10, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

// ---- Lifecycle -------------------------------------------------------------------

void PixelWorld::Awake() {
    Engine::Time::SetTargetFrameRate(60);
    Input::SetMultiTouchEnabled(false);
    if (!_mainCam) _mainCam = Engine::Camera::main();
    if (_mainCam) {
        const float aspect = _mainCam->aspect();
        // The world is 192 cells at 100 per unit, so 1.92 units wide, and the camera size is half
        // the visible height. At aspect 0.5625 this gives 1.92 / 0.5625 * 0.5, about 1.71, and the
        // cells fill the screen's width.
        if (aspect > 0) _mainCam->orthographicSize = static_cast<float>(width) / 100.0f / aspect * 0.5f;
        if (_effectCam) _effectCam->orthographicSize = _mainCam->orthographicSize;
    }
    _spriteObject = &gameObject().CreateChild("WorldSprite");
    _spriteRenderer = &_spriteObject->AddComponent<Engine::SpriteRenderer>();
    Engine::GameObject& glow = _spriteObject->CreateChild("HeatGlow");
    _heatGlowRenderer = &glow.AddComponent<Engine::SpriteRenderer>();
    _heatGlowRenderer->sortingOrder = _spriteRenderer->sortingOrder + 1;
}

void PixelWorld::Start() {
    std::vector<PixelMaterialSO> assets = _pixelMaterialSOList;
    // Material ids are positions in this list, so a missing Empty goes to index 0 and moves the
    // others up by one. A wrong total is only logged; an empty list stops the set-up.
    if (_emptySo && (assets.empty() || assets.front().name != "Empty")) assets.insert(assets.begin(), *_emptySo);
    if (static_cast<int>(assets.size()) != PixelMaterialIdCount)
        Engine::Log::Error("PixelWorld: " + std::to_string(assets.size()) + " material assets, expected " +
                           std::to_string(PixelMaterialIdCount));
    if (assets.empty()) {
        Engine::Log::Error("PixelWorld: no material assets; the world is not built");
        return;
    }
    _pixelFactory = PixelFactory(assets, width, height);

    // The fixed neighbour lists and the eight directions in signature order.
    _tables = SimulationTables{};
    _tables.SimpleDirectNeighborCord = {{{0, -1}, {1, 0}}};
    _tables.DirectNeighborCord = {{{0, -1}, {0, 1}, {1, 0}, {-1, 0}}};
    _tables.DiagonalNeighborCord = {{{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}};
    _tables.SignatureToDirectionMap = {{{0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}}};
    _tables.DirectionToSignatureMap.fill(-1);
    for (int s = 0; s < 8; ++s) {
        const int2 d = _tables.SignatureToDirectionMap[static_cast<size_t>(s)];
        // Packs a step of -1 to 1 on both axes into 0 to 8: (0, -1) lands at 1 and holds signature
        // 0. Slot 4, the step (0, 0), is not written and keeps -1.
        _tables.DirectionToSignatureMap[static_cast<size_t>((d.x + 1) + 3 * (d.y + 1))] = s;
    }
    _tables.TurnedByAngle = _tables.BuildTurned();

    _uniqueDrawBushEntitySoundFunctionMap = {
        {Id(PixelMaterialId::Lightning), &IWorldAudio::PlayLightning},
        {Id(PixelMaterialId::Spider), &IWorldAudio::PlaySpider},
        {Id(PixelMaterialId::Frog), &IWorldAudio::PlayFrog},
        {Id(PixelMaterialId::Rat), &IWorldAudio::PlayRat},
        {Id(PixelMaterialId::Bone), &IWorldAudio::PlayBone},
    };

    // Listeners are called before InitGameViewport, so they cannot rely on a fitted height or on
    // the main simulator being set up.
    onSharedTablesBuilt.Invoke(_pixelFactory, _tables);
    InitGameViewport();
}

void PixelWorld::InitGameViewport() {
    float aspect = _mainCam ? _mainCam->aspect()
                            : (Engine::Screen::height() > 0
                                   ? static_cast<float>(Engine::Screen::width()) / Engine::Screen::height()
                                   : 0.0f);
    if (!(aspect > 0) || !std::isfinite(aspect)) {
        Engine::Log::Error("PixelWorld: screen aspect is not usable; the world keeps 342 rows");
        aspect = 0.5625f;
    }
    // Screens wider than 0.5625 keep ceil(341.33) = 342 rows and are squeezed by _spriteScaleY
    // below; narrower ones get more rows, such as 384 at 0.5. The cap of 8192 bounds the world's
    // size on extremely narrow screens.
    const int h = aspect > 0.5625f ? static_cast<int>(std::ceil(192.0f / 0.5625f))
                                   : static_cast<int>(std::min(std::ceil(192.0f / aspect), 8192.0f));
    const int bottom = _gameUI->GetBottomGroupHeight();
    const int top = _gameUI->GetBannerTopHeight();
    int rows = h - bottom - top;
    if (rows < 1) {
        Engine::Log::Error("PixelWorld: toolbar and banner leave " + std::to_string(rows) + " rows; using 1");
        rows = 1;
    }
    height = rows;
    _simulator.SetUp(_pixelFactory, _tables);
    _simulator.BuildSimulation(width, height);

    _texture = std::make_shared<Engine::Texture2D>(width, height);
    _heatGlowTexture = std::make_shared<Engine::Texture2D>(width, height);
    _spriteRenderer->sprite = Engine::Sprite::Create(_texture, {0.5f, 0.5f}, 100);
    _heatGlowRenderer->sprite = Engine::Sprite::Create(_heatGlowTexture, {0.5f, 0.5f}, 100);

    _spriteScaleY = 1;
    // With aspect 0.75 and no bars, 192 / 0.75 = 256 rows fit the screen but 342 exist, so the
    // sprite is scaled by 256 / 342, about 0.75.
    if (aspect > 0.5625f)
        _spriteScaleY = static_cast<float>(std::floor(192.0f / aspect) - bottom - top) / static_cast<float>(height);
    auto& rt = _spriteObject->rectTransform();
    rt.localScale = {1, _spriteScaleY, 1};
    // The middle of the gap between the bars lies half their difference above the screen centre:
    // bottom 40 and top 20 move the sprite up 10 cells, or 0.1 units.
    rt.localPosition = {0, static_cast<float>(bottom - top) / 100.0f * 0.5f, 0};
}

void PixelWorld::Update() {
    // A busy world skips the whole frame, the upload included, and a requested map picture stays
    // pending until the flag is cleared.
    if (_isBusy) return;
    if (!_simulator.IsBuilt()) return;

    if (_needLoadedMapTexture) {
        if (MapTexture) {
            SimRandom generator = SimRandom::CreateFromIndex(static_cast<uint32_t>(Engine::Random::Range(0, 10000)));
            _simulator.LoadTextureData(*MapTexture, generator);
        }
        _needLoadedMapTexture = false;
    }

    HandleBrush();

    if (Input::GetKey(KeyCode::LeftShift) && Input::GetMouseButtonDown(0)) {
        const int2 p = MousePosToPixelWorld();
        if (InBounds(p.x, p.y)) {
            _debugPixelX = p.x;
            _debugPixelY = p.y;
            _debugPixel = GetPixel(p.x, p.y);
            _simulator.SetDebugPixel(p.x, p.y);
        }
    }
    if (Input::GetKeyDown(KeyCode::Space)) _isCreativeMode = !_isCreativeMode;
    if (Input::GetKeyDown(KeyCode::T)) SetPixelToNormalTemp();

    // Any one of these three switches stops the step, while the brush call above and the upload
    // below still run. Gravity is set first so that the tick uses this frame's tilt.
    if (!_isPaused && !IsUniversalPause && !_isCreativeMode) {
        UpdateGravity();
        Engine::FrameProfile::Scope simulation(Engine::FramePart::Simulation);
        _simulator.Tick();
    }
    Engine::FrameProfile::Scope upload(Engine::FramePart::TextureUpload);
    _simulator.UpdateTexture();
    UploadTextures();
}

void PixelWorld::UploadTextures() {
    // A picture that did not change (a paused world) is not applied, so it is not scaled again.
    auto copy = [](std::span<const Color32> from, Engine::Texture2D& to) {
        // The pixels are handed over without conversion, so both Color32 types must keep the same
        // size and the same channel order.
        static_assert(sizeof(Color32) == sizeof(Engine::Color32));
        to.ApplyPixels({reinterpret_cast<const Engine::Color32*>(from.data()), from.size()});
    };
    if (_texture) copy(_simulator.TextureData(), *_texture);
    if (_heatGlowTexture) copy(_simulator.HeatGlowTextureData(), *_heatGlowTexture);
}

void PixelWorld::SetPixelToNormalTemp() {
    std::span<Pixel> buffer = _simulator.PixelBuffer();
    Engine::Jobs::JobSystem::Default().ParallelFor(static_cast<int>(buffer.size()), Engine::Jobs::DefaultBatchSize,
                                                   [buffer](int i) { buffer[static_cast<size_t>(i)].temperature = 20; });
}

void PixelWorld::OnDestroy() {
    // The intro world, the preview and the jobs share these; none may run after this.
    _pixelFactory.Dispose();
    _tables = SimulationTables{};
}

// ---- Gravity ---------------------------------------------------------------------

int PixelWorld::AngleIndexFromDegrees(float degrees) {
    if (!std::isfinite(degrees)) return 0;
    // Only one turn is added, so the expected input is -180 to 180. For example, -10 becomes 350,
    // 350 / 45 = 7.78 rounds to 8, and 8 wraps to 0, down again. The clamp keeps angles beyond a
    // turn within 0 to 7.
    if (degrees < 0) degrees += 360.0f;
    int index = static_cast<int>(std::nearbyint(degrees / 45.0f));
    if (index == 8) index = 0;
    return std::clamp(index, 0, 7);
}

int PixelWorld::CalculateAngleIndex(Engine::Vector3 a, bool isGyroGravity) {
    // The steps count from down through left, while a positive angle below means v.x > 0, so x is
    // mirrored first. A reading of (1, 0) becomes v = (-1, 0), which is 90 degrees from down,
    // negated to -90, wrapped to 270 and so step 6, right.
    float vx = -a.x, vy = a.y;
    const float length = std::sqrt(vx * vx + vy * vy);
    if (length > 1e-5f) {
        vx /= length;
        vy /= length;
    } else {
        vx = vy = 0;
    }
    if (!isGyroGravity || std::sqrt(vx * vx + vy * vy) < 0.2f) {
        vx = 0;
        vy = -1;
    }
    // The angle from down (0, -1) to v, signed by the cross product (0, -1) x v = v.x.
    const float fromX = 0, fromY = -1;
    const float denominator = std::sqrt((fromX * fromX + fromY * fromY) * (vx * vx + vy * vy));
    float angle = 0;
    if (denominator >= 1e-15f) {
        const float dot = std::clamp((fromX * vx + fromY * vy) / denominator, -1.0f, 1.0f);
        angle = std::acos(dot) * (180.0f / 3.14159265358979f);
    }
    if (vx < 0) angle = -angle;
    return AngleIndexFromDegrees(angle);
}

void PixelWorld::UpdateGravity() { _simulator.SetAngleIndex(CalculateAngleIndex(Input::acceleration(), IsGyroGravity)); }

// ---- Level data ------------------------------------------------------------------

void PixelWorld::CreateLevel(const Data::LevelData& levelData) {
    if (!_simulator.IsBuilt()) {
        Engine::Log::Error("PixelWorld: CreateLevel before the world is built");
        return;
    }
    Data::WriteLevelData(levelData, _simulator.PixelBuffer(), _simulator.Width(), _simulator.Height(), _pixelFactory,
                         GetRandomSeed(), Engine::Jobs::JobSystem::Default());
}

Data::LevelData PixelWorld::BakeCreativeData() const {
    Data::LevelData out;
    std::span<const Pixel> buffer = _simulator.SteppedCells();
    out.elementIdArray.resize(buffer.size());
    out.elementTemperatureArray.resize(buffer.size());
    for (size_t i = 0; i < buffer.size(); ++i) {
        out.elementIdArray[i] = buffer[i].materialId;
        const float t = buffer[i].temperature;
        // Truncated toward zero; out-of-range values are held at the int limits.
        out.elementTemperatureArray[i] =
            std::isfinite(t) ? static_cast<int32_t>(std::clamp(t, -2.0e9f, 2.0e9f)) : 0;
    }
    return out;
}

// ---- Mappings --------------------------------------------------------------------

namespace {

// A float cell coordinate to an int without undefined behaviour: truncated toward zero,
// held far outside the world when huge, and outside it when not a number.
int ToCell(float v) {
    if (std::isnan(v)) return -1000000;
    return static_cast<int>(std::clamp(v, -1000000.0f, 1000000.0f));
}

}  // namespace

// Maps the area above the toolbar onto the grid. The result is not clamped to the world, so
// callers check InBounds. With a screen 1080 wide, b = 200, s = 2000 and 300 rows, (540, 1100)
// gives x = 0.5 * 192 = 96 and y = 900 / 1800 * 300 = 150.
PixelWorld::int2 PixelWorld::ScreenPointToPixelWorld(Engine::Vector2 pos) const {
    const float b = _gameUI->GetBottomGroupHeightSP();
    const float s = _gameUI->GetSafeHeightSP();
    // A toolbar taller than the safe area would divide by zero or flip the world.
    const float span = std::max(s - b, 1.0f);
    const float screenWidth = std::max(static_cast<float>(Engine::Screen::width()), 1.0f);
    return {ToCell(pos.x / screenWidth * static_cast<float>(width)),
            ToCell((pos.y - b) / span * static_cast<float>(height))};
}

PixelWorld::int2 PixelWorld::MousePosToPixelWorld() const { return ScreenPointToPixelWorld(Input::mousePosition()); }

// The reverse mapping gives the cell's lower left corner, not its centre: with the same numbers,
// (96, 150) returns (540, 200 + 900). Fractions are cut, so a round trip can end one cell lower.
PixelWorld::int2 PixelWorld::PixelWorldToScreenPoint(int2 pos) const {
    const float b = _gameUI->GetBottomGroupHeightSP();
    const float s = _gameUI->GetSafeHeightSP();
    const float screenWidth = static_cast<float>(Engine::Screen::width());
    return {ToCell(static_cast<float>(pos.x) / width * screenWidth),
            ToCell(b) + ToCell(static_cast<float>(pos.y) / static_cast<float>(height) * (s - b))};
}

Engine::Vector2 PixelWorld::ScreenToWorldPoint(Engine::Vector2 pos) const {
    if (!_mainCam) return pos;
    const Engine::Vector3 w = _mainCam->ScreenToWorldPoint({pos.x, pos.y, 0});
    return {w.x, w.y};
}

Engine::Vector2 PixelWorld::PixelWorldToWorldPoint(int2 pos) const {
    const int2 screen = PixelWorldToScreenPoint(pos);
    return ScreenToWorldPoint({static_cast<float>(screen.x), static_cast<float>(screen.y)});
}

// ---- Cells -----------------------------------------------------------------------

Pixel PixelWorld::GetPixel(int x, int y) const {
    // Coordinates outside the world and an unbuilt world both give a border pixel, so neighbours
    // can be read without a bounds check.
    if (!InBounds(x, y) || !_simulator.IsBuilt()) return BorderPixel(x, y);
    return _simulator.GetPixel(x, y);
}

void PixelWorld::UpdatePixel(const Pixel& pixel) {
    if (!InBounds(pixel.x, pixel.y) || !_simulator.IsBuilt()) return;
    _simulator.PixelBuffer()[static_cast<size_t>(ToFlat(pixel.x, pixel.y))] = pixel;
}

void PixelWorld::ChangePixel(Pixel& pixel, int newMaterialId, bool retainTemp, SimRandom& random) {
    // Saved first because the pixel is replaced below. With retainTemp, an old 100 and a new 20
    // give 60; a new pixel without a value keeps its factory temperature.
    const float oldTemperature = pixel.temperature;
    pixel = _pixelFactory.CreatePixel(pixel.x, pixel.y, newMaterialId, random);
    if (retainTemp && pixel.hasValue != 0) pixel.temperature = (oldTemperature + pixel.temperature) / 2.0f;
    UpdatePixel(pixel);
}

// ---- Buttons ---------------------------------------------------------------------

void PixelWorld::TurnOnEraser() {
    _isClearBrush = true;
    _elementOptionPanel->SetEraseElement();
    _elementOptionPanel->Display(false);
}

void PixelWorld::OnEraseButtonClick() {
    _analytics->LogEvent("btn_eraser");
    if (_elementOptionPanel->Mode() == GameMode::Puzzle) {
        TurnOnEraser();
        return;
    }
    // Outside Puzzle mode the eraser goes on only when the ads service runs the callback. The
    // callback holds this, so the world has to outlive it; the break timer is reset only if
    // ShowInterstitial returns true.
    if (_ads->ShowInterstitial("inter_eraseClick", [this] { TurnOnEraser(); })) _ads->ResetAdBreakTimer();
}

void PixelWorld::OnClearAllButtonClick() { _gameUI->ShowClearAllConfirmPopup(); }

void PixelWorld::OnClearAllConfirm(bool yes) {
    // Logged for both answers, since it comes before the test for no.
    _analytics->LogEvent("btn_clearall");
    if (!yes) return;
    if (_elementOptionPanel->Mode() == GameMode::Puzzle) {
        ClearAll();
        _elementOptionPanel->Display(false);
        return;
    }
    // ClearAllCount counts the clears made through this callback; Puzzle mode returns above
    // without counting.
    const bool shown = _ads->ShowInterstitial("inter_clearAll", [this] {
        ClearAll();
        _elementOptionPanel->Display(false);
        ++ClearAllCount;
    });
    if (shown) _ads->ResetAdBreakTimer();
}

}  // namespace Tessark
