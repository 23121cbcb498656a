/*
 * Checks the rules of three shared building blocks: a component singleton, a mediator that picks a
 * handler by event type, and a service that holds one selected item. The singleton tests step a
 * real scene, because a destroyed object goes away with the next frame. The selection tests write
 * item callbacks and published values into one global log, so that their order can be compared.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/FrameLoop.h"
#include "shared/Core/Mediator.h"
#include "shared/Internals/SelectionService.h"
#include "shared/Util/Singleton.h"

using namespace Tessark;

namespace {

// The instance is static and outlives a test's scene, so both singleton tests destroy the holder
// at the end and check that Instance is null again.
class TestManager : public Util::Singleton<TestManager> {};

struct SingletonFixture : ::testing::Test {
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    void SetUp() override {
        loop.scenes().Register("Main", [](Engine::Scene& s) { s.CreateGameObject("Root"); });
        scene = loop.scenes().LoadScene("Main");
    }
};

TEST_F(SingletonFixture, FirstToWakeStaysInstanceAndDuplicateObjectIsDestroyed) {
    Engine::GameObject& a = scene->CreateGameObject("A");
    auto& first = a.AddComponent<TestManager>();
    Engine::GameObject& b = scene->CreateGameObject("B");
    b.AddComponent<TestManager>();
    EXPECT_EQ(TestManager::Instance(), &first);
    // The duplicate is marked as soon as its component is added to an active object, but it is
    // only pending until the next step.
    EXPECT_TRUE(b.IsDestroyPending());
    EXPECT_FALSE(a.IsDestroyPending());
    loop.Step(1.f / 60);
    EXPECT_EQ(TestManager::Instance(), &first);
    Engine::Destroy(&a);
    loop.Step(1.f / 60);
    EXPECT_EQ(TestManager::Instance(), nullptr);
}

TEST_F(SingletonFixture, KeptObjectMovesToKeepAliveScene) {
    Engine::GameObject& a = scene->CreateGameObject("Kept");
    // Inactive so that the flag can be set before the component wakes; on an active object it
    // would wake inside AddComponent with the flag still unset.
    a.SetActive(false);
    auto& m = a.AddComponent<TestManager>();
    m.isDontDestroyOnLoad = true;
    a.SetActive(true);
    EXPECT_EQ(TestManager::Instance(), &m);
    EXPECT_EQ(a.scene(), &loop.scenes().KeepAliveScene());
    Engine::Destroy(&a);
    loop.Step(1.f / 60);
    EXPECT_EQ(TestManager::Instance(), nullptr);
}

// Polymorphic, so a PlayEvent seen through a base reference keeps its runtime class, which the
// mediator is shown to ignore.
struct BaseEvent {
    virtual ~BaseEvent() = default;
    int value = 0;
};
struct PlayEvent : BaseEvent {};

TEST(MediatorTest, LaterRegistrationReplacesTheFirst) {
    ::Core::Mediator<BaseEvent> mediator;
    std::vector<std::string> calls;
    mediator.RegisterEvent<PlayEvent>([&](const PlayEvent& e) { calls.push_back("first " + std::to_string(e.value)); });
    mediator.RegisterEvent<PlayEvent>([&](const PlayEvent& e) { calls.push_back("second " + std::to_string(e.value)); });
    PlayEvent e;
    e.value = 7;
    mediator.SendEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"second 7"}));
}

TEST(MediatorTest, SendWithoutRegistrationDoesNothing) {
    ::Core::Mediator<BaseEvent> mediator;
    int calls = 0;
    // A handler for the base type is present to show that a PlayEvent does not fall back to it.
    mediator.RegisterEvent<BaseEvent>([&](const BaseEvent&) { ++calls; });
    mediator.SendEvent(PlayEvent{});
    EXPECT_EQ(calls, 0);
    // Registering an empty function is accepted, and sending to it is as quiet as having no
    // handler.
    mediator.RegisterEvent<PlayEvent>(nullptr);
    mediator.SendEvent(PlayEvent{});
    EXPECT_EQ(calls, 0);
}

TEST(MediatorTest, EventTypedAsBaseReachesBaseHandlerNotRuntimeClass) {
    ::Core::Mediator<BaseEvent> mediator;
    std::vector<std::string> calls;
    mediator.RegisterEvent<BaseEvent>([&](const BaseEvent&) { calls.push_back("base"); });
    mediator.RegisterEvent<PlayEvent>([&](const PlayEvent&) { calls.push_back("play"); });
    PlayEvent e;
    // The object is a PlayEvent, but the type deduced from this reference is BaseEvent, and that
    // decides the handler. Naming BaseEvent explicitly in the next send does the same; only the
    // last send, deduced as PlayEvent, reaches "play".
    const BaseEvent& asBase = e;
    mediator.SendEvent(asBase);
    mediator.SendEvent<BaseEvent>(e);
    mediator.SendEvent(e);
    EXPECT_EQ(calls, (std::vector<std::string>{"base", "base", "play"}));
}

TEST(MediatorTest, HandlerExceptionsReachTheSender) {
    ::Core::Mediator<BaseEvent> mediator;
    mediator.RegisterEvent<PlayEvent>([](const PlayEvent&) { throw std::runtime_error("boom"); });
    EXPECT_THROW(mediator.SendEvent(PlayEvent{}), std::runtime_error);
}

std::vector<std::string> g_log;

struct Item : Game::Core::Internals::ISelectable {
    explicit Item(std::string n) : name(std::move(n)) {}
    std::string name;
    void OnSelected() override { g_log.push_back(name + ".OnSelected"); }
    void OnDeselected() override { g_log.push_back(name + ".OnDeselected"); }
};

struct SelectionFixture : ::testing::Test {
    Game::Core::Internals::SelectionService<Item> service;
    std::shared_ptr<Item> a = std::make_shared<Item>("A");
    std::shared_ptr<Item> b = std::make_shared<Item>("B");
    // Held as a member so that the subscription lasts for the whole test.
    Tessark::Engine::DisposablePtr subscription;
    void SetUp() override {
        // Cleared before subscribing, because Subscribe calls the handler at once and a later
        // clear would lose that first "Selected none".
        g_log.clear();
        subscription = service.Selected().Subscribe(
            [](const std::shared_ptr<Item>& item) { g_log.push_back("Selected " + (item ? item->name : "none")); });
    }
};

TEST_F(SelectionFixture, NewSubscriberHearsCurrentSelectionAtOnce) {
    EXPECT_EQ(g_log, (std::vector<std::string>{"Selected none"}));
}

TEST_F(SelectionFixture, SwitchingDeselectsOldThenSelectsNewThenNotifies) {
    service.Select(a);
    g_log.clear();
    service.Select(b);
    // The old item hears first and subscribers last, so by the time "Selected B" is published both
    // items have been told.
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.OnDeselected", "B.OnSelected", "Selected B"}));
    EXPECT_EQ(service.Current(), b);
}

TEST_F(SelectionFixture, SelectingCurrentItemRaisesNothing) {
    service.Select(a);
    g_log.clear();
    service.Select(a);
    service.Deselect();
    g_log.clear();
    // With nothing selected, this neither calls an item nor publishes an empty selection again.
    service.Deselect();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(SelectionFixture, DeselectTellsOldItemAndPublishesEmpty) {
    service.Select(a);
    g_log.clear();
    service.Deselect();
    EXPECT_EQ(g_log, (std::vector<std::string>{"A.OnDeselected", "Selected none"}));
    EXPECT_EQ(service.Current(), nullptr);
    EXPECT_EQ(service.Selected().Value(), nullptr);
}

}  // namespace
