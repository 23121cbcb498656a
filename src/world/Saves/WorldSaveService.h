#pragma once
// The ten world save slots of the sandbox: slot n is the folder Saves/SaveSlot{n} of the
// data folder with six chunk files (32 columns each) and a thumbnail. A save or a load is
// one busy period of the world, its frame loop stopped while one pool task per chunk
// writes or reads a file; either completes whole or leaves slot and world as they were.
// A save writes a new generation folder "SaveSlot{n}.g{k}" and then makes "SaveSlot{n}" a
// link to it with one rename, so a crash leaves the old slot or the new one, never a mix;
// what an interrupted save leaves is cleaned up when the service starts.
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "sim/Pixel.h"
#include "shared/Models/SaveData.h"

namespace Tessark {

class PixelWorld;

// The HUD parts a save or load shows: the saving and loading panels for its duration and
// the success notices afterwards.
class ISaveHud {
public:
    virtual ~ISaveHud() = default;
    virtual void DisplaySavingPanel(bool isDisplay) = 0;
    virtual void DisplayLoadingPanel(bool isDisplay) = 0;
    // The fade-in-and-out notices: fade time and stay time in seconds.
    virtual void PlaySaveSuccessfullyText(float duration, float stayDuration) = 0;
    virtual void PlayLoadSuccessfullyText(float duration, float stayDuration) = 0;
};

// Stand-in that remembers what it was told.
class RecordingSaveHud final : public ISaveHud {
public:
    bool savingPanel = false, loadingPanel = false;
    int savingPanelShows = 0, loadingPanelShows = 0;
    int saveNotices = 0, loadNotices = 0;
    void DisplaySavingPanel(bool isDisplay) override {
        savingPanel = isDisplay;
        savingPanelShows += isDisplay ? 1 : 0;
    }
    void DisplayLoadingPanel(bool isDisplay) override {
        loadingPanel = isDisplay;
        loadingPanelShows += isDisplay ? 1 : 0;
    }
    void PlaySaveSuccessfullyText(float, float) override { ++saveNotices; }
    void PlayLoadSuccessfullyText(float, float) override { ++loadNotices; }
};

class WorldSaveService {
public:
    static constexpr int SlotCount = 10;
    static constexpr int ChunkWidth = 32;
    // Chunks of the 192-cell-wide world.
    static constexpr int ChunkCount = 6;

    // dataFolder empty: the program's data folder.
    explicit WorldSaveService(PixelWorld& world, ISaveHud* hud = nullptr, std::filesystem::path dataFolder = {});
    ~WorldSaveService();
    WorldSaveService(const WorldSaveService&) = delete;
    WorldSaveService& operator=(const WorldSaveService&) = delete;

    static bool IsValidSlot(int slotId) { return slotId >= 0 && slotId < SlotCount; }
    // The slot's folder, created (with Saves) when missing; empty for a slot out of range.
    std::filesystem::path GetSaveSlotDirectory(int slotId) const;
    // The same path without creating anything.
    std::filesystem::path SlotFolderPath(int slotId) const;
    std::filesystem::path IconPath(int slotId) const { return SlotFolderPath(slotId) / "icon.png"; }
    static std::string ChunkFileName(int chunkIndex) { return "Chunk" + std::to_string(chunkIndex) + ".txt"; }

    // True while a save or load of this world runs.
    bool IsBusy() const;

    // Writes the world's cells and its displayed picture into the slot. Refused (with a
    // logged error) for a slot out of range or while the world is busy.
    Engine::Task<std::expected<Models::SaveData, std::string>> SaveWorld(int slotId);
    // Replaces the world's cells by the slot's; rows the file lacks become empty cells.
    Engine::Task<std::expected<void, std::string>> LoadWorld(int slotId);
    // True when the slot has all its chunk files and its thumbnail.
    bool HasSlotFiles(int slotId) const;
    // Removes the slot's folder with everything in it.
    std::expected<void, std::string> DeleteSlotFolder(int slotId) const;

    // One task's work. SaveChunk writes the columns [chunkMinX, chunkMaxX) of every row in
    // file order to path; LoadChunk reads the file of chunk chunkIndex and checks that
    // every cell is one of that chunk (its own place, a known material). Both throw.
    static void SaveChunk(std::span<const Simulator::Pixel> buffer, int worldWidth, int worldHeight, int chunkMinX,
                          int chunkMaxX, const std::filesystem::path& path);
    static std::vector<Simulator::Pixel> LoadChunk(int chunkIndex, const std::filesystem::path& path,
                                                   int materialCount);

    // What a running save or load checks after each wait: the world's object or this
    // service may have been destroyed meanwhile (a scene change, a quit).
    struct Lifetime {
        std::shared_ptr<bool> serviceAlive = std::make_shared<bool>(true);
        Engine::CancellationToken worldDestroyed;
        bool Gone() const { return !*serviceAlive || worldDestroyed.IsCancellationRequested(); }
    };

private:
    std::filesystem::path SavesRoot() const;
    std::filesystem::path GenerationPath(int slotId, int generation) const;
    int CurrentGeneration(int slotId) const;
    // Switches the slot to a complete generation folder and removes the files it replaced.
    void CommitGeneration(int slotId, const std::filesystem::path& generation) const;
    // Puts back or removes what an interrupted save or delete left behind.
    void RecoverSlots() const;
    Lifetime _lifetime;

    PixelWorld& _world;
    ISaveHud* _hud;
    RecordingSaveHud _noHud;
    std::filesystem::path _persistentDataPath;
};

}  // namespace Tessark
