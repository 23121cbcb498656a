#pragma once
// Keeps a month of daily reminders ahead of the player: on its first frame it cancels
// every pending notification and schedules thirty, one for each of the next thirty days,
// near the hour of day the game was started, each with a text picked at random.
#include <chrono>
#include <memory>

#include "engine/core/GameObject.h"
#include "meta/Notifications/NotificationConfig.h"

class NotificationManager : public Tessark::Engine::Component {
public:
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr int kReminderDays = 30;

    // Editor data: the reminder texts.
    std::shared_ptr<const NotificationConfig> _data;

    void ScheduleNotification();
    // The local calendar day of dateTarget at 00:00:00 plus hourTarget hours; hours below
    // 0 or from 24 up roll into the neighbouring day.
    static TimePoint GetFireTime(TimePoint dateTarget, int hourTarget);
    void SendNotification(TimePoint fireTime);

protected:
    void Start() override;
};
