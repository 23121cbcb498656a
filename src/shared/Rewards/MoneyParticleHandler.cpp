/*
 * Pays a reward through a particle flight: Spawn clones the template, emits one particle per share
 * and credits UserData as each one arrives, so the balance rises during the flight. When the
 * emitter stops, the clone is destroyed and the caller's callback runs. _particlePool maps a
 * random key to each clone, which lets a finished flight remove its own clone and OnDestroy remove
 * the rest. Money and tickets take the same path and differ only in the balance they credit.
 */
#include "shared/Rewards/MoneyParticleHandler.h"

#include <cmath>
#include <cstdio>

#include "engine/Log.h"
#include "engine/di/DiContainer.h"
#include "engine/util/Random.h"
#include "shared/Audio/AudioManager.h"

namespace Tessark::Util {

using namespace Engine;

void MoneyParticleHandler::InjectFrom(DiContainer& container) {
    // The player record is required, while the sound may be null; arrivals then fall back to the
    // audio manager.
    Construct(container.Resolve<Models::UserData>(), container.TryResolve<ICashCollectSound>());
}

void MoneyParticleHandler::Construct(Models::UserData& userData, ICashCollectSound* sound) {
    _dataManager = &userData;
    _sound = sound;
    // Set on the template, so clones made later by Spawn start with the target already in place.
    if (_moneyParticleTemplate) _moneyParticleTemplate->attractorTarget = _particleAttractor;
}

void MoneyParticleHandler::Awake() {
    if (!_canvas) _canvas = gameObject().GetComponentInParent<UI::Canvas>();
}

void MoneyParticleHandler::OnDestroy() {
    *_alive = false;
    // Clones are placed under the template's parent, not under this object, so they are destroyed
    // explicitly.
    for (auto& [key, copy] : _particlePool) Destroy(copy);
    _particlePool.clear();
}

int MoneyParticleHandler::ParticleCount(double reward) {
    // Written as a negated comparison so that NaN gives 0 as well as zero and negative rewards.
    if (!(reward > 0)) return 0;
    // The cap is tested before the cast, so a huge reward never reaches the conversion to int.
    // Below the cap, fractions round up: 2.5 needs three particles.
    return reward >= MaxParticles ? MaxParticles : static_cast<int>(std::ceil(reward));
}

void MoneyParticleHandler::SpawnReward(double reward, GameObject* spawnTarget, std::function<void()> callback) {
    Spawn(reward, spawnTarget, std::move(callback), false);
}

void MoneyParticleHandler::SpawnTicket(double reward, GameObject* spawnTarget, std::function<void()> callback) {
    Spawn(reward, spawnTarget, std::move(callback), true);
}

void MoneyParticleHandler::AddMoney(double amount) {
    if (_dataManager) _dataManager->AddMoney(amount, true);
}

void MoneyParticleHandler::AddTicket(double amount) {
    if (_dataManager) _dataManager->AddSpin(amount, true);
}

void MoneyParticleHandler::CleanParticle(const std::string& key) {
    auto it = _particlePool.find(key);
    if (it == _particlePool.end()) return;
    Destroy(it->second);
    _particlePool.erase(it);
}

std::string MoneyParticleHandler::NewKey() const {
    while (true) {
        uint32_t w[4] = {Random::NextUInt(), Random::NextUInt(), Random::NextUInt(), Random::NextUInt()};
        w[1] = (w[1] & 0xFFFF0FFFu) | 0x00004000u;  // version 4
        w[2] = (w[2] & 0x3FFFFFFFu) | 0x80000000u;  // RFC 4122 variant
        char text[37];
        // Four words print as 32 hex digits and 4 dashes; with the terminator that fills the 37
        // characters.
        std::snprintf(text, sizeof text, "%08x-%04x-%04x-%04x-%04x%08x", w[0], w[1] >> 16, w[1] & 0xFFFFu, w[2] >> 16,
                      w[2] & 0xFFFFu, w[3]);
        if (!_particlePool.contains(text)) return text;
    }
}

void MoneyParticleHandler::Spawn(double reward, GameObject* spawnTarget, std::function<void()> callback, bool ticket) {
    if (!_moneyParticleTemplate) {
        Log::Error("MoneyParticleHandler on " + gameObject().name() + " has no particle template");
        return;
    }
    if (!(reward >= 0)) {
        // Nothing is credited, but the flight still ends and the caller still hears of it.
        Log::Error("A reward of " + std::to_string(reward) + " cannot be paid");
        reward = 0;
    }
    const int count = ParticleCount(reward);
    // The shares add up to the reward apart from rounding: 2.5 over three particles credits about
    // 0.833 each. A count of 0 skips the division.
    const double share = count > 0 ? reward / count : 0;

    GameObject& original = _moneyParticleTemplate->gameObject();
    GameObject& copy = Instantiate(original, original.parent());
    copy.SetActive(true);
    if (spawnTarget) {
        // Moves the clone by the distance between the two centres, so the flight starts at
        // spawnTarget; without one it starts where the template is.
        Vector2 offset = UI::CanvasRect(*spawnTarget).center() - UI::CanvasRect(copy).center();
        copy.rectTransform().anchoredPosition += offset;
    }
    auto* emitter = copy.GetComponent<UIParticleEmitter>();
    if (!emitter) {
        Log::Error("The particle template of " + gameObject().name() + " has no emitter");
        Destroy(&copy);
        return;
    }
    emitter->SetBurst(0, 0, count);
    emitter->Play();

    std::string key = NewKey();
    _particlePool.emplace(key, &copy);

    // The listeners hold the flag weakly and test it before they touch this: once the handler is
    // destroyed, the flag is false or gone and they return without crediting anything.
    std::weak_ptr<bool> alive = _alive;
    emitter->onParticleArrived.AddListener([this, alive, share, ticket] {
        if (auto a = alive.lock(); !a || !*a) return;
        if (ticket) AddTicket(share);
        else AddMoney(share);
        if (_sound) _sound->PlayCashCollect();
        else if (auto* audio = AudioManager::Instance()) audio->PlayCashCollect();
    });
    emitter->onStopped.AddListener([this, alive, key, callback = std::move(callback)] {
        if (auto a = alive.lock(); !a || !*a) return;
        // The clone leaves the pool before the callback runs, so a callback that spawns another
        // reward finds this flight already removed.
        CleanParticle(key);
        if (callback) callback();
    });
}

}  // namespace Tessark::Util
