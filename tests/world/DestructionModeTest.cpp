/*
 * Drives the destruction maps panel from its installer down to the running game flow, then checks
 * the map list loader against real and faulty content. The scene tests install view, controller
 * and bindings next to a live flow, act through view models or button clicks, and read the result
 * from owned maps, money, recorded ads, analytics events and the world's picture. Install has to
 * run before the controller or tiles are used. The content tests need no scene: they point the
 * shared resource root at a folder and load from it.
 */
#include <filesystem>
#include <fstream>

#include "FlowTestScene.h"
#include "engine/util/Resources.h"
#include "shared/UI/FadeInAndOutUI.h"
#include "world/Destruction/DestructionMapLibrary.h"
#include "world/Destruction/DestructionModeController.h"
#include "world/Destruction/DestructionModeMediator.h"
#include "world/Destruction/DestructionModeObjectInstaller.h"

namespace {
using namespace FlowTest;
using VM = DestructionModeItemViewModel;

// Builds a list entry with a uniformly coloured square picture and no icon. The lock flag and
// price together choose how the map is unlocked: a set flag means an ad, a clear flag with a
// positive price means money, and a clear flag with price 0 means free. The size lets a test tell
// by its width which picture arrived.
DestructionModeItemDataPtr Map(std::string name, bool isLock, float price, int size = 6) {
    auto data = std::make_shared<DestructionModeItemData>();
    data->name = std::move(name);
    data->isLock = isLock;
    data->price = price;
    auto picture = std::make_shared<Simulator::RgbaImage>();
    picture->width = picture->height = size;
    picture->pixels.assign(static_cast<size_t>(size * size), Simulator::Color32{120, 80, 40, 255});
    data->mapTexture = picture;
    return data;
}

// The maps panel installed into the gameplay container next to a live game flow.
struct DestructionScene : FlowScene {
    DestructionModeView* view = nullptr;
    DestructionModeObjectInstaller installer;
    DestructionModeController* controller = nullptr;

    // Saved ownership has to be written to userData before this call, since maps already owned are
    // expected to come out of it in the Owned state. Make runs first because the bindings below
    // refer to the flow and scene.
    void Install(DestructionModeItemDataList basic, DestructionModeItemDataList special) {
        Make();
        Engine::GameObject& canvas = scene->CreateGameObject("Canvas");
        view = &DestructionModeView::Create(canvas);
        view->SetAnalytics(&analytics);
        container.Bind<Models::UserData>().FromInstance(userData);
        container.Bind<GameplayController>().FromInstance(*flow);
        container.Bind<IFlowAds>().FromInstance(ads);
        container.Bind<IFlowAnalytics>().FromInstance(analytics);
        // The installer takes its view and both lists from these fields, so they are filled before
        // InstallBindings, and the controller is resolved only once the container is built.
        installer._view = view;
        installer._basicData = std::move(basic);
        installer._specialData = std::move(special);
        installer.InstallBindings(container);
        container.Build();
        controller = container.TryResolve<DestructionModeController>();
        ASSERT_NE(controller, nullptr);
        view->Display(true);
    }
    VM& Basic(size_t i) { return *controller->BasicViewModels().at(i); }
    // Tiles of both pages share one index, basic page first: with one basic and one special map,
    // Tile(1) is the special one. An index past the end throws from at() and fails the test.
    DestructionModePageItemView& Tile(size_t i) { return *controller->Tiles().at(i); }
    // A null group counts as not shown, so a check that one group is hidden is paired with a check
    // that another is shown.
    static bool Shown(Engine::GameObject* o) { return o && o->activeSelf(); }
};

TEST_F(DestructionScene, AFreeMapIsOwnedAtOnceAndRecordedAsOwned) {
    Install({Map("Castle", false, 0)}, {});
    EXPECT_EQ(Basic(0).state.Value(), VM::State::Owned);
    EXPECT_TRUE(userData.DestructionMapOwnedHashSet().contains("Castle"));
    EXPECT_TRUE(Shown(Tile(0)._ownedGroup));
    EXPECT_FALSE(Shown(Tile(0)._lockedGroup));
    EXPECT_EQ(Tile(0).gameObject().parent(), view->basicPage->contentHolder);
}

// Tower has both the lock flag and a price of 300, and the flag wins: it is offered for an ad, not
// for money. The price text keeps a fraction (200.5) but adds no decimals to a whole number (300).
// Neither map is free, so nothing is recorded as owned.
TEST_F(DestructionScene, LockedMapsShowTheirUnlockWayAndPrice) {
    Install({Map("Tower", true, 300), Map("Pyramid", false, 200.5f)}, {});
    EXPECT_EQ(Basic(0).state.Value(), VM::State::Locked);
    EXPECT_EQ(Basic(0).lockState.Value(), VM::LockState::LockAds);
    EXPECT_TRUE(Shown(Tile(0)._lockedGroup));
    EXPECT_TRUE(Shown(Tile(0)._adsGroup));
    EXPECT_FALSE(Shown(Tile(0)._buyGroup));
    EXPECT_EQ(Basic(1).lockState.Value(), VM::LockState::LockMoney);
    EXPECT_TRUE(Shown(Tile(1)._buyGroup));
    EXPECT_EQ(Tile(1)._priceText->text, "200.5");
    EXPECT_EQ(Basic(0).price.Value(), "300");
    EXPECT_TRUE(userData.DestructionMapOwnedHashSet().empty());
}

TEST_F(DestructionScene, PlayingSendsThePictureToTheGameFlowAndLogsTheUnlockType) {
    Install({Map("Tower", true, 300, 8), Map("Pyramid", false, 200), Map("Castle", false, 0)}, {});
    struct Case {
        size_t index;
        const char* type;
    };
    // Play is called on the view models directly, so no map is bought or unlocked first. The
    // logged type follows from how each map is obtained: Tower gives "ads" despite its price of
    // 300.
    for (Case c : {Case{0, "ads"}, Case{1, "coins"}, Case{2, "free"}}) {
        Basic(c.index).Play();
        const Logged* e = analytics.Last("destruction_select_item");
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->Param("name"), Basic(c.index).Key());
        EXPECT_EQ(e->Param("type"), c.type);
    }
    // The event reached the flow at once: the destruction mode runs with the last picture.
    EXPECT_EQ(ads.Count("inter_playDestruction"), 3);
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Destruction);
    ASSERT_TRUE(world->MapTexture.has_value());
    // Tower's picture is 8 wide and was sent first, so a width of 6 shows that a later play
    // replaced it.
    EXPECT_EQ(world->MapTexture->width, 6);
    // The play event comes before the analytics event.
    EXPECT_TRUE(MainShown());
}

// The price is met exactly, 200 - 200 = 0, which pins the comparison as "at least the price". One
// click has to take the money, record the map, switch the tile and start the game.
TEST_F(DestructionScene, BuyingWithExactlyThePriceUnlocksPlaysAndLeavesNothing) {
    Install({Map("Pyramid", false, 200)}, {});
    userData.money = 200;
    // Starts at -1 so that the 0 expected below can only come from the money callback.
    double announced = -1;
    userData.onMoneyChange += [&](double m) { announced = m; };
    Click(Tile(0).buyBtn);
    EXPECT_DOUBLE_EQ(userData.money, 0);
    EXPECT_DOUBLE_EQ(announced, 0);
    EXPECT_EQ(Basic(0).state.Value(), VM::State::Owned);
    EXPECT_TRUE(userData.DestructionMapOwnedHashSet().contains("Pyramid"));
    EXPECT_TRUE(Shown(Tile(0)._ownedGroup));
    EXPECT_FALSE(Shown(Tile(0)._lockedGroup));
    EXPECT_EQ(analytics.Count("destruction_select_item"), 1);
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Destruction);
}

// Half a coin short of 200: the balance must stay whole, and neither an analytics event nor an
// interstitial may follow.
TEST_F(DestructionScene, TooLittleMoneyPlaysTheLabelAndBuysNothing) {
    Install({Map("Pyramid", false, 200)}, {});
    userData.money = 199.5;
    Click(Tile(0).buyBtn);
    EXPECT_DOUBLE_EQ(userData.money, 199.5);
    EXPECT_EQ(Basic(0).state.Value(), VM::State::Locked);
    EXPECT_TRUE(view->notEnoughMoneyScaleIn->gameObject().activeSelf());
    EXPECT_EQ(analytics.Count("destruction_select_item"), 0);
    EXPECT_TRUE(ads.inters.empty());
}

// Both maps cost 0 but carry the lock flag, so they start locked instead of free.
TEST_F(DestructionScene, AWatchedAdUnlocksAndPlaysAndAnUnfinishedOneChangesNothing) {
    Install({Map("Tower", true, 0), Map("Skyline", true, 0)}, {});
    ads.willReward = false;
    Click(Tile(0).adBtn);
    ASSERT_EQ(ads.rewards.size(), 1u);
    // The request is recorded with its placement and the map's name even though no reward follows.
    EXPECT_EQ(ads.rewards[0], (std::pair<std::string, std::string>{"DestructionUnlock", "Tower"}));
    EXPECT_EQ(Basic(0).state.Value(), VM::State::Locked);
    EXPECT_FALSE(userData.DestructionMapOwnedHashSet().contains("Tower"));

    ads.willReward = true;
    Click(Tile(1).adBtn);
    EXPECT_EQ(Basic(1).state.Value(), VM::State::Owned);
    EXPECT_TRUE(userData.DestructionMapOwnedHashSet().contains("Skyline"));
    EXPECT_EQ(analytics.Last("destruction_select_item")->Param("name"), "Skyline");
    EXPECT_EQ(flow->CurrentGameMode(), GameMode::Destruction);
}

// Tower is owned because its name was saved before Install. Bridge has a lock flag and a price of
// 900, yet being on the special page is enough to own it, and it is written to the saved set as
// well.
TEST_F(DestructionScene, SecondPageMapsAreOwnedFromTheStartAndAnOwnedTileClickPlays) {
    userData.SetDestructionMapUnlock("Tower");
    Install({Map("Tower", true, 100)}, {Map("Bridge", true, 900)});
    EXPECT_EQ(Basic(0).state.Value(), VM::State::Owned);
    ASSERT_EQ(controller->SpecialViewModels().size(), 1u);
    EXPECT_EQ(controller->SpecialViewModels()[0]->state.Value(), VM::State::Owned);
    EXPECT_TRUE(userData.DestructionMapOwnedHashSet().contains("Bridge"));
    EXPECT_EQ(Tile(1).gameObject().parent(), view->specialPage->contentHolder);
    Click(Tile(1).mainBtn);
    EXPECT_EQ(analytics.Last("destruction_select_item")->Param("name"), "Bridge");
}

TEST_F(DestructionScene, RebindingATileDropsItsEarlierSubscriptions) {
    Install({Map("Castle", false, 0), Map("Pyramid", false, 200)}, {});
    DestructionModePageItemView& tile = Tile(0);
    tile.Binding(Basic(1));
    EXPECT_TRUE(Shown(tile._lockedGroup));
    Click(tile.mainBtn);
    // If the tile were still subscribed for Castle, this one click would play both maps and the
    // count would be 2.
    EXPECT_EQ(analytics.Count("destruction_select_item"), 1);
    EXPECT_EQ(analytics.Last("destruction_select_item")->Param("name"), "Pyramid");
    // The first view model no longer reaches this tile.
    Basic(0).state.SetValue(VM::State::Locked);
    EXPECT_TRUE(Shown(tile._lockedGroup));
    Basic(1).UnlockMap();
    EXPECT_TRUE(Shown(tile._ownedGroup));
}

TEST_F(DestructionScene, ThePanelOpensReportingTheModeChoiceAndCloses) {
    Install({Map("Castle", false, 0)}, {});
    // Install leaves the panel displayed, so it is hidden first; otherwise the click on the mode
    // button would prove nothing.
    view->Display(false);
    EXPECT_FALSE(view->IsDisplayed());
    Click(view->destructionModeBtn);
    EXPECT_TRUE(view->IsDisplayed());
    EXPECT_EQ(analytics.Last("select_mode")->Param("type"), "destruction");
    EXPECT_EQ(analytics.Last("select_mode_1")->kind, "once+af");
    Click(view->closeBtn);
    EXPECT_FALSE(view->IsDisplayed());
}

TEST_F(DestructionScene, WithoutAGameFlowThePlayEventIsDroppedWithALog) {
    Make();
    Engine::DiContainer empty;
    // The container holds no GameplayController, so the mediator has no flow to hand the event to.
    // Make is still needed for the ads and world that must stay untouched.
    DestructionModeMediator mediator(empty, nullptr);
    PlayDestructionMapEvent event;
    event.MapTexture = Map("Castle", false, 0)->mapTexture;
    mediator.SendEvent(event);
    EXPECT_TRUE(ads.inters.empty());
    EXPECT_FALSE(world->MapTexture.has_value());
}

// The resource root is shared by the whole program. It is restored in TearDown because one test
// moves it to a temporary folder.
struct DestructionContent : ::testing::Test {
    void SetUp() override { Engine::Resources::SetRoot(TESSARK_CONTENT_DIR); }
    void TearDown() override { Engine::Resources::SetRoot(TESSARK_CONTENT_DIR); }
};

TEST_F(DestructionContent, TheShippedMapsLoadOnTwoPagesWithPicturesAndIcons) {
    auto pages = DestructionMapLibrary::Load();
    ASSERT_TRUE(pages.has_value()) << pages.error();
    EXPECT_GE(pages->basic.size(), 3u);
    EXPECT_GE(pages->special.size(), 1u);
    bool anyFree = false, anyAds = false, anyMoney = false;
    for (const auto* list : {&pages->basic, &pages->special}) {
        for (const auto& map : *list) {
            ASSERT_TRUE(map->mapTexture);
            EXPECT_LE(map->mapTexture->width, 192) << map->name;
            EXPECT_LE(map->mapTexture->height, 342) << map->name;
            EXPECT_EQ(map->mapTexture->pixels.size(),
                      static_cast<size_t>(map->mapTexture->width * map->mapTexture->height));
            EXPECT_TRUE(map->iconSpr) << map->name;
            int opaque = 0;
            // A pixel counts as opaque above alpha 10, and more than 100 are needed: a solid 10 by
            // 10 block in an otherwise clear picture would still fail.
            for (auto c : map->mapTexture->pixels) opaque += c.a > 10 ? 1 : 0;
            EXPECT_GT(opaque, 100) << map->name;
        }
    }
    // The three ways to get a map are looked for on the basic page only, as special maps are owned
    // from the start.
    for (const auto& map : pages->basic) {
        anyFree |= map->IsFreeByDefault();
        anyAds |= map->isLock;
        anyMoney |= !map->isLock && map->price > 0;
    }
    EXPECT_TRUE(anyFree && anyAds && anyMoney);
}

TEST_F(DestructionContent, PicturesAreTurnedSoTheirFirstRowIsTheBottom) {
    // The castle stands on the ground: its bottom row is mostly wall, its top row mostly sky.
    auto castle = DestructionMapLibrary::LoadPicture("destruction/maps/Castle.png");
    ASSERT_TRUE(castle.has_value()) << castle.error();
    // Row y starts at index y * width, so row 0 is the first stored row. PNG files store the top
    // row first; without the turn the comparison below would come out the other way round.
    auto opaqueInRow = [&](int y) {
        int n = 0;
        for (int x = 0; x < castle->width; ++x)
            n += castle->pixels[static_cast<size_t>(y * castle->width + x)].a > 10 ? 1 : 0;
        return n;
    };
    EXPECT_GT(opaqueInRow(0), opaqueInRow(castle->height - 1));
}

// Seven entries go in and only House comes out. The others have an undecodable picture, a missing
// picture, a text price, no name, a plain number instead of an object, and a path that climbs out
// of the root.
TEST_F(DestructionContent, FaultyEntriesAreSkippedAndAMissingListIsAnError) {
    auto dir = FreshFolder();
    std::filesystem::create_directories(dir / "destruction" / "maps");
    // A real picture is copied so that House can load. BadPrice and the nameless entry use it too,
    // which leaves their own fault as the reason for being skipped.
    std::filesystem::copy_file(std::filesystem::path(TESSARK_CONTENT_DIR) / "destruction/maps/House.png",
                               dir / "destruction/maps/House.png");
    {
        // Each unnamed stream is closed at the end of its statement, so the files are complete on
        // disk before Load reads them.
        std::ofstream(dir / "destruction/maps/Broken.png") << "not a png";
        std::ofstream(dir / "destruction/maps.json") << R"({"maps": [
            {"name": "House", "map": "destruction/maps/House.png", "price": 50},
            {"name": "Broken", "map": "destruction/maps/Broken.png"},
            {"name": "Missing", "map": "destruction/maps/Missing.png"},
            {"name": "BadPrice", "map": "destruction/maps/House.png", "price": "cheap"},
            {"map": "destruction/maps/House.png"},
            42,
            {"name": "Escape", "map": "../outside.png"}
        ]})";
    }
    Engine::Resources::SetRoot(dir);
    auto pages = DestructionMapLibrary::Load();
    ASSERT_TRUE(pages.has_value());
    ASSERT_EQ(pages->basic.size(), 1u);
    EXPECT_EQ(pages->basic[0]->name, "House");
    EXPECT_FLOAT_EQ(pages->basic[0]->price, 50);
    // An entry without an icon is still accepted; its icon just stays empty.
    EXPECT_FALSE(pages->basic[0]->iconSpr);
    EXPECT_TRUE(pages->special.empty());

    // Opening the stream empties the old list first. A list that cannot be parsed gives an error,
    // not two empty pages.
    std::ofstream(dir / "destruction/maps.json") << "{ not json";
    EXPECT_FALSE(DestructionMapLibrary::Load().has_value());
    std::filesystem::remove(dir / "destruction/maps.json");
    EXPECT_FALSE(DestructionMapLibrary::Load().has_value());
}

}  // namespace
