/*
 * Checks how a DiContainer resolves its bindings, then how reactive properties, commands and the
 * event bus deliver to subscribers. The container cases go from single and eager bindings through
 * ids, factories and a parent container to injection into scene components. The helper types
 * record what happened, such as the number of objects made or whether a service was there at
 * Awake.
 */
#include <gtest/gtest.h>

#include "engine/core/FrameLoop.h"
#include "engine/di/DiContainer.h"
#include "engine/util/EventBus.h"
#include "engine/util/Reactive.h"

using namespace Tessark::Engine;

namespace {
struct IService {
    virtual ~IService() = default;
    virtual int Value() const = 0;
};
struct Service : IService {
    int Value() const override { return 7; }
};
struct Counted {
    static inline int made = 0;
    Counted() { ++made; }
};
struct NeedsService {
    // Takes the container and resolves its own dependency, which is why this type can be bound
    // without naming an implementation.
    explicit NeedsService(DiContainer& c) : service(c.Resolve<IService>()) {}
    IService& service;
};
struct Widget {
    int size;
};

// Awake notes whether service is already set, which keeps the order of injection and waking
// visible after the scene has loaded.
struct Installed : Component, IInjectable {
    IService* service = nullptr;
    bool constructedBeforeAwake = false;
    void Construct(IService& s) { service = &s; }
    void InjectFrom(DiContainer& c) override { Construct(c.Resolve<IService>()); }
    void Awake() override { constructedBeforeAwake = service != nullptr; }
};

struct ServiceInstaller : Installer {
    void InstallBindings(DiContainer& c) override { c.Bind<IService>().To<Service>().AsSingle(); }
};
}  // namespace

TEST(DiContainer, SingleBindingsAreMadeOnceAndInjectedThroughConstructors) {
    DiContainer c;
    c.Bind<IService>().To<Service>().AsSingle();
    c.Bind<NeedsService>().AsSingle();
    EXPECT_EQ(&c.Resolve<IService>(), &c.Resolve<NeedsService>().service);
    EXPECT_EQ(c.Resolve<NeedsService>().service.Value(), 7);
}

TEST(DiContainer, EagerBindingsAreMadeAtBuildLazyOnesOnUse) {
    // The counter is static and outlives the containers, so it is reset for this test.
    Counted::made = 0;
    DiContainer c;
    c.Bind<Counted>("eager").NonLazy();
    c.Bind<Counted>("lazy").AsSingle();
    c.Build();
    EXPECT_EQ(Counted::made, 1);
    c.Resolve<Counted>("lazy");
    EXPECT_EQ(Counted::made, 2);
}

TEST(DiContainer, IdsInstancesFactoriesAndParents) {
    DiContainer parent;
    Service shared;
    parent.Bind<IService>().FromInstance(shared);
    DiContainer c(&parent);
    c.Bind<int>("width").FromNew(std::make_unique<int>(192));
    c.BindFactory<Widget, int>([](DiContainer&, int s) { return std::make_unique<Widget>(Widget{s}); });
    EXPECT_EQ(&c.Resolve<IService>(), &shared);
    EXPECT_EQ(c.Resolve<int>("width"), 192);
    // The id is part of the key: the int bound as width is not found without it, and TryResolve
    // answers null instead of throwing.
    EXPECT_EQ(c.TryResolve<int>(), nullptr);
    EXPECT_EQ((c.Resolve<PlaceholderFactory<Widget, int>>().Create(5)->size), 5);
    // BindFactory binds the factory alone, so Widget itself has no binding.
    EXPECT_THROW(c.Resolve<Widget>(), ResolveError);
}

TEST(DiContainer, SceneComponentsAreConstructedBeforeTheyWake) {
    FrameLoop loop;
    loop.scenes().Register("Gameplay", [](Scene& s) {
        s.AddInstaller(std::make_unique<ServiceInstaller>());
        s.CreateGameObject("Controller").AddComponent<Installed>();
    });
    Scene* s = loop.scenes().LoadScene("Gameplay");
    auto* comp = s->Find("Controller")->GetComponent<Installed>();
    EXPECT_TRUE(comp->constructedBeforeAwake);
    EXPECT_EQ(comp->service->Value(), 7);
}

TEST(Reactive, PropertiesNotifyOnChangeAndDisposedSubscriptionsStop) {
    ReactiveProperty<int> money(10);
    std::vector<int> seen;
    CompositeDisposable bag;
    // Subscribing delivers the current 10 at once; the equal SetValue(10) is silent, 20 notifies,
    // the forced 20 notifies again, and 30 comes after the bag was disposed. Hence 10, 20, 20.
    bag.Add(money.Subscribe([&](const int& v) { seen.push_back(v); }));
    money.SetValue(10);
    money.SetValue(20);
    money.SetValueAndForceNotify(20);
    bag.Dispose();
    money.SetValue(30);
    EXPECT_EQ(seen, (std::vector<int>{10, 20, 20}));
}

TEST(Reactive, CommandsRespectCanExecute) {
    ReactiveCommand<> select;
    int runs = 0;
    auto sub = select.Subscribe([&](const Unit&) { ++runs; });
    EXPECT_TRUE(select.Execute());
    select.CanExecute.SetValue(false);
    EXPECT_FALSE(select.Execute());
    EXPECT_EQ(runs, 1);
}

TEST(EventBus, DeliversByTypeToCurrentSubscribers) {
    struct Opened { int id; };
    struct Closed {};
    EventBus bus;
    int opened = 0, closed = 0;
    auto a = bus.Subscribe<Opened>([&](const Opened& e) { opened += e.id; });
    auto b = bus.Subscribe<Closed>([&](const Closed&) { ++closed; });
    bus.Publish(Opened{3});
    b->Dispose();
    // The one subscriber for this type was disposed just before, so closed stays 0.
    bus.Publish(Closed{});
    EXPECT_EQ(opened, 3);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(bus.SubscriberCount<Closed>(), 0u);
}
