/*
 * Builds the check-in popup as a tree of objects and wires its parts into a DailyRewardHandler,
 * which decides at run time what is shown. Each slot of the table becomes a tile whose three looks
 * are all made up front, so a change of state only toggles objects. Tiles go into the handler's
 * list in calendar order, since the stored claim index counts along it. The HUD parts come from
 * the caller; user data and the palette are left for the handler's injection.
 */
#include "meta/Calendar/DailyRewardPopupBuilder.h"

#include <algorithm>

#include "engine/graphics/SpriteFile.h"
#include "meta/Calendar/MetaUi.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark::Handlers {

using namespace Engine;
using namespace MetaUi;
namespace Widgets = Tessark::UI::HudWidgets;

namespace {

// The amounts the tile spells out: money and tickets; an element shows its picture instead.
std::string PrizeText(const std::vector<DailyRewardElement::Reward>& rewards) {
    // Money 500 and spin 2 give "$500" and "x2" on two lines. Elements add nothing, so a slot with
    // only elements gives an empty string, which BuildLook takes as a sign to leave out the prize
    // label.
    std::string text;
    for (const auto& r : rewards) {
        std::string line;
        if (r.name == "money") line = "$" + std::to_string(r.amount);
        else if (r.name == "spin") line = "x" + std::to_string(r.amount);
        if (line.empty()) continue;
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

// The picture of one reward: the coin or ticket glyph, or the element's own icon.
std::shared_ptr<Sprite> RewardPicture(const DailyRewardElement::Reward& r) {
    // An element whose icon cannot be loaded shows a gift. Any name other than "element" and
    // "spin" gets the money glyph.
    if (r.name == "element") {
        if (auto icon = LoadContentSprite("icons/" + r.metadata + ".png")) return *icon;
        return Widgets::GlyphSprite("gift");
    }
    return Widgets::GlyphSprite(r.name == "spin" ? "ticket" : "money");
}

struct TileLook {
    const char* name;
    Color face, ink;
};

// One look of a tile: its skinned face in the look's colour, with the day, the pictures of
// the rewards and their amounts drawn in the look's ink.
GameObject& BuildLook(GameObject& tile, const TileLook& look, int day, const std::vector<DailyRewardElement::Reward>& rewards) {
    GameObject& o = tile.CreateChild(look.name);
    o.rectTransform().Stretch();
    auto& face = AddImage(o, look.face);
    Widgets::Skin(face);
    // The face, labels and pictures ignore raycasts so that a tap reaches the button on the tile
    // itself.
    face.raycastTarget = false;
    GameObject& dayLabel = o.CreateChild("Day");
    Place(dayLabel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-24, 48});
    auto& dayText = AddLabel(dayLabel, std::to_string(day), 38);
    dayText.color = look.ink;
    dayText.bold = true;
    dayText.raycastTarget = false;
    const std::string amounts = PrizeText(rewards);
    // The pictures side by side in a band under the day, the amounts below them.
    GameObject& pictures = o.CreateChild("Pictures");
    // Without amounts the band starts at 0.12 instead of 0.40 and takes the space the label would
    // have used.
    Place(pictures, {0, amounts.empty() ? 0.12f : 0.40f}, {1, 0.78f}, {0.5f, 0.5f}, {0, 0}, {-28, 0});
    const size_t n = std::max<size_t>(1, rewards.size());
    for (size_t k = 0; k < rewards.size(); ++k) {
        GameObject& p = pictures.CreateChild("Picture");
        // Each picture gets an equal share of the width: two rewards span 0 to 0.5 and 0.5 to 1.
        Place(p, {float(k) / float(n), 0}, {float(k + 1) / float(n), 1}, {0.5f, 0.5f}, {0, 0}, {-6, -6});
        // White keeps an element icon's own colours, while glyphs are tinted with the look's ink.
        auto& image = AddImage(p, rewards[k].name == "element" ? Color::White() : look.ink, RewardPicture(rewards[k]));
        image.preserveAspect = true;
        image.raycastTarget = false;
        // With no sprite the image is made transparent instead of showing its tint.
        if (!image.sprite) image.color.a = 0;
    }
    if (!amounts.empty()) {
        GameObject& prize = o.CreateChild("Prize");
        Place(prize, {0, 0.04f}, {1, 0.42f}, {0.5f, 0.5f}, {0, 0}, {-20, 0});
        auto& text = AddLabel(prize, amounts, 40);
        text.color = look.ink;
        text.bold = true;
        text.raycastTarget = false;
    }
    return o;
}

DailyRewardElement& BuildTile(GameObject& parent, const std::string& name, int day,
                              const std::vector<DailyRewardElement::Reward>& rewards, Vector2 position) {
    GameObject& tile = parent.CreateChild(name);
    PlaceCentred(tile, position, DailyRewardPopupBuilder::TileSize);
    auto& slot = tile.AddComponent<DailyRewardElement>();
    slot.rewards = rewards;
    // Claimed tiles sink back under a tick; today's stands out in gold; the days to come wait in slate.
    const TileLook looks[3] = {{"Claimed", Color::FromBytes(58, 112, 76), Color::FromBytes(196, 230, 204)},
                               {"Claimable", Widgets::Gold, Widgets::Ink},
                               {"Locked", Color::FromBytes(66, 72, 98), Widgets::Paper}};
    // The looks follow the order of DailyRewardElement::State, because SwitchState uses the
    // state's number as the index.
    for (int k = 0; k < 3; ++k) {
        GameObject& look = BuildLook(tile, looks[k], day, rewards);
        // Locked shows first, matching the slot's initial _state.
        look.SetActive(k == 2);
        slot._stateGroups[static_cast<size_t>(k)] = &look;
    }
    // A child of the claimed look, so the tick shows and hides with it.
    GameObject& check = slot._stateGroups[0]->CreateChild("Check");
    Place(check, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-30, -30}, {64, 64});
    auto& disc = AddImage(check, Color::FromBytes(80, 190, 100), Widgets::DotSprite());
    disc.raycastTarget = false;
    Widgets::Glyph(check, "check", Color::White(), 14);
    GameObject& countdown = tile.CreateChild("Countdown");
    Place(countdown, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 40});
    slot.CountdownText = &AddLabel(countdown, "", 28);
    countdown.SetActive(false);
    // The tile itself claims when tapped (only while claimable).
    AddImage(tile, Color::Clear());
    slot._claimBtn = &tile.AddComponent<Engine::UI::Button>();
    return slot;
}

}  // namespace

DailyRewardHandler& DailyRewardPopupBuilder::Build(GameObject& parent, const DailyRewardTable& content,
                                                   const DailyRewardHudParts& hud) {
    GameObject& root = parent.CreateChild("DailyRewardPopup");
    root.rectTransform().Stretch();
    auto& handler = root.AddComponent<DailyRewardHandler>();

    GameObject& group = root.CreateChild("Group");
    group.rectTransform().Stretch();
    handler._canvasGroup = &group.AddComponent<Engine::UI::CanvasGroup>();
    AddImage(group, Color(0, 0, 0, 0.6f));  // the dim behind the panel takes the taps
    GameObject& panel = group.CreateChild("Panel");
    PlaceCentred(panel, {0, 0}, {960, 1300});
    Widgets::Card(panel);
    handler._mainPanel = &panel;

    GameObject& title = panel.CreateChild("Title");
    Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-200, 100});
    AddWord(title, "Daily reward", "ui_daily_reward", 64);
    handler._closeBtn = &AddButton(panel, "Close", {410, 580}, {100, 100}, Color::FromBytes(200, 70, 70), "X", "");
    // The spin tickets the player holds, at the top left: the ticket prizes add to it.
    GameObject& tickets = panel.CreateChild("Tickets");
    Place(tickets, {0, 1}, {0, 1}, {0, 1}, {30, -34}, {200, 92});
    AddImage(tickets, Color::FromBytes(40, 115, 230), Widgets::PillSprite()).raycastTarget = false;
    GameObject& ticket = tickets.CreateChild("Ticket");
    Place(ticket, {0, 0}, {0.45f, 1}, {0.5f, 0.5f}, {6, 0}, {0, 0});
    Widgets::Glyph(ticket, "ticket", Color::White(), 14).raycastTarget = false;
    GameObject& count = tickets.CreateChild("Count");
    Place(count, {0.4f, 0}, {1, 1}, {0.5f, 0.5f}, {-8, 0}, {0, -12});
    Engine::UI::Text& countText = AddLabel(count, "0", 56);
    countText.raycastTarget = false;
    // The "0" stands until Construct passes the real count to UpdateSpin.
    handler._spinText = &countText;

    // Three rows of tiles; the seventh (and its spare) sits alone, centred, on the last.
    const int n = static_cast<int>(content.slots.size());
    const float dx = TileSize.x + 20, dy = TileSize.y + 24;
    for (int i = 0; i < n; ++i) {
        const int row = i / 3, col = i % 3;
        // The last row is centred by its own length. With seven slots, i = 6 gives row 2, col 0
        // and inRow 1, so x is 0; eight slots would put the last two at -dx/2 and +dx/2.
        const int inRow = std::min(3, n - row * 3);
        Vector2 pos{(static_cast<float>(col) - (inRow - 1) / 2.f) * dx, 330 - static_cast<float>(row) * dy};
        handler._rewardElements.push_back(
            &BuildTile(panel, "Day" + std::to_string(i + 1), i + 1, content.slots[static_cast<size_t>(i)], pos));
    }
    if (content.secondWeekSevenReward) {
        // The spare takes the seventh tile's place and number, as CheckReward shows one and hides
        // the other. With fewer than seven slots it uses the middle of the third row.
        Vector2 pos = n > DailyRewardHandler::SeventhSlot
                          ? handler._rewardElements[DailyRewardHandler::SeventhSlot]->gameObject().rectTransform().anchoredPosition
                          : Vector2{0, 330 - 2 * dy};
        auto& spare = BuildTile(panel, "Day7Spare", DailyRewardHandler::SeventhSlot + 1, *content.secondWeekSevenReward, pos);
        spare.gameObject().SetActive(false);
        handler._secondWeekSevenReward = &spare;
    }

    GameObject& claimGroup = panel.CreateChild("ClaimGroup");
    Place(claimGroup, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {600, 140});
    handler._claimGroup = &claimGroup;
    handler._claimBtn = &AddButton(claimGroup, "Claim", {0, 0}, {420, 130}, Color::FromBytes(80, 190, 100), "Claim", "ui_claim");
    // Shares its place with the claim group; CheckDailyReward shows at most one of the two.
    GameObject& countdownGroup = panel.CreateChild("CountdownGroup");
    Place(countdownGroup, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 60}, {700, 160});
    GameObject& comeBack = countdownGroup.CreateChild("ComeBack");
    Place(comeBack, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60});
    AddWord(comeBack, "Come back tomorrow", "ui_come_back_tomorrow", 40);
    GameObject& countdownText = countdownGroup.CreateChild("Countdown");
    Place(countdownText, {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 90});
    handler._countdownText = &AddLabel(countdownText, "", 64);
    handler._countdownGroup = &countdownGroup;
    countdownGroup.SetActive(false);

    // Only the group starts hidden; the root stays active because it carries the handler, whose
    // Start sets the badge and countdown while the popup is closed.
    group.SetActive(false);
    // To be set before Start, which attaches the open button's listener once. The handler tests
    // each of these four for null before use.
    handler._openBtn = hud.openBtn;
    handler._notifyRewardObj = hud.badge;
    handler._moneyParticleHandler = hud.money;
    handler._spinParticleHandler = hud.tickets;
    return handler;
}

}  // namespace Tessark::Handlers
