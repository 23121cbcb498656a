#pragma once
// The one way the game pays money and spin tickets: a burst of coin (or ticket) images
// springs up where the reward was earned and flies to the wallet counter, and every image
// that arrives credits its equal share to the player record and clicks the cash-collect
// sound. Each flight runs on its own copy of the particle template, kept under a fresh
// unique key until the copy stops; only then does the caller's callback run.
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/UI.h"
#include "shared/Rewards/ICashCollectSound.h"
#include "shared/Rewards/UIParticleEmitter.h"
#include "shared/Models/UserData.h"

namespace Tessark::Util {

class MoneyParticleHandler : public Engine::Component, public Engine::IInjectable {
public:
    static constexpr int MaxParticles = 10;

    // Editor data.
    Engine::UI::Canvas* _canvas = nullptr;  // an authoring aid; filled from the parents
    UIParticleEmitter* _moneyParticleTemplate = nullptr;
    Engine::GameObject* _particleAttractor = nullptr;

    void InjectFrom(Engine::DiContainer& container) override;
    // Keeps the record and points the template (and so every copy) at the attractor.
    void Construct(Models::UserData& userData, ICashCollectSound* sound = nullptr);

    // A flight crediting money; spawnTarget and callback may be empty.
    void SpawnReward(double reward, Engine::GameObject* spawnTarget, std::function<void()> callback = {});
    // The same flight crediting spin tickets.
    void SpawnTicket(double reward, Engine::GameObject* spawnTarget, std::function<void()> callback = {});

    void AddMoney(double amount);
    void AddTicket(double amount);
    // Destroys the copy under key and forgets it; an unknown key does nothing.
    void CleanParticle(const std::string& key);

    // A handler stretched over canvas with a coin particle template; the coins fly to
    // attractor, or to a spot at the top right when it is null. Construct is still to be
    // called; build it after the screens it flies over so that the coins are drawn on top.
    static MoneyParticleHandler& Create(Engine::GameObject& canvas, Engine::GameObject* attractor = nullptr);

    // ceil(reward) particles, at most 10; none for a reward of 0.
    static int ParticleCount(double reward);
    size_t LiveFlightCount() const { return _particlePool.size(); }

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Spawn(double reward, Engine::GameObject* spawnTarget, std::function<void()> callback, bool ticket);
    std::string NewKey() const;

    Models::UserData* _dataManager = nullptr;
    ICashCollectSound* _sound = nullptr;
    std::map<std::string, Engine::GameObject*> _particlePool;
    // Listeners on copies check it, so a copy outliving the handler touches nothing.
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};

}  // namespace Tessark::Util
