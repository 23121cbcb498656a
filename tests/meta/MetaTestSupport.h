#pragma once
// Shared set-up of the meta-game tests: a fresh data folder and stores, a fixed local time
// zone three hours east of UTC (so local midnight is not UTC midnight), a fake wall clock
// that advances with the frame pump, an analytics recorder standing in for the service,
// a scripted rewarded offer, and reward fly-ins on a canvas.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/util/Resources.h"
#include "meta/Calendar/IRewardedAds.h"
#include "sdk/Core/FirebaseService.h"
#include "sdk/local/LocalFirebase.h"
#include "shared/Rewards/MoneyParticleHandler.h"
#include "shared/Rewards/UIParticleEmitter.h"

namespace MetaTest {

using namespace Tessark;
using namespace Tessark::Engine;
using CorvaneSDK::Ads::Core::EventParameters;
using CorvaneSDK::Ads::Core::FirebaseService;

struct LoggedEvent {
    std::string name;
    EventParameters parameters;
    std::string Text(const std::string& key) const {
        for (auto& p : parameters)
            if (p.eventName == key) return p.ValueText();
        return "";
    }
    std::vector<std::string> Keys() const {
        std::vector<std::string> keys;
        for (auto& p : parameters) keys.push_back(p.eventName);
        return keys;
    }
};

class RecordingFirebase final : public FirebaseService {
public:
    std::vector<LoggedEvent> events;
    void Init() override {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        events.push_back({name, parameters});
    }
    void LogAdPaidEvent(const CorvaneSDK::Ads::Core::AdValue&) override {}
    void LogAdNonDeterminePaidEvent(const CorvaneSDK::Ads::Core::AdValueNonDetermine&) override {}
    std::vector<LoggedEvent> Named(const std::string& name) const {
        std::vector<LoggedEvent> out;
        for (auto& e : events)
            if (e.name == name) out.push_back(e);
        return out;
    }

protected:
    void* GetRemoteConfigRecord(const std::type_info&) override { return nullptr; }
};

// A rewarded offer whose outcome the test decides.
class ScriptedRewardedAds final : public Handlers::IRewardedAds {
public:
    struct Request {
        std::function<void()> onSuccess;
        std::string placement, reward;
    };
    std::vector<Request> requests;
    void ShowReward(std::function<void()> onSuccess, const std::string& placement, const std::string& reward) override {
        requests.push_back({std::move(onSuccess), placement, reward});
    }
    void SucceedLast() {
        if (!requests.empty() && requests.back().onSuccess) requests.back().onSuccess();
    }
};

inline std::filesystem::path FreshFolder() {
    static std::atomic<int> n{0};
    auto dir = std::filesystem::temp_directory_path() /
               ("tessark_meta_test_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// A moment by its local date and time in the test zone.
inline std::chrono::system_clock::time_point Local(int year, int month, int day, int hour, int minute = 0,
                                                   int second = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    tm.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&tm));
}

struct MetaFixture : ::testing::Test {
    std::filesystem::path dir;
    FakeClock clock;
    RecordingFirebase analytics;
    FrameLoop loop;

    void SetUp() override {
        setenv("TZ", "TST-3", 1);
        tzset();
        dir = FreshFolder();
        DataFolder::SetOverride(dir);
        Resources::SetRoot(TESSARK_CONTENT_DIR);
        SaveFileStore::ResetDefault();
        CorvaneSDK::Local::LocalFirebase::Reset();
        Time::SetClock(&clock);
        Time::SetTimeScale(1);
        clock.SetNow(Local(2024, 3, 10, 10, 0, 0));
        FirebaseService::Instance = &analytics;
        Screen::Set(540, 960, 0);
        Input::Reset();
    }
    void TearDown() override {
        loop.Quit();
        FirebaseService::Instance = nullptr;
        Time::SetClock(nullptr);
        SaveFileStore::ResetDefault();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(dir);
    }
    // Game time, real time and the wall clock move together.
    void Run(float seconds, float dt = 0.25f) {
        int frames = static_cast<int>(seconds / dt + 0.5f);
        for (int i = 0; i < frames; ++i) {
            clock.Advance(dt);
            loop.Step(dt);
        }
    }
    // Moves the wall clock alone (the device was away, or its clock was changed).
    void SetNow(std::chrono::system_clock::time_point now) { clock.SetNow(now); }
    static std::string PropertyTotalCashIncome() {
        return CorvaneSDK::Local::LocalFirebase::Instance().recorder().UserProperty("total_cash_income").value_or("");
    }
};

// A fly-in handler on a canvas: a wallet counter to fly to and an inactive coin template.
inline Util::MoneyParticleHandler& AddFlyIn(GameObject& canvas, const std::string& name) {
    GameObject& root = canvas.CreateChild(name);
    root.rectTransform().Stretch();
    GameObject& counter = root.CreateChild("Counter");
    counter.rectTransform().anchoredPosition = {200, 400};
    GameObject& tmpl = root.CreateChild("Template");
    auto& emitter = tmpl.AddComponent<Util::UIParticleEmitter>();
    tmpl.SetActive(false);
    auto& handler = root.AddComponent<Util::MoneyParticleHandler>();
    handler._moneyParticleTemplate = &emitter;
    handler._particleAttractor = &counter;
    return handler;
}

}  // namespace MetaTest
