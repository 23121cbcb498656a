#include "world/Saves/WorldSaveService.h"

#include <stdexcept>
#include <system_error>

#include "engine/Log.h"
#include "engine/graphics/Png.h"
#include "engine/store/Files.h"
#include "engine/tasks/MainThread.h"
#include "sim/PixelFactory.h"
#include "world/PixelWorld.h"
#include "world/Saves/WorldChunkFile.h"

namespace Tessark {
using Simulator::Pixel;
namespace fs = std::filesystem;

namespace {

fs::path TempPathOf(const fs::path& path) {
    fs::path temp = path;
    temp += ".saving";
    return temp;
}

void RemoveQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

Engine::Task<void> SaveChunkOnPool(std::span<const Pixel> buffer, int width, int height, int minX, int maxX,
                                   fs::path path) {
    // A named awaiter: g++ 12 destroys a co_awaited temporary's captures twice.
    auto work = Engine::RunOnThreadPool(
        [=] { WorldSaveService::SaveChunk(buffer, width, height, minX, maxX, path); });
    co_await work;
}

Engine::Task<void> LoadChunkOnPool(int chunkIndex, fs::path path, int materialCount, std::vector<Pixel>* out) {
    auto work = Engine::RunOnThreadPool(
        [=] { return WorldSaveService::LoadChunk(chunkIndex, path, materialCount); });
    *out = co_await work;
}

// Clears the world's busy flag and hides the panel however the operation ends, unless
// the world (or the service) went away while the operation waited.
struct BusyPeriod {
    PixelWorld& world;
    ISaveHud& hud;
    bool saving;
    WorldSaveService::Lifetime owner;
    BusyPeriod(PixelWorld& w, ISaveHud& h, bool isSaving, WorldSaveService::Lifetime o)
        : world(w), hud(h), saving(isSaving), owner(std::move(o)) {
        world.SetBusy(true);
        if (saving)
            hud.DisplaySavingPanel(true);
        else
            hud.DisplayLoadingPanel(true);
    }
    ~BusyPeriod() {
        if (owner.Gone()) return;
        if (saving)
            hud.DisplaySavingPanel(false);
        else
            hud.DisplayLoadingPanel(false);
        world.SetBusy(false);
    }
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;
};

}  // namespace

WorldSaveService::WorldSaveService(PixelWorld& world, ISaveHud* hud, fs::path dataFolder)
    : _world(world), _hud(hud ? hud : &_noHud), _persistentDataPath(std::move(dataFolder)) {
    if (_persistentDataPath.empty()) _persistentDataPath = Engine::DataFolder::Path();
    _lifetime.worldDestroyed = _world.GetCancellationTokenOnDestroy();
}

WorldSaveService::~WorldSaveService() { *_lifetime.serviceAlive = false; }

fs::path WorldSaveService::SavesRoot() const { return _persistentDataPath / "Saves"; }

fs::path WorldSaveService::SlotFolderPath(int slotId) const {
    if (!IsValidSlot(slotId)) return {};
    return SavesRoot() / ("SaveSlot" + std::to_string(slotId));
}

fs::path WorldSaveService::GetSaveSlotDirectory(int slotId) const {
    fs::path folder = SlotFolderPath(slotId);
    if (folder.empty()) {
        Engine::Log::Error("World saves: slot " + std::to_string(slotId) + " does not exist (0 to 9)");
        return {};
    }
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) Engine::Log::Error("World saves: cannot create " + folder.string() + ": " + ec.message());
    return folder;
}

bool WorldSaveService::IsBusy() const { return _world.IsBusy(); }

void WorldSaveService::SaveChunk(std::span<const Pixel> buffer, int worldWidth, int worldHeight, int chunkMinX,
                                 int chunkMaxX, const fs::path& path) {
    if (chunkMinX < 0 || chunkMaxX > worldWidth || chunkMaxX - chunkMinX != ChunkWidth ||
        buffer.size() != static_cast<size_t>(worldWidth) * static_cast<size_t>(worldHeight))
        throw std::invalid_argument("chunk columns " + std::to_string(chunkMinX) + ".." + std::to_string(chunkMaxX) +
                                    " do not fit the world");
    std::vector<Pixel> cells;
    cells.reserve(static_cast<size_t>(ChunkWidth) * static_cast<size_t>(worldHeight));
    for (int y = 0; y < worldHeight; ++y)
        for (int x = chunkMinX; x < chunkMaxX; ++x) cells.push_back(buffer[static_cast<size_t>(x + y * worldWidth)]);
    if (auto written = Engine::WriteFileAtomically(path, WorldSaves::SerializeChunk(cells)); !written)
        throw std::runtime_error(written.error());
}

std::vector<Pixel> WorldSaveService::LoadChunk(int chunkIndex, const fs::path& path, int materialCount) {
    auto text = Engine::ReadWholeFile(path);
    if (!text) throw std::runtime_error(path.filename().string() + ": " + text.error());
    auto cells = WorldSaves::ParseChunk(*text);
    if (!cells) throw std::runtime_error(path.filename().string() + ": " + cells.error());
    // A cell out of its place or of an unknown material would corrupt the world it enters.
    for (size_t i = 0; i < cells->size(); ++i) {
        const Pixel& p = (*cells)[i];
        const int x = chunkIndex * ChunkWidth + static_cast<int>(i % ChunkWidth);
        const int y = static_cast<int>(i / ChunkWidth);
        if (p.x != x || p.y != y)
            throw std::runtime_error(path.filename().string() + ": cell " + std::to_string(i) + " says (" +
                                     std::to_string(p.x) + ", " + std::to_string(p.y) + ") but lies at (" +
                                     std::to_string(x) + ", " + std::to_string(y) + ")");
        if (p.materialId < 0 || p.materialId >= materialCount)
            throw std::runtime_error(path.filename().string() + ": cell " + std::to_string(i) + " has material " +
                                     std::to_string(p.materialId) + ", which does not exist");
    }
    return std::move(*cells);
}

Engine::Task<std::expected<Models::SaveData, std::string>> WorldSaveService::SaveWorld(int slotId) {
    if (!IsValidSlot(slotId)) {
        Engine::Log::Error("World saves: cannot save slot " + std::to_string(slotId) + " (0 to 9)");
        co_return std::unexpected("no such slot");
    }
    Simulator::PixelWorldSimulator& simulator = _world.GetSimulator();
    const int width = simulator.Width(), height = simulator.Height();
    if (!simulator.IsBuilt() || width % ChunkWidth != 0) {
        Engine::Log::Error("World saves: the world is not built or not a whole number of chunks wide");
        co_return std::unexpected("the world cannot be saved");
    }
    if (_world.IsBusy()) {
        Engine::Log::Error("World saves: a save or load already runs; slot " + std::to_string(slotId) +
                           " is not saved");
        co_return std::unexpected("the world is busy");
    }

    const int chunkCount = width / ChunkWidth;
    std::vector<fs::path> targets, temps;
    std::string error;
    // Kept in the frame: after a wait `this` may be gone with the scene.
    const Lifetime owner = _lifetime;
    {
        BusyPeriod busy(_world, *_hud, true, owner);
        try {
            const fs::path folder = GetSaveSlotDirectory(slotId);
            for (int k = 0; k < chunkCount; ++k) targets.push_back(folder / ChunkFileName(k));
            targets.push_back(folder / "icon.png");
            for (const fs::path& t : targets) temps.push_back(TempPathOf(t));

            // The pool tasks read a copy, so a world freed meanwhile is never read.
            const std::vector<Pixel> cells(simulator.PixelBuffer().begin(), simulator.PixelBuffer().end());
            std::vector<Engine::Task<void>> tasks;
            for (int k = 0; k < chunkCount; ++k)
                tasks.push_back(SaveChunkOnPool(cells, width, height, k * ChunkWidth, k * ChunkWidth + ChunkWidth,
                                                temps[static_cast<size_t>(k)]));
            co_await Engine::WhenAll(std::move(tasks));
            if (owner.Gone()) throw std::runtime_error("the world was closed during the save");

            // The picture as shown now: the colour view, or the thermal view when on.
            auto texture = _world.ColorTexture();
            if (!texture) throw std::runtime_error("the world has no picture");
            Engine::PngImage image = texture->ToImage();
            auto writeIcon = Engine::RunOnThreadPool([image = std::move(image), path = temps.back()] {
                if (auto written = Engine::WritePngFile(path, image); !written)
                    throw std::runtime_error("icon.png: " + written.error());
            });
            co_await writeIcon;
            if (owner.Gone()) throw std::runtime_error("the world was closed during the save");

            // Every file is complete: put them all in place.
            for (size_t i = 0; i < targets.size(); ++i) fs::rename(temps[i], targets[i]);
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!error.empty()) {
        for (const fs::path& t : temps) RemoveQuietly(t);
        Engine::Log::Error("World saves: slot " + std::to_string(slotId) + " was not saved: " + error);
        co_return std::unexpected(error);
    }
    co_return Models::SaveData{"Slot" + std::to_string(slotId), targets.back().string()};
}

Engine::Task<std::expected<void, std::string>> WorldSaveService::LoadWorld(int slotId) {
    if (!IsValidSlot(slotId)) {
        Engine::Log::Error("World saves: cannot load slot " + std::to_string(slotId) + " (0 to 9)");
        co_return std::unexpected("no such slot");
    }
    Simulator::PixelWorldSimulator& simulator = _world.GetSimulator();
    const int width = simulator.Width(), height = simulator.Height();
    if (!simulator.IsBuilt() || width % ChunkWidth != 0) {
        Engine::Log::Error("World saves: the world is not built or not a whole number of chunks wide");
        co_return std::unexpected("the world cannot be loaded");
    }
    if (_world.IsBusy()) {
        Engine::Log::Error("World saves: a save or load already runs; slot " + std::to_string(slotId) +
                           " is not loaded");
        co_return std::unexpected("the world is busy");
    }

    const int chunkCount = width / ChunkWidth;
    const int materialCount = _world.Factory().TotalElement() > 0 ? _world.Factory().TotalElement() : Simulator::PixelMaterialIdCount;
    std::string error;
    const Lifetime owner = _lifetime;
    {
        BusyPeriod busy(_world, *_hud, false, owner);
        try {
            const fs::path folder = SlotFolderPath(slotId);
            std::vector<std::vector<Pixel>> chunks(static_cast<size_t>(chunkCount));
            std::vector<Engine::Task<void>> tasks;
            for (int k = 0; k < chunkCount; ++k)
                tasks.push_back(LoadChunkOnPool(k, folder / ChunkFileName(k), materialCount, &chunks[static_cast<size_t>(k)]));
            co_await Engine::WhenAll(std::move(tasks));
            if (owner.Gone()) throw std::runtime_error("the world was closed during the load");

            // Every chunk is read and sound: only now does the world change.
            std::span<Pixel> buffer = simulator.PixelBuffer();
            for (int k = 0; k < chunkCount; ++k) {
                const std::vector<Pixel>& cells = chunks[static_cast<size_t>(k)];
                const int rows = static_cast<int>(cells.size() / ChunkWidth);
                for (int y = 0; y < height; ++y)
                    for (int c = 0; c < ChunkWidth; ++c) {
                        const int x = k * ChunkWidth + c;
                        buffer[static_cast<size_t>(x + y * width)] =
                            y < rows ? cells[static_cast<size_t>(y * ChunkWidth + c)]
                                     : Simulator::PixelFactory::CreateEmpty(x, y);
                    }
            }
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!error.empty()) {
        Engine::Log::Error("World saves: slot " + std::to_string(slotId) + " was not loaded: " + error);
        co_return std::unexpected(error);
    }
    co_return std::expected<void, std::string>{};
}

std::expected<void, std::string> WorldSaveService::DeleteSlotFolder(int slotId) const {
    const fs::path folder = SlotFolderPath(slotId);
    if (folder.empty()) return std::unexpected("no such slot");
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec) {
        Engine::Log::Error("World saves: cannot delete " + folder.string() + ": " + ec.message());
        return std::unexpected(ec.message());
    }
    return {};
}

}  // namespace Tessark
