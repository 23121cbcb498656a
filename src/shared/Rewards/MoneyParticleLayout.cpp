#include "engine/graphics/Texture.h"
#include "shared/Rewards/MoneyParticleHandler.h"

namespace Tessark::Util {
using namespace Engine;

namespace {

// A plain gold disc with a darker rim, drawn once for every coin flight.
std::shared_ptr<Sprite> CoinSprite() {
    constexpr int Size = 32;
    auto texture = std::make_shared<Texture2D>(Size, Size);
    texture->filterMode = FilterMode::Bilinear;
    const float c = (Size - 1) / 2.0f;
    for (int y = 0; y < Size; ++y)
        for (int x = 0; x < Size; ++x) {
            const float dx = x - c, dy = y - c;
            const float r2 = dx * dx + dy * dy;
            Color32 pixel{0, 0, 0, 0};
            if (r2 <= c * c) pixel = Color32{196, 140, 24, 255};
            if (r2 <= (c - 3) * (c - 3)) pixel = Color32{250, 204, 64, 255};
            texture->SetPixel(x, y, pixel);
        }
    texture->Apply();
    return Sprite::Create(texture);
}

}  // namespace

MoneyParticleHandler& MoneyParticleHandler::Create(GameObject& canvas, GameObject* attractor) {
    GameObject& root = canvas.CreateChild("MoneyParticleHandler");
    root.rectTransform().Stretch();
    auto& handler = root.AddComponent<MoneyParticleHandler>();

    if (!attractor) {
        // Where the wallet counter of the default HUD sits, at the top right.
        GameObject& target = root.CreateChild("ParticleAttractor");
        target.rectTransform().anchorMin = target.rectTransform().anchorMax = {0.86f, 0.95f};
        target.rectTransform().sizeDelta = {80, 80};
        attractor = &target;
    }
    handler._particleAttractor = attractor;

    // The template stays inactive; every flight runs on an active copy beside it.
    GameObject& coins = root.CreateChild("CoinParticles");
    coins.rectTransform().sizeDelta = {64, 64};
    auto& emitter = coins.AddComponent<UIParticleEmitter>();
    emitter.particleSprite = CoinSprite();
    emitter.particleSize = {64, 64};
    emitter.attractorTarget = attractor;
    coins.SetActive(false);
    handler._moneyParticleTemplate = &emitter;
    return handler;
}

}  // namespace Tessark::Util
