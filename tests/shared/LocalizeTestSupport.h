#pragma once
// Helpers of the localization tests: a scene with a frame loop, a save-file store in a
// temporary folder that survives a "restart", a manager built from a hand-made table.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "engine/core/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "shared/Localize/LocalizeManager.h"

namespace LocalizeTest {

namespace fs = std::filesystem;
using Localize::Language;

struct Entry {
    std::string key;
    std::initializer_list<std::pair<Language, std::string>> texts;
};

inline Localize::WordTable Words(std::initializer_list<Entry> entries) {
    Localize::WordTable table;
    for (const Entry& e : entries)
        for (const auto& [language, text] : e.texts) table[e.key].LanguageList[language] = text;
    return table;
}

struct LocalizeFixture : ::testing::Test {
    fs::path dir;
    std::unique_ptr<Tessark::Engine::SaveFileStore> store;
    std::unique_ptr<Tessark::Engine::FrameLoop> loop;
    Tessark::Engine::Scene* scene = nullptr;

    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("tessark_words_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name()) +
               "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Start();
    }
    void TearDown() override {
        Stop();
        fs::remove_all(dir);
    }

    // A fresh program: a new frame loop and the store reopened from its file.
    void Start() {
        store = std::make_unique<Tessark::Engine::SaveFileStore>(dir / "SaveFile.json");
        loop = std::make_unique<Tessark::Engine::FrameLoop>();
        loop->scenes().Register("Boot", [](Tessark::Engine::Scene&) {});
        scene = loop->scenes().LoadScene("Boot");
    }
    void Stop() {
        loop.reset();
        store.reset();
    }
    void Restart() {
        Stop();
        Start();
    }
    void Frame() { loop->Step(1.f / 60); }

    // A manager woken with the given table (no word file is read).
    Localize::LocalizeManager& StartManager(Localize::WordTable table, std::string name = "LocalizeManager") {
        auto& object = scene->CreateGameObject(std::move(name));
        object.SetActive(false);
        auto& manager = object.AddComponent<Localize::LocalizeManager>();
        manager.wordFilePath.clear();
        manager.store = store.get();
        manager.SetWordTable(std::move(table));
        object.SetActive(true);
        return manager;
    }
};

}  // namespace LocalizeTest
