#include "meta/Calendar/DailyRewardPopupBuilder.h"

#include "meta/Calendar/MetaUi.h"

namespace Tessark::Handlers {

using namespace Engine;
using namespace MetaUi;

namespace {

std::string PrizeText(const std::vector<DailyRewardElement::Reward>& rewards) {
    std::string text;
    for (const auto& r : rewards) {
        if (!text.empty()) text += "\n";
        if (r.name == "money") text += "$" + std::to_string(r.amount);
        else if (r.name == "spin") text += "x" + std::to_string(r.amount);
        else if (r.name == "element") text += r.metadata;
    }
    return text;
}

DailyRewardElement& BuildTile(GameObject& parent, const std::string& name, int day,
                              const std::vector<DailyRewardElement::Reward>& rewards, Vector2 position) {
    GameObject& tile = parent.CreateChild(name);
    PlaceCentred(tile, position, DailyRewardPopupBuilder::TileSize);
    auto& slot = tile.AddComponent<DailyRewardElement>();
    slot.rewards = rewards;
    const Color looks[3] = {Color::FromBytes(70, 120, 80), Color::FromBytes(250, 196, 60), Color::FromBytes(60, 64, 84)};
    for (int k = 0; k < 3; ++k) {
        GameObject& look = tile.CreateChild(k == 0 ? "Claimed" : k == 1 ? "Claimable" : "Locked");
        look.rectTransform().Stretch();
        AddImage(look, looks[k]).raycastTarget = false;
        look.SetActive(k == 2);
        slot._stateGroups[static_cast<size_t>(k)] = &look;
    }
    GameObject& dayLabel = tile.CreateChild("Day");
    Place(dayLabel, {0, 1}, {1, 1}, {0.5f, 1}, {0, -8}, {-16, 50});
    AddLabel(dayLabel, std::to_string(day), 40).raycastTarget = false;
    GameObject& prize = tile.CreateChild("Prize");
    prize.rectTransform().Stretch(24);
    AddLabel(prize, PrizeText(rewards), 44).raycastTarget = false;
    GameObject& check = slot._stateGroups[0]->CreateChild("Check");
    Place(check, {1, 1}, {1, 1}, {1, 1}, {-8, -8}, {56, 56});
    AddImage(check, Color::White()).raycastTarget = false;
    GameObject& countdown = tile.CreateChild("Countdown");
    Place(countdown, {0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, 40});
    slot.CountdownText = &AddLabel(countdown, "", 28);
    countdown.SetActive(false);
    // The tile itself claims when tapped (only while claimable).
    AddImage(tile, Color::Clear());
    slot._claimBtn = &tile.AddComponent<UI::Button>();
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
    handler._canvasGroup = &group.AddComponent<UI::CanvasGroup>();
    AddImage(group, Color(0, 0, 0, 0.6f));  // the dim behind the panel takes the taps
    GameObject& panel = group.CreateChild("Panel");
    PlaceCentred(panel, {0, 0}, {960, 1300});
    AddImage(panel, Color::FromBytes(34, 38, 58));
    handler._mainPanel = &panel;

    GameObject& title = panel.CreateChild("Title");
    Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-200, 100});
    AddWord(title, "Daily reward", "ui_daily_reward", 64);
    handler._closeBtn = &AddButton(panel, "Close", {410, 580}, {100, 100}, Color::FromBytes(200, 70, 70), "X", "");

    // Three rows of tiles; the seventh (and its spare) sits alone, centred, on the last.
    const int n = static_cast<int>(content.slots.size());
    const float dx = TileSize.x + 20, dy = TileSize.y + 24;
    for (int i = 0; i < n; ++i) {
        const int row = i / 3, col = i % 3;
        const int inRow = std::min(3, n - row * 3);
        Vector2 pos{(static_cast<float>(col) - (inRow - 1) / 2.f) * dx, 330 - static_cast<float>(row) * dy};
        handler._rewardElements.push_back(
            &BuildTile(panel, "Day" + std::to_string(i + 1), i + 1, content.slots[static_cast<size_t>(i)], pos));
    }
    if (content.secondWeekSevenReward) {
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

    group.SetActive(false);
    handler._openBtn = hud.openBtn;
    handler._notifyRewardObj = hud.badge;
    handler._spinText = hud.spinText;
    handler._moneyParticleHandler = hud.money;
    handler._spinParticleHandler = hud.tickets;
    return handler;
}

}  // namespace Tessark::Handlers
