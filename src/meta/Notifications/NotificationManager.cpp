/*
 * Turns the moment the game starts into a run of dated reminders. Start readies the helper,
 * ScheduleNotification works out one fire time per day, and SendNotification adds a text and
 * passes it to the helper. The helper must be awake before Start runs, or nothing is scheduled.
 */
#include "meta/Notifications/NotificationManager.h"

#include <exception>
#include <string>

#include "engine/Log.h"
#include "engine/core/Time.h"
#include "engine/util/LocalTime.h"
#include "engine/util/Random.h"
#include "meta/Notifications/NotificationHelper.h"

using namespace Tessark::Engine;

void NotificationManager::Start() {
    if (!NotificationHelper::Instance) {
        Log::Error("No notification helper: reminders are not scheduled");
        return;
    }
    // Initialize comes first: it registers the channel, and its cancelling would wipe reminders
    // scheduled before it.
    NotificationHelper::Instance->Initialize(true);
    ScheduleNotification();
}

NotificationManager::TimePoint NotificationManager::GetFireTime(TimePoint dateTarget, int hourTarget) {
    LocalDateTime day = ToLocal(dateTarget);
    return FromLocal({day.year, day.month, day.day, hourTarget, 0, 0});
}

void NotificationManager::ScheduleNotification() {
    TimePoint now = Time::WallNow();
    LocalDateTime local = ToLocal(now);
    for (int i = 1; i <= kReminderDays; ++i) {
        // Days are counted on the calendar, so month ends and clock changes stay one day apart.
        TimePoint dateTarget = FromLocal({local.year, local.month, local.day + i, 12, 0, 0});
        static constexpr int kOffsets[4] = {-2, 1, -1, 2};  // by i mod 4
        // Started at 20:45, the first four days get 21:00, 19:00, 22:00 and 18:00. Started at
        // 23:10, day 1 asks for hour 24, which is 00:00 of day 2.
        int hourTarget = local.hour + kOffsets[i % 4];
        SendNotification(GetFireTime(dateTarget, hourTarget));
    }
}

void NotificationManager::SendNotification(TimePoint fireTime) {
    if (!_data || _data->NotiContents().empty()) return;
    // Failures are caught per reminder, so the loop still reaches the remaining days.
    try {
        const auto& contents = _data->NotiContents();
        const NotiContent& content = contents[static_cast<size_t>(Random::Range(0, static_cast<int>(contents.size())))];
        NotificationHelper* helper = NotificationHelper::Instance;
        if (!helper) throw std::runtime_error("no notification helper");
        // The helper adds the current time back to this delay, so the two clock reads shift the
        // result slightly.
        helper->SendNotification(content.Tittle, content.Des, fireTime - Time::WallNow(), std::nullopt, std::nullopt,
                                 std::string{}, std::nullopt);
    } catch (const std::exception& e) {
        Log::Error(std::string("Scheduling a reminder failed: ") + e.what());
    }
}
