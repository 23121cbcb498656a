/*
 * Runs a FrameLoop frame by frame with small test components and checks when their callbacks come:
 * waking, starting, the update passes, end of frame, disabling and destruction. The recording
 * components append tagged marks to g_events, and the tests compare that list with an expected
 * order. SceneFixture clears the list before a test; Frame clears it before a step, so that it
 * shows one frame alone. On an active object Awake and OnEnable come at once, whereas Start waits
 * for a Step and Destroy takes effect at the end of one.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"

using namespace Tessark::Engine;

namespace {
// Global rather than held by a component, so marks survive the component that made them, OnDestroy
// included.
std::vector<std::string> g_events;

// Cloneable lets Instantiate copy it, and the tag travels along, so a clone's marks look like
// those of its template.
class Recorder : public Cloneable<Recorder> {
public:
    explicit Recorder(std::string tag = "r") : tag(std::move(tag)) {}
    std::string tag;
    int updates = 0;

protected:
    void Awake() override { g_events.push_back(tag + ".Awake"); }
    void OnEnable() override { g_events.push_back(tag + ".OnEnable"); }
    void OnDisable() override { g_events.push_back(tag + ".OnDisable"); }
    void Start() override {
        g_events.push_back(tag + ".Start");
        // This lambda is no coroutine itself; it calls a member coroutine whose frame holds this
        // and its own token, so nothing depends on the lambda staying alive.
        StartRoutine([this](CancellationToken t) { return EndOfFrameMark(t); });
    }
    void Update() override { ++updates; }
    void OnDestroy() override { g_events.push_back(tag + ".OnDestroy"); }
    Task<void> EndOfFrameMark(CancellationToken t) {
        // Suspends until the end of the frame in which Start ran, so the mark follows Start within
        // a single Step.
        co_await EndOfFrame(t);
        g_events.push_back(tag + ".EndOfFrameRoutine");
    }
};

struct SceneFixture : ::testing::Test {
    void SetUp() override { g_events.clear(); }
    FrameLoop loop;
    Scene* scene = nullptr;
    GameObject& MakeScene() {
        loop.scenes().Register("Main", [](Scene& s) { s.CreateGameObject("Root"); });
        scene = loop.scenes().LoadScene("Main");
        return *scene->Find("Root");
    }
};
}  // namespace

TEST_F(SceneFixture, WakeComesBeforeFirstFrameAndFirstFrameBeforeEndOfFrameRoutines) {
    GameObject& root = MakeScene();
    root.AddComponent<Recorder>("a");
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable"}));
    loop.Step(1.f / 60);
    EXPECT_EQ(g_events, (std::vector<std::string>{"a.Awake", "a.OnEnable", "a.Start", "a.EndOfFrameRoutine"}));
}

TEST_F(SceneFixture, InactiveObjectGetsNoUpdateAndWakesOnlyWhenActivated) {
    GameObject& root = MakeScene();
    GameObject& child = root.CreateChild("Child");
    // Switched off before the component is added, since adding one to an active object wakes it
    // immediately.
    child.SetActive(false);
    auto& rec = child.AddComponent<Recorder>("c");
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_TRUE(g_events.empty());
    EXPECT_EQ(rec.updates, 0);
    child.SetActive(true);
    loop.Step(0.1f);
    EXPECT_EQ(rec.updates, 1);
    // Switching off the parent stops the child too, yet the child's own flag stays set: activeSelf
    // is true while activeInHierarchy is false.
    root.SetActive(false);
    loop.Step(0.1f);
    EXPECT_EQ(rec.updates, 1);
    EXPECT_EQ(g_events.back(), "c.OnDisable");
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
}

TEST_F(SceneFixture, DestroyIsDeferredToTheEndOfTheFrame) {
    GameObject& root = MakeScene();
    GameObject& child = root.CreateChild("Child");
    auto& rec = child.AddComponent<Recorder>("c");
    loop.Step(0.1f);
    Destroy(&child);
    EXPECT_EQ(root.childCount(), 1u);  // still there until the frame ends
    // Lookup skips a queued object even though it still counts as a child.
    EXPECT_EQ(root.Find("Child"), nullptr);
    (void)rec;
    // The recorder is destroyed in this step, so rec must not be used after it.
    loop.Step(0.1f);
    EXPECT_EQ(root.childCount(), 0u);
    ASSERT_GE(g_events.size(), 2u);
    EXPECT_EQ(g_events[g_events.size() - 2], "c.OnDisable");
    EXPECT_EQ(g_events.back(), "c.OnDestroy");
}

TEST_F(SceneFixture, DestroyCancelsTheObjectsRoutines) {
    GameObject& root = MakeScene();
    auto& rec = root.CreateChild("Child").AddComponent<Recorder>("c");
    bool resumed = false, cancelled = false;
    auto routine = [&](CancellationToken t) -> Task<void> {
        try {
            // The delay of 10 outlasts the two steps of 0.1 below, so the wait can end only
            // through cancellation.
            co_await Delay(10, t);
            resumed = true;
        } catch (const OperationCanceledException&) {
            cancelled = true;
            // Passed on, so that the task ends as cancelled and not as completed.
            throw;
        }
    };
    RoutineHandle h = rec.StartRoutine(routine);
    EXPECT_TRUE(h.IsRunning());
    Destroy(&rec.gameObject());
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_TRUE(cancelled);
    EXPECT_FALSE(resumed);
    EXPECT_FALSE(h.IsRunning());
}

TEST_F(SceneFixture, AsyncLoadWaitsForActivationAndKeepsKeepAliveObjects) {
    loop.scenes().Register("Boot", [](Scene& s) { s.CreateGameObject("Splash"); s.CreateGameObject("Manager"); });
    loop.scenes().Register("Gameplay", [](Scene& s) { s.CreateGameObject("World").AddComponent<Recorder>("w"); });
    Scene* boot = loop.scenes().LoadScene("Boot");
    // Activating a new scene removes the objects of the old one; this call exempts Manager, while
    // Splash goes.
    boot->Find("Manager")->DontDestroyOnLoad();
    auto op = loop.scenes().LoadSceneAsync("Gameplay");
    op->allowSceneActivation = false;
    for (int i = 0; i < 5; ++i) loop.Step(0.1f);
    // With activation held back, progress stops at 0.9 and World is not woken, although five
    // frames have passed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
    EXPECT_TRUE(g_events.empty());
    op->allowSceneActivation = true;
    loop.Step(0.1f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(loop.scenes().GetActiveScene()->name(), "Gameplay");
    EXPECT_NE(loop.scenes().FindByName("Manager"), nullptr);
    EXPECT_EQ(loop.scenes().FindByName("Splash"), nullptr);
    EXPECT_EQ(g_events.front(), "w.Awake");
}

TEST_F(SceneFixture, FindIncludesInactiveObjectsOnlyWhenAsked) {
    GameObject& root = MakeScene();
    GameObject& hidden = root.CreateChild("Hidden");
    hidden.AddComponent<Recorder>("h");
    hidden.SetActive(false);
    EXPECT_EQ(loop.scenes().FindByName("Hidden"), nullptr);
    EXPECT_EQ(loop.scenes().FindByName("Hidden", true), &hidden);
    EXPECT_EQ(loop.scenes().FindObjectsOfType<Recorder>().size(), 0u);
    EXPECT_EQ(loop.scenes().FindObjectsOfType<Recorder>(true).size(), 1u);
}

TEST_F(SceneFixture, InstantiateClonesTheSubtreeWithItsComponents) {
    GameObject& root = MakeScene();
    GameObject& templ = root.CreateChild("Item");
    templ.SetActive(false);
    templ.AddComponent<Recorder>("t");
    templ.CreateChild("Label").rectTransform().anchoredPosition = {3, 4};
    GameObject& copy = Instantiate(templ, &root);
    EXPECT_EQ(g_events.size(), 0u);  // the template is inactive, and so is its copy
    // Wakes the copy alone. Both carry the tag t, so a single pair of Awake and OnEnable in the
    // list shows that the template kept still.
    copy.SetActive(true);
    ASSERT_NE(copy.GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(copy.GetComponent<Recorder>()->tag, "t");
    ASSERT_NE(copy.Find("Label"), nullptr);
    EXPECT_EQ(copy.Find("Label")->rectTransform().anchoredPosition, (Vector2{3, 4}));
    EXPECT_EQ(g_events, (std::vector<std::string>{"t.Awake", "t.OnEnable"}));
}

TEST_F(SceneFixture, ExceptionInUpdateIsLoggedAndOthersStillRun) {
    struct Thrower : Component {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject& root = MakeScene();
    // Added ahead of the recorder, whose update count of 1 then shows that the pass went on after
    // the exception.
    root.AddComponent<Thrower>();
    auto& rec = root.AddComponent<Recorder>("r");
    Log::Capture capture;
    loop.Step(0.1f);
    EXPECT_TRUE(capture.Contains("boom"));
    EXPECT_EQ(rec.updates, 1);
}

TEST_F(SceneFixture, PauseAndQuitReachComponents) {
    struct Watcher : Component {
        // Points to a local of the test body, which is gone before the fixture's loop. Quit
        // destroys the component while the list still exists, so no callback writes to it later.
        std::vector<std::string>* log;
        explicit Watcher(std::vector<std::string>* l) : log(l) {}
        void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
        void OnApplicationQuit() override { log->push_back("quit"); }
        void OnDestroy() override { log->push_back("destroy"); }
    };
    std::vector<std::string> log;
    MakeScene().AddComponent<Watcher>(&log);
    loop.SetPaused(true);
    loop.SetPaused(false);
    loop.Quit();
    EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit", "destroy"}));
}

namespace {
// Marks every pass it is called in, with its tag.
class PassMarker : public Component {
public:
    explicit PassMarker(std::string tag) : tag(std::move(tag)) {}
    std::string tag;
    // Runs after the U mark is written, so an update that destroys or switches off something still
    // shows in the list.
    std::function<void()> onUpdate;

protected:
    void Update() override {
        g_events.push_back(tag + ".U");
        if (onUpdate) onUpdate();
    }
    void LateUpdate() override { g_events.push_back(tag + ".L"); }
    void OnEndOfFrame() override { g_events.push_back(tag + ".E"); }
};
// Has none of the passes.
class Inert : public Component {};

std::vector<std::string> Frame(FrameLoop& loop) {
    g_events.clear();
    loop.Step(0.1f);
    return g_events;
}
using Marks = std::vector<std::string>;
}  // namespace

// The passes keep their lists while the tree stands still; every kind of change to the
// tree is seen in the frame after it (or, in the middle of a pass, at once).
TEST_F(SceneFixture, KeptPassListsFollowEveryChangeOfTheTree) {
    GameObject& root = MakeScene();
    GameObject& a = root.CreateChild("A");
    GameObject& b = root.CreateChild("B");
    auto& ma = a.AddComponent<PassMarker>("a");
    auto& mb = b.AddComponent<PassMarker>("b");
    loop.Step(0.1f);
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "b.U", "a.L", "b.L", "a.E", "b.E"}));
    // Nothing changed since the last frame, so this one runs on the kept lists and must match it.
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "b.U", "a.L", "b.L", "a.E", "b.E"}));

    b.SetSiblingIndex(0);
    EXPECT_EQ(Frame(loop), (Marks{"b.U", "a.U", "b.L", "a.L", "b.E", "a.E"}));
    mb.SetEnabled(false);
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "a.L", "a.E"}));
    mb.SetEnabled(true);
    a.SetActive(false);
    EXPECT_EQ(Frame(loop), (Marks{"b.U", "b.L", "b.E"}));
    a.SetActive(true);
    GameObject& hidden = root.CreateChild("Hidden");
    hidden.SetActive(false);
    b.SetParent(&hidden);
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "a.L", "a.E"}));
    // Reparenting puts b behind A, which is why a comes first again although b had been moved to
    // the front.
    b.SetParent(&root);
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "b.U", "a.L", "b.L", "a.E", "b.E"}));

    // Added: it starts in the next frame and is in every pass from then on.
    auto& mc = root.CreateChild("C").AddComponent<PassMarker>("c");
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "b.U", "c.U", "a.L", "b.L", "c.L", "a.E", "b.E", "c.E"}));
    // Switched off by an earlier Update of the same pass: not called in it.
    ma.onUpdate = [&] { mc.gameObject().SetActive(false); };
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "b.U", "a.L", "b.L", "a.E", "b.E"}));
    // Destroying the component alone takes it out of the later passes of this frame as well, so
    // b.E is missing too; a destroyed object, further down, keeps its E mark.
    ma.onUpdate = [&] { Destroy(&mb); };
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "a.L", "a.E"}));
    // The hook refers to mb, which no longer exists after that frame; run again, it would use a
    // dead reference.
    ma.onUpdate = {};
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "a.L", "a.E"}));
    // Queued for destruction, an object's components get no more updates; the end of its
    // last frame still reaches them.
    Destroy(&a);
    EXPECT_EQ(Frame(loop), (Marks{"a.E"}));
    EXPECT_EQ(Frame(loop), (Marks{}));
    GameObject& d = root.CreateChild("D");
    d.AddComponent<PassMarker>("d");
    Frame(loop);
    EXPECT_EQ(Frame(loop), (Marks{"d.U", "d.L", "d.E"}));
}

// Added by another's Update, a component starts in the next frame and is in every pass of
// it, although the later passes kept their lists from after it was added.
TEST_F(SceneFixture, AComponentAddedInAnUpdateIsInEveryPassOfItsFirstStartedFrame) {
    GameObject& root = MakeScene();
    auto& ma = root.CreateChild("A").AddComponent<PassMarker>("a");
    loop.Step(0.1f);
    bool spawn = true;
    ma.onUpdate = [&] {
        // Limits the hook to one spawn; otherwise another C would turn up with each update of a.
        if (!spawn) return;
        spawn = false;
        root.CreateChild("C").AddComponent<PassMarker>("c");
    };
    // c was created during the update pass, yet it has no mark in the late and end passes of that
    // frame: it joins them once it has started.
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "a.L", "a.E"}));
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "c.U", "a.L", "c.L", "a.E", "c.E"}));
    EXPECT_EQ(Frame(loop), (Marks{"a.U", "c.U", "a.L", "c.L", "a.E", "c.E"}));
}

TEST_F(SceneFixture, ComponentsWithoutAnUpdateOfTheirOwnAreLeftOutOfThePass) {
    GameObject& root = MakeScene();
    for (int i = 0; i < 50; ++i) root.CreateChild("Item").AddComponent<Inert>();
    auto& rec = root.CreateChild("Busy").AddComponent<Recorder>("r");
    loop.Step(0.1f);
    loop.Step(0.1f);
    loop.Step(0.1f);
    // The count covers the last frame alone: it is 1 after three frames in which rec was updated
    // three times, and the fifty Inert components add nothing.
    EXPECT_EQ(loop.scenes().updatesCalled(), 1u);
    EXPECT_EQ(rec.updates, 3);
    // A copy has its own flags: it is looked at once, then left out too.
    Instantiate(root.GetChild(0), &root);
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_EQ(loop.scenes().updatesCalled(), 1u);
}

// A component that wakes while the tree stood still since the last starts (added in
// another's Start) still starts, in the next frame.
TEST_F(SceneFixture, AComponentAddedInAnothersStartStartsInTheNextFrame) {
    struct Spawner : Component {
        void Start() override {
            g_events.push_back("spawner.Start");
            // Runs in the middle of the start phase: AddComponent wakes the new recorder at once,
            // but its Start is left for the next frame.
            gameObject().CreateChild("Late").AddComponent<Recorder>("late");
        }
    };
    GameObject& root = MakeScene();
    root.AddComponent<Spawner>();
    loop.Step(0.1f);
    EXPECT_EQ(g_events, (Marks{"spawner.Start", "late.Awake", "late.OnEnable"}));
    loop.Step(0.1f);
    loop.Step(0.1f);
    EXPECT_EQ(g_events, (Marks{"spawner.Start", "late.Awake", "late.OnEnable", "late.Start", "late.EndOfFrameRoutine"}));
    auto* late = root.Find("Late")->GetComponent<Recorder>();
    ASSERT_NE(late, nullptr);
    EXPECT_EQ(late->updates, 2);
}
