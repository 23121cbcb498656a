/*
 * Clicks the save controller's real buttons and popups and checks what follows on the tiles, in
 * the slot files, in the stored record and in the logged events. A test first prepares slots on
 * disk and in the user record, then calls Build(), which constructs the controller over them, and
 * only then opens a panel and clicks. Operations run over several frames, so results are read
 * after Settle() or Answer() has pumped frames until the controller is idle. The user record, the
 * store file and the save service are shared by fixture and controller, which is how a test sees
 * the controller's changes.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "SaveTestWorld.h"
#include "engine/Log.h"
#include "engine/graphics/Png.h"
#include "engine/store/KeyValueStore.h"
#include "sdk/Core/FirebaseService.h"
#include "world/Saves/PixelWorldSaveController.h"

using namespace SaveTest;
using namespace Tessark::UI;
using CorvaneSDK::Ads::Core::EventParameters;
using CorvaneSDK::Ads::Core::FirebaseService;
namespace fs = std::filesystem;

namespace {

// Keeps LogEvent calls in order so that tests can count them by name and inspect their parameters.
// Ad revenue events are dropped, so an empty list says nothing about those.
class RecordingAnalytics final : public FirebaseService {
public:
    std::vector<std::pair<std::string, EventParameters>> events;
    void Init() override {}
    void LogEvent(const std::string& name, const EventParameters& parameters) override {
        events.emplace_back(name, parameters);
    }
    void LogAdPaidEvent(const CorvaneSDK::Ads::Core::AdValue&) override {}
    void LogAdNonDeterminePaidEvent(const CorvaneSDK::Ads::Core::AdValueNonDetermine&) override {}
    int Count(const std::string& name) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](auto& e) { return e.first == name; }));
    }

protected:
    void* GetRemoteConfigRecord(const std::type_info&) override { return nullptr; }
};

struct SaveControllerTest : SaveWorldFixture {
    RecordingAnalytics analytics;
    Models::UserData userData;
    PixelWorldSaveController* controller = nullptr;
    Engine::GameObject* menu = nullptr;
    Engine::UI::Button* menuLoad = nullptr;
    Engine::UI::Button* menuSave = nullptr;
    int saveDone = 0, loadDone = 0;
    std::unique_ptr<Engine::SaveFileStore> store;

    // The service instance and the preferences are global, so both are set afresh for a test;
    // values left by an earlier one could otherwise change what gets logged.
    void SetUp() override {
        SaveWorldFixture::SetUp();
        FirebaseService::Instance = &analytics;
        Engine::PrefsStore::Default().DeleteAll();
    }
    void TearDown() override {
        // A running operation may still use the world and the analytics object, so it must end
        // before either goes away. The controller is null in a test that never called Build().
        PumpUntil([&] { return !controller || !controller->IsOperating(); });
        FirebaseService::Instance = nullptr;
        SaveWorldFixture::TearDown();
    }

    // Not part of SetUp(), because slots and record entries that should exist at start have to be
    // in place before Construct() runs. The closing frame lets the new objects run once before a
    // test looks at them.
    void Build() {
        Engine::GameObject& canvas = scene->CreateGameObject("Canvas");
        canvas.AddComponent<Engine::UI::Canvas>();
        canvas.AddComponent<Engine::UI::CanvasScaler>();
        menu = &canvas.CreateChild("SimulationMenu");
        menuLoad = &menu->CreateChild("LoadBtn").AddComponent<Engine::UI::Button>();
        menuSave = &menu->CreateChild("SaveBtn").AddComponent<Engine::UI::Button>();
        controller = &PixelWorldSaveController::Create(canvas, &saveHud);
        // The controller receives a raw pointer, so the fixture keeps the store alive.
        // StoredRecord() opens the same path.
        store = std::make_unique<Engine::SaveFileStore>(dataFolder / "SaveFile.json");
        controller->Construct(*saves, menuLoad, menuSave, userData, store.get());
        controller->onSaveDone += [this] { ++saveDone; };
        controller->onLoadDone += [this] { ++loadDone; };
        Frame();
    }
    SaveItemView& Tile(int n) { return *controller->_saveOptionPage->ItemView(n); }
    // Asks for the state in the hierarchy, so a button that is active itself but sits in a hidden
    // tile or panel counts as not shown.
    static bool Shown(const Engine::Component& c) { return c.gameObject().activeInHierarchy(); }
    // A failed ASSERT leaves only this helper, not the calling test; the failure is still recorded
    // and the checks after the call run on.
    void Settle() { ASSERT_TRUE(PumpUntil([&] { return !controller->IsOperating(); })); }
    // A slot saved straight through the service, as an earlier run left it.
    void SaveDirectly(int slot) {
        auto saved = Run(saves->SaveWorld(slot));
        ASSERT_TRUE(saved.has_value());
        // Only the record in memory gets the entry; this helper does not write the store file.
        userData.SaveDictionary()[slot] = *saved;
    }
    // The record as the next start reads it from the file.
    Models::UserData StoredRecord() {
        // A second store object has to read the file again, so the result cannot come from data
        // the controller's own store still holds in memory.
        Engine::SaveFileStore reread(dataFolder / "SaveFile.json");
        return Models::UserData::Load(reread);
    }
    // Waits for the popup first, since it may appear some frames after the click that asks for it.
    // On return the operation that asked the question has ended too.
    void Answer(SaveSlotConfirmPopup& popup, bool yes) {
        ASSERT_TRUE(PumpUntil([&] { return popup.IsDisplayed(); }));
        ASSERT_TRUE((yes ? popup._yesBtn : popup._noBtn)->SimulateClick());
        Settle();
    }
    std::string SlotFile(int slot, const std::string& name) {
        // A missing file gives a marker text instead of an empty one, so it cannot be mistaken for
        // a file that exists but is empty.
        return Engine::ReadWholeFile(dataFolder / "Saves" / ("SaveSlot" + std::to_string(slot)) / name).value_or("<missing>");
    }
};

TEST_F(SaveControllerTest, TilesShowTheExistingSlotsWithTheirThumbnails) {
    FillRandom(1);
    SaveDirectly(2);
    // This entry has no files behind it: slot 5 must still be listed, only without a picture. The
    // record holds \"Slot5\" while the tile shows \"Slot 5\" with a space.
    userData.SaveDictionary()[5] = {"Slot5", "/somewhere/else/icon.png"};
    Build();
    ASSERT_EQ(controller->_saveOptionPage->SaveItemViews().size(), 10u);
    EXPECT_EQ(Tile(2).nameText->text, "Slot 2");
    ASSERT_TRUE(Tile(2).ArtTexture());
    EXPECT_EQ(Tile(2).ArtTexture()->width(), 192);
    EXPECT_EQ(Tile(2).iconImage->color, Engine::Color::White());
    // A slot whose thumbnail file is missing keeps the placeholder colour.
    EXPECT_EQ(Tile(5).nameText->text, "Slot 5");
    EXPECT_FALSE(Tile(5).ArtTexture());
    EXPECT_EQ(Tile(5).iconImage->color, SaveItemView::PlaceholderColor);
    EXPECT_EQ(Tile(0).nameText->text, "Empty");

    controller->DisplayLoadPanel();
    // Loading offers only slots that have an entry, so 8 of the 10 tiles are hidden. Slot 5 stays,
    // as a missing thumbnail does not make a slot unloadable.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(Shown(Tile(n)), n == 2 || n == 5) << n;
    EXPECT_TRUE(Shown(*Tile(2).loadBtn));
    EXPECT_TRUE(Shown(*Tile(2).deleteBtn));
    EXPECT_FALSE(Shown(*Tile(2).saveBtn));
    EXPECT_TRUE(controller->_loadTitleObject->activeSelf());
    EXPECT_FALSE(controller->_saveTitleObject->activeSelf());

    // Saving offers all ten tiles, because an empty slot is a valid target. Switching panels
    // changes the visible buttons on the same tiles and leaves their names alone.
    controller->DisplaySavePanel();
    for (int n = 0; n < 10; ++n) {
        EXPECT_TRUE(Shown(Tile(n))) << n;
        EXPECT_TRUE(Shown(*Tile(n).saveBtn)) << n;
        EXPECT_FALSE(Shown(*Tile(n).loadBtn)) << n;
        EXPECT_EQ(Tile(n).nameText->text, (n == 2 || n == 5) ? "Slot " + std::to_string(n) : std::string("Empty"));
    }
    EXPECT_TRUE(controller->_saveTitleObject->activeSelf());
}

TEST_F(SaveControllerTest, TheLoadPanelWithNoSavedSlotShowsNoTiles) {
    Build();
    menuLoad->SimulateClick();
    EXPECT_TRUE(controller->IsPanelShown());
    for (int n = 0; n < 10; ++n) EXPECT_FALSE(Shown(Tile(n))) << n;
    EXPECT_EQ(analytics.Count("FTUE_load_click"), 1);
    // The first click was counted above; a repeated click must leave the count at 1.
    menuLoad->SimulateClick();
    EXPECT_EQ(analytics.Count("FTUE_load_click"), 1);
}

TEST_F(SaveControllerTest, SavingANewSlotStoresItNamesItsTileAndLogsOnce) {
    FillRandom(3);
    Build();
    menuSave->SimulateClick();
    EXPECT_EQ(analytics.Count("FTUE_save_click"), 1);
    ASSERT_TRUE(Tile(3).saveBtn->SimulateClick());
    Settle();
    ASSERT_TRUE(userData.SaveDictionary().contains(3));
    EXPECT_EQ(userData.SaveDictionary()[3].saveName, "Slot3");
    EXPECT_EQ(fs::path(userData.SaveDictionary()[3].iconPath), saves->IconPath(3));
    // On disk at once, not only at the next pause or quit.
    EXPECT_EQ(StoredRecord().SaveDictionary(), userData.SaveDictionary());
    EXPECT_EQ(Tile(3).nameText->text, "Slot 3");
    ASSERT_TRUE(Tile(3).ArtTexture());
    EXPECT_EQ(Tile(3).ArtTexture()->height(), Rows);
    // Asserting exactly one event first also guarantees that the search below finds an element, so
    // its result can be dereferenced.
    ASSERT_EQ(analytics.Count("btn_save"), 1);
    const auto& parameters = std::find_if(analytics.events.begin(), analytics.events.end(),
                                          [](auto& e) { return e.first == "btn_save"; })->second;
    ASSERT_EQ(parameters.size(), 1u);
    EXPECT_EQ(parameters[0].eventName, "index");
    EXPECT_EQ(parameters[0].ValueText(), "3");
    EXPECT_FALSE(controller->IsPanelShown());
    EXPECT_EQ(saveDone, 1);
    EXPECT_EQ(saveHud.saveNotices, 1);
}

TEST_F(SaveControllerTest, OverwritingAsksFirstAndNoLeavesTheSlotUnchanged) {
    FillRandom(4);
    SaveDirectly(1);
    Build();
    const std::string chunk = SlotFile(1, "Chunk0.txt");
    const Models::SaveData entry = userData.SaveDictionary()[1];
    // A new seed gives the world other cells than slot 1 holds, so an overwrite would show as a
    // changed Chunk0.txt.
    FillRandom(5);

    controller->DisplaySavePanel();
    ASSERT_TRUE(Tile(1).saveBtn->SimulateClick());
    EXPECT_TRUE(controller->_overwriteSavePopup->IsDisplayed());
    // White means the tint is neutral and the popup shows the slot's thumbnail; without one the
    // placeholder colour would be set.
    EXPECT_EQ(controller->_overwriteSavePopup->_artImage->color, Engine::Color::White());
    Answer(*controller->_overwriteSavePopup, false);
    EXPECT_FALSE(controller->_overwriteSavePopup->IsDisplayed());
    EXPECT_EQ(SlotFile(1, "Chunk0.txt"), chunk);
    EXPECT_EQ(userData.SaveDictionary()[1], entry);
    EXPECT_EQ(Tile(1).nameText->text, "Slot 1");
    // Answering no returns to the open panel, which is what lets the same tile be clicked again
    // below.
    EXPECT_TRUE(controller->IsPanelShown());
    EXPECT_EQ(saveDone, 0);

    ASSERT_TRUE(Tile(1).saveBtn->SimulateClick());
    Answer(*controller->_overwriteSavePopup, true);
    EXPECT_NE(SlotFile(1, "Chunk0.txt"), chunk);
    EXPECT_EQ(saveDone, 1);
    // Overwriting is not a new save.
    EXPECT_EQ(analytics.Count("btn_save"), 0);
}

TEST_F(SaveControllerTest, DeletingAfterYesRemovesTheSlotAndItsTile) {
    FillRandom(6);
    SaveDirectly(4);
    // Slot 6 is the neighbour that must survive: its files and its stored entry are checked after
    // slot 4 is gone.
    SaveDirectly(6);
    Build();
    controller->DisplayLoadPanel();
    ASSERT_TRUE(Tile(4).deleteBtn->SimulateClick());
    Answer(*controller->_deleteSavePopup, false);
    EXPECT_TRUE(userData.SaveDictionary().contains(4));
    EXPECT_TRUE(fs::exists(saves->IconPath(4)));
    EXPECT_TRUE(Shown(Tile(4)));

    ASSERT_TRUE(Tile(4).deleteBtn->SimulateClick());
    Answer(*controller->_deleteSavePopup, true);
    EXPECT_FALSE(userData.SaveDictionary().contains(4));
    EXPECT_FALSE(StoredRecord().SaveDictionary().contains(4));
    EXPECT_TRUE(StoredRecord().SaveDictionary().contains(6));
    EXPECT_FALSE(fs::exists(saves->SlotFolderPath(4)));
    EXPECT_TRUE(fs::exists(saves->IconPath(6)));
    EXPECT_FALSE(Shown(Tile(4)));
    // The panel was opened by a direct call and not by the menu button, so not even the
    // first-click event is expected here.
    EXPECT_EQ(analytics.events.size(), 0u);

    // The freed slot must come back as an empty target, with its old name and picture gone from
    // the tile.
    controller->DisplaySavePanel();
    EXPECT_EQ(Tile(4).nameText->text, "Empty");
    EXPECT_EQ(Tile(4).iconImage->color, SaveItemView::PlaceholderColor);
    EXPECT_FALSE(Tile(4).ArtTexture());
}

TEST_F(SaveControllerTest, ClosingAQuestionCountsAsNo) {
    FillRandom(7);
    SaveDirectly(0);
    Build();
    controller->DisplayLoadPanel();
    ASSERT_TRUE(Tile(0).deleteBtn->SimulateClick());
    ASSERT_TRUE(controller->_deleteSavePopup->_closeBtn->SimulateClick());
    // The close button has to end the waiting operation as well as hide the popup; otherwise the
    // controller would stay busy and this would time out.
    Settle();
    EXPECT_TRUE(userData.SaveDictionary().contains(0));
    EXPECT_FALSE(controller->_deleteSavePopup->IsDisplayed());
}

TEST_F(SaveControllerTest, LoadingRestoresTheWorldClosesThePanelAndLogs) {
    const std::vector<Pixel> saved = FillRandom(8);
    SaveDirectly(9);
    Build();
    // Replaces the saved cells, so the comparison below can only succeed if the slot's files were
    // really read back.
    FillRandom(9);
    controller->DisplayLoadPanel();
    ASSERT_TRUE(Tile(9).loadBtn->SimulateClick());
    // Checked before any frame has run: the click itself marks the world busy, so no frame can
    // change cells while the load is under way.
    EXPECT_TRUE(world->IsBusy());
    Settle();
    EXPECT_TRUE(SameCells(Snapshot(), saved));
    EXPECT_FALSE(controller->IsPanelShown());
    EXPECT_EQ(loadDone, 1);
    EXPECT_EQ(analytics.Count("btn_load"), 1);
    EXPECT_EQ(saveHud.loadNotices, 1);
}

TEST_F(SaveControllerTest, AFailedLoadKeepsThePanelOpenAndAnnouncesNothing) {
    FillRandom(10);
    SaveDirectly(3);
    Build();
    // The text is valid JSON, but \"chunks\" holds a number. It is damaged after Build(), so the
    // slot is still listed and the error turns up only during the load.
    ASSERT_TRUE(Engine::WriteFileAtomically(saves->SlotFolderPath(3) / "Chunk1.txt", "{\"chunks\":7}"));
    const std::vector<Pixel> before = FillRandom(11);
    controller->DisplayLoadPanel();
    Engine::Log::Capture log;
    ASSERT_TRUE(Tile(3).loadBtn->SimulateClick());
    Settle();
    EXPECT_TRUE(log.Contains("slot 3 was not loaded"));
    // Other chunk files of the slot are intact, yet none of their cells may reach the world: a
    // load applies completely or not at all.
    EXPECT_TRUE(SameCells(Snapshot(), before));
    EXPECT_TRUE(controller->IsPanelShown());
    EXPECT_EQ(loadDone, 0);
    EXPECT_EQ(analytics.Count("btn_load"), 0);
    EXPECT_EQ(saveHud.loadNotices, 0);
    // The failing path must release the busy flag too, or the world would stand still from then
    // on.
    EXPECT_FALSE(world->IsBusy());
}

TEST_F(SaveControllerTest, ASlotClickWhileAnotherRunsIsIgnored) {
    FillRandom(12);
    Build();
    controller->DisplaySavePanel();
    ASSERT_TRUE(Tile(0).saveBtn->SimulateClick());
    ASSERT_TRUE(controller->IsOperating());
    Engine::Log::Capture log;
    // No frame is pumped between the two clicks, so slot 0 is still being saved. The button itself
    // accepts the click; the controller turns the request down and logs it.
    ASSERT_TRUE(Tile(1).saveBtn->SimulateClick());
    EXPECT_TRUE(log.Contains("ignored while another one runs"));
    Settle();
    EXPECT_TRUE(userData.SaveDictionary().contains(0));
    EXPECT_FALSE(userData.SaveDictionary().contains(1));
    EXPECT_FALSE(fs::exists(saves->SlotFolderPath(1)));
    EXPECT_EQ(analytics.Count("btn_save"), 1);
}

}  // namespace

namespace {

TEST_F(SaveControllerTest, ASlotSavedJustBeforeAKillIsListedAtTheNextStart) {
    FillRandom(9);
    // The slot committed, the program died before the record was written.
    ASSERT_TRUE(Run(saves->SaveWorld(8)).has_value());
    SaveDirectly(2);
    Build();
    // Slot 2 comes from the record and slot 8 is found on disk, so construction has to merge both
    // sources.
    EXPECT_EQ(userData.SaveDictionary().size(), 2u);
    ASSERT_TRUE(userData.SaveDictionary().contains(8));
    EXPECT_EQ(userData.SaveDictionary()[8].saveName, "Slot8");
    EXPECT_EQ(fs::path(userData.SaveDictionary()[8].iconPath), saves->IconPath(8));
    EXPECT_EQ(Tile(8).nameText->text, "Slot 8");
    EXPECT_TRUE(Tile(8).ArtTexture());
    // The recovered entry is written to the file during construction, so a further start would
    // find it in the record.
    EXPECT_TRUE(StoredRecord().SaveDictionary().contains(8));
}

}  // namespace

namespace {

TEST_F(SaveControllerTest, AThumbnailLargerThanASlotsWorldIsNotLoaded) {
    FillRandom(10);
    SaveDirectly(1);
    SaveDirectly(2);
    Engine::PngImage wide;
    // The height is the right one and only the width is too large, 400 against the world's 192
    // columns, so the width alone must be enough for refusal.
    wide.width = 400;
    wide.height = Rows;
    wide.rgba.assign(static_cast<size_t>(400 * Rows * 4), 200);
    ASSERT_TRUE(Engine::WritePngFile(saves->IconPath(1), wide));
    // Past the size limit the file is not even read.
    ASSERT_TRUE(Engine::WriteFileAtomically(saves->IconPath(2), std::string(MaxThumbnailFileBytes + 1, 'x')));
    // Thumbnails are loaded inside Build(), so the capture has to start before it.
    Engine::Log::Capture log;
    Build();
    for (int n : {1, 2}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Tile(n).nameText->text, "Slot " + std::to_string(n));
        EXPECT_FALSE(Tile(n).ArtTexture());
        EXPECT_EQ(Tile(n).iconImage->color, SaveItemView::PlaceholderColor);
    }
    EXPECT_TRUE(log.Contains("out of range"));
    EXPECT_TRUE(log.Contains("allowed"));
}

}  // namespace
