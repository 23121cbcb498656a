/*
 * Tests the unlock popup on a hand-built object tree, with fakes that record what the popup asks
 * of ads and analytics. PopupFixture wires the references, the word table and a preview with its
 * own simulation; a test then typically sets the user's money, opens an item with InitView and
 * clicks a button. Results are read from the user data, the prefs, the fakes' lists and finished,
 * which collects the items announced through onFinishBuyingItem. The script member and ads.outcome
 * steer what the popup gets back, so they have to be set before the call that uses them.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/FrameLoop.h"
#include "engine/store/KeyValueStore.h"
#include "engine/ui/UI.h"
#include "shared/Localize/LocalizeManager.h"
#include "shared/UI/FadeInAndOutUI.h"
#include "sim/TestTables.h"
#include "shared/Models/UserData.h"
#include "world/Unlock/ElementPreviewFacade.h"
#include "world/Unlock/ElementSellingPopupLink.h"
#include "world/Unlock/ElementSellingPopupUI.h"
#include "world/Unlock/ElementTapPreviewAction.h"

using namespace Tessark;
using M = Simulator::PixelMaterialId;
using UI::ElementSellingItem;
using UI::ElementSellingPopupUI;

namespace {

// How the fake ad layer answers a rewarded request.
enum class AdOutcome { Rewarded, Failed, Refused, RewardedTwice };

// The answer comes synchronously, inside ShowReward, after the request is noted. Every outcome
// thus leaves one entry in requests, including the two that never call onReward, so a test can
// tell an unanswered ad from one that was not asked for.
struct FakeUnlockAds final : UI::IUnlockAds {
    AdOutcome outcome = AdOutcome::Rewarded;
    std::vector<std::pair<std::string, std::string>> requests;
    void ShowReward(std::function<void()> onReward, const std::string& placement, const std::string& reward) override {
        requests.emplace_back(placement, reward);
        if (outcome == AdOutcome::Rewarded) onReward();
        if (outcome == AdOutcome::RewardedTwice) {
            onReward();
            onReward();
        }
        // Failed and Refused: the layer never calls the reward back.
    }
};

struct RecordingUnlockAnalytics final : UI::IUnlockAnalytics {
    std::vector<std::pair<std::string, CorvaneSDK::Ads::Core::EventParameters>> events;
    std::vector<std::pair<std::string, std::string>> properties;
    void LogEvent(const std::string& eventName, const CorvaneSDK::Ads::Core::EventParameters& parameters) override {
        events.emplace_back(eventName, parameters);
    }
    void SetUserProperty(const std::string& name, const std::string& value) override {
        properties.emplace_back(name, value);
    }
};

// Needs a running test, since current_test_info() is null outside one; SetUp is early enough. The
// process id and the test name keep parallel processes and neighbouring tests apart.
std::filesystem::path FreshFolder() {
    auto dir = std::filesystem::temp_directory_path() /
               ("tessark-unlock-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    // A value-parameterized test has a slash and an index at the end of its name, so the path can
    // be two levels deep, where create_directory would fail for lack of a parent.
    std::filesystem::create_directories(dir);
    return dir;
}

ElementSellingItem Item(std::string name, int price, std::string key = "") {
    ElementSellingItem item;
    item.name = std::move(name);
    item.price = price;
    item.languageKey = std::move(key);
    // The material is Sand whatever the name says, so an item called Water here still carries
    // Sand. A test that needs another material overrides it, as the spout test does.
    item.elementCreateId = M::Sand;
    item.icon = std::make_shared<Engine::Sprite>();
    return item;
}

struct PopupFixture : ::testing::Test {
    std::filesystem::path dir;
    std::unique_ptr<Engine::PrefsStore> prefs;
    std::unique_ptr<Engine::SaveFileStore> saves;
    Engine::FrameLoop loop;
    Engine::Scene* scene = nullptr;
    Models::UserData user;
    FakeUnlockAds ads;
    RecordingUnlockAnalytics analytics;
    ElementSellingPopupUI* popup = nullptr;
    UI::ElementPreviewFacade* preview = nullptr;
    Game::Utilities::FadeInAndOutUI* notice = nullptr;
    Localize::LocalizeManager* words = nullptr;
    std::shared_ptr<Engine::Sprite> activeFrame = std::make_shared<Engine::Sprite>();
    std::shared_ptr<Engine::Sprite> inactiveFrame = std::make_shared<Engine::Sprite>();
    std::vector<std::string> scriptPaths;
    std::shared_ptr<Data::PreviewDataSO> script;
    std::vector<ElementSellingItem> finished;
    Engine::Jobs::JobSystem jobs{0};

    // The Image is added along with the Button because SetUp later takes the money button's own
    // Image as the frame picture.
    Engine::UI::Button& AddButton(Engine::GameObject& parent, const std::string& name) {
        Engine::GameObject& o = parent.CreateChild(name);
        o.AddComponent<Engine::UI::Image>();
        return o.AddComponent<Engine::UI::Button>();
    }

    void SetUp() override {
        dir = FreshFolder();
        prefs = std::make_unique<Engine::PrefsStore>(dir / "Prefs.json");
        saves = std::make_unique<Engine::SaveFileStore>(dir / "SaveFile.json");
        loop.scenes().Register("Gameplay", [](Engine::Scene&) {});
        scene = loop.scenes().LoadScene("Gameplay");

        Engine::GameObject& wordsObject = scene->CreateGameObject("LocalizeManager");
        wordsObject.SetActive(false);
        words = &wordsObject.AddComponent<Localize::LocalizeManager>();
        words->wordFilePath.clear();
        words->store = saves.get();
        Localize::WordTable table;
        table["Element_Sand"].LanguageList[Localize::Language::English] = "Sand";
        table["Element_Water"].LanguageList[Localize::Language::English] = "Water";
        words->SetWordTable(std::move(table));
        wordsObject.SetActive(true);

        Engine::GameObject& root = scene->CreateGameObject("ElementSellingPopup");
        Engine::GameObject& holder = root.CreateChild("Holder");
        // The popup component sits on the root and the visible parts under Holder, so hiding
        // Holder leaves the component itself on an active object. Starting inactive lets Shown()
        // prove that InitView opened the popup.
        holder.SetActive(false);
        popup = &root.AddComponent<ElementSellingPopupUI>();
        popup->_holder = &holder;
        popup->_buyGroup = &holder.CreateChild("BuyGroup");
        popup->_lockGroup = &holder.CreateChild("LockGroup");
        popup->_staticImageGroup = &holder.CreateChild("StaticImage");
        popup->buyWithAdBtn = &AddButton(*popup->_buyGroup, "BuyWithAd");
        popup->buyWithMoneyBtn = &AddButton(*popup->_buyGroup, "BuyWithMoney");
        popup->closeBtn = &AddButton(holder, "Close");
        popup->_elementNameText = &holder.CreateChild("Name").AddComponent<Engine::UI::Text>();
        popup->_elemPriceText = &holder.CreateChild("Price").AddComponent<Engine::UI::Text>();
        popup->_elementIconImage = &holder.CreateChild("Icon").AddComponent<Engine::UI::Image>();
        popup->_buyWithMoneyActiveFrameImage = popup->buyWithMoneyBtn->GetComponent<Engine::UI::Image>();
        popup->_activeFrameSprite = activeFrame;
        popup->_inactiveFrameSprite = inactiveFrame;
        popup->_inactiveGroupObj = &popup->buyWithMoneyBtn->gameObject().CreateChild("Inactive");
        Engine::GameObject& noticeObject = holder.CreateChild("NotEnoughMoney");
        // Starts off, so that finding it active after a click proves the popup turned it on.
        noticeObject.SetActive(false);
        notice = &noticeObject.AddComponent<Game::Utilities::FadeInAndOutUI>();
        notice->_canvasGroup = &noticeObject.AddComponent<Engine::UI::CanvasGroup>();
        popup->_notEnoughMoneyScaleIn = notice;
        // The preview sits inside the popup's root, so it stands still while the popup is closed.
        Engine::GameObject& previewObject = holder.CreateChild("Preview");
        preview = &previewObject.AddComponent<UI::ElementPreviewFacade>();
        preview->SetJobSystem(&jobs);
        preview->Setup(Simulator::PixelFactory(Simulator::Testing::InertAssets(), 192, 342),
                       Simulator::SimulationTables::Default());
        popup->_simulationPreviewHandler = preview;
        // Reads script at the time of the call, not at set-up, so a test can assign it right up to
        // InitView. The recorded path shows which script the popup looked for, found or not.
        popup->scriptLoader = [this](const std::string& path) -> std::shared_ptr<const Data::PreviewDataSO> {
            scriptPaths.push_back(path);
            return script;
        };
        popup->Construct(user, &ads, &analytics, prefs.get());
        popup->onFinishBuyingItem += [this](const ElementSellingItem& item) { finished.push_back(item); };
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.Step(1.f / 60);
    }
    bool Shown() const { return popup->_holder->activeSelf(); }
    static std::string Param(const CorvaneSDK::Ads::Core::EventParameters& ps, size_t i) {
        return ps.at(i).eventName + "=" + ps.at(i).ValueText();
    }
};

TEST_F(PopupFixture, InitViewFillsTheItemAndShowsThePopup) {
    user.money = 500;
    ElementSellingItem item = Item("Sand", 120, "Element_Sand");
    popup->InitView(item);
    EXPECT_TRUE(Shown());
    EXPECT_EQ(popup->_elementNameText->text, "Sand");
    EXPECT_EQ(popup->_elemPriceText->text, "120");
    EXPECT_EQ(popup->_elementIconImage->sprite, item.icon);
    EXPECT_TRUE(popup->_buyGroup->activeSelf());
    EXPECT_FALSE(popup->_lockGroup->activeSelf());
    EXPECT_EQ(popup->_buyWithMoneyActiveFrameImage->sprite, activeFrame);
    EXPECT_EQ(popup->_elemPriceText->color, ElementSellingPopupUI::ActivePriceColor);
    EXPECT_FALSE(popup->_inactiveGroupObj->activeSelf());
    ASSERT_TRUE(popup->PreviewData().has_value());
    EXPECT_EQ(popup->PreviewData()->name, "Sand");
}

TEST_F(PopupFixture, ShortMoneyLooksInactiveButTheButtonStillAnswersWithTheNotice) {
    // One short of the price, the nearest losing case; together with the test where exactly 120
    // buys the item, it pins the limit to money >= price.
    user.money = 119;
    popup->InitView(Item("Sand", 120, "Element_Sand"));
    EXPECT_EQ(popup->_buyWithMoneyActiveFrameImage->sprite, inactiveFrame);
    EXPECT_EQ(popup->_elemPriceText->color, ElementSellingPopupUI::InactivePriceColor);
    EXPECT_TRUE(popup->_inactiveGroupObj->activeSelf());
    // The inactive look must not disable the button: a click on it is what brings up the notice.
    EXPECT_TRUE(popup->buyWithMoneyBtn->interactable);

    ASSERT_TRUE(popup->buyWithMoneyBtn->SimulateClick());
    EXPECT_TRUE(notice->gameObject().activeSelf());
    EXPECT_DOUBLE_EQ(user.money, 119);
    EXPECT_FALSE(user.HasOwnedElementItem(std::string_view("Sand")));
    EXPECT_TRUE(finished.empty());
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(Shown());
    EXPECT_EQ(prefs->GetInt(ElementSellingPopupUI::TotalCashOutcomeKey), 0);
}

TEST_F(PopupFixture, MoneyEqualToThePriceBuysTheItemAndLeavesNothing) {
    user.money = 120;
    // A total left by earlier purchases: 30 + 120 must give 150, which shows that the popup adds
    // to the stored value and does not overwrite it.
    prefs->SetInt(ElementSellingPopupUI::TotalCashOutcomeKey, 30);
    std::vector<double> announced;
    user.onMoneyChange += [&](double total) { announced.push_back(total); };
    popup->InitView(Item("Sand", 120, "Element_Sand"));
    ASSERT_TRUE(popup->buyWithMoneyBtn->SimulateClick());

    EXPECT_DOUBLE_EQ(user.money, 0);
    // One announcement, carrying the new balance 120 - 120 = 0 and not the amount spent.
    EXPECT_EQ(announced, std::vector<double>{0});
    EXPECT_TRUE(user.HasOwnedElementItem(std::string_view("Sand")));
    EXPECT_FALSE(Shown());
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].name, "Sand");
    EXPECT_EQ(prefs->GetInt(ElementSellingPopupUI::TotalCashOutcomeKey), 150);
    ASSERT_EQ(analytics.properties.size(), 1u);
    EXPECT_EQ(analytics.properties[0], (std::pair<std::string, std::string>{"total_cash_outcome", "150"}));
    ASSERT_EQ(analytics.events.size(), 1u);
    EXPECT_EQ(analytics.events[0].first, "cash_outcome");
    const auto& ps = analytics.events[0].second;
    ASSERT_EQ(ps.size(), 3u);
    EXPECT_EQ(Param(ps, 0), "amount=120");
    EXPECT_EQ(Param(ps, 1), "location=buy_element");
    EXPECT_EQ(Param(ps, 2), "reward=buy_item_Sand");
    // Param compares text, so a number 120 could pass there as well; this makes sure that each
    // value is held as a string.
    for (const auto& p : ps) EXPECT_TRUE(std::holds_alternative<std::string>(p.eventValue)) << p.eventName;
    EXPECT_TRUE(ads.requests.empty());
}

struct AdCase {
    AdOutcome outcome;
    bool unlocks;
};

class AdPathTest : public PopupFixture, public ::testing::WithParamInterface<AdCase> {};

TEST_P(AdPathTest, OnlyAWatchedAdUnlocksAndOnlyOnceWithoutTouchingMoney) {
    const AdCase c = GetParam();
    ads.outcome = c.outcome;
    // 10 against a price of 300 rules out a purchase with money, so an unlock here has to come
    // from the ad.
    user.money = 10;
    popup->InitView(Item("Water", 300, "Element_Water"));
    ASSERT_TRUE(popup->buyWithAdBtn->SimulateClick());

    ASSERT_EQ(ads.requests.size(), 1u);
    EXPECT_EQ(ads.requests[0].first, "reward_buyElement");
    EXPECT_EQ(ads.requests[0].second, "buy_item_Water");
    EXPECT_DOUBLE_EQ(user.money, 10);
    EXPECT_TRUE(analytics.events.empty());
    EXPECT_TRUE(analytics.properties.empty());
    EXPECT_EQ(prefs->GetInt(ElementSellingPopupUI::TotalCashOutcomeKey), 0);
    EXPECT_EQ(user.HasOwnedElementItem(std::string_view("Water")), c.unlocks);
    // For RewardedTwice the callback fires two times, yet one finished item is expected: a
    // repeated reward must not announce the unlock again.
    EXPECT_EQ(finished.size(), c.unlocks ? 1u : 0u);
    EXPECT_EQ(Shown(), !c.unlocks);
}

INSTANTIATE_TEST_SUITE_P(Outcomes, AdPathTest,
                         ::testing::Values(AdCase{AdOutcome::Rewarded, true}, AdCase{AdOutcome::RewardedTwice, true},
                                           AdCase{AdOutcome::Failed, false}, AdCase{AdOutcome::Refused, false}));

TEST_F(PopupFixture, ARewardThatArrivesLateUnlocksTheItemItWasAskedFor) {
    std::function<void()> pending;
    // Stores the callback instead of calling it, which lets the test decide when the reward
    // arrives. The slot points at pending, declared earlier in the test so that it outlives this
    // object.
    struct LateAds final : UI::IUnlockAds {
        std::function<void()>* slot;
        void ShowReward(std::function<void()> onReward, const std::string&, const std::string&) override {
            *slot = std::move(onReward);
        }
    } late;
    late.slot = &pending;
    popup->Construct(user, &late, &analytics, prefs.get());
    popup->InitView(Item("Water", 300, "Element_Water"));
    ASSERT_TRUE(popup->buyWithAdBtn->SimulateClick());
    // The popup now shows Sand while the Water reward is still open. If the callback looked up the
    // current item when it fires, Sand would be unlocked; it has to hold on to the item from the
    // click.
    popup->InitView(Item("Sand", 100, "Element_Sand"));
    ASSERT_TRUE(pending);
    pending();
    EXPECT_TRUE(user.HasOwnedElementItem(std::string_view("Water")));
    EXPECT_FALSE(user.HasOwnedElementItem(std::string_view("Sand")));
    ASSERT_EQ(finished.size(), 1u);
    EXPECT_EQ(finished[0].name, "Water");
}

TEST_F(PopupFixture, CloseButtonOnlyHides) {
    user.money = 1000;
    popup->InitView(Item("Sand", 100, "Element_Sand"));
    ASSERT_TRUE(popup->closeBtn->SimulateClick());
    EXPECT_FALSE(Shown());
    EXPECT_DOUBLE_EQ(user.money, 1000);
    EXPECT_TRUE(finished.empty());
}

TEST_F(PopupFixture, AnItemWithoutATranslationKeepsThePreviousName) {
    popup->InitView(Item("Sand", 100, "Element_Sand"));
    // The word table has no Element_Mystery. The name label then keeps its old text, while the
    // preview data does move on to the new item, so the label alone does not tell which item is
    // open.
    popup->InitView(Item("Mystery", 100, "Element_Mystery"));
    EXPECT_EQ(popup->_elementNameText->text, "Sand");
    EXPECT_EQ(popup->_elemPriceText->text, "100");
    EXPECT_EQ(popup->PreviewData()->name, "Mystery");
}

TEST_F(PopupFixture, ASpoutItemLooksUpItsScriptUnderBothNamesAndNoScriptShowsTheStaticPicture) {
    // The item is named SpoutWaterItem but the path holds SpoutWater, which matches its two
    // material ids, Spout and Water, put together. The script member is still null here, so the
    // lookup finds nothing and the static picture takes the preview's place.
    ElementSellingItem spout = Item("SpoutWaterItem", 50);
    spout.elementCreateId = M::Spout;
    spout.spoutSpawnId = M::Water;
    popup->InitView(spout);
    ASSERT_EQ(scriptPaths.size(), 1u);
    EXPECT_EQ(scriptPaths[0], "PreviewData/SpoutWater/PreviewData");
    EXPECT_TRUE(popup->_staticImageGroup->activeSelf());
    EXPECT_FALSE(preview->gameObject().activeSelf());
}

TEST_F(PopupFixture, AScriptPlaysInThePreviewOnceThePopupShows) {
    auto tap = std::make_shared<Data::ElementTapPreviewAction>();
    tap->material = M::Sand;
    // Set before InitView, which calls the loader; assigned later, it would leave the popup on the
    // static picture.
    script = std::make_shared<Data::PreviewDataSO>();
    script->actions = {tap};
    popup->InitView(Item("Sand", 100, "Element_Sand"));
    EXPECT_EQ(scriptPaths.back(), "PreviewData/Sand/PreviewData");
    EXPECT_FALSE(popup->_staticImageGroup->activeSelf());
    EXPECT_TRUE(preview->gameObject().activeInHierarchy());
    Frames(3);
    // Three frames but one stamp: the tap does not repeat itself on each frame, while the
    // simulation has moved on.
    EXPECT_EQ(tap->StampCount(), 1);
    EXPECT_GT(preview->Simulator().FrameCount(), 0);

    // Closed, the preview stands still.
    popup->Display(false);
    // Frames go on, but closing makes the preview's object inactive in the hierarchy, so its step
    // count must stay where it was.
    const int steps = preview->Simulator().FrameCount();
    Frames(3);
    EXPECT_EQ(preview->Simulator().FrameCount(), steps);
}

TEST_F(PopupFixture, ThePaletteLinkHandsBackThePaletteItemItOpened) {
    UI::ElementSellingPopupLink link(*popup);
    std::vector<Data::ElementItemPtr> unlocked;
    link.onFinishBuyingItem += [&](const Data::ElementItemPtr& item) { unlocked.push_back(item); };
    auto water = std::make_shared<Data::ElementShopItemSO>();
    water->name = "SpoutWater";
    water->elementCreateId = M::Spout;
    water->spoutSpawnId = M::Water;
    water->languageKey = "Element_Water";
    water->price = 40;
    user.money = 40;
    link.InitView(water);
    EXPECT_EQ(scriptPaths.back(), "PreviewData/SpoutWater/PreviewData");
    // The item is named SpoutWater, so the text Water has to come from the word table entry for
    // its language key.
    EXPECT_EQ(popup->_elementNameText->text, "Water");
    ASSERT_TRUE(popup->buyWithMoneyBtn->SimulateClick());
    ASSERT_EQ(unlocked.size(), 1u);
    // Compares shared pointers, so a copy with equal fields would fail; the same object has to
    // come back.
    EXPECT_EQ(unlocked[0], water);
    EXPECT_TRUE(user.HasOwnedElementItem(std::string_view("SpoutWater")));
}

}  // namespace
