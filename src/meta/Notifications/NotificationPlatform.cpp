/*
 * Plays the part of a notification service in memory. Channels have to be registered first, since
 * a notification is checked against them before it joins the schedule. Nothing here fires an
 * entry: it stays listed, in the order sent, until a cancel or Reset empties the list. Permission
 * requests are scripted through the public fields.
 */
#include "meta/Notifications/NotificationPlatform.h"

#include <algorithm>

#include "engine/Log.h"
#include "engine/store/KeyValueStore.h"

namespace Tessark::Notifications {
namespace {
using Engine::Log::Info;

// Counts down on reads rather than on time, which is why the counter is mutable in a const method.
// With two pending reads, the first two calls report pending and the third gives the answer; zero
// answers at once.
class LocalPermissionRequest final : public PermissionRequest {
public:
    LocalPermissionRequest(PermissionStatus answer, int pendingReads) : _answer(answer), _pendingReads(pendingReads) {}
    PermissionStatus Status() const override {
        if (_pendingReads > 0) {
            --_pendingReads;
            return PermissionStatus::RequestPending;
        }
        return _answer;
    }

private:
    PermissionStatus _answer;
    mutable int _pendingReads;
};
}  // namespace

LocalNotificationPlatform& LocalNotificationPlatform::Default() {
    static LocalNotificationPlatform platform;
    return platform;
}

void LocalNotificationPlatform::RegisterNotificationChannel(const NotificationChannel& channel) {
    auto same = [&](const NotificationChannel& c) { return c.id == channel.id; };
    // Registering an id again overwrites its entry, so ids stay unique in the list.
    if (auto it = std::find_if(_channels.begin(), _channels.end(), same); it != _channels.end())
        *it = channel;
    else
        _channels.push_back(channel);
    Info("Notifications: channel " + channel.id + " registered");
}

void LocalNotificationPlatform::CancelAllScheduledNotifications() {
    ++_cancelAllCount;
    Info("Notifications: " + std::to_string(_scheduled.size()) + " pending cancelled");
    _scheduled.clear();
}

void LocalNotificationPlatform::SendNotification(const ScheduledNotification& notification) {
    bool known = std::any_of(_channels.begin(), _channels.end(),
                             [&](const NotificationChannel& c) { return c.id == notification.channelId; });
    // The phone drops a notification posted to a channel nobody registered.
    if (!known) {
        Engine::Log::Error("Notifications: unknown channel " + notification.channelId);
        return;
    }
    _scheduled.push_back(notification);
    Info("Notifications: \"" + notification.title + "\" at " + Engine::FormatDate(notification.fireTime));
}

std::shared_ptr<PermissionRequest> LocalNotificationPlatform::CreatePermissionRequest() {
    // The script is copied into the request, so later changes to the fields, Reset included,
    // affect only requests made afterwards.
    return std::make_shared<LocalPermissionRequest>(permissionAnswer, permissionPendingReads);
}

void LocalNotificationPlatform::Reset() {
    _channels.clear();
    _scheduled.clear();
    _cancelAllCount = 0;
    permissionAnswer = PermissionStatus::Allowed;
    permissionPendingReads = 1;
    openedFrom.reset();
}

}  // namespace Tessark::Notifications
