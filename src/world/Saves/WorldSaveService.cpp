/*
 * Saves the pixel world into numbered slots and loads it back, with the file work on pool threads.
 * A save copies the grid, writes it as 32-column chunks plus a picture into a new generation
 * folder, then switches the slot, a symbolic link, to that folder by a rename. A load checks every
 * chunk before it changes the grid. The world's busy flag admits one operation at a time, and a
 * copied Lifetime tells a resumed operation whether the world or the service is gone.
 * RecoverSlots, run at construction, clears up what an interrupted save left.
 */
#include "world/Saves/WorldSaveService.h"

#include <charconv>
#include <stdexcept>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <unistd.h>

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

// For clean-up whose failure must not stop the caller. A path that does not exist is no error, and
// a symbolic link is removed itself, without following it to its target.
void RemoveAllQuietly(const fs::path& path) {
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Makes the names in a folder durable (a rename is on disk only once its folder is).
void SyncFolder(const fs::path& folder) {
    // O_DIRECTORY makes the open fail for anything but a folder. A failure is passed over, so the
    // save or delete that called goes on.
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// "SaveSlot3.g12" -> (3, ".g12"); other names give slot -1.
std::pair<int, std::string> SplitSlotName(const std::string& name) {
    // Exactly one digit is read as the slot: "SaveSlot3" gives (3, ""), while "SaveSlot12" gives
    // (1, "2"), a suffix that RecoverSlots matches with nothing and leaves alone. "SaveSlot"
    // without a digit is too short and gives -1.
    constexpr std::string_view prefix = "SaveSlot";
    if (name.size() < prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return {-1, {}};
    const char c = name[prefix.size()];
    if (c < '0' || c > '9') return {-1, {}};
    return {c - '0', name.substr(prefix.size() + 1)};
}

// The generation number of a ".g{k}" suffix, or -1.
int GenerationOf(const std::string& suffix) {
    // The whole rest after ".g" has to be a non-negative number that fits an int: ".g12" gives 12,
    // while ".g", ".g12x", ".g-5" and an overflowing number give -1.
    if (suffix.size() < 3 || suffix.compare(0, 2, ".g") != 0) return -1;
    int k = -1;
    auto [end, ec] = std::from_chars(suffix.data() + 2, suffix.data() + suffix.size(), k);
    return ec == std::errc{} && end == suffix.data() + suffix.size() && k >= 0 ? k : -1;
}

// The span does not own its cells, so the caller has to keep the buffer alive until this task
// ends; SaveWorld does so by holding its copy across the wait.
Engine::Task<void> SaveChunkOnPool(std::span<const Pixel> buffer, int width, int height, int minX, int maxX,
                                   fs::path path) {
    // A named awaiter: g++ 12 destroys a co_awaited temporary's captures twice.
    auto work = Engine::RunOnThreadPool(
        [=] { WorldSaveService::SaveChunk(buffer, width, height, minX, maxX, path); });
    co_await work;
}

// The result is stored through out after the pool work ends, so the target must stay at the same
// address until then.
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
        // When the owner is gone, world and hud may refer to destroyed objects, so neither is
        // touched.
        if (owner.Gone()) return;
        if (saving)
            hud.DisplaySavingPanel(false);
        else
            hud.DisplayLoadingPanel(false);
        world.SetBusy(false);
    }
    // A copy would clear the busy flag when it ended, while the operation was still running.
    BusyPeriod(const BusyPeriod&) = delete;
    BusyPeriod& operator=(const BusyPeriod&) = delete;
};

}  // namespace

// A null hud is replaced by the built-in _noHud, so the rest of the code uses _hud without testing
// it. An empty dataFolder selects the engine's own data folder.
WorldSaveService::WorldSaveService(PixelWorld& world, ISaveHud* hud, fs::path dataFolder)
    : _world(world), _hud(hud ? hud : &_noHud), _persistentDataPath(std::move(dataFolder)) {
    if (_persistentDataPath.empty()) _persistentDataPath = Engine::DataFolder::Path();
    _lifetime.worldDestroyed = _world.GetCancellationTokenOnDestroy();
    // Comes last because it works on the paths under _persistentDataPath.
    RecoverSlots();
}

// Slot 3, generation 12 gives Saves/SaveSlot3.g12. It lies beside the slot's link, which lets the
// link name it by its bare folder name.
fs::path WorldSaveService::GenerationPath(int slotId, int generation) const {
    return SavesRoot() / ("SaveSlot" + std::to_string(slotId) + ".g" + std::to_string(generation));
}

// Reads the number from the link's target: a link to SaveSlot3.g12 gives 12, so the next save
// writes .g13. A missing slot, a plain folder or a target without a generation number gives 0, and
// the next save writes .g1.
int WorldSaveService::CurrentGeneration(int slotId) const {
    std::error_code ec;
    const fs::path target = fs::read_symlink(SlotFolderPath(slotId), ec);
    if (ec) return 0;
    return std::max(0, GenerationOf(SplitSlotName(target.filename().string()).second));
}

// Tests that the files are present, following the slot's link, and does not read them; damaged
// content shows up in LoadChunk.
bool WorldSaveService::HasSlotFiles(int slotId) const {
    const fs::path folder = SlotFolderPath(slotId);
    if (folder.empty()) return false;
    std::error_code ec;
    for (int k = 0; k < ChunkCount; ++k)
        if (!fs::is_regular_file(folder / ChunkFileName(k), ec)) return false;
    return fs::is_regular_file(folder / "icon.png", ec);
}

// Works in three passes. The first decides whether a slot gets its old folder back, the second
// drops links and generations that no slot uses, and the third clears temporary files inside the
// slots that remain.
void WorldSaveService::RecoverSlots() const {
    const fs::path root = SavesRoot();
    std::error_code ec;
    if (!fs::is_directory(root, ec)) return;
    std::vector<fs::path> entries;
    // The names are gathered before anything is renamed or removed, because a directory iterator
    // gives no promise about entries that change while it runs.
    for (const auto& e : fs::directory_iterator(root, ec)) entries.push_back(e.path());
    // A save killed between moving an old-style slot folder aside and linking its new
    // generation: the old folder goes back, so the slot is as it was.
    for (const fs::path& p : entries) {
        auto [slot, suffix] = SplitSlotName(p.filename().string());
        if (slot < 0 || suffix != ".old") continue;
        // symlink_status looks at the link itself, so a slot whose link exists counts as present
        // whatever it points to. In that case the switch had already happened and the .old folder
        // is surplus.
        if (!fs::exists(fs::symlink_status(SlotFolderPath(slot), ec))) {
            fs::rename(p, SlotFolderPath(slot), ec);
            Engine::Log::Warning("World saves: slot " + std::to_string(slot) + " restored from an interrupted save");
        } else {
            RemoveAllQuietly(p);
        }
    }
    for (const fs::path& p : entries) {
        auto [slot, suffix] = SplitSlotName(p.filename().string());
        if (slot < 0 || suffix.empty()) continue;
        const bool generation = GenerationOf(suffix) >= 0;
        // The generation a slot's link names is kept and its others go: with the link on .g12, a
        // half-written .g13 is removed. If the slot is missing or a plain folder, read_symlink
        // gives an empty path, which matches no generation, so they all go.
        if (suffix == ".link" || suffix == ".trash" ||
            (generation && fs::read_symlink(SlotFolderPath(slot), ec).filename() != p.filename())) {
            if (fs::exists(fs::symlink_status(p, ec))) {
                Engine::Log::Info("World saves: removing " + p.filename().string() + " left by an interrupted save");
                RemoveAllQuietly(p);
            }
        }
    }
    // Temporary files of writes that never finished, in the live slot folders.
    for (int n = 0; n < SlotCount; ++n) {
        const fs::path folder = SlotFolderPath(n);
        if (!fs::is_directory(folder, ec)) continue;
        std::vector<fs::path> stale;
        for (const auto& e : fs::directory_iterator(folder, ec)) {
            const std::string name = e.path().filename().string();
            if (name.find(".saving") != std::string::npos || name.find(".tmp") != std::string::npos)
                stale.push_back(e.path());
        }
        for (const fs::path& p : stale) RemoveAllQuietly(p);
    }
}

// Expects every file of the generation to be complete and throws when a step fails. The new link
// is made under a temporary name first, since a rename can replace an existing link in one step
// and creating a link cannot.
void WorldSaveService::CommitGeneration(int slotId, const fs::path& generation) const {
    const fs::path root = SavesRoot();
    const fs::path slot = SlotFolderPath(slotId);
    fs::path link = slot;
    link += ".link";
    // A .link left by an earlier attempt would make create_symlink fail.
    fs::remove(link);
    // The link holds the bare folder name, so it still resolves if the whole data folder is moved.
    fs::create_symlink(generation.filename(), link);
    std::error_code ec;
    fs::path previous;
    bool movedAside = false;
    const fs::file_status status = fs::symlink_status(slot, ec);
    if (fs::is_symlink(status)) {
        previous = root / fs::read_symlink(slot);
    } else if (fs::exists(status)) {
        // A slot folder from before generations: moved aside, then replaced by the link.
        previous = slot;
        previous += ".old";
        fs::remove_all(previous);
        // A link cannot be renamed over a folder, so the folder has to leave first. Until the next
        // rename the slot has no entry, the gap that the .old pass of RecoverSlots covers.
        fs::rename(slot, previous);
        movedAside = true;
    }
    fs::rename(link, slot, ec);  // the one step that switches the slot to its new files
    if (ec) {
        if (movedAside) fs::rename(previous, slot, ec);
        RemoveAllQuietly(link);
        throw std::runtime_error("cannot switch the slot to its new files: " + ec.message());
    }
    // The switch goes to disk before the old files are deleted; the other way round, a power loss
    // could leave the slot linked to a folder already removed.
    SyncFolder(root);
    // If the link already named this very generation, removing the previous one would delete the
    // files just committed.
    if (!previous.empty() && previous.filename() != generation.filename()) RemoveAllQuietly(previous);
}

// A save or load still waiting holds a copy of _lifetime and learns through this flag that the
// service is gone.
WorldSaveService::~WorldSaveService() { *_lifetime.serviceAlive = false; }

fs::path WorldSaveService::SavesRoot() const { return _persistentDataPath / "Saves"; }

// An invalid slot gives an empty path, which callers test for. Nothing is created on disk.
fs::path WorldSaveService::SlotFolderPath(int slotId) const {
    if (!IsValidSlot(slotId)) return {};
    return SavesRoot() / ("SaveSlot" + std::to_string(slotId));
}

// Creates the folder if needed. The path comes back even when creation fails, with the error
// logged; an empty result means an invalid slot.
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

// Runs on a pool thread and works from its arguments alone. The column range is half-open, so
// 32..64 means columns 32 to 63.
void WorldSaveService::SaveChunk(std::span<const Pixel> buffer, int worldWidth, int worldHeight, int chunkMinX,
                                 int chunkMaxX, const fs::path& path) {
    if (chunkMinX < 0 || chunkMaxX > worldWidth || chunkMaxX - chunkMinX != ChunkWidth ||
        buffer.size() != static_cast<size_t>(worldWidth) * static_cast<size_t>(worldHeight))
        throw std::invalid_argument("chunk columns " + std::to_string(chunkMinX) + ".." + std::to_string(chunkMaxX) +
                                    " do not fit the world");
    std::vector<Pixel> cells;
    cells.reserve(static_cast<size_t>(ChunkWidth) * static_cast<size_t>(worldHeight));
    // Takes the chunk's columns out of the full-width rows. In a world 96 wide, cell (33, 2) lies
    // at buffer index 33 + 2 * 96 = 225 and becomes cell 2 * 32 + 1 = 65 of chunk 1.
    for (int y = 0; y < worldHeight; ++y)
        for (int x = chunkMinX; x < chunkMaxX; ++x) cells.push_back(buffer[static_cast<size_t>(x + y * worldWidth)]);
    if (auto written = Engine::WriteFileAtomically(path, WorldSaves::SerializeChunk(cells)); !written)
        throw std::runtime_error(written.error());
}

// Throws with the file's name on any failure. A wrong position or material refuses the chunk,
// while the other fields are clamped afterwards.
std::vector<Pixel> WorldSaveService::LoadChunk(int chunkIndex, const fs::path& path, int materialCount) {
    auto text = Engine::ReadWholeFile(path, WorldSaves::MaxChunkFileBytes);
    if (!text) throw std::runtime_error(path.filename().string() + ": " + text.error());
    auto cells = WorldSaves::ParseChunk(*text);
    if (!cells) throw std::runtime_error(path.filename().string() + ": " + cells.error());
    // A cell out of its place or of an unknown material would corrupt the world it enters.
    for (size_t i = 0; i < cells->size(); ++i) {
        const Pixel& p = (*cells)[i];
        // Reverses the order used in SaveChunk: cell 65 of chunk 1 belongs at x = 32 + 65 % 32 =
        // 33, y = 65 / 32 = 2.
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
    for (Pixel& p : *cells) WorldSaves::ClampToSimulation(p, materialCount);
    // The vector sits inside the expected, so without the move the return would copy every cell.
    return std::move(*cells);
}

// Failures inside the save come back as the error text, not as an exception. The refusals above
// the busy period happen before anything is written or shown.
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
    std::string error;
    // Kept in the frame: after a wait `this` may be gone with the scene.
    const Lifetime owner = _lifetime;
    // The new files go to a generation folder of their own; the slot shows them only once
    // every one is complete, through one rename of its link.
    const fs::path generation = GenerationPath(slotId, CurrentGeneration(slotId) + 1);
    // Success has its own flag because an exception may carry an empty text, which would otherwise
    // look like a finished save.
    bool committed = false;
    {
        // Nothing waits between the IsBusy test and this object, so no other save or load on the
        // same thread can start in between.
        BusyPeriod busy(_world, *_hud, true, owner);
        try {
            // A folder left under this name by a failed attempt would mix its files with the new
            // ones.
            fs::remove_all(generation);
            fs::create_directories(generation);
            std::vector<fs::path> targets;
            for (int k = 0; k < chunkCount; ++k) targets.push_back(generation / ChunkFileName(k));
            // The picture goes last in the list; the icon task below picks it up with back().
            targets.push_back(generation / "icon.png");

            // The pool tasks read a copy, so a world freed meanwhile is never read.
            const std::vector<Pixel> cells(simulator.PixelBuffer().begin(), simulator.PixelBuffer().end());
            std::vector<Engine::Task<void>> tasks;
            for (int k = 0; k < chunkCount; ++k)
                tasks.push_back(SaveChunkOnPool(cells, width, height, k * ChunkWidth, k * ChunkWidth + ChunkWidth,
                                                targets[static_cast<size_t>(k)]));
            co_await Engine::WhenAll(std::move(tasks));
            // Every wait is followed by this test before _world or another member is used. The
            // throw leads to a handler that needs nothing but locals.
            if (owner.Gone()) throw std::runtime_error("the world was closed during the save");

            // The picture as shown now: the colour view, or the thermal view when on.
            auto texture = _world.ColorTexture();
            if (!texture) throw std::runtime_error("the world has no picture");
            // The pixels are taken from the texture here and moved into the pool task, which then
            // has no need of the texture or the world.
            Engine::PngImage image = texture->ToImage();
            auto writeIcon = Engine::RunOnThreadPool([image = std::move(image), path = targets.back()] {
                if (auto written = Engine::WritePngFile(path, image); !written)
                    throw std::runtime_error("icon.png: " + written.error());
                // The chunk files were finished before the picture was started, so one sync of the
                // folder covers all their names.
                SyncFolder(path.parent_path());
            });
            co_await writeIcon;
            if (owner.Gone()) throw std::runtime_error("the world was closed during the save");
            CommitGeneration(slotId, generation);
            committed = true;
        } catch (const std::exception& e) {
            error = e.what();
        }
    }
    if (!committed) {
        // Uses the local path and no member, so it also works when the service is already gone.
        // The slot's link still names its earlier files.
        RemoveAllQuietly(generation);
        if (error.empty()) error = "the save did not finish";
        Engine::Log::Error("World saves: slot " + std::to_string(slotId) + " was not saved: " + error);
        co_return std::unexpected(error);
    }
    // The icon path runs through the slot's link, not the generation folder, so it stays valid
    // after later saves replace the generation.
    co_return Models::SaveData{"Slot" + std::to_string(slotId), (SlotFolderPath(slotId) / "icon.png").string()};
}

// The grid is written after all chunks have passed their checks, so a load that fails on a file
// leaves the world as it was.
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
    // A factory that reports no elements would make every material id invalid, so the count of
    // built-in ids stands in for it.
    const int materialCount = _world.Factory().TotalElement() > 0 ? _world.Factory().TotalElement() : Simulator::PixelMaterialIdCount;
    std::string error;
    const Lifetime owner = _lifetime;
    {
        BusyPeriod busy(_world, *_hud, false, owner);
        try {
            const fs::path folder = SlotFolderPath(slotId);
            // Sized before the tasks start: each one holds a pointer to its own element, which a
            // growing vector would move.
            std::vector<std::vector<Pixel>> chunks(static_cast<size_t>(chunkCount));
            std::vector<Engine::Task<void>> tasks;
            for (int k = 0; k < chunkCount; ++k)
                tasks.push_back(LoadChunkOnPool(k, folder / ChunkFileName(k), materialCount, &chunks[static_cast<size_t>(k)]));
            co_await Engine::WhenAll(std::move(tasks));
            if (owner.Gone()) throw std::runtime_error("the world was closed during the load");

            // Every chunk is read and sound: only now does the world change.
            std::span<Pixel> buffer = simulator.PixelBuffer();
            // Nothing waits inside these loops, so code on the same thread does not see a world
            // that is half old and half loaded.
            for (int k = 0; k < chunkCount; ++k) {
                const std::vector<Pixel>& cells = chunks[static_cast<size_t>(k)];
                // A chunk may be lower or higher than the current world. At height 100, a chunk of
                // 64 rows leaves rows 64 to 99 to be filled with empty cells, and one of 128 rows
                // loses those from 100 up.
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

// Handles both forms of a slot, a link to a generation and a plain folder. If the process stops
// before the files are gone, RecoverSlots removes the unlinked generation or the .trash folder at
// the next start.
std::expected<void, std::string> WorldSaveService::DeleteSlotFolder(int slotId) const {
    const fs::path folder = SlotFolderPath(slotId);
    if (folder.empty()) return std::unexpected("no such slot");
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(folder, ec);
    // The slot disappears in one step (unlinking or renaming it); its files go after.
    fs::path files;
    if (fs::is_symlink(status)) {
        // The target is read before the link is removed, since afterwards nothing would tell which
        // generation belonged to the slot.
        files = SavesRoot() / fs::read_symlink(folder, ec);
        fs::remove(folder, ec);
    } else if (fs::exists(status)) {
        files = folder;
        files += ".trash";
        // Renaming onto a folder that still has content fails, so an old .trash is cleared first.
        fs::remove_all(files, ec);
        fs::rename(folder, files, ec);
    }
    if (ec) {
        Engine::Log::Error("World saves: cannot delete " + folder.string() + ": " + ec.message());
        return std::unexpected(ec.message());
    }
    // The slot's disappearance is synced before its files go, so a power loss does not bring back
    // a slot whose files are partly deleted.
    SyncFolder(SavesRoot());
    if (!files.empty()) RemoveAllQuietly(files);
    return {};
}

}  // namespace Tessark
