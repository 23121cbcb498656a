#pragma once
// A gameplay HUD on a headless frame loop: a screen of power-of-two size so that the
// measurements come out exact, an orthographic camera, the HUD canvas at scale 1 and an
// analytics service that records what the HUD logs.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/graphics/Texture.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "sdk/Core/FirebaseService.h"
#include "world/Hud/GameUI.h"

namespace HudTest {
using namespace Tessark;
using CorvaneSDK::Ads::Core::EventParameters;
using CorvaneSDK::Ads::Core::FirebaseService;

class RecordingAnalytics final : public FirebaseService {
public:
    std::vector<std::pair<std::string, EventParameters>> events;
    void Init() override {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    void LogAdPaidEvent(const CorvaneSDK::Ads::Core::AdValue&) override {}
    void LogAdNonDeterminePaidEvent(const CorvaneSDK::Ads::Core::AdValueNonDetermine&) override {}
    // The parameters as "name=value" in logged order.
    static std::vector<std::string> Pairs(const EventParameters& parameters) {
        std::vector<std::string> out;
        for (auto& p : parameters) out.push_back(p.eventName + "=" + p.ValueText());
        return out;
    }

protected:
    void* GetRemoteConfigRecord(const std::type_info&) override { return nullptr; }
};

struct HudFixture : ::testing::Test {
    static constexpr int ScreenWidth = 1024;
    static constexpr int ScreenHeight = 2048;
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    Engine::Camera* camera = nullptr;
    Engine::GameObject* canvasObject = nullptr;
    RecordingAnalytics analytics;

    void SetUp() override {
        Engine::Input::Reset();
        Engine::Time::SetTimeScale(1);
        Engine::Screen::Set(ScreenWidth, ScreenHeight);
        Engine::Screen::SetSafeArea({});
        FirebaseService::Instance = &analytics;
        loop.scenes().Register("Hud", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("Hud");
        camera = &scene->CreateGameObject("Main Camera").AddComponent<Engine::Camera>();
        camera->orthographicSize = 8;  // 128 screen pixels per world unit
        canvasObject = &scene->CreateGameObject("Canvas");
        auto& canvas = canvasObject->AddComponent<Engine::UI::Canvas>();
        canvas.worldCamera = camera;
    }
    void TearDown() override {
        FirebaseService::Instance = nullptr;
        Engine::Time::SetTimeScale(1);
        Engine::Screen::SetSafeArea({});
    }

    void Frame() { loop.Step(1.f / 60); }
    UI::GameUI& BuildHud() {
        UI::GameUI& hud = UI::GameUI::Create(*canvasObject);
        Frame();  // first frame: the default brush size is chosen
        return hud;
    }
    // The HUD as a mode shows it: gameplay panel in, home panel out.
    UI::GameUI& BuildPlayingHud() {
        UI::GameUI& hud = BuildHud();
        hud.DisplayHomeUI(false);
        hud.DisplayGameplayUI(true);
        return hud;
    }
    static bool Shown(const Engine::GameObject* object) { return object && object->activeInHierarchy(); }
    static bool Highlighted(const Engine::UI::Button* button) {
        return button->gameObject().GetChild(0).activeSelf();
    }
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(analytics.events.begin(), analytics.events.end(),
                                              [&](auto& e) { return e.first == name; }));
    }
};

}  // namespace HudTest
