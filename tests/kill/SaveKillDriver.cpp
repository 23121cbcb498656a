// The whole game on a data folder, saving, loading and deleting world slots through the
// slot panel's buttons, tapped as a player taps them, for as long as it runs; the kill test
// kills it at random moments.
// Every save first stamps every cell of the world with a fresh number (logged before the
// save starts), so `check` can tell a whole slot (one stamp in all six chunks) from a mix.
//   tessark_save_kill_driver run DIR STAMPLOG [SAVES]   (SAVES: stop after that many)
//   tessark_save_kill_driver check DIR STAMPLOG
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <future>
#include <vector>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/GameLoop.h"
#include "engine/Log.h"
#include "engine/core/FrameLoop.h"
#include "engine/graphics/Png.h"
#include "engine/input/Input.h"
#include "engine/store/Files.h"
#include "engine/store/KeyValueStore.h"
#include "engine/tasks/MainThread.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UI.h"
#include "engine/util/Random.h"
#include "engine/util/Resources.h"
#include "shared/Models/UserData.h"
#include "sim/PixelFactory.h"
#include "world/Flow/GameplayController.h"
#include "world/Hud/GameUI.h"
#include "world/Hud/SimulationMenuUI.h"
#include "world/PixelWorld.h"
#include "world/Saves/PixelWorldSaveController.h"
#include "world/Saves/WorldChunkFile.h"

using namespace Tessark;
namespace fs = std::filesystem;

namespace {

// Three slots keep each check (it parses every chunk of every slot) short; the commit
// path is the same for all ten.
constexpr int SlotsUsed = 3;

int Fail(const std::string& why) {
    std::fprintf(stderr, "LOSS: %s\n", why.c_str());
    return 1;
}

// slot -> every stamp a save of it was started with.
std::map<int, std::set<int>> ReadStamps(const fs::path& log) {
    std::map<int, std::set<int>> stamps;
    std::ifstream in(log);
    int slot = 0, stamp = 0;
    while (in >> slot >> stamp) stamps[slot].insert(stamp);
    return stamps;
}

void AppendStamp(const fs::path& log, int slot, int stamp) {
    const std::string line = std::to_string(slot) + " " + std::to_string(stamp) + "\n";
    const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd < 0) return;
    (void)!::write(fd, line.data(), line.size());
    ::fsync(fd);
    ::close(fd);
}

int Check(const fs::path& dir, const fs::path& log) {
    const auto stamps = ReadStamps(log);
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir, ec))
        if (e.path().extension() == ".corrupt") return Fail(e.path().string() + " was set aside as corrupt");
    for (const char* name : {"SaveFile.json", "Prefs.json"}) {
        const fs::path p = dir / name;
        if (!fs::exists(p)) continue;
        auto text = Engine::ReadWholeFile(p);
        if (!text) return Fail(text.error());
        auto j = nlohmann::json::parse(*text, nullptr, false);
        if (j.is_discarded() || !j.is_object()) return Fail(p.string() + " is not a whole JSON object");
    }
    Engine::SaveFileStore store(dir / "SaveFile.json");
    if (store.KeyExists(Models::UserData::CorruptStoreKey)) return Fail("the player record was set aside");
    // Every chunk of every slot is read at once: the checks run after each of many kills.
    struct Chunk {
        std::string error;
        size_t cells = 0;
        std::set<int> stamps;
    };
    // A generation folder is never written again once linked, so one checked before is
    // skipped: only the slot a kill can have touched is parsed again.
    const fs::path verifiedFile = fs::path(log.string() + ".verified");
    std::set<std::string> verified;
    {
        std::ifstream in(verifiedFile);
        for (std::string line; std::getline(in, line);) verified.insert(line);
    }
    std::vector<int> present;
    std::vector<std::string> generations;
    std::vector<std::future<Chunk>> chunks;
    int slots = 0;
    for (int n = 0; n < 10; ++n) {
        const fs::path folder = dir / "Saves" / ("SaveSlot" + std::to_string(n));
        if (!fs::exists(folder)) continue;
        ++slots;
        std::error_code linkError;
        std::string generation = fs::read_symlink(folder, linkError).string();
        // Names come back after a delete: the folder's inode and time tell them apart.
        struct stat st {};
        if (!linkError && ::stat(folder.c_str(), &st) == 0)
            generation += ":" + std::to_string(st.st_ino) + ":" + std::to_string(st.st_mtim.tv_sec) + "." +
                          std::to_string(st.st_mtim.tv_nsec);
        if (!linkError && verified.contains(generation)) continue;
        present.push_back(n);
        generations.push_back(linkError ? std::string() : generation);
        for (int k = 0; k < 6; ++k)
            chunks.push_back(std::async(std::launch::async, [file = folder / ("Chunk" + std::to_string(k) + ".txt")] {
                Chunk c;
                auto text = Engine::ReadWholeFile(file);
                if (!text) { c.error = text.error(); return c; }
                auto cells = WorldSaves::ParseChunk(*text);
                if (!cells) { c.error = file.filename().string() + ": " + cells.error(); return c; }
                c.cells = cells->size();
                for (const auto& p : *cells) c.stamps.insert(p.lifeTime);
                return c;
            }));
    }
    for (size_t i = 0; i < present.size(); ++i) {
        const int n = present[i];
        const std::string slot = "slot " + std::to_string(n);
        std::set<int> found;
        size_t cells = 0;
        for (int k = 0; k < 6; ++k) {
            Chunk c = chunks[i * 6 + static_cast<size_t>(k)].get();
            if (!c.error.empty()) return Fail(slot + ": " + c.error);
            if (k == 0) cells = c.cells;
            if (c.cells != cells || cells == 0 || cells % 32 != 0) return Fail(slot + ": chunks of different heights");
            found.insert(c.stamps.begin(), c.stamps.end());
        }
        if (found.size() != 1) return Fail(slot + " mixes " + std::to_string(found.size()) + " saves");
        auto it = stamps.find(n);
        if (it == stamps.end() || !it->second.contains(*found.begin())) return Fail(slot + " holds a stamp never saved to it");
        auto icon = Engine::ReadPngFile(dir / "Saves" / ("SaveSlot" + std::to_string(n)) / "icon.png");
        if (!icon) return Fail(slot + " icon: " + icon.error());
        if (icon->width != 192 || static_cast<size_t>(icon->height) * 32 != cells)
            return Fail(slot + ": the thumbnail does not match its cells");
        if (!generations[i].empty() && log != "/dev/null") std::ofstream(verifiedFile, std::ios::app) << generations[i] << "\n";
    }
    std::printf("ok: %d slots whole\n", slots);
    return 0;
}

constexpr int W = 270, H = 480;

// The game as a player drives it: taps at the middle of a control, through the same input
// path a window's events take. A tap fails when the control is hidden or lies under another.
struct Game {
    std::unique_ptr<App::HeadlessSession> session;
    void Frames(int n) {
        for (int i = 0; i < n; ++i) session->Frame();
    }
    template <class T>
    T* Find() { return session->loop().scenes().FindObjectOfType<T>(true); }
    bool Tappable(const Engine::Component* c) {
        if (!c || !c->gameObject().activeInHierarchy()) return false;
        auto hits = Engine::UI::EventSystem::RaycastAll(Engine::UI::ScreenRect(c->gameObject()).center());
        if (hits.empty()) return false;
        const Engine::GameObject* top = hits.front().gameObject;
        return top == &c->gameObject() || top->IsChildOf(c->gameObject());
    }
    bool Tap(const Engine::Component* c) {
        if (!Tappable(c)) return false;
        const Engine::Vector2 p = Engine::UI::ScreenRect(c->gameObject()).center();
        App::ScriptEvent down;
        down.kind = App::ScriptEvent::Kind::Down;
        down.x = p.x;
        down.y = H - p.y;
        App::ScriptEvent up;
        up.kind = App::ScriptEvent::Kind::Up;
        session->Frame({down});
        session->Frame({up});
        return true;
    }
    // Waits a few frames for a control to come up (a popup's opening), then taps it.
    bool TapWhenShown(const Engine::Component* c, int frames = 60) {
        for (int i = 0; i < frames && !Tappable(c); ++i) Frames(1);
        return Tap(c);
    }
};

int Run(const fs::path& dir, const fs::path& log, int saves) {
    std::random_device device;
    // A launch after the first: the first-run tutorial would hold the taps.
    if (!fs::exists(dir / "SaveFile.json")) {
        Engine::DataFolder::SetOverride(dir);
        Engine::SaveFileStore::ResetDefault();
        Engine::SaveFileStore::Default().Save("IsShowTutorial", true);
        Engine::SaveFileStore::ResetDefault();
        Engine::DataFolder::SetOverride({});
    }
    App::PlayOptions options;
    options.headless = true;
    options.width = W;
    options.height = H;
    options.seed = device();
    options.dataDir = dir.string();
    Game game;
    auto made = App::HeadlessSession::Create(options);
    if (!made) return Fail("the game did not start: " + made.error());
    game.session = std::move(*made);
    for (int i = 0; i < 2000 && !game.Find<GameplayController>(); ++i) game.Frames(1);
    game.Frames(30);
    auto* gameUI = game.Find<UI::GameUI>();
    auto* world = game.Find<PixelWorld>();
    auto* menu = game.Find<UI::SimulationMenuUI>();
    auto* slots = game.Find<UI::PixelWorldSaveController>();
    if (!gameUI || !world || !menu || !slots) return Fail("the game did not start");
    if (!game.TapWhenShown(gameUI->playSandboxBtn, 600)) return Fail("no sandbox button to tap");
    for (int i = 0; i < 600 && !world->IsBuilt(); ++i) game.Frames(1);
    game.Frames(60);
    if (!world->IsBuilt()) return Fail("the sandbox world was not built");
    std::printf("started\n");
    std::fflush(stdout);
    world->SetPaused(true);  // the stamp must be what is saved

    std::mt19937 rnd(device());
    auto settle = [&] {
        for (int i = 0; i < 3000 && slots->IsOperating(); ++i) {
            Engine::WaitForThreadPool();
            game.Frames(1);
        }
    };
    int lastStamp = -1;
    auto stampWorld = [&](int slot) {
        const int stamp = static_cast<int>(rnd() & 0x3fffffff);
        lastStamp = stamp;
        AppendStamp(log, slot, stamp);
        for (auto& p : world->GetSimulator().PixelBuffer()) {
            p = Simulator::PixelFactory::CreateEmpty(p.x, p.y);
            p.lifeTime = stamp;
        }
    };
    // The panel opens from the in-game menu; the menu opens from its HUD button.
    auto open = [&](Engine::UI::Button* button) {
        if (game.Tap(button)) return true;
        game.Tap(gameUI->menuBtn);
        return game.TapWhenShown(button);
    };
    auto tile = [&](int n) { return slots->_saveOptionPage->ItemView(n); };
    // Starts a save into slot n, answering the overwrite question; an error names the tap
    // that missed.
    auto startSave = [&](int n) -> std::string {
        if (!open(menu->saveBtn)) return "the save panel does not open";
        game.Frames(1);
        auto* item = tile(n);
        if (!item) return "no slot tile";
        const bool exists = item->nameText && item->nameText->text != "Empty";
        if (!exists) stampWorld(n);
        if (!game.TapWhenShown(item->saveBtn)) return "slot " + std::to_string(n) + "'s Save cannot be tapped";
        if (exists) {
            stampWorld(n);
            if (!game.TapWhenShown(slots->_overwriteSavePopup->_yesBtn)) return "the overwrite question's Yes cannot be tapped";
        }
        return {};
    };
    for (int done = 0; saves <= 0 || done < saves; ++done) {
        const int n = static_cast<int>(rnd() % SlotsUsed);
        const int action = static_cast<int>(rnd() % 10);
        if (action < 7) {
            if (auto error = startSave(n); !error.empty()) return Fail(error);
        } else {
            if (!open(menu->loadBtn)) return Fail("the load panel does not open");
            game.Frames(1);
            auto* item = tile(n);
            if (item && item->gameObject().activeInHierarchy()) {
                if (action < 9) {
                    game.Tap(item->loadBtn);
                } else if (game.Tap(item->deleteBtn)) {
                    if (!game.TapWhenShown(slots->_deleteSavePopup->_yesBtn))
                        return Fail("the delete question's Yes cannot be tapped");
                }
            }
        }
        game.Frames(1);
        settle();
        // A save closes the panel by itself; after a load or a delete the player closes it.
        if (slots->_closeBtn->gameObject().activeInHierarchy() && !game.TapWhenShown(slots->_closeBtn))
            return Fail("the slot panel's close button cannot be tapped");
        game.Frames(2);
    }
    // The player quits while a save runs: the quit waits for it, so it commits whole.
    int quitSlot = -1;
    if (saves > 0) {
        quitSlot = static_cast<int>(rnd() % SlotsUsed);
        if (auto error = startSave(quitSlot); !error.empty()) return Fail(error);
        if (!world->IsBusy()) game.Frames(1);  // the answer is taken in the next frame
        if (!world->IsBusy()) return Fail("the save did not start before the quit");
    }
    game.session->loop().Quit();
    if (quitSlot >= 0) {
        auto text = Engine::ReadWholeFile(dir / "Saves" / ("SaveSlot" + std::to_string(quitSlot)) / "Chunk5.txt");
        std::expected<std::vector<Simulator::Pixel>, std::string> cells = std::unexpected(std::string("missing"));
        if (text) cells = WorldSaves::ParseChunk(*text);
        if (!cells || cells->empty() || cells->front().lifeTime != lastStamp)
            return Fail("the save running at the quit did not commit");
        std::printf("quit during a save: committed\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: %s run|check DIR STAMPLOG [SAVES]\n", argv[0]);
        return 2;
    }
    const std::string mode = argv[1];
    if (mode == "check") return Check(argv[2], argv[3]);
    if (mode == "run") return Run(argv[2], argv[3], argc > 4 ? std::atoi(argv[4]) : 0);
    return 2;
}
