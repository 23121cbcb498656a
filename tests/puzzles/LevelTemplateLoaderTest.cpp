// Level templates: the ten shipped ones load with their values and widgets; faulty ones
// are refused with an error naming the resource and the key, and leave nothing behind.
#include "LevelFixture.h"
#include "puzzles/Levels/Level0.h"
#include "puzzles/Levels/Level1.h"
#include "puzzles/Levels/Level3.h"
#include "puzzles/Levels/Level8.h"
#include "puzzles/Levels/Level9.h"
#include "engine/di/DiContainer.h"
#include "sim/LevelData.h"

using namespace LevelTest;
using namespace Tessark::Puzzles;

namespace {

// Adds two helpers to the level fixture: one builds a level from text in the test, the other
// checks that a faulty text is refused without a trace.
struct Templates : LevelFixture {
    // The resource name is made up and serves to be found again in error messages. With the
    // default of -1 any level index in the text is accepted.
    std::expected<LevelController*, std::string> FromText(const std::string& text, int expected = -1) {
        return LevelTemplateLoader::CreateFromText(text, "Levels/Templates/Test", expected, *scene);
    }
    // The root count is taken before the attempt and compared after it. The error must name both
    // the resource and the given part.
    void ExpectRefused(const std::string& text, const std::string& part) {
        const size_t roots = scene->rootCount();
        auto made = FromText(text);
        // This has to stop the helper, because reading error() from a result that holds a value is
        // undefined.
        ASSERT_FALSE(made.has_value()) << text;
        EXPECT_NE(made.error().find("Levels/Templates/Test"), std::string::npos) << made.error();
        EXPECT_NE(made.error().find(part), std::string::npos) << made.error();
        // Destroyed objects may leave the scene only at the end of a frame, so one frame passes
        // before the roots are counted.
        Frame();
        EXPECT_EQ(scene->rootCount(), roots) << "a refused template left an object: " << text;
    }
};

TEST_F(Templates, EveryShippedTemplateBuildsItsLevelClass) {
    for (int i = 0; i < 10; ++i) {
        auto made = LevelTemplateLoader::Create(i, *scene);
        ASSERT_TRUE(made.has_value()) << made.error();
        LevelController* level = *made;
        EXPECT_EQ(level->LevelIndex(), i);
        EXPECT_EQ(level->ClassName(), "Level" + std::to_string(i));
        EXPECT_FALSE(level->_forceShowTutorial);
        EXPECT_TRUE(level->gameObject().activeSelf());
    }
}

// The position in the list is the level index, which is why a missing template leaves a null in
// its place and does not shorten the list. Of 100 requested, the last one, index 99, has no
// template.
TEST_F(Templates, TemplatesForTheFlowStandInIndexOrderAndAMissingOneIsNull) {
    GameObject& holder = scene->CreateGameObject("LevelTemplates");
    holder.SetActive(false);
    std::vector<GameObject*> t = LevelTemplateLoader::CreateTemplates(10, *scene, holder);
    ASSERT_EQ(t.size(), 10u);
    for (int i = 0; i < 10; ++i) {
        ASSERT_NE(t[static_cast<size_t>(i)], nullptr);
        EXPECT_EQ(t[static_cast<size_t>(i)]->parent(), &holder);
        EXPECT_EQ(t[static_cast<size_t>(i)]->GetComponent<ILevelController>()->LevelIndex(), i);
        // The holder is inactive, so everything below it is inactive in the hierarchy and no
        // template starts to play.
        EXPECT_FALSE(t[static_cast<size_t>(i)]->activeInHierarchy());
    }
    std::vector<GameObject*> more = LevelTemplateLoader::CreateTemplates(100, *scene, holder);
    EXPECT_EQ(more.back(), nullptr);
}

// The two widgets get different areas, materials and amounts, so swapping or sharing them would
// show. The second area is empty, all zeros, and is accepted: only a maximum below its minimum
// counts as inverted.
TEST_F(Templates, ValuesAndWidgetsComeFromTheTemplate) {
    auto made = FromText(R"({"class": "Level8", "levelIndex": 8, "forceShowTutorial": true,
        "_guideDrawZone": {"xMin": 1, "yMin": 2, "xMax": 3, "yMax": 4},
        "_checkOilRequire1": {"area": {"xMin": 10, "yMin": 20, "xMax": 30, "yMax": 40}, "requireElement": "Rock", "requireAmount": 55},
        "_checkOilRequire2": {"area": {"xMin": 0, "yMin": 0, "xMax": 0, "yMax": 0}, "requireElement": "Oil", "requireAmount": 1}})");
    ASSERT_TRUE(made.has_value()) << made.error();
    auto* level = dynamic_cast<Level8*>(*made);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(level->_forceShowTutorial);
    EXPECT_EQ(level->_guideDrawZone.xMax, 3);
    ASSERT_NE(level->_checkOilRequire1, nullptr);
    EXPECT_EQ(level->_checkOilRequire1->_area.yMax, 40);
    EXPECT_EQ(level->_checkOilRequire1->_requireElement, M::Rock);
    EXPECT_EQ(level->_checkOilRequire1->_requireAmount, 55);
    // The widget must belong to the level's own tree, so that it is copied and destroyed together
    // with the level.
    EXPECT_TRUE(level->_checkOilRequire1->gameObject().IsChildOf(level->gameObject()));
    ASSERT_NE(level->_checkOilRequire1->_amountText, nullptr);
    EXPECT_EQ(level->_checkOilRequire2->_requireElement, M::Oil);
    EXPECT_NE(level->_checkOilRequire1, level->_checkOilRequire2);
}

TEST_F(Templates, CountWidgetAndPointsOfTheMeadowLevel) {
    auto made = LevelTemplateLoader::Create(9, *scene);
    ASSERT_TRUE(made.has_value()) << made.error();
    auto* level = dynamic_cast<Level9*>(*made);
    ASSERT_NE(level, nullptr);
    ASSERT_NE(level->_elementCountArea, nullptr);
    // The amount exists twice, in the template and as a constant of the class. They must agree, or
    // the counter would show another target than the one the level checks.
    EXPECT_EQ(level->_elementCountArea->_requireAmount, Level9::RequiredSaplings);
    EXPECT_NE(level->_handGuidePoint1, level->_handGuidePoint2);
}

TEST_F(Templates, FaultyTemplatesAreRefusedWithTheKeyNamed) {
    // Fragments without braces, so that each case can append a key. The one for level 1 leaves out
    // maxYCheck on purpose; the cases below supply it with different faults.
    const std::string level0 = R"("class": "Level0", "levelIndex": 0, "forceShowTutorial": false)";
    const std::string level1 =
        R"("class": "Level1", "levelIndex": 1, "forceShowTutorial": false, "pointX": 1, "pointY": 2, "minXCheck": 0, "minYCheck": 0, "maxXCheck": 9)";
    // A faulty template and the piece of text its error has to contain.
    struct Bad {
        std::string text, part;
    };
    // The cases go from broken syntax through the shared keys to the values of single classes.
    // Unknown keys are refused as well as missing ones, so a misspelled key cannot pass unnoticed.
    // For maxYCheck, 4294967296 is 2 to the power of 32 and would wrap to 0 if it were cut to 32
    // bits, and -5 lies below minYCheck 0, which makes the range inverted. The last case lacks
    // requireElement, and its error has to name the widget.
    const Bad cases[] = {
        {"not json", "not valid JSON"},
        {"[1, 2]", "not a JSON object"},
        {R"({"levelIndex": 0})", "\"class\""},
        {R"({"class": "Level99", "levelIndex": 0, "forceShowTutorial": false})", "Level99"},
        {R"({"class": "Level0", "forceShowTutorial": false})", "\"levelIndex\" is missing"},
        {R"({"class": "Level0", "levelIndex": "0", "forceShowTutorial": false})", "\"levelIndex\" must be"},
        {R"({"class": "Level0", "levelIndex": -1, "forceShowTutorial": false})", "must not be negative"},
        {R"({"class": "Level0", "levelIndex": 0, "forceShowTutorial": 1})", "\"forceShowTutorial\" must be"},
        {"{" + level0 + R"(, "_minX": 88})", "\"_minX\" is not a value"},
        {"{" + level1 + "}", "\"maxYCheck\" is missing"},
        {"{" + level1 + R"(, "maxYCheck": 3.5})", "\"maxYCheck\" must be a 32-bit integer"},
        {"{" + level1 + R"(, "maxYCheck": 4294967296})", "\"maxYCheck\" must be a 32-bit integer"},
        {"{" + level1 + R"(, "maxYCheck": -5})", "inverted"},
        {R"({"class": "Level6", "levelIndex": 6, "forceShowTutorial": false,
            "_guideBlackHoleRect": {"xMin": 5, "yMin": 0, "xMax": 4, "yMax": 1},
            "_checkWaterRect": {"xMin": 0, "yMin": 0, "xMax": 1, "yMax": 1}})",
         "inverted"},
        {R"({"class": "Level6", "levelIndex": 6, "forceShowTutorial": false,
            "_guideBlackHoleRect": [0, 0, 1, 1],
            "_checkWaterRect": {"xMin": 0, "yMin": 0, "xMax": 1, "yMax": 1}})",
         "\"_guideBlackHoleRect\" must be an object"},
        {R"({"class": "Level3", "levelIndex": 3, "forceShowTutorial": false, "_drawPointHint": {"x": 1},
            "_radiusHint": 5, "_waterRequireArea": {"area": {"xMin": 0, "yMin": 0, "xMax": 1, "yMax": 1}, "requireElement": "Water", "requireAmount": 5}})",
         "\"_drawPointHint\" must be an object"},
        {R"({"class": "Level3", "levelIndex": 3, "forceShowTutorial": false, "_drawPointHint": {"x": 1, "y": 2},
            "_radiusHint": 5, "_waterRequireArea": {"area": {"xMin": 0, "yMin": 0, "xMax": 1, "yMax": 1}, "requireElement": "Lava!", "requireAmount": 5}})",
         "\"Lava!\" is no material"},
        {R"({"class": "Level3", "levelIndex": 3, "forceShowTutorial": false, "_drawPointHint": {"x": 1, "y": 2},
            "_radiusHint": 5, "_waterRequireArea": {"area": {"xMin": 0, "yMin": 0, "xMax": 1, "yMax": 1}, "requireElement": "Water", "requireAmount": 0}})",
         "above 0"},
        {R"({"class": "Level3", "levelIndex": 3, "forceShowTutorial": false, "_drawPointHint": {"x": 1, "y": 2},
            "_radiusHint": 5, "_waterRequireArea": {"area": {"xMin": 0, "yMin": 0, "xMax": 1, "yMax": 1}, "requireAmount": 5}})",
         "_waterRequireArea"},
    };
    for (const Bad& b : cases) ExpectRefused(b.text, b.part);
}

// The text is valid in itself and fails only because it says level 0 where 4 was asked for. This
// catches a template stored under the wrong number.
TEST_F(Templates, TemplateMustNameTheLevelItIsLoadedFor) {
    auto made = FromText(R"({"class": "Level0", "levelIndex": 0, "forceShowTutorial": false})", 4);
    ASSERT_FALSE(made.has_value());
    EXPECT_NE(made.error().find("expected 4"), std::string::npos) << made.error();
}

// The error names the full resource path, built from the index, so the absent template can be
// found from the message alone.
TEST_F(Templates, MissingTemplateIsAnError) {
    auto made = LevelTemplateLoader::Create(77, *scene);
    ASSERT_FALSE(made.has_value());
    EXPECT_NE(made.error().find("Levels/Templates/Level77"), std::string::npos) << made.error();
}

// The name must be free before the test. Register is a static call and nothing here undoes it, so
// no other test should rely on LevelTest being unknown.
TEST_F(Templates, LaterLevelsCanRegisterTheirClasses) {
    EXPECT_FALSE(LevelTemplateLoader::IsRegistered("LevelTest"));
    // The factory adds the component and reads only the keys of its own class. The shared keys are
    // the loader's work: the index 12 below arrives although the factory never touches it.
    LevelTemplateLoader::Register("LevelTest", [](GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level1>();
        l.pointX = r.Int("pointX");
        return &l;
    });
    auto made = FromText(R"({"class": "LevelTest", "levelIndex": 12, "forceShowTutorial": false, "pointX": 7})");
    ASSERT_TRUE(made.has_value()) << made.error();
    EXPECT_EQ(dynamic_cast<Level1&>(**made).pointX, 7);
    EXPECT_EQ((*made)->LevelIndex(), 12);
}

// The game flow keeps inactive templates and plays copies of them: a copy is injected
// from the container, works on its own widgets and leaves the template as it was.
TEST_F(Templates, CopiesOfATemplatePlayOnTheirOwnWidgets) {
    GameObject& holder = scene->CreateGameObject("LevelTemplates");
    holder.SetActive(false);
    // The container binds the fixture's palette and hud, so what a copy does to them can be
    // checked from here.
    Engine::DiContainer container;
    container.Bind<ILevelPalette>().FromInstance(*palette);
    container.Bind<ILevelHud>().FromInstance(*hud);
    for (int index : {3, 8}) {
        // The template goes under the inactive holder and stays idle; only its copy is played.
        auto made = LevelTemplateLoader::Create(index, *scene, &holder);
        ASSERT_TRUE(made.has_value()) << made.error();
        (*made)->SetStore(store.get());
        (*made)->SetJobSystem(&jobs);
        // With no parent the copy stands at the root, outside the inactive holder, and is
        // therefore active. The container passed along injects it.
        GameObject& copy = Engine::Instantiate((*made)->gameObject(), nullptr, &container);
        auto* flowLevel = copy.GetComponent<ILevelController>();
        ASSERT_NE(flowLevel, nullptr);
        EXPECT_EQ(flowLevel->LevelIndex(), index);
        ASSERT_TRUE(flowLevel->CreateMap(*world));
        EXPECT_EQ(palette->offered.size(), 1u);  // injected: the copy restricted the palette
        // Emptied so that the next level in the loop is again measured from zero calls.
        palette->offered.clear();
        std::vector<ElementRequireArea*> mine = copy.GetComponentsInChildren<ElementRequireArea>(true);
        // Inactive children must be included, since the template lies under the inactive holder
        // and its widgets would not be found otherwise.
        std::vector<ElementRequireArea*> theirs = (*made)->gameObject().GetComponentsInChildren<ElementRequireArea>(true);
        ASSERT_EQ(mine.size(), theirs.size());
        ASSERT_FALSE(mine.empty());
        for (size_t i = 0; i < mine.size(); ++i) {
            // A copy that still pointed at the template's label or canvas would write its count
            // there. The references must lead into the copy's own tree, and the template's text
            // must still be empty after the copy has started.
            EXPECT_TRUE(mine[i]->_amountText->gameObject().IsChildOf(copy));
            EXPECT_TRUE(mine[i]->_canvasRect->IsChildOf(copy));
            EXPECT_EQ(mine[i]->_amountText->text, "0/" + std::to_string(mine[i]->_requireAmount));
            EXPECT_EQ(theirs[i]->_amountText->text, "");
            // Each area is filled with the material it asks for. After the loop all requirements
            // of the level are met, one widget or two.
            Fill(mine[i]->_area, mine[i]->_requireElement);
        }
        // The check reads the world's buffer, so a frame is run after the fill and before the win
        // is asked for.
        Frame();
        EXPECT_TRUE(flowLevel->CheckWinCondition(Buffer()));
        // Dispose comes before the destruction, and a further frame lets the copy go before the
        // next level uses the same world.
        flowLevel->Dispose();
        Engine::Destroy(&copy);
        Frame();
    }
}

// The shipped worlds: every file parses, holds only known materials, fits the width, and
// every rectangle and point of its template lies inside the grid of the default height.
TEST_F(Templates, ShippedWorldsLoadAndTheirTemplatesFitTheGrid) {
    // Upper limit for the cells of a stored world. Templates are held to a lower height further
    // down, 240 rows.
    const int cells = PixelWorld::width * 342;
    for (int i = 0; i < 10; ++i) {
        auto data = Data::LoadLevelData(TESSARK_CONTENT_DIR, Data::LevelResourceName(i));
        ASSERT_TRUE(data.has_value()) << data.error();
        EXPECT_FALSE(data->elementIdArray.empty());
        EXPECT_LE(static_cast<int>(data->elementIdArray.size()), cells);
        // A stored world consists of whole rows; a remainder would shift every cell after the
        // break.
        EXPECT_EQ(data->elementIdArray.size() % PixelWorld::width, 0u);
        // Each id is an index into the material list, so it must lie from 0 up to, but not
        // including, the list's size.
        for (int32_t id : data->elementIdArray) {
            ASSERT_GE(id, 0);
            ASSERT_LT(id, static_cast<int32_t>(Assets().size()));
        }
        auto text = Engine::Resources::LoadText(LevelTemplateLoader::TemplateResourceName(i));
        ASSERT_TRUE(text.has_value());
        nlohmann::json j = nlohmann::json::parse(*text);
        for (auto it = j.begin(); it != j.end(); ++it) {
            // A widget keeps its rectangle under "area", while a plain rectangle is the value
            // itself. For numbers and booleans contains answers false, so they pass through both
            // checks below untouched.
            const nlohmann::json* r = it->contains("area") ? &it->at("area") : &*it;
            if (r->is_object() && r->contains("xMin")) {
                EXPECT_GE(r->at("xMin").get<int>(), 0) << i << " " << it.key();
                // The maximum is exclusive and may equal the width, whereas a point names a cell
                // and has to stay below it.
                EXPECT_LE(r->at("xMax").get<int>(), PixelWorld::width) << i << " " << it.key();
                EXPECT_GE(r->at("yMin").get<int>(), 0) << i << " " << it.key();
                EXPECT_LE(r->at("yMax").get<int>(), 240) << i << " " << it.key();
            }
            if (r->is_object() && r->contains("x")) {
                EXPECT_GE(r->at("x").get<int>(), 0) << i << " " << it.key();
                EXPECT_LT(r->at("x").get<int>(), PixelWorld::width) << i << " " << it.key();
                EXPECT_LT(r->at("y").get<int>(), 240) << i << " " << it.key();
            }
        }
    }
}

}  // namespace
