/*
 * Runs the tutorial task chain against a save folder on disk. A system on a root object runs the
 * tasks found beneath it one at a time, and each works on a data record that a TutorialDataHandler
 * hands out by task id and saves inside one JSON document. The fixture gives each test an empty
 * folder, and Launch builds store and scene anew, so a second call within a test plays a program
 * restart. The tasks defined here append to g_events, which the run tests compare to prove the
 * order. Frames pass only through Pump, which makes the step counts exact.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "puzzles/TaskTutorial/TutorialDataHandler.h"
#include "puzzles/TaskTutorial/TutorialSystem.h"
#include "puzzles/TaskTutorial/TutorialSystemInstaller.h"
#include "puzzles/TaskTutorial/TutorialTask.h"

using namespace Tessark::Engine;

namespace {

// Written by the tasks and read by the test bodies; it outlives each test, so SetUp has to empty
// it.
std::vector<std::string> g_events;

// A record with one counter. Both overrides call the base first so that isCompleted travels in the
// same JSON object as step.
struct StepData : TutorialTaskData {
    int step = 0;
    void ToJson(nlohmann::json& out) const override {
        TutorialTaskData::ToJson(out);
        out["step"] = step;
    }
    void FromJson(const nlohmann::json& in) override {
        TutorialTaskData::FromJson(in);
        // A record without step leaves the field as it is, 0 in a new object. A step of the wrong
        // type, such as the text x, makes get throw, and the faulty-record test relies on that.
        if (in.contains("step")) step = in.at("step").get<int>();
    }
};

// Adds no field: it serves as a type other than StepData when an id already in use is asked for
// again.
struct OtherData : TutorialTaskData {};

// Advances one step a frame up to three, saving after each; a completed task skips its work.
class StepTask : public TutorialTask<StepData> {
public:
    using TutorialTask::TutorialTask;
    Task<void> RunningSequence(CancellationToken token) override {
        g_events.push_back("start " + _setting.id + (isRunning() ? " running" : " idle"));
        // The step comes from the loaded record, so a task resumed at step 1 waits two more
        // frames, and a completed one goes straight to its end event.
        while (!_data->isCompleted && _data->step < 3) {
            auto frame = NextFrame(token);
            co_await frame;
            ++_data->step;
            // Set before SaveData so that the third save holds step 3 and the flag together; a
            // restart cannot then find all steps made but the task unfinished.
            if (_data->step == 3) _data->isCompleted = true;
            SaveData();
        }
        g_events.push_back("end " + _setting.id);
    }
};

// Ends at once, noting whether it saw itself running and what the others were doing.
class InstantTask : public TutorialTask<StepData> {
public:
    using TutorialTask::TutorialTask;
    // Set by the test after Launch and owned there; while it is null the note carries no digits.
    std::vector<ITutorialTask*>* all = nullptr;
    Task<void> RunningSequence(CancellationToken) override {
        std::string note = "instant " + _setting.id + (isRunning() ? " running " : " idle ");
        // One digit per task in list order: 010 means that only the second of three is running.
        if (all)
            for (ITutorialTask* t : *all) note += t->isRunning() ? "1" : "0";
        g_events.push_back(note);
        co_return;
    }
};

class FailingTask : public TutorialTask<StepData> {
public:
    using TutorialTask::TutorialTask;
    Task<void> RunningSequence(CancellationToken) override {
        g_events.push_back("fail " + _setting.id);
        throw std::runtime_error("task broke");
        // Never reached, but it makes the function a coroutine: the exception is then handed to
        // the Task's promise instead of leaving the call itself.
        co_return;
    }
};

std::filesystem::path FreshFolder() {
    static std::atomic<int> n{0};
    // The process id keeps test programs running side by side apart, and the counter keeps the
    // tests of one program apart: process 4321 gets names ending in 4321_0, 4321_1 and so on.
    auto dir = std::filesystem::temp_directory_path() /
               ("tessark_tasktutorial_" + std::to_string(::getpid()) + "_" + std::to_string(n++));
    // Process ids are reused, so a folder of this name may remain from a run that never reached
    // TearDown.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct TaskTutorialFixture : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<FrameLoop> loop;
    TutorialSystem* system = nullptr;

    void SetUp() override {
        g_events.clear();
        dir = FreshFolder();
        // The override comes before the reset so that the next default store is opened on this
        // test's folder.
        DataFolder::SetOverride(dir);
        SaveFileStore::ResetDefault();
    }
    void TearDown() override {
        // The loop goes first, while the store and folder its tasks save to still exist; the
        // folder is deleted once the store is dropped and the override lifted.
        loop.reset();
        SaveFileStore::ResetDefault();
        DataFolder::SetOverride({});
        std::filesystem::remove_all(dir);
    }
    // A fresh start of the program: the store reopened from disk and a scene with the
    // tutorial root, its installer and the tasks made by addTasks.
    template <class F>
    void Launch(F addTasks) {
        // The old scene and store must be gone before the new ones are made, so that progress can
        // reach a second start only through the disk.
        loop.reset();
        SaveFileStore::ResetDefault();
        loop = std::make_unique<FrameLoop>();
        // The builder runs within LoadScene, so system and the task pointers stored by addTasks
        // are set when Launch returns.
        loop->scenes().Register("S", [this, addTasks](Scene& s) {
            GameObject& root = s.CreateGameObject("Tutorial");
            system = &root.AddComponent<TutorialSystem>();
            addTasks(root);
            s.AddInstaller(std::make_unique<TutorialSystemInstaller>(TutorialSystem::Setting{"TutorialA"}, root));
        });
        loop->scenes().LoadScene("S");
    }
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) loop->Step(1.f / 60);
    }
};

TEST_F(TaskTutorialFixture, NeverStoredIdLoadsEmptyRecordWithThatId) {
    TutorialDataHandler handler({"Fresh"});
    EXPECT_EQ(handler.model().id, "Fresh");
    EXPECT_TRUE(handler.model().taskModelMap().empty());
    EXPECT_FALSE(SaveFileStore::Default().KeyExists("Fresh"));
}

TEST_F(TaskTutorialFixture, GetTaskModelKeepsStoredDataAndFirstDefaults) {
    TutorialDataHandler handler({"T"});
    auto first = std::make_shared<StepData>();
    first->step = 2;
    EXPECT_EQ(handler.GetTaskModel<StepData>("a", first), first);
    // The second default is ignored: comparing pointers shows that requests for one id share one
    // object.
    EXPECT_EQ(handler.GetTaskModel<StepData>("a", std::make_shared<StepData>()), first);
    EXPECT_FALSE(SaveFileStore::Default().KeyExists("T"));  // nothing written until a save

    {
        Log::Capture capture;
        EXPECT_EQ(handler.GetTaskModel<StepData>("empty", nullptr), nullptr);
        EXPECT_TRUE(capture.Contains("Tutorial model not exist yet but default data is null motherForker"));
    }
    // The null from the first request was kept as the entry for this id, so a proper default
    // offered later no longer counts. The check after the reload shows that the null is saved too.
    EXPECT_EQ(handler.GetTaskModel<StepData>("empty", std::make_shared<StepData>()), nullptr);
    EXPECT_THROW(handler.GetTaskModel<OtherData>("a", std::make_shared<OtherData>()), std::logic_error);

    handler.Save();
    // This handler reads from the store, so the step of 2 can only come from the save; the default
    // offered to it has step 0.
    TutorialDataHandler reloaded({"T"});
    auto stored = reloaded.GetTaskModel<StepData>("a", std::make_shared<StepData>());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->step, 2);
    EXPECT_EQ(reloaded.GetTaskModel<StepData>("empty", std::make_shared<StepData>()), nullptr);
}

TEST_F(TaskTutorialFixture, TasksRunOneAfterAnotherInHierarchyOrder) {
    InstantTask* instant = nullptr;
    std::vector<ITutorialTask*> all;
    Launch([&](GameObject& root) {
        root.CreateChild("One").AddComponent<StepTask>(StepTask::Setting{"one"});
        instant = &root.CreateChild("Two").AddComponent<InstantTask>(InstantTask::Setting{"two"});
        GameObject& off = root.CreateChild("Off");
        off.SetActive(false);
        off.AddComponent<StepTask>(StepTask::Setting{"off"});
        root.CreateChild("Three").CreateChild("Deep").AddComponent<StepTask>(StepTask::Setting{"three"});
    });
    // The tasks are collected while the scene loads, before any frame. The one on the inactive
    // object is left out, and the one on Deep shows that nested objects are searched too.
    ASSERT_EQ(system->tasks().size(), 3u);
    all = system->tasks();
    instant->all = &all;
    Pump(20);
    const std::vector<std::string> expected = {"start one running", "end one", "instant two running 010",
                                               "start three running", "end three"};
    EXPECT_EQ(g_events, expected);
    for (ITutorialTask* t : all) EXPECT_FALSE(t->isRunning());
}

TEST_F(TaskTutorialFixture, ProgressIsSavedAndResumedOnTheNextStart) {
    StepTask* first = nullptr;
    StepTask* second = nullptr;
    auto build = [&](GameObject& root) {
        first = &root.CreateChild("A").AddComponent<StepTask>(StepTask::Setting{"a"});
        second = &root.CreateChild("B").AddComponent<StepTask>(StepTask::Setting{"b"});
    };
    Launch(build);
    // One frame starts the run, three take a to step 3, and the fifth takes b to step 1.
    Pump(5);  // a finishes its three steps, b makes one
    ASSERT_NE(first->data(), nullptr);
    ASSERT_TRUE(first->data()->isCompleted);
    ASSERT_EQ(second->data()->step, 1);
    EXPECT_TRUE(second->isRunning());

    g_events.clear();
    Launch(build);  // the program starts again from what is on disk
    Pump(1);        // the first frame loads every task's data and starts the run
    ASSERT_NE(first->data(), nullptr);
    ASSERT_NE(second->data(), nullptr);
    EXPECT_TRUE(first->data()->isCompleted);
    EXPECT_EQ(first->data()->step, 3);
    EXPECT_EQ(second->data()->step, 1);
    Pump(10);
    EXPECT_EQ(second->data()->step, 3);
    EXPECT_TRUE(second->data()->isCompleted);
    // The completed a is started again, finds isCompleted set and ends without waiting for a
    // frame; b goes on from step 1.
    const std::vector<std::string> expected = {"start a running", "end a", "start b running", "end b"};
    EXPECT_EQ(g_events, expected);

    auto stored = SaveFileStore::Default().Load<nlohmann::json>("TutorialA");
    EXPECT_EQ(stored["id"], "TutorialA");
    EXPECT_EQ(stored["_taskModelMap"]["b"]["step"], 3);
    EXPECT_EQ(stored["_taskModelMap"]["a"]["isCompleted"], true);
}

TEST_F(TaskTutorialFixture, AFailingTaskStopsTheRunThere) {
    Log::Capture capture;
    Launch([&](GameObject& root) {
        root.CreateChild("A").AddComponent<FailingTask>(FailingTask::Setting{"a"});
        root.CreateChild("B").AddComponent<StepTask>(StepTask::Setting{"b"});
    });
    // Ten frames would let b start and finish, so its absence from the events shows that the
    // exception ended the whole run and not just the turn of a.
    Pump(10);
    EXPECT_EQ(g_events, std::vector<std::string>{"fail a"});
    EXPECT_TRUE(capture.Contains("task broke"));
}

TEST_F(TaskTutorialFixture, DataOfTasksNotInThisRunSurvivesASave) {
    // No task here has the id gone and no data type here reads extra, so the saves made for a must
    // carry that stored entry through as it was.
    SaveFileStore::Default().Save("TutorialA", nlohmann::json{
        {"id", "TutorialA"},
        {"_taskModelMap", {{"gone", {{"isCompleted", true}, {"extra", "kept"}}}}}});
    Launch([&](GameObject& root) { root.CreateChild("A").AddComponent<StepTask>(StepTask::Setting{"a"}); });
    Pump(6);
    auto stored = SaveFileStore::Default().Load<nlohmann::json>("TutorialA");
    EXPECT_EQ(stored["_taskModelMap"]["gone"]["extra"], "kept");
    EXPECT_EQ(stored["_taskModelMap"]["a"]["step"], 3);
}

TEST_F(TaskTutorialFixture, FaultyStoredRecordsAreLoggedAndStartOver) {
    struct Case {
        nlohmann::json stored;
        int expectedStep;  // of task "a" once loaded
        bool logged;
    };
    // A record or entry that cannot be read gives way to the offered default, step 0, and leaves a
    // log message. A missing map is no fault, and the last, sound record keeps its step 2.
    const Case cases[] = {
        {nlohmann::json(42), 0, true},
        {nlohmann::json{{"id", "TutorialA"}}, 0, false},  // no map: an empty one
        {nlohmann::json{{"id", "TutorialA"}, {"_taskModelMap", {{"a", {{"step", "x"}}}}}}, 0, true},
        {nlohmann::json{{"id", "TutorialA"}, {"_taskModelMap", {{"a", 7}}}}, 0, true},
        {nlohmann::json{{"id", "TutorialA"}, {"_taskModelMap", {{"a", {{"step", 2}}}}}}, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored.dump());
        SaveFileStore::Default().Save("TutorialA", c.stored);
        // Opened after the save so that only messages from loading are counted.
        Log::Capture capture;
        TutorialDataHandler handler({"TutorialA"});
        auto data = handler.GetTaskModel<StepData>("a", std::make_shared<StepData>());
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->step, c.expectedStep);
        EXPECT_EQ(!capture.Messages().empty(), c.logged);
    }
}

}  // namespace
