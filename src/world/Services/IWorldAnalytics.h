#pragma once
// The analytics events the world's buttons send; the stand-in keeps their names.
#include <string>
#include <string_view>
#include <vector>

namespace Tessark {

class IWorldAnalytics {
public:
    virtual ~IWorldAnalytics() = default;
    virtual void LogEvent(std::string_view eventName) = 0;
};

class RecordingWorldAnalytics final : public IWorldAnalytics {
public:
    std::vector<std::string> events;
    void LogEvent(std::string_view eventName) override { events.emplace_back(eventName); }
};

}  // namespace Tessark
