#pragma once
// The reminder texts: a content list of title and body pairs from which each scheduled
// reminder draws one at random. Read from "notifications/NotificationConfig.json"; a
// faulty file is logged and yields an empty list, so nothing gets scheduled.
#include <string>
#include <string_view>
#include <vector>

struct NotiContent {
    std::string Tittle;
    std::string Des;
};

class NotificationConfig {
public:
    static constexpr const char* kResourcePath = "notifications/NotificationConfig.json";

    NotificationConfig() = default;
    explicit NotificationConfig(std::vector<NotiContent> contents) : _notiContents(std::move(contents)) {}
    // The shipped list; empty (and logged) when the file is missing or malformed.
    static NotificationConfig Load(std::string_view path = kResourcePath);
    // Parses the JSON text {"notiContents": [{"Tittle": ..., "Des": ...}, ...]}.
    static NotificationConfig Parse(std::string_view json, std::string_view source);

    const std::vector<NotiContent>& NotiContents() const { return _notiContents; }

private:
    std::vector<NotiContent> _notiContents;
};
