#pragma once
// The device's local notifications as the game uses them: one registered channel,
// notifications scheduled for a moment, cancelling every pending one, the permission
// request and the notification that opened the app. LocalNotificationPlatform stands in
// for the phone's service: it keeps the schedule in memory and logs every change.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Tessark::Notifications {

enum class Importance { None, Low, Default, High };

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    Importance importance = Importance::Default;
};

struct ScheduledNotification {
    std::string title;
    std::string text;
    std::chrono::system_clock::time_point fireTime;
    std::optional<std::string> smallIcon;
    std::optional<std::string> largeIcon;
    std::optional<std::string> intentData;
    std::optional<std::chrono::system_clock::duration> repeatInterval;
    std::string channelId;
};

enum class PermissionStatus { RequestPending, Denied, Allowed, NotificationsBlocked };

class PermissionRequest {
public:
    virtual ~PermissionRequest() = default;
    virtual PermissionStatus Status() const = 0;
};

class INotificationPlatform {
public:
    virtual ~INotificationPlatform() = default;
    virtual void RegisterNotificationChannel(const NotificationChannel& channel) = 0;
    virtual void CancelAllScheduledNotifications() = 0;
    virtual void SendNotification(const ScheduledNotification& notification) = 0;
    virtual std::shared_ptr<PermissionRequest> CreatePermissionRequest() = 0;
    // The notification the app was opened from, if any.
    virtual std::optional<ScheduledNotification> GetLastNotificationIntent() const = 0;
};

class LocalNotificationPlatform final : public INotificationPlatform {
public:
    // The program-wide stand-in used when no platform is given.
    static LocalNotificationPlatform& Default();

    void RegisterNotificationChannel(const NotificationChannel& channel) override;
    void CancelAllScheduledNotifications() override;
    void SendNotification(const ScheduledNotification& notification) override;
    std::shared_ptr<PermissionRequest> CreatePermissionRequest() override;
    std::optional<ScheduledNotification> GetLastNotificationIntent() const override { return openedFrom; }

    const std::vector<NotificationChannel>& channels() const { return _channels; }
    const std::vector<ScheduledNotification>& scheduled() const { return _scheduled; }
    int cancelAllCount() const { return _cancelAllCount; }
    // Empties the schedule and the channels and restores the scripted answers.
    void Reset();

    // Scripting: the answer the permission request settles on, and after how many status
    // reads it stops being pending.
    PermissionStatus permissionAnswer = PermissionStatus::Allowed;
    int permissionPendingReads = 1;
    std::optional<ScheduledNotification> openedFrom;

private:
    std::vector<NotificationChannel> _channels;
    std::vector<ScheduledNotification> _scheduled;
    int _cancelAllCount = 0;
};

}  // namespace Tessark::Notifications
