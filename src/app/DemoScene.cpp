/*
 * Builds a small scene that exercises the engine: a sand texture in the world and, above it, a
 * canvas with a title, a swatch and a button that counts taps. BuildDemoScene creates every object
 * first and then hands the controller pointers to the ones it drives; the controller uses them
 * from Start onwards. The sand works alone, moving its grains and uploading its texture once per
 * frame. Taps and the swatch's pulse are animated with tweens.
 */
#include "app/DemoScene.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/graphics/Texture.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"

namespace Tessark::App {
using namespace Engine;
using namespace Engine::UI;

namespace {

// A little falling-sand toy: grains drop and pile in a texture uploaded every frame.
class SandToy : public Component {
public:
    // Shared with the sprite made in Awake, so pixels changed here show up there after Apply.
    std::shared_ptr<Texture2D> texture;

private:
    int _frames = 0;

protected:
    void Awake() override {
        // The fill colour must equal the empty colour in Update, since a cell counts as free only
        // by comparing colours.
        texture = std::make_shared<Texture2D>(96, 64);
        texture->Fill({30, 34, 48, 255});
        texture->Apply();
        auto& sr = gameObject().AddComponent<SpriteRenderer>();
        sr.sprite = Sprite::Create(texture, {0.5f, 0.5f}, 20);
    }
    // Each frame drops three new grains into the top row near the middle, then lets every grain
    // take at most one step. The texture is the whole state; there is no separate grid.
    void Update() override {
        const Color32 empty{30, 34, 48, 255};
        int w = texture->width(), h = texture->height();
        for (int i = 0; i < 3; ++i) {
            int x = w / 2 + Random::Range(-6, 7);
            // At least 200, so a grain can never match the empty colour, and subtracting 40 for
            // green cannot wrap below zero: 200 gives 200, 160, 90.
            uint8_t shade = static_cast<uint8_t>(Random::Range(200, 240));
            texture->SetPixel(x, h - 1, {shade, static_cast<uint8_t>(shade - 40), 90, 255});
        }
        // Rows are visited from the bottom up and a grain moves into the row already passed, so it
        // is not met again this frame. From the top down, one grain would fall the whole height at
        // once. Row 0 is skipped because nothing lies below it.
        for (int y = 1; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                Color32 c = texture->GetPixel(x, y);
                if (c == empty) continue;
                int dirs[3] = {0, -1, 1};
                // Straight down is tried first; the two diagonals come in random order so that the
                // pile does not lean to one side.
                if (Random::value() < 0.5f) std::swap(dirs[1], dirs[2]);
                for (int d : dirs) {
                    int nx = x + d;
                    if (nx < 0 || nx >= w || !(texture->GetPixel(nx, y - 1) == empty)) continue;
                    texture->SetPixel(nx, y - 1, c);
                    texture->SetPixel(x, y, empty);
                    break;
                }
            }
        // Start again before the pile reaches the top.
        if (++_frames % 1200 == 0) texture->Fill(empty);
        // One upload for all the changes of the frame.
        texture->Apply();
    }
};

// Holds plain pointers into the same scene, set by BuildDemoScene right after the component is
// added.
class DemoController : public Component {
public:
    Text* label = nullptr;
    Button* button = nullptr;
    GameObject* title = nullptr;
    GameObject* swatch = nullptr;
    int taps = 0;

protected:
    void Start() override {
        // Made once and kept, so that taps only replay it.
        click = AudioClip::Tone("Button", AudioClip::Wave::Square, 880, 440, 0.08f, 30, 0.3f);
        button->onClick.AddListener([this] {
            ++taps;
            label->text = "Taps: " + std::to_string(taps);
            // Looked up on each tap, so it does not matter that the audio source is added after
            // this component; without one the tap is merely silent.
            if (auto* a = GetComponent<AudioSource>()) a->PlayOneShot(click);
            // A quick second tap would otherwise leave two tweens pulling at the same scale. The
            // old one is ended, the title jumps to 0.8 and springs back to 1.
            Tweens::Kill(&title->rectTransform());
            title->rectTransform().localScale = {0.8f, 0.8f, 1};
            Tweens::DOScale(*title, 1.f, 0.35f)->SetEase(Ease::OutBack);
        });
        StartRoutine([this](CancellationToken token) { return Pulse(token); });
    }
    // Grows the swatch to 1.1 and back, 0.6 seconds each way. The loop has no exit of its own and
    // depends on the token given to both awaits.
    Task<void> Pulse(CancellationToken token) {
        for (;;) {
            co_await Tweens::DOScale(*swatch, 1.1f, 0.6f)->SetEase(Ease::InOutSine).AwaitCompletion(token);
            co_await Tweens::DOScale(*swatch, 1.f, 0.6f)->SetEase(Ease::InOutSine).AwaitCompletion(token);
        }
    }

private:
    std::shared_ptr<AudioClip> click;
};

GameObject& Panel(GameObject& parent, const char* name, Vector2 anchor, Vector2 pos, Vector2 size, Color color) {
    GameObject& o = parent.CreateChild(name);
    auto& rt = o.rectTransform();
    rt.anchorMin = rt.anchorMax = anchor;
    rt.anchoredPosition = pos;
    rt.sizeDelta = size;
    o.AddComponent<Image>().color = color;
    return o;
}

// Fills the parent with a margin of 10. The size is a ceiling: best fit may choose a smaller one
// so that the text fits its box.
Text& Label(GameObject& parent, const char* name, const std::string& text, float size, Color color) {
    GameObject& o = parent.CreateChild(name);
    o.rectTransform().Stretch(10);
    auto& t = o.AddComponent<Text>();
    t.text = text;
    t.bestFit = true;
    t.maxSize = size;
    t.color = color;
    return t;
}
}  // namespace

void BuildDemoScene(Scene& scene) {
    GameObject& cam = scene.CreateGameObject("Main Camera");
    auto& camera = cam.AddComponent<Camera>();
    camera.orthographicSize = 5;
    camera.backgroundColor = {0.07f, 0.08f, 0.11f, 1};
    GameObject& toy = scene.CreateGameObject("SandToy");
    toy.rectTransform().localPosition = {0, 0.2f, 0};
    toy.rectTransform().localScale = {1.2f, 1.2f, 1};
    toy.AddComponent<SandToy>();

    GameObject& canvasObj = scene.CreateGameObject("Canvas");
    canvasObj.AddComponent<Canvas>();
    auto& scaler = canvasObj.AddComponent<CanvasScaler>();
    scaler.referenceResolution = {1080, 1920};
    scaler.matchWidthOrHeight = 0.5f;
    // Everything visible on the canvas hangs under this object, so one component can keep all of
    // it clear of notches and rounded corners.
    GameObject& safe = canvasObj.CreateChild("SafeArea");
    safe.rectTransform().Stretch();
    safe.AddComponent<SafeArea>();

    // Elements at the top are anchored to the top edge with negative offsets, those at the bottom
    // to the bottom edge with positive ones, so both groups hold their distance from the edge on
    // taller screens.
    GameObject& header = Panel(safe, "Header", {0.5f, 1}, {0, -200}, {900, 220}, {0.16f, 0.18f, 0.26f, 0.95f});
    Text& title = Label(header, "Title", "tessark", 120, {0.98f, 0.85f, 0.45f, 1});
    title.bold = true;

    auto swatchTexture = std::make_shared<Texture2D>(8, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            swatchTexture->SetPixel(x, y, (x + y) % 2 ? Color32{230, 190, 90, 255} : Color32{90, 160, 230, 255});
    swatchTexture->Apply();
    // White leaves the texture's own colours unchanged when the image is tinted.
    GameObject& swatch = Panel(safe, "Swatch", {0.5f, 1}, {0, -450}, {200, 200}, Color::White());
    swatch.GetComponent<Image>()->sprite = Sprite::Create(swatchTexture);

    GameObject& buttonObj = Panel(safe, "Button", {0.5f, 0}, {0, 360}, {600, 180}, {0.25f, 0.55f, 0.35f, 1});
    auto& button = buttonObj.AddComponent<Button>();
    Label(buttonObj, "Text", "Tap me", 80, Color::White());

    GameObject& labelBox = Panel(safe, "LabelBox", {0.5f, 0}, {0, 160}, {600, 120}, {0, 0, 0, 0.35f});
    // The box is decoration and must not catch taps.
    labelBox.GetComponent<Image>()->raycastTarget = false;
    Text& label = Label(labelBox, "Label", "Taps: 0", 64, {0.85f, 0.9f, 1, 1});

    auto& controller = canvasObj.AddComponent<DemoController>();
    controller.label = &label;
    controller.button = &button;
    controller.title = &title.gameObject();
    controller.swatch = &swatch;
    canvasObj.AddComponent<AudioSource>();
}

}  // namespace Tessark::App
