/*
 * Drives one notification platform for the game, reached through the static instance. Initialize
 * has to come before the first SendNotification, because it registers the channel that every
 * notification sent here names. The permission request it starts is kept in a member, which later
 * permission checks read.
 */
#include "meta/Notifications/NotificationHelper.h"

#include "engine/core/Time.h"

using namespace Tessark::Engine;
using namespace Tessark::Notifications;

void NotificationHelper::Awake() { Instance = this; }

void NotificationHelper::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

INotificationPlatform& NotificationHelper::platform() const {
    return _platform ? *_platform : LocalNotificationPlatform::Default();
}

void NotificationHelper::Initialize(bool cancelPendingNotifications) {
    if (!initialized) {
        platform().RegisterNotificationChannel({channelID, "Default Channel", "Generic notifications", Importance::High});
        initialized = true;
    }
    if (cancelPendingNotifications) platform().CancelAllScheduledNotifications();
    // The flag guards the channel only; a new permission request starts on each call.
    RequestPermision(nullptr);
}

void NotificationHelper::SendNotification(const std::string& title, const std::string& text, Duration timeDelayFromNow,
                                          std::optional<std::string> smallIcon, std::optional<std::string> largeIcon,
                                          std::optional<std::string> customData,
                                          std::optional<Duration> repeatInterval) {
    ScheduledNotification n;
    n.title = title;
    n.text = text;
    if (repeatInterval) n.repeatInterval = repeatInterval;
    if (smallIcon) {
        n.smallIcon = std::move(smallIcon);
        n.largeIcon = std::move(largeIcon);
    }
    if (customData) n.intentData = std::move(customData);
    n.fireTime = Time::WallNow() + timeDelayFromNow;
    n.channelId = channelID;
    platform().SendNotification(n);
}

void NotificationHelper::RequestPermision(std::function<void(PermissionStatus)> callback) {
    StartRoutine([this, callback = std::move(callback)](CancellationToken token) {
        return RequestNotificationPermission(callback, std::move(token));
    });
}

Task<void> NotificationHelper::RequestNotificationPermission(std::function<void(PermissionStatus)> callback,
                                                             CancellationToken token) {
    request = platform().CreatePermissionRequest();
    // The routine holds its own reference: a second call replaces the member, and this loop must
    // keep polling the request it began with. With one pending read, the first check waits a frame
    // and the second ends the loop.
    auto current = request;
    while (current->Status() == PermissionStatus::RequestPending) {
        auto frame = NextFrame(token);
        co_await frame;
    }
    if (callback) callback(current->Status());
}

// False before the first request and while one is pending. With the local platform, asking here
// also uses up one of the request's pending reads.
bool NotificationHelper::IsPermissionGranted() const {
    return request && request->Status() == PermissionStatus::Allowed;
}

// Empty also when the notification carried empty data, so the result alone cannot tell that case
// from an ordinary start.
std::string NotificationHelper::AppWasOpenFromNotification() const {
    auto opened = platform().GetLastNotificationIntent();
    if (!opened || !opened->intentData) return {};
    return *opened->intentData;
}
