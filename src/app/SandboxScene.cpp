/*
 * Turns a material name into an id and registers a builder for a scene with a camera, a PixelWorld
 * and a key handler. Assets are loaded once, at registration, so a load error is returned before
 * the scene manager is touched. The services sit in one shared SandboxServices owned by the
 * builder; the world and the keys are given raw pointers into it, so it must outlive the scene.
 * Each frame the keys change the material or eraser through the world, and the brush size through
 * the shared hud.
 */
#include "app/SandboxScene.h"

#include <array>
#include <memory>

#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "sim/MaterialLoader.h"
#include "world/PixelWorld.h"

namespace Tessark::App {
using namespace Engine;
using Simulator::PixelMaterialId;

std::expected<int, std::string> ParseElementName(const std::string& name) {
    auto id = Simulator::ParsePixelMaterialId(name);
    if (!id) return std::unexpected("unknown element \"" + name + "\" (a material name such as Sand, Water or Fire)");
    return static_cast<int>(*id);
}

namespace {

// Everything the scene's world talks to until the HUD, audio and palette scenes exist.
struct SandboxServices {
    std::vector<Simulator::PixelMaterialSO> assets;
    Brushes::ShapeFactory shapes;
    FixedWorldHud hud;
    SilentWorldAudio audio;
    NoWorldHaptics haptics;
    NoWorldAds ads;
    RecordingWorldAnalytics analytics;
    HiddenWorldPalette palette;
    int elementId = static_cast<int>(PixelMaterialId::Sand);
};

// Desktop keys over the world: 1-9 pick a material, E toggles the eraser, [ and ] change
// the brush size.
class SandboxKeys : public Component {
public:
    PixelWorld* world = nullptr;
    SandboxServices* services = nullptr;

protected:
    void Update() override {
        static constexpr std::array<PixelMaterialId, 9> picks{
            PixelMaterialId::Sand, PixelMaterialId::Water, PixelMaterialId::Fire,   PixelMaterialId::Rock,
            PixelMaterialId::Wood, PixelMaterialId::Oil,   PixelMaterialId::Magma,   PixelMaterialId::Acid,
            PixelMaterialId::Bomb};
        // Relies on the digit key codes being consecutive: i = 2 gives Alpha1 + 2, the 3 key,
        // which picks Fire. If several go down in one frame, the highest digit wins.
        for (size_t i = 0; i < picks.size(); ++i)
            if (Input::GetKeyDown(static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha1) + static_cast<int>(i))))
                world->SetElementCreate(static_cast<int>(picks[i]));
        // The right button paints with the eraser for as long as it is held.
        if (Input::GetMouseButtonDown(0) && Input::pointerButton() == 1 && !world->IsClearBrush()) {
            // Reached only when the eraser was off, so a right press while it is already on leaves
            // the flag unset and the release does not switch the eraser off.
            world->OnEraseButtonClick();
            _rightErasing = true;
        }
        // Waits until the button is neither held nor reported as released, so the eraser still
        // applies on the release frame and the material returns on the next one.
        if (_rightErasing && !Input::GetMouseButton(0) && !Input::GetMouseButtonUp(0)) {
            world->SetElementCreate(world->CreateId());
            _rightErasing = false;
        }
        if (Input::GetKeyDown(KeyCode::E)) {
            if (world->IsClearBrush())
                world->SetElementCreate(world->CreateId());
            else
                world->OnEraseButtonClick();
        }
        static constexpr std::array<int, 6> sizes{0, 1, 2, 3, 4, 6};
        // Finds the first table entry not below the current size and moves d places, clamped to
        // the ends. From 3 (index 3), step(1) gives 4, then 6, then stays at 6; R grows the brush
        // and Q shrinks it.
        auto step = [&](int d) {
            size_t at = 0;
            while (at + 1 < sizes.size() && sizes[at] < services->hud.brushSize) ++at;
            const int next = std::clamp(static_cast<int>(at) + d, 0, static_cast<int>(sizes.size()) - 1);
            services->hud.brushSize = sizes[static_cast<size_t>(next)];
        };
        if (Input::GetKeyDown(KeyCode::R)) step(1);
        if (Input::GetKeyDown(KeyCode::Q)) step(-1);
    }

private:
    bool _rightErasing = false;
};

}  // namespace

std::expected<void, std::string> RegisterSandboxScene(SceneManager& scenes, const std::filesystem::path& contentDir,
                                                      int elementId) {
    auto services = std::make_shared<SandboxServices>();
    auto assets = Simulator::LoadMaterialAssets(contentDir);
    if (!assets) return std::unexpected(assets.error());
    services->assets = std::move(*assets);
    services->shapes.LoadPictures(contentDir);
    services->shapes.Construct();
    services->elementId = elementId;
    // A value from the keys' size table, so the first step goes to exactly 4 or 2.
    services->hud.brushSize = 3;

    // Capturing the shared pointer by value keeps the services alive after this function returns,
    // for as long as the builder is registered.
    scenes.Register(SandboxSceneName, [services](Scene& scene) {
        GameObject& camObj = scene.CreateGameObject("Main Camera");
        auto& camera = camObj.AddComponent<Camera>();
        camera.backgroundColor = {0, 0, 0, 1};

        GameObject& worldObj = scene.CreateGameObject("PixelWorld");
        // The object stays inactive until the world has its assets, camera and services and the
        // keys have their pointers; it is switched on as the last step.
        worldObj.SetActive(false);
        auto& world = worldObj.AddComponent<PixelWorld>();
        world._pixelMaterialSOList = services->assets;
        world._mainCam = &camera;
        SandboxServices& s = *services;
        world.Construct({&s.audio, &s.haptics, &s.hud, &s.ads, &s.analytics, &s.palette, &s.shapes});
        // A spout also needs the material it emits, so Spout starts with Water as its second
        // argument; other materials pass 0.
        world.SetElementCreate(services->elementId,
                               services->elementId == static_cast<int>(PixelMaterialId::Spout)
                                   ? static_cast<int>(PixelMaterialId::Water)
                                   : 0);
        auto& keys = worldObj.AddComponent<SandboxKeys>();
        keys.world = &world;
        keys.services = services.get();
        worldObj.SetActive(true);
    });
    return {};
}

}  // namespace Tessark::App
