/*
 * Runs the trail-effect and background pickers inside a whole test scene. Choices enter as keys
 * stored in a UserData or as simulated taps. The results are read back from those keys, the items'
 * select frames, the drawing component and the background renderer. Loading the scene is what
 * applies stored keys, so a test sets them before Build() and resolves the controllers only after
 * it. The last group of tests needs no scene and checks how the JSON lists and hex colours are
 * parsed.
 */
#include <gtest/gtest.h>

#include "MetaTestSupport.h"
#include "engine/graphics/Texture.h"
#include "meta/Pickers/BackgroundContextInstaller.h"
#include "meta/Pickers/BackgroundController.h"
#include "meta/Pickers/DrawVfxContextInstaller.h"
#include "meta/Pickers/DrawVfxController.h"
#include "meta/Pickers/PickerContent.h"
#include "shared/Models/UserData.h"

using namespace MetaTest;
using Tessark::Background::BackgroundContextInstaller;
using Tessark::Background::BackgroundContextView;
using Tessark::Background::BackgroundController;
using Tessark::Background::BackgroundItemDataSO;
using Tessark::Background::BackgroundItemView;
using Tessark::Background::BackgroundSelectionService;
using Tessark::Brushes::DrawVfxContextInstaller;
using Tessark::Brushes::DrawVfxContextView;
using Tessark::Brushes::DrawVfxController;
using Tessark::Brushes::DrawVfxItemData;
using Tessark::Brushes::DrawVfxItemView;
using Tessark::Brushes::DrawVfxSelectionService;
using Tessark::Brushes::DrawVisual;

namespace {

// An item template as the pickers' pages hold it: a button with an icon and a select frame.
template <class View>
View& MakeItem(GameObject& parent, const std::string& name, bool active) {
    GameObject& o = parent.CreateChild(name);
    auto& view = o.AddComponent<View>();
    auto* button = &o.AddComponent<UI::Button>();
    auto* icon = &o.CreateChild("Icon").AddComponent<UI::Image>();
    GameObject* frame = &o.CreateChild("Selected");
    // The frame starts hidden, so a frame that shows in a test was switched on by the picker, also
    // on the clear item.
    frame->SetActive(false);
    // The two view types name their icon field differently. The branch has to be chosen at compile
    // time, because with a plain if both assignments would be compiled for each view type and one
    // of them would name a missing member.
    if constexpr (std::is_same_v<View, DrawVfxItemView>) view.iconImage = icon;
    else view.bgIconImage = icon;
    view.button = button;
    view.m_selectGroup = frame;
    o.SetActive(active);
    return view;
}

// The raw pointers stay null until Build() has run the scene's builder. The key fields of user may
// be set earlier, which is how a test describes a player who already made a choice.
struct PickerFixture : MetaFixture {
    Tessark::Models::UserData user;
    std::vector<DrawVfxItemData> effects;
    std::vector<BackgroundItemDataSO> colours{{"BgRed", Color(1, 0, 0, 1)}, {"BgBlue", Color(0, 0, 1, 1)}};
    DrawVfxContextView* drawView = nullptr;
    BackgroundContextView* bgView = nullptr;
    DrawVisual* visual = nullptr;
    SpriteRenderer* bgRenderer = nullptr;
    Scene* scene = nullptr;

    void Build() {
        loop.scenes().Register("S", [this](Scene& s) {
            // The scene works on the fixture's own user object, so a key written by a tap can be
            // read straight from user.
            s.container().Bind<Tessark::Models::UserData>().FromInstance(user);
            GameObject& cam = s.CreateGameObject("Camera");
            auto& camera = cam.AddComponent<Camera>();
            // Half the height of the camera's view in world units. The drag test relies on it: the
            // top edge of the screen lies at y = 5.
            camera.orthographicSize = 5;
            GameObject& trails = s.CreateGameObject("Trails");
            // The order of the entries matters to the tests: sparkle is index 0 and ember is index
            // 1, both in effects and in the controller's view models and item views.
            auto content = Tessark::Pickers::PickerContent::ParseTrailEffects(
                R"({"effects": [{"key": "sparkle", "color": "#FFE066"}, {"key": "ember", "color": "#FF6B35"}]})", "test");
            // This has to come before the installer below is made, since effects is still empty
            // until now and the installer takes it as an argument.
            effects = Tessark::Pickers::PickerContent::BuildTrailEffects(*content, trails);
            GameObject& visualObject = s.CreateGameObject("DrawVisual");
            visual = &visualObject.AddComponent<DrawVisual>();
            visual->m_mainCam = &camera;
            GameObject& bg = s.CreateGameObject("Background");
            bgRenderer = &bg.AddComponent<SpriteRenderer>();

            GameObject& canvas = s.CreateGameObject("Canvas");
            canvas.AddComponent<UI::Canvas>();
            GameObject& drawPage = canvas.CreateChild("DrawPage");
            drawView = &drawPage.AddComponent<DrawVfxContextView>();
            drawView->itemViewTemplate = &MakeItem<DrawVfxItemView>(drawPage, "Template", false);
            drawView->drawPageContentHolder = &drawPage.CreateChild("Content");
            drawView->itemViewClear = &MakeItem<DrawVfxItemView>(drawPage, "Clear", true);
            drawView->drawVisual = visual;
            GameObject& bgPage = canvas.CreateChild("BgPage");
            bgView = &bgPage.AddComponent<BackgroundContextView>();
            bgView->itemViewTemplate = &MakeItem<BackgroundItemView>(bgPage, "Template", false);
            bgView->bgPageContentHolder = &bgPage.CreateChild("Content");
            bgView->itemViewClear = &MakeItem<BackgroundItemView>(bgPage, "Clear", true);
            bgView->bgRenderer = bgRenderer;
            // The page starts hidden, as a settings tab would.
            bgPage.SetActive(false);
            // The installers come last because their arguments are the view pointers and lists
            // filled in above. Made earlier, they would be handed null views.
            s.AddInstaller(std::make_unique<DrawVfxContextInstaller>(drawView, effects));
            s.AddInstaller(std::make_unique<BackgroundContextInstaller>(bgView, colours));
        });
        scene = loop.scenes().LoadScene("S");
        // A quarter of a second of frames passes before a test looks at the scene, so the start-up
        // work is done by then.
        Run(0.25f);
    }
    // Usable only after Build(), because scene is null before it.
    DrawVfxController& Trails() { return scene->container().Resolve<DrawVfxController>(); }
    BackgroundController& Backgrounds() { return scene->container().Resolve<BackgroundController>(); }
    // The auto parameter lets one helper serve both view types, which share no base here but both
    // have m_selectGroup.
    bool ClearFrameShown(auto* view) const { return view->m_selectGroup->activeSelf(); }
};

TEST_F(PickerFixture, WithNothingStoredNothingIsChosen) {
    Build();
    ASSERT_EQ(Trails().ItemViews().size(), 2u);
    ASSERT_EQ(Backgrounds().ItemViews().size(), 2u);
    for (auto& vm : Trails().ViewModels()) EXPECT_FALSE(vm->IsSelected.Value());
    for (auto& vm : Backgrounds().ViewModels()) EXPECT_FALSE(vm->IsSelected.Value());
    EXPECT_TRUE(ClearFrameShown(drawView->itemViewClear));
    EXPECT_TRUE(ClearFrameShown(bgView->itemViewClear));
    EXPECT_EQ(visual->DrawVfx, nullptr);
    EXPECT_EQ(bgRenderer->color, Color::Black());
    // The clear item previews what it leads to: its icon has the same black that the renderer
    // shows when no background is chosen.
    EXPECT_EQ(bgView->itemViewClear->bgIconImage->color, Color::Black());
    for (auto& e : effects) EXPECT_FALSE(e.go->activeSelf());
}

// "ember" and "BgBlue" are both the second entry of their lists, so index 1 must be selected and
// index 0 must not. A picker that just took the first item would fail here.
TEST_F(PickerFixture, TheStoredChoiceIsAppliedAtStart) {
    user.selectDrawVfx = "ember";
    user.selectBackground = "BgBlue";
    Build();
    EXPECT_TRUE(Trails().ViewModels()[1]->IsSelected.Value());
    EXPECT_FALSE(Trails().ViewModels()[0]->IsSelected.Value());
    EXPECT_EQ(visual->DrawVfx, effects[1].go);
    EXPECT_TRUE(Trails().ItemViews()[1]->m_selectGroup->activeSelf());
    EXPECT_FALSE(Trails().ItemViews()[0]->m_selectGroup->activeSelf());
    EXPECT_FALSE(ClearFrameShown(drawView->itemViewClear));
    EXPECT_EQ(bgRenderer->color, Color(0, 0, 1, 1));
    EXPECT_TRUE(Backgrounds().ItemViews()[1]->m_selectGroup->activeSelf());
    EXPECT_FALSE(ClearFrameShown(bgView->itemViewClear));
}

// A key that matches no entry leads to the same state as no key: no effect, a black background and
// the frame on the clear item.
TEST_F(PickerFixture, AStoredKeyThatNamesNoItemIsNoChoice) {
    user.selectDrawVfx = "retired-effect";
    user.selectBackground = "BgGone";
    Build();
    EXPECT_EQ(visual->DrawVfx, nullptr);
    EXPECT_EQ(bgRenderer->color, Color::Black());
    EXPECT_TRUE(ClearFrameShown(drawView->itemViewClear));
    EXPECT_TRUE(ClearFrameShown(bgView->itemViewClear));
}

TEST_F(PickerFixture, EveryCopiedItemViewHasItsOwnWidgets) {
    Build();
    auto& views = Trails().ItemViews();
    // Item views are copies of one template, and their references must point into the copy. If
    // they still pointed at the template's children, both views would share one frame and
    // selecting either would light both.
    EXPECT_NE(views[0]->m_selectGroup, views[1]->m_selectGroup);
    EXPECT_NE(views[0]->button, drawView->itemViewTemplate->button);
    EXPECT_TRUE(views[0]->m_selectGroup->IsChildOf(views[0]->gameObject()));
    EXPECT_EQ(views[0]->iconImage->sprite, effects[0].icon);
    EXPECT_EQ(views[1]->iconImage->sprite, effects[1].icon);
    EXPECT_EQ(Backgrounds().ItemViews()[0]->bgIconImage->color, Color(1, 0, 0, 1));
    // The template is inactive, so a copy shows only if it was activated after being made.
    EXPECT_TRUE(views[0]->gameObject().activeSelf());
    EXPECT_TRUE(views[0]->gameObject().IsChildOf(*drawView->drawPageContentHolder));
}

TEST_F(PickerFixture, TappingItemsChoosesThemAndTheClearItemChoosesNothing) {
    Build();
    auto& views = Trails().ItemViews();
    views[0]->button->SimulateClick();
    EXPECT_EQ(user.selectDrawVfx, "sparkle");
    EXPECT_EQ(visual->DrawVfx, effects[0].go);
    // Choosing an effect also switches its object on, while the previous one must go off: after
    // the second tap, effects[0] is hidden again.
    EXPECT_TRUE(effects[0].go->activeSelf());
    EXPECT_FALSE(ClearFrameShown(drawView->itemViewClear));
    views[1]->button->SimulateClick();
    EXPECT_EQ(user.selectDrawVfx, "ember");
    EXPECT_FALSE(effects[0].go->activeSelf());
    EXPECT_FALSE(views[0]->m_selectGroup->activeSelf());
    EXPECT_TRUE(views[1]->m_selectGroup->activeSelf());
    drawView->itemViewClear->button->SimulateClick();
    // Choosing nothing is stored as an empty key, the same state the first test starts from.
    EXPECT_EQ(user.selectDrawVfx, "");
    EXPECT_EQ(visual->DrawVfx, nullptr);
    EXPECT_FALSE(effects[1].go->activeSelf());
    EXPECT_FALSE(Trails().ViewModels()[1]->IsSelected.Value());
    EXPECT_TRUE(ClearFrameShown(drawView->itemViewClear));

    bgView->gameObject().SetActive(true);  // the background tab opens
    // These views exist although the page was inactive while the scene started; the first test
    // counts two of them without opening the page.
    auto& bgViews = Backgrounds().ItemViews();
    bgViews[0]->button->SimulateClick();
    EXPECT_EQ(user.selectBackground, "BgRed");
    EXPECT_EQ(bgRenderer->color, Color(1, 0, 0, 1));
    bgView->itemViewClear->button->SimulateClick();
    EXPECT_EQ(user.selectBackground, "");
    EXPECT_EQ(bgRenderer->color, Color::Black());
}

TEST_F(PickerFixture, AClearedChoiceStaysClearedAfterARestart) {
    user.selectDrawVfx = "sparkle";
    Build();
    drawView->itemViewClear->button->SimulateClick();
    // The restart is played by a round trip through JSON, without a second scene. The empty key
    // has to survive it, or the old effect would come back.
    auto saved = user.ToJson();
    auto restored = Tessark::Models::UserData::FromJson(saved);
    EXPECT_EQ(restored.selectDrawVfx, "");
}

TEST_F(PickerFixture, TappingTheChosenItemAgainChangesNothing) {
    Build();
    auto& service = scene->container().Resolve<DrawVfxSelectionService>();
    int notifications = 0;
    // Subscribing reports the current value at once, so the counter is already 1 before the first
    // tap and 2 after it.
    auto sub = service.Selected().Subscribe([&](const auto&) { ++notifications; });
    Trails().ItemViews()[0]->button->SimulateClick();
    EXPECT_EQ(notifications, 2);  // the current value, then the choice
    user.selectDrawVfx = "marker";  // anything written now would show
    // The key is now "marker" while the service still holds sparkle. If the second tap were
    // handled as a new choice, the key would turn back to "sparkle" and the counter would reach 3.
    Trails().ItemViews()[0]->button->SimulateClick();
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(user.selectDrawVfx, "marker");
    EXPECT_TRUE(effects[0].go->activeSelf());
    // The callback holds a reference to the local counter, so the subscription has to end before
    // the test returns.
    sub->Dispose();
}

TEST_F(PickerFixture, TheTrailFollowsTheFingerUntilItLifts) {
    user.selectDrawVfx = "sparkle";
    Build();
    GameObject* effect = effects[0].go;
    // Plays one frame. The input is fed after BeginFrame and before Step, so that the step sees it
    // as this frame's input, and the clock and the loop move by the same 0.02 seconds.
    auto frame = [&](auto feed) {
        Input::BeginFrame();
        feed();
        clock.Advance(0.02);
        loop.Step(0.02f);
    };
    frame([] { Input::PointerDown({540, 960}); });  // the top-right corner of the screen
    EXPECT_TRUE(visual->IsDragging());
    EXPECT_TRUE(effect->activeSelf());
    Vector3 p = effect->rectTransform().localPosition;
    // The view is 5 units high from centre to edge, and its half width follows from the 540 by 960
    // screen: 5 * 540 / 960 = 2.8125. The corner is therefore at (2.8125, 5).
    EXPECT_NEAR(p.x, 5 * 540.f / 960.f, 1e-4);
    EXPECT_NEAR(p.y, 5, 1e-4);
    EXPECT_FLOAT_EQ(p.z, 0);
    // Half of 540 by 960 is the middle of the screen, which maps to the world origin.
    frame([] { Input::SetPointerPosition({270, 480}); });
    EXPECT_NEAR(effect->rectTransform().localPosition.x, 0, 1e-4);
    EXPECT_NEAR(effect->rectTransform().localPosition.y, 0, 1e-4);
    frame([] { Input::PointerUp({270, 480}); });
    EXPECT_FALSE(effect->activeSelf());
    EXPECT_FALSE(visual->IsDragging());
    // With nothing chosen a touch shows nothing.
    drawView->itemViewClear->button->SimulateClick();
    frame([] { Input::PointerDown({100, 100}); });
    EXPECT_FALSE(effect->activeSelf());
    frame([] { Input::PointerUp({100, 100}); });
}

TEST(PickerContentTest, ColoursAreReadFromHexText) {
    using Tessark::Pickers::PickerContent;
    EXPECT_EQ(PickerContent::ParseColor("#FF0000"), Color(1, 0, 0, 1));
    // Lower-case digits are accepted, and an eighth-digit form carries alpha: 80 in hex is 128, so
    // alpha is 128 / 255, about 0.5. With six digits alpha is 1.
    auto c = PickerContent::ParseColor("#00ff0080");
    ASSERT_TRUE(c);
    EXPECT_FLOAT_EQ(c->a, 128 / 255.f);
    // In order: no text, no leading #, four digits, letters that are not hex digits, seven digits
    // and ten digits.
    for (const char* bad : {"", "FF0000", "#FF00", "#GG0000", "#FF0000F", "#FF0000FFFF"})
        EXPECT_FALSE(PickerContent::ParseColor(bad)) << bad;
}

TEST(PickerContentTest, BadEntriesAreLeftOutWithALoggedError) {
    using Tessark::Pickers::PickerContent;
    Log::Capture log;
    // Only entry 0 survives. Entry 1 has no colour, 2 has an empty name, 3 repeats the name A, 4
    // has a colour that is not hex text and 5 is not an object. Messages locate an entry by the
    // caller's label and its index, as in bg.backgrounds[1].
    auto list = PickerContent::ParseBackgrounds(
        R"({"backgrounds": [{"name": "A", "color": "#112233"}, {"name": "B"}, {"name": "", "color": "#000000"},
                            {"name": "A", "color": "#445566"}, {"name": "C", "color": "blue"}, 7]})",
        "bg");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->size(), 1u);
    EXPECT_EQ((*list)[0].name, "A");
    EXPECT_TRUE(log.Contains("bg.backgrounds[1]"));
    EXPECT_TRUE(log.Contains("used twice"));
    auto trails = PickerContent::ParseTrailEffects(R"({"effects": [{"key": "x", "color": "#FFFFFF", "size": -1}]})", "t");
    ASSERT_TRUE(trails);
    // A negative size drops the entry but not the list: parsing succeeds with nothing in it.
    // Broken JSON, or a list that is not an array, fails as a whole instead.
    EXPECT_TRUE(trails->empty());
    EXPECT_FALSE(PickerContent::ParseBackgrounds("{oops", "bg"));
    EXPECT_FALSE(PickerContent::ParseTrailEffects(R"({"effects": 3})", "t"));
}

TEST(PickerContentTest, TheShippedListsLoad) {
    Resources::SetRoot(TESSARK_CONTENT_DIR);
    using Tessark::Pickers::PickerContent;
    Log::Capture log;
    auto bgs = PickerContent::LoadBackgrounds();
    ASSERT_TRUE(bgs) << bgs.error();
    EXPECT_GE(bgs->size(), 4u);
    auto trails = PickerContent::LoadTrailEffects();
    ASSERT_TRUE(trails) << trails.error();
    EXPECT_GE(trails->size(), 4u);
    // Entries left out are only logged and loading still succeeds, so each captured message counts
    // as a failure. Otherwise a list could lose an entry and still pass the size checks.
    for (auto& m : log.Messages()) ADD_FAILURE() << m;
}

}  // namespace
