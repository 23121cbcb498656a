/*
 * Assembles the popup from the prize content and connects its parts to one DailySpinFacade. The
 * facade sits on the root while the popup's panel and strip hang under Group, so hiding Group
 * leaves the facade itself active. The strip collects its slots in content order before ApplyTo
 * passes on the settings, and the facade's pointers must be filled before it is constructed.
 */
#include "meta/Spin/DailySpinPopupBuilder.h"

#include "meta/Calendar/MetaUi.h"
#include "shared/Hud/HudWidgets.h"

namespace Tessark::Handlers {

using namespace Engine;
using namespace MetaUi;
namespace Widgets = Tessark::UI::HudWidgets;

DailySpinFacade& DailySpinPopupBuilder::Build(GameObject& parent, const Spins::SpinPrizeTable& content,
                                              const DailySpinHudParts& hud) {
    GameObject& root = parent.CreateChild("DailySpinPopup");
    root.rectTransform().Stretch();

    GameObject& group = root.CreateChild("Group");
    group.rectTransform().Stretch();
    auto& canvasGroup = group.AddComponent<Engine::UI::CanvasGroup>();
    AddImage(group, Color(0, 0, 0, 0.6f));
    GameObject& panel = group.CreateChild("Panel");
    PlaceCentred(panel, {0, 0}, {1000, 1100});
    Widgets::Card(panel);
    GameObject& title = panel.CreateChild("Title");
    Place(title, {0, 1}, {1, 1}, {0.5f, 1}, {0, -30}, {-200, 100});
    AddWord(title, "Lucky spin", "ui_lucky_spin", 64);

    // The strip measures its centre from the canvas's left edge: it spans the whole screen
    // width (and so its wrap-around happens at the screen's edges), level with the panel.
    GameObject& stripView = group.CreateChild("Strip");
    // A centred slot grows by the strip's default 0.25, so 240 becomes 300, the height given here.
    Place(stripView, {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 180}, {0, 300});
    auto& strip = stripView.AddComponent<Spins::DailySpinHandler>();
    strip._elementSize = {240, 240};
    strip._spacing = 24;
    GameObject& holder = stripView.CreateChild("Content");
    // The width is 0 here because the strip's set-up writes it from the slot count: 8 slots give 8
    // * (240 + 24) = 2112.
    Place(holder, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {0, 240});
    strip._contentHolder = &holder;
    for (size_t i = 0; i < content.slots.size(); ++i) {
        GameObject& o = holder.CreateChild("Slot" + std::to_string(i));
        // Anchor and pivot sit at the left edge because the strip writes each slot's left edge as
        // its x; another pivot would put the drawn prize off centre.
        Place(o, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, strip._elementSize);
        auto& slot = o.AddComponent<Spins::DailySpinElement>();
        slot.rewards = content.slots[i].rewards;
        slot.rate = content.slots[i].rate;
        // The strip scales this child but sets the size of the slot itself, so growth near the
        // centre does not disturb the spacing.
        GameObject& visual = o.CreateChild("Visual");
        visual.rectTransform().Stretch();
        // Only the first reward sets the look. Money of 500 reads $500; anything else gets the
        // ticket glyph, so 2 spins read x2 and a slot without rewards x0.
        const bool money = !slot.rewards.empty() && slot.rewards[0].type == "money";
        // A skinned tile: coins in gold, tickets in blue, the prize's glyph over its amount.
        auto& face = AddImage(visual, money ? Widgets::Gold : Color::FromBytes(120, 160, 250));
        Widgets::Skin(face);
        face.sliceScale = 1;
        face.raycastTarget = false;
        GameObject& picture = visual.CreateChild("Picture");
        Place(picture, {0, 0.42f}, {1, 0.92f}, {0.5f, 0.5f}, {0, 0}, {-40, -8});
        Widgets::Glyph(picture, money ? "money" : "ticket", Widgets::Ink, 0);
        GameObject& label = visual.CreateChild("Prize");
        Place(label, {0, 0.06f}, {1, 0.44f}, {0.5f, 0.5f}, {0, 0}, {-24, 0});
        const int amount = slot.rewards.empty() ? 0 : slot.rewards[0].amount;
        auto& prize = AddLabel(label, (money ? "$" : "x") + std::to_string(amount), 60);
        prize.raycastTarget = false;
        prize.bold = true;
        prize.color = Widgets::Ink;
        slot._visualHolder = &visual;
        strip._elements.push_back(&slot);
    }
    // Must follow the loop, since ApplyTo works on the slots already in the strip. Rewards and
    // rates are written again with the same values; the start index and the shuffle flag are set
    // only here.
    content.ApplyTo(strip);
    GameObject& marker = panel.CreateChild("Marker");
    PlaceCentred(marker, {0, 360}, {72, 72});
    Widgets::Glyph(marker, "pointer", Color::FromBytes(230, 60, 60), 0);

    auto& facade = root.AddComponent<DailySpinFacade>();
    facade._canvasGroup = &canvasGroup;
    facade._mainPanel = &panel;
    facade._dailySpinHandler = &strip;
    // The marker doubles as the spawn target handed to both fly-ins.
    facade._rewardSpawnTarget = &marker;
    GameObject& tickets = panel.CreateChild("Tickets");
    PlaceCentred(tickets, {0, -40}, {400, 80});
    // The tickets held: the ticket glyph beside their count.
    GameObject& ticketGlyph = tickets.CreateChild("Glyph");
    // The glyph ends 8 left of the middle and the count begins 8 right of it, a gap of 16 whatever
    // the number's length.
    Place(ticketGlyph, {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {-8, 0}, {80, 64});
    Widgets::Glyph(ticketGlyph, "ticket", Widgets::Paper, 0);
    GameObject& ticketCount = tickets.CreateChild("Count");
    Place(ticketCount, {0.5f, 0}, {1, 1}, {0, 0.5f}, {8, 0}, {0, 0});
    auto& count = AddLabel(ticketCount, "0", 48);
    count.alignment = Engine::UI::TextAnchor::MiddleLeft;
    count.bold = true;
    facade._spinAmountText = &count;
    facade._closeBtn = &AddButton(panel, "Close", {440, 490}, {100, 100}, Color::FromBytes(200, 70, 70), "X", "");

    GameObject& freeGroup = panel.CreateChild("FreeSpinGroup");
    // Both groups share this spot, as do the two buttons inside the spin group; the facade's
    // UpdateView decides which is shown.
    PlaceCentred(freeGroup, {0, -250}, {600, 200});
    facade._freeSpinGroup = &freeGroup;
    facade._freeSpinBtn = &AddButton(freeGroup, "FreeSpin", {0, 0}, {440, 140}, Color::FromBytes(80, 190, 100), "Free", "ui_free");
    GameObject& spinGroup = panel.CreateChild("SpinGroup");
    PlaceCentred(spinGroup, {0, -250}, {800, 300});
    facade._spinGroup = &spinGroup;
    facade._spinBtn = &AddButton(spinGroup, "Spin", {0, 20}, {440, 140}, Color::FromBytes(80, 150, 230), "Spin", "ui_spin");
    facade._rewardSpinBtn =
        &AddButton(spinGroup, "WatchAd", {0, 20}, {440, 140}, Color::FromBytes(230, 140, 60), "Watch ad", "ui_watch_ad");
    GameObject& countdown = spinGroup.CreateChild("Countdown");
    PlaceCentred(countdown, {0, -110}, {600, 70});
    facade._countdownText = &AddLabel(countdown, "", 44);
    spinGroup.SetActive(false);

    GameObject& blocker = root.CreateChild("ScreenBlocker");
    blocker.rectTransform().Stretch();
    AddImage(blocker, Color::Clear());  // takes every tap while the strip moves
    blocker.SetActive(false);
    facade._screenBlocker = &blocker;

    group.SetActive(false);
    // With the default hud these four stay null, which the facade allows by testing each before
    // use.
    facade._openBtn = hud.openBtn;
    facade._notifyFreeSpinObj = hud.badge;
    facade._moneyParticleHandler = hud.money;
    facade._spinParticleHandler = hud.tickets;
    return facade;
}

}  // namespace Tessark::Handlers
