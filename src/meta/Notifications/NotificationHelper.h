#pragma once
// Wraps the device's local notifications for the game: registers the one channel once
// per run, cancels what is pending, schedules a notification a given time from now and
// runs the permission request frame by frame. The platform is the phone's service, or
// the local stand-in when none is given.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"
#include "meta/Notifications/NotificationPlatform.h"

class NotificationHelper : public Tessark::Engine::Component {
public:
    using Duration = std::chrono::system_clock::duration;
    using PermissionStatus = Tessark::Notifications::PermissionStatus;

    static constexpr const char* channelID = "channel_id";
    // The last helper to wake; cleared when that one is destroyed.
    static inline NotificationHelper* Instance = nullptr;

    NotificationHelper() = default;
    explicit NotificationHelper(Tessark::Notifications::INotificationPlatform* platform) : _platform(platform) {}

    bool initialized = false;
    std::shared_ptr<Tessark::Notifications::PermissionRequest> request;

    void Initialize(bool cancelPendingNotifications);
    // Schedules a notification; the icons are set only with a small icon, the custom
    // data whenever given (an empty text counts).
    void SendNotification(const std::string& title, const std::string& text, Duration timeDelayFromNow,
                          std::optional<std::string> smallIcon, std::optional<std::string> largeIcon,
                          std::optional<std::string> customData, std::optional<Duration> repeatInterval = {});
    void RequestPermision(std::function<void(PermissionStatus)> callback);
    // Asks for permission and waits frame by frame until the answer is known.
    Tessark::Engine::Task<void> RequestNotificationPermission(std::function<void(PermissionStatus)> callback,
                                                              Tessark::Engine::CancellationToken token);
    bool IsPermissionGranted() const;
    // The custom data of the notification that opened the app, or empty.
    std::string AppWasOpenFromNotification() const;

    Tessark::Notifications::INotificationPlatform& platform() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Tessark::Notifications::INotificationPlatform* _platform = nullptr;
};
