#pragma once
// Runs the boot sequence: starts the consent flow, loads the gameplay scene in the
// background with its activation held back, raises the loading bar's cap as consent and
// the remote record arrive, offers the app-open ad, and lets the gameplay scene activate
// once the bar is full. Also keeps the first-open date and counts days from it.
#include <chrono>
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"
#include "shared/Util/Singleton.h"

namespace Game {
class GDPRScript;
}
namespace CorvaneSDK::Ads::Runtime::FirebaseServices {
struct RemoteConfig;
}

namespace Tessark {

class GameManager : public Util::Singleton<GameManager> {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using RemoteConfig = CorvaneSDK::Ads::Runtime::FirebaseServices::RemoteConfig;

    static constexpr const char* kGameplayScene = "GameplayScene";
    static constexpr const char* kIsFirstOpenKey = "IsFirstOpen";
    static constexpr const char* kFirstOpenDateKey = "FirstOpenDate";

    // The app-open ad calls of the boot; empty functions reach the live ad facade.
    struct AppOpenAds {
        std::function<bool()> isReady;
        std::function<void()> show;
    };

    // Scene data: the boot scene's consent component.
    Game::GDPRScript* _gdprScript = nullptr;
    // Replaced by tests; the defaults call AdManager::Instance.
    AppOpenAds appOpenAds;

    // True until a boot with app-open ads on passed the app-open step.
    bool IsFirstOpen() const;
    void SetIsFirstOpen(bool value);
    // The moment of the first start; stored now when it was never asked for.
    TimePoint FirstOpenDate();
    // Whole local calendar days since the first start, never negative.
    int GetDayDiff();
    void MarkActionDate(const std::string& action);
    // Whole days from the date stored under action to today (default: the day before the
    // first open), never negative.
    int GetActionDayDiff(const std::string& action);
    // Whole days from the first open to the date stored under action, never negative.
    int GetActionDayDiffToFirstOpenDate(const std::string& action);

    // The boot sequence; started without being awaited on the first frame.
    Engine::Task<void> StartSequence();

protected:
    void Start() override;

private:
    TimePoint LoadActionDate(const std::string& action);
    bool AoaReady() const;
    void ShowAoa() const;
};

}  // namespace Tessark
