/*
 * Runs the world save service against real files: a test fills the grid with cells from a numbered
 * seed, starts a save or load task, drives it to its end, and then checks the cells, the slot
 * folder, the log and the HUD panels. A slot holds six text chunks of 32 columns each and a PNG,
 * reached through a link to a numbered generation folder. Many tests refill the grid with another
 * seed between save and load, because a load that did nothing would otherwise pass. Failure cases
 * damage files on disk, destroy the world or quit the loop while a task is still open.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <thread>

#include "SaveTestWorld.h"
#include "engine/Log.h"
#include "engine/graphics/Png.h"
#include "world/Saves/WorldChunkFile.h"

using namespace SaveTest;
namespace fs = std::filesystem;

namespace {

struct WorldSaveServiceTest : SaveWorldFixture {
    // An unreadable file yields the text "<missing>", so a later parse or comparison reports the
    // failure instead of the helper dereferencing an empty result.
    std::string ReadText(const fs::path& p) { return Engine::ReadWholeFile(p).value_or("<missing>"); }
    // ASSERT_TRUE returns from this helper only; the calling test carries on after a failed write.
    void WriteText(const fs::path& p, std::string_view text) { ASSERT_TRUE(Engine::WriteFileAtomically(p, text)); }
    // Uses EXPECT because gtest's ASSERT macros need a void function. After a failed save the test
    // goes on with a default SaveData, so later checks may fail as a consequence of the first.
    Models::SaveData Save(int slot) {
        auto saved = Run(saves->SaveWorld(slot));
        EXPECT_TRUE(saved.has_value()) << (saved ? "" : saved.error());
        return saved.value_or(Models::SaveData{});
    }
};

TEST_F(WorldSaveServiceTest, RoundTripRestoresEveryFieldOfEveryCell) {
    const std::vector<Pixel> saved = FillRandom(11);
    const Models::SaveData data = Save(4);
    EXPECT_EQ(data.saveName, "Slot4");
    EXPECT_EQ(fs::path(data.iconPath), dataFolder / "Saves" / "SaveSlot4" / "icon.png");

    FillRandom(12);
    // Proves the second fill really changed the grid; without it the final comparison could
    // succeed with no load at all.
    ASSERT_FALSE(SameCells(Snapshot(), saved));
    auto loaded = Run(saves->LoadWorld(4));
    ASSERT_TRUE(loaded.has_value()) << loaded.error();
    EXPECT_TRUE(SameCells(Snapshot(), saved));
}

TEST_F(WorldSaveServiceTest, SaveWritesSixChunksOfThirtyTwoColumnsAndAThumbnailOfTheShownPicture) {
    FillRandom(3);
    const int height = world->GetSimulator().Height();
    ASSERT_EQ(height, Rows);
    Save(0);
    const fs::path folder = dataFolder / "Saves" / "SaveSlot0";
    // The grid is 192 columns wide, and 192 / 32 gives six chunks, numbered 0 to 5.
    for (int k = 0; k < 6; ++k) {
        const std::string text = ReadText(folder / ("Chunk" + std::to_string(k) + ".txt"));
        // rfind with position 0 can match only at index 0, which makes this a starts-with check
        // that does not search the rest of the text.
        EXPECT_EQ(text.rfind("{\"chunks\":[{\"x\":", 0), 0u) << "chunk " << k;
        auto cells = WorldSaves::ParseChunk(text);
        ASSERT_TRUE(cells.has_value()) << cells.error();
        ASSERT_EQ(cells->size(), static_cast<size_t>(32 * height));
        // Element y * 32 + c is the cell of column 32k + c, row y.
        for (int i : {0, 31, 32, 32 * height - 1}) {
            const Pixel& cell = (*cells)[static_cast<size_t>(i)];
            // The stored position is the one in the world, not the one in the chunk. For k = 2,
            // element 31 is x = 64 + 31 = 95, y = 0, and element 32 wraps to x = 64, y = 1.
            EXPECT_EQ(cell.x, 32 * k + i % 32);
            EXPECT_EQ(cell.y, i / 32);
        }
    }
    EXPECT_FALSE(fs::exists(folder / "Chunk6.txt"));
    auto icon = Engine::ReadPngFile(folder / "icon.png");
    ASSERT_TRUE(icon.has_value()) << icon.error();
    EXPECT_EQ(icon->width, 192);
    EXPECT_EQ(icon->height, height);
    // No frame runs between the save and this line, so the texture still holds the picture that
    // was on show when the icon was taken.
    EXPECT_EQ(icon->rgba, world->ColorTexture()->ToImage().rgba);
}

TEST_F(WorldSaveServiceTest, ChunkFieldsAppearByNameInDeclarationOrder) {
    FillRandom(5);
    Save(2);
    const std::string text = ReadText(dataFolder / "Saves" / "SaveSlot2" / "Chunk0.txt");
    // Cuts the text at the end of the first cell, so that a key found only in a later cell cannot
    // satisfy the search. This relies on a cell holding no nested object.
    const std::string first = text.substr(0, text.find('}'));
    size_t at = 0;
    for (const char* key :
         {"x", "y", "lifeTime", "growStep", "spoutElement", "temperature", "electricCharge", "electricChargeCooldown",
          "burnLifetime", "materialId", "isBurning", "isBorder", "hasValue", "requireSimulation", "isDead",
          "growColorSet", "attributeType", "attributeValue", "clone", "moist", "food", "reactionAttributeType",
          "reactionAttributeValue", "flipX", "flipY", "r", "g", "b", "a"}) {
        // Each search starts just behind the previous hit, so a key that exists but comes too
        // early is not found, and the order is checked along with the names. The quotes and colon
        // keep short keys such as "r" from matching inside longer ones.
        const size_t found = first.find("\"" + std::string(key) + "\":", at);
        ASSERT_NE(found, std::string::npos) << key;
        at = found + 1;
    }
    EXPECT_EQ(text.find(' '), std::string::npos);
}

TEST_F(WorldSaveServiceTest, SavingWithTheThermalViewStoresAThermalThumbnailAndTheSameCells) {
    const std::vector<Pixel> cells = FillRandom(8);
    Save(0);
    world->SetThermalView(true);
    // The texture changes only when a frame uploads it, so one has to run before the save can pick
    // up the thermal picture. The chunk comparison below also requires that this frame leaves the
    // cells as they were.
    Frame();
    Save(1);
    auto colour = Engine::ReadPngFile(dataFolder / "Saves" / "SaveSlot0" / "icon.png");
    auto thermal = Engine::ReadPngFile(dataFolder / "Saves" / "SaveSlot1" / "icon.png");
    ASSERT_TRUE(colour && thermal);
    EXPECT_NE(colour->rgba, thermal->rgba);
    EXPECT_EQ(thermal->rgba, world->ColorTexture()->ToImage().rgba);
    for (int k = 0; k < 6; ++k) {
        const std::string name = "Chunk" + std::to_string(k) + ".txt";
        EXPECT_EQ(ReadText(dataFolder / "Saves" / "SaveSlot0" / name), ReadText(dataFolder / "Saves" / "SaveSlot1" / name));
    }
}

TEST_F(WorldSaveServiceTest, SavingIntoAnExistingSlotReplacesEveryFile) {
    FillRandom(1);
    Save(3);
    const fs::path folder = dataFolder / "Saves" / "SaveSlot3";
    std::vector<std::string> before;
    // The contents are copied into memory now because the second save replaces the files behind
    // the same paths.
    for (int k = 0; k < 6; ++k) before.push_back(ReadText(folder / ("Chunk" + std::to_string(k) + ".txt")));
    const std::string iconBefore = ReadText(folder / "icon.png");
    FillRandom(2);
    Save(3);
    for (int k = 0; k < 6; ++k) EXPECT_NE(ReadText(folder / ("Chunk" + std::to_string(k) + ".txt")), before[static_cast<size_t>(k)]);
    EXPECT_NE(ReadText(folder / "icon.png"), iconBefore);
    for (const auto& entry : fs::directory_iterator(folder))
        EXPECT_EQ(entry.path().string().find(".saving"), std::string::npos) << entry.path();
}

TEST_F(WorldSaveServiceTest, TheWorldIsBusyDuringASaveAndRefusesASecondOperation) {
    FillRandom(4);
    // The task is kept, not run: the call itself already marks the world busy and shows the panel,
    // before anything waits for the result.
    Engine::Task<std::expected<Models::SaveData, std::string>> first = saves->SaveWorld(0);
    EXPECT_TRUE(world->IsBusy());
    EXPECT_TRUE(saves->IsBusy());
    EXPECT_TRUE(saveHud.savingPanel);

    // The capture has to exist before the two refused calls, since they log while they are being
    // made.
    Engine::Log::Capture log;
    auto second = saves->SaveWorld(1);
    auto load = saves->LoadWorld(0);
    // A refusal completes without suspending. This must hold before await_resume is called
    // directly below, as there would be no result to read from an unfinished task.
    ASSERT_TRUE(second.IsCompleted() && load.IsCompleted());
    EXPECT_FALSE(second.await_resume().has_value());
    EXPECT_FALSE(load.await_resume().has_value());
    EXPECT_TRUE(log.Contains("already runs"));
    EXPECT_FALSE(fs::exists(dataFolder / "Saves" / "SaveSlot1"));

    auto saved = Run(std::move(first));
    EXPECT_TRUE(saved.has_value());
    EXPECT_FALSE(world->IsBusy());
    EXPECT_FALSE(saveHud.savingPanel);
    // Exactly one show means the refused save did not open the panel a second time.
    EXPECT_EQ(saveHud.savingPanelShows, 1);
}

TEST_F(WorldSaveServiceTest, ABusyWorldSkipsItsFrames) {
    // While busy not even the picture is uploaded; once free, the picture of the cells
    // written meanwhile is.
    FillRandom(6);
    const uint64_t version = world->ColorTexture()->version();
    world->SetBusy(true);
    std::mt19937 rnd(7);
    // Writes straight into the live cells, past the busy state, so that there is a changed picture
    // which the next frame could upload.
    for (Pixel& p : Cells()) p = RandomCell(p.x, p.y, rnd);
    Frame();
    EXPECT_EQ(world->ColorTexture()->version(), version);
    world->SetBusy(false);
    Frame();
    EXPECT_NE(world->ColorTexture()->version(), version);
}

TEST_F(WorldSaveServiceTest, ACorruptChunkFailsTheLoadAndLeavesTheWorldAndOtherSlotsAlone) {
    FillRandom(21);
    Save(1);
    const std::vector<Pixel> slotTwo = FillRandom(22);
    Save(2);
    const fs::path chunk = dataFolder / "Saves" / "SaveSlot1" / "Chunk3.txt";
    const std::string good = ReadText(chunk);

    // One way to spoil a good chunk: damage takes the intact text and returns the broken one.
    struct Case {
        const char* what;
        std::function<std::string(const std::string&)> damage;
    };
    // Returns the text unchanged when the searched part is absent; the ASSERT_NE in the loop below
    // turns that into a failure, so a case cannot pass without having damaged anything.
    auto replaceFirst = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // Several cases put a bad value in front and push the real one onto an unused key: "r":17
    // becomes "r":256,"q":17. The text stays valid JSON, so it is the value that must be refused
    // and not the syntax. The number 96 is the first column of chunk 3, 32 * 3, and a lone cell is
    // no whole row of 32.
    const std::vector<Case> cases = {
        {"not JSON", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"no chunks key", [](const std::string&) { return std::string("{\"cells\":[]}"); }},
        {"not whole rows", [](const std::string&) { return std::string("{\"chunks\":[{\"x\":96}]}"); }},
        {"a byte out of range", [&](const std::string& t) { return replaceFirst(t, "\"r\":", "\"r\":256,\"q\":"); }},
        {"a field of the wrong kind", [&](const std::string& t) { return replaceFirst(t, "\"lifeTime\":", "\"lifeTime\":\"a\",\"q\":"); }},
        {"a missing field", [&](const std::string& t) { return replaceFirst(t, "\"moist\":", "\"moisture\":"); }},
        {"a cell out of its place", [&](const std::string& t) { return replaceFirst(t, "{\"x\":96,", "{\"x\":95,"); }},
        {"an unknown material", [&](const std::string& t) { return replaceFirst(t, "\"materialId\":", "\"materialId\":9999,\"q\":"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string damaged = c.damage(good);
        ASSERT_NE(damaged, good);
        // Every case starts from the intact text, so the damage does not add up from one case to
        // the next.
        WriteText(chunk, damaged);
        // Taken right before the load, this is the state a failed load must leave behind,
        // including the columns of the five intact chunks.
        const std::vector<Pixel> before = FillRandom(23);
        Engine::Log::Capture log;
        auto loaded = Run(saves->LoadWorld(1));
        EXPECT_FALSE(loaded.has_value());
        EXPECT_TRUE(log.Contains("slot 1 was not loaded"));
        EXPECT_TRUE(SameCells(Snapshot(), before));
        EXPECT_FALSE(world->IsBusy());
        EXPECT_FALSE(saveHud.loadingPanel);
    }
    // Slot 1 still holds the last damaged chunk here; slot 2 must load regardless, which also
    // shows that the failed loads left the service usable.
    auto other = Run(saves->LoadWorld(2));
    ASSERT_TRUE(other.has_value());
    EXPECT_TRUE(SameCells(Snapshot(), slotTwo));
}

TEST_F(WorldSaveServiceTest, AMissingSlotOrChunkFailsTheLoadWithoutCreatingIt) {
    const std::vector<Pixel> before = FillRandom(31);
    Engine::Log::Capture log;
    auto missing = Run(saves->LoadWorld(7));
    EXPECT_FALSE(missing.has_value());
    EXPECT_TRUE(SameCells(Snapshot(), before));
    EXPECT_FALSE(fs::exists(dataFolder / "Saves" / "SaveSlot7"));

    Save(5);
    // Five chunks and the icon stay readable, so this checks that a load missing one part applies
    // none of the others.
    fs::remove(dataFolder / "Saves" / "SaveSlot5" / "Chunk5.txt");
    FillRandom(32);
    const std::vector<Pixel> now = Snapshot();
    EXPECT_FALSE(Run(saves->LoadWorld(5)).has_value());
    EXPECT_TRUE(SameCells(Snapshot(), now));
    EXPECT_TRUE(log.Contains("Chunk5.txt"));
}

TEST_F(WorldSaveServiceTest, SlotsOutsideZeroToNineAreRefused) {
    Engine::Log::Capture log;
    for (int slot : {-1, 10, 1000}) {
        auto saved = saves->SaveWorld(slot);
        auto loaded = saves->LoadWorld(slot);
        ASSERT_TRUE(saved.IsCompleted() && loaded.IsCompleted());
        EXPECT_FALSE(saved.await_resume().has_value());
        EXPECT_FALSE(loaded.await_resume().has_value());
        // An empty path is the answer for a slot out of range, so no caller gets a folder name
        // built from a bad number.
        EXPECT_TRUE(saves->GetSaveSlotDirectory(slot).empty());
        EXPECT_FALSE(saves->DeleteSlotFolder(slot).has_value());
    }
    EXPECT_FALSE(world->IsBusy());
    // Not even the parent folder may appear: a refused slot has to be turned away before anything
    // touches the disk.
    EXPECT_FALSE(fs::exists(dataFolder / "Saves"));
}

TEST_F(WorldSaveServiceTest, AFailedSaveKeepsTheSlotsOldFilesAndEndsTheBusyPeriod) {
    const std::vector<Pixel> first = FillRandom(41);
    Save(6);
    const fs::path folder = dataFolder / "Saves" / "SaveSlot6";
    const std::string oldChunk = ReadText(folder / "Chunk2.txt");
    // A folder that cannot be removed where the new link must go fails the last step.
    fs::create_directories(dataFolder / "Saves" / "SaveSlot6.link" / "blocker");
    FillRandom(42);
    Engine::Log::Capture log;
    auto saved = Run(saves->SaveWorld(6));
    EXPECT_FALSE(saved.has_value());
    EXPECT_TRUE(log.Contains("slot 6 was not saved"));
    EXPECT_FALSE(world->IsBusy());
    EXPECT_FALSE(saveHud.savingPanel);
    // The slot path must still lead to the earlier generation, because the switch to the new one
    // did not happen.
    EXPECT_EQ(ReadText(folder / "Chunk2.txt"), oldChunk);
    // The new generation is gone; only the live one is left.
    int generations = 0;
    // Adds one for each matching name. The ".g" in the prefix leaves out SaveSlot6 itself and
    // SaveSlot6.link.
    for (const auto& e : fs::directory_iterator(dataFolder / "Saves"))
        generations += e.path().filename().string().starts_with("SaveSlot6.g");
    EXPECT_EQ(generations, 1);

    fs::remove_all(dataFolder / "Saves" / "SaveSlot6.link");
    // Loading covers the whole slot, where the comparison above looked at a single chunk.
    ASSERT_TRUE(Run(saves->LoadWorld(6)).has_value());
    EXPECT_TRUE(SameCells(Snapshot(), first));
}

TEST_F(WorldSaveServiceTest, ASlotSavedWithFewerRowsFillsTheRowsAboveWithEmptyCells) {
    FillRandom(51);
    Save(0);
    const fs::path chunkFolder = dataFolder / "Saves" / "SaveSlot0";
    // Cut every chunk down to its first 5 rows.
    for (int k = 0; k < 6; ++k) {
        const fs::path p = chunkFolder / ("Chunk" + std::to_string(k) + ".txt");
        auto cells = WorldSaves::ParseChunk(ReadText(p));
        ASSERT_TRUE(cells.has_value());
        // Cells lie row after row with 32 to a row, so the first 160 elements are rows 0 to 4 and
        // the cut falls on a row boundary.
        cells->resize(32 * 5);
        WriteText(p, WorldSaves::SerializeChunk(*cells));
    }
    // Only the files were cut; the grid still holds every row of the first fill and serves as the
    // reference.
    const std::vector<Pixel> saved = Snapshot();
    FillRandom(52);
    ASSERT_TRUE(Run(saves->LoadWorld(0)).has_value());
    std::span<const Pixel> cells = Cells();
    for (size_t i = 0; i < cells.size(); ++i) {
        // Index 959 is the last cell of row 4 and must match the save; index 960 is x = 0, y = 5,
        // the first one expected to be empty.
        const int y = static_cast<int>(i) / 192;
        const Pixel expected = y < 5 ? saved[i] : Simulator::PixelFactory::CreateEmpty(static_cast<int>(i) % 192, y);
        ASSERT_EQ(DifferingField(cells[i], expected), "") << "cell " << i;
    }
}

TEST_F(WorldSaveServiceTest, RowsOfATallerWorldAboveThisOneAreIgnored) {
    const std::vector<Pixel> saved = FillRandom(55);
    Save(0);
    const fs::path chunkFolder = dataFolder / "Saves" / "SaveSlot0";
    // Three more rows on top, as a taller screen would have saved them.
    for (int k = 0; k < 6; ++k) {
        const fs::path p = chunkFolder / ("Chunk" + std::to_string(k) + ".txt");
        auto cells = WorldSaves::ParseChunk(ReadText(p));
        ASSERT_TRUE(cells.has_value());
        std::mt19937 rnd(static_cast<unsigned>(k));
        // Appending rows in order keeps element y * 32 + c in its place, and each cell carries its
        // correct position. Only the height of these rows is unusual, so nothing else could make
        // the load fail.
        for (int y = Rows; y < Rows + 3; ++y)
            for (int c = 0; c < 32; ++c) cells->push_back(RandomCell(32 * k + c, y, rnd));
        WriteText(p, WorldSaves::SerializeChunk(*cells));
    }
    FillRandom(56);
    ASSERT_TRUE(Run(saves->LoadWorld(0)).has_value());
    EXPECT_TRUE(SameCells(Snapshot(), saved));
}

TEST_F(WorldSaveServiceTest, DeletingASlotRemovesOnlyItsFolder) {
    FillRandom(61);
    Save(8);
    Save(9);
    ASSERT_TRUE(saves->DeleteSlotFolder(8).has_value());
    EXPECT_FALSE(fs::exists(dataFolder / "Saves" / "SaveSlot8"));
    EXPECT_TRUE(fs::exists(dataFolder / "Saves" / "SaveSlot9" / "Chunk0.txt"));
}

}  // namespace

namespace {

// Maps each file's relative path to its content. The error code turns a folder that cannot be
// opened into an empty map. Links to folders met on the way are not followed, so a generation's
// files are listed once, while a link passed as the folder itself is walked. An unreadable file
// counts as empty text.
std::map<std::string, std::string> FilesOf(const fs::path& folder) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(folder, ec))
        if (e.is_regular_file()) files[fs::relative(e.path(), folder).string()] = Engine::ReadWholeFile(e.path()).value_or("");
    return files;
}

TEST_F(WorldSaveServiceTest, QuittingDuringASaveLetsItCommitWhileTheSceneStillExists) {
    FillRandom(71);
    auto save = saves->SaveWorld(5);
    ASSERT_FALSE(save.IsCompleted());
    // Nothing pumps the loop here: Quit itself has to carry the unfinished save to its end before
    // it returns.
    loop->Quit();
    ASSERT_TRUE(save.IsCompleted());
    auto saved = save.await_resume();
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_FALSE(saveHud.savingPanel);
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(WorldSaves::ParseChunk(ReadText(dataFolder / "Saves" / "SaveSlot5" / WorldSaveService::ChunkFileName(k))).has_value());
    EXPECT_TRUE(Engine::ReadPngFile(dataFolder / "Saves" / "SaveSlot5" / "icon.png").has_value());
}

TEST_F(WorldSaveServiceTest, QuittingWithNoTimeLeftCancelsTheSaveAndTheSlotKeepsItsOldFiles) {
    FillRandom(72);
    Save(5);
    // Covers the whole Saves folder and not just slot 5, so chunks or temporary files left by the
    // cancelled save would show up as extra entries.
    const auto before = FilesOf(dataFolder / "Saves");
    FillRandom(73);
    auto save = saves->SaveWorld(5);
    // The grace period must be set before Quit, which then has no time to let the save finish.
    loop->SetQuitGrace(0);
    loop->Quit();
    ASSERT_TRUE(save.IsCompleted());
    EXPECT_FALSE(save.await_resume().has_value());
    EXPECT_FALSE(saveHud.savingPanel);
    EXPECT_EQ(FilesOf(dataFolder / "Saves"), before);
}

TEST_F(WorldSaveServiceTest, QuittingDuringALoadFinishesItOrCancelsItCleanly) {
    for (double grace : {5.0, 0.0}) {
        SCOPED_TRACE(grace);
        // Each pass needs a fresh world, as the one before ended by quitting its loop.
        SetUpWorld();
        FillRandom(74);
        Save(2);
        auto load = saves->LoadWorld(2);
        loop->SetQuitGrace(grace);
        loop->Quit();
        ASSERT_TRUE(load.IsCompleted());
        // With a grace of 5 the load finishes and has a value; with 0 it is cancelled and reports
        // an error. Either way the task is completed and the panel closed.
        EXPECT_EQ(load.await_resume().has_value(), grace > 0);
        EXPECT_FALSE(saveHud.loadingPanel);
    }
}

TEST_F(WorldSaveServiceTest, AWorldDestroyedDuringASaveOrLoadIsNeverTouchedAgain) {
    for (bool saving : {true, false}) {
        SCOPED_TRACE(saving);
        SetUpWorld();
        FillRandom(75);
        Save(1);
        FillRandom(76);
        // Brings the two different result types down to one Task<bool>. The lambda captures
        // nothing and takes parameters instead: those are kept in the coroutine frame, while
        // captures would die with the temporary lambda at the end of this statement, before the
        // coroutine resumes.
        Engine::Task<bool> op = [](WorldSaveService& s, bool save, int slot) -> Engine::Task<bool> {
            if (save) co_return (co_await s.SaveWorld(slot)).has_value();
            co_return (co_await s.LoadWorld(slot)).has_value();
        }(*saves, saving, 1);
        Engine::Destroy(&world->gameObject());
        // Starting the operation already showed a panel. Clearing the record after the destruction
        // means that only later calls count, and assigning in place keeps the address the service
        // was given valid.
        saveHud = RecordingSaveHud{};
        ASSERT_TRUE(PumpUntil([&] { return op.IsCompleted(); }));
        EXPECT_FALSE(op.await_resume());
        EXPECT_EQ(saveHud.savingPanelShows + saveHud.loadingPanelShows, 0);
        EXPECT_FALSE(saveHud.savingPanel || saveHud.loadingPanel);
    }
}

TEST(ThreadPoolShutdownTest, AQuitWithNoTimeLeftResumesPoolWaitersWithACancellation) {
    Engine::FrameLoop loop;
    int stage = 0;
    auto task = [](int& s) -> Engine::Task<void> {
        auto slow = Engine::RunOnThreadPool([] {
            // Long enough for the work to be still running when Quit is called with no grace left.
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return 1;
        });
        // The cancellation arrives as an exception from this co_await, so neither assignment runs
        // and stage keeps 0. A normal resume would leave 2.
        s = co_await slow;
        s = 2;
    }(stage);
    loop.SetQuitGrace(0);
    loop.Quit();
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(stage, 0);
    EXPECT_FALSE(Engine::HasPendingWork());
}

}  // namespace

namespace {

// Adds what is needed to look at the folders behind a slot: the generation folders, the link and
// plain folders without one.
struct SlotGenerationTest : WorldSaveServiceTest {
    fs::path Saves() { return dataFolder / "Saves"; }
    // A slot folder as older versions wrote it: a plain folder with the seven files.
    void WriteOldStyleSlot(int slot, const std::vector<Pixel>& cells) {
        const fs::path folder = Saves() / ("SaveSlot" + std::to_string(slot));
        for (int k = 0; k < 6; ++k) {
            // Picks 32 columns out of the 192-wide grid, row by row, to get the order a chunk file
            // needs. For k = 1, y = 2, c = 3 the index is 32 + 3 + 384 = 419.
            std::vector<Pixel> chunk;
            for (int y = 0; y < Rows; ++y)
                for (int c = 0; c < 32; ++c) chunk.push_back(cells[static_cast<size_t>(32 * k + c + y * 192)]);
            WriteText(folder / WorldSaveService::ChunkFileName(k), WorldSaves::SerializeChunk(chunk));
        }
        // The icon comes from the current texture and need not match the cells passed in; the
        // tests using this helper compare cells only.
        ASSERT_TRUE(Engine::WritePngFile(folder / "icon.png", world->ColorTexture()->ToImage()));
    }
    std::vector<std::string> Names() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(Saves())) names.push_back(e.path().filename().string());
        // Directory iteration has no defined order, so the names are sorted to allow comparison
        // with a fixed list. Links appear under their own names.
        std::sort(names.begin(), names.end());
        return names;
    }
    // Stands for a program start: constructing the service is what tidies up leftovers in the
    // folder. The new service is built before the old one is destroyed, so no operation should be
    // running.
    void Restart() { saves = std::make_unique<WorldSaveService>(*world, &saveHud, dataFolder); }
};

TEST_F(SlotGenerationTest, ASaveSwitchesTheSlotToANewGenerationAndRemovesTheOldOne) {
    FillRandom(81);
    Save(3);
    EXPECT_TRUE(fs::is_symlink(Saves() / "SaveSlot3"));
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveSlot3", "SaveSlot3.g1"}));
    const std::vector<Pixel> second = FillRandom(82);
    Save(3);
    // The number goes up by one per save, and the previous generation is removed once the link has
    // moved on.
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveSlot3", "SaveSlot3.g2"}));
    EXPECT_TRUE(saves->HasSlotFiles(3));
    FillRandom(83);
    ASSERT_TRUE(Run(saves->LoadWorld(3)).has_value());
    EXPECT_TRUE(SameCells(Snapshot(), second));
}

TEST_F(SlotGenerationTest, AnOldStyleSlotLoadsAndIsReplacedWholeByTheNextSave) {
    const std::vector<Pixel> old = FillRandom(84);
    WriteOldStyleSlot(1, old);
    Restart();
    FillRandom(85);
    ASSERT_TRUE(Run(saves->LoadWorld(1)).has_value());
    EXPECT_TRUE(SameCells(Snapshot(), old));
    const std::vector<Pixel> next = FillRandom(86);
    Save(1);
    // The plain folder had no number, so the save that replaces it begins at g1.
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveSlot1", "SaveSlot1.g1"}));
    FillRandom(87);
    ASSERT_TRUE(Run(saves->LoadWorld(1)).has_value());
    EXPECT_TRUE(SameCells(Snapshot(), next));
}

TEST_F(SlotGenerationTest, WhatAnInterruptedSaveLeftIsCleanedAtTheNextStartAndTheSlotIsWhole) {
    const std::vector<Pixel> kept = FillRandom(88);
    Save(2);
    // Read through the link, so it holds the files of the live generation g1, which the cleanup
    // must not touch.
    const auto before = FilesOf(Saves() / "SaveSlot2");
    // A save killed half way: a new generation with some chunks, a temporary file, a link
    // never renamed into place; and an old-style slot moved aside just before its switch.
    WriteText(Saves() / "SaveSlot2.g2" / "Chunk0.txt", "{\"chunks\":[]}");
    WriteText(Saves() / "SaveSlot2.g2" / "Chunk1.txt.tmp123_4", "{\"chu");
    // The target is relative and resolves against the folder holding the link, so it points at the
    // half-written g2 next to it.
    fs::create_symlink("SaveSlot2.g2", Saves() / "SaveSlot2.link");
    WriteOldStyleSlot(7, kept);
    // Leaves no SaveSlot7 at all: the only whole copy is the one moved aside, and the start has to
    // bring it back instead of adopting the incomplete g1.
    fs::rename(Saves() / "SaveSlot7", Saves() / "SaveSlot7.old");
    WriteText(Saves() / "SaveSlot7.g1" / "Chunk0.txt", "{\"chunks\":[]}");
    // And an old-style slot with the temporary files of the old per-file writes.
    WriteOldStyleSlot(4, kept);
    WriteText(Saves() / "SaveSlot4" / "Chunk3.txt.saving", std::string(4096, 'x'));

    Restart();
    // The unfinished g2 and its link are gone, and slot 7 is back under its plain name without
    // .old or .g1. Slots 4 and 7 stay plain folders, since the start repairs them without
    // converting them.
    EXPECT_EQ(Names(), (std::vector<std::string>{"SaveSlot2", "SaveSlot2.g1", "SaveSlot4", "SaveSlot7"}));
    EXPECT_EQ(FilesOf(Saves() / "SaveSlot2"), before);
    EXPECT_FALSE(fs::exists(Saves() / "SaveSlot4" / "Chunk3.txt.saving"));
    for (int slot : {2, 4, 7}) {
        SCOPED_TRACE(slot);
        // Refilled on each pass, so every slot must bring the kept cells back by itself and not
        // profit from the load before.
        FillRandom(89);
        ASSERT_TRUE(Run(saves->LoadWorld(slot)).has_value());
        EXPECT_TRUE(SameCells(Snapshot(), kept));
    }
}

TEST_F(SlotGenerationTest, DeletingASlotRemovesItsLinkAndItsFiles) {
    FillRandom(90);
    Save(5);
    WriteOldStyleSlot(6, Snapshot());
    ASSERT_TRUE(saves->DeleteSlotFolder(5).has_value());
    ASSERT_TRUE(saves->DeleteSlotFolder(6).has_value());
    // Nothing may remain for either kind of slot: neither the link and its generation folder for 5
    // nor the plain folder for 6.
    EXPECT_TRUE(Names().empty());
    EXPECT_FALSE(saves->HasSlotFiles(5));
}

}  // namespace

namespace {

TEST_F(WorldSaveServiceTest, CellsOutOfTheSimulationsRangeInAChunkFileLoadBroughtIntoIt) {
    FillRandom(91);
    Save(0);
    const fs::path chunk = dataFolder / "Saves" / "SaveSlot0" / "Chunk0.txt";
    auto cells = WorldSaves::ParseChunk(ReadText(chunk));
    ASSERT_TRUE(cells.has_value());
    // Elements 5 and 6 of chunk 0 lie in row 0, columns 5 and 6, so they have the same indices in
    // the world's grid, where the checks below read them.
    Pixel& tornado = (*cells)[5];
    tornado.materialId = static_cast<int>(Simulator::PixelMaterialId::Tornado);
    tornado.spoutElement = 30000;
    tornado.attributeValue = 30000;
    Pixel& burning = (*cells)[6];
    burning.burnLifetime = -2000000000;
    WriteText(chunk, WorldSaves::SerializeChunk(*cells));
    // Unlike a colour byte of 256 or an unknown material, these values do not make the load fail;
    // they are accepted and limited.
    ASSERT_TRUE(Run(saves->LoadWorld(0)).has_value());
    // The two fields have different upper limits: from 30000 each, spoutElement may end one above
    // the maximum strength and attributeValue exactly on it. The negative burnLifetime is raised
    // to 0.
    EXPECT_EQ(Cells()[5].spoutElement, WorldSaves::MaxTornadoStrength + 1);
    EXPECT_EQ(Cells()[5].attributeValue, WorldSaves::MaxTornadoStrength);
    EXPECT_EQ(Cells()[6].burnLifetime, 0);
}

}  // namespace
