/*
 * Loads the notification texts from JSON into a NotificationConfig. Load fetches the text and
 * Parse checks it and collects the valid entries. Neither reports failure to the caller: errors
 * are logged and a default-constructed config is returned, so callers must cope with one that has
 * no loaded texts.
 */
#include "meta/Notifications/NotificationConfig.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/util/Resources.h"

using Tessark::Engine::Log::Error;

NotificationConfig NotificationConfig::Load(std::string_view path) {
    auto text = Tessark::Engine::Resources::LoadText(path);
    if (!text) {
        Error("Notification texts " + std::string(path) + " could not be read: " + text.error());
        return {};
    }
    return Parse(*text, path);
}

NotificationConfig NotificationConfig::Parse(std::string_view json, std::string_view source) {
    // Parsing without exceptions marks broken JSON as discarded, which must be tested before the
    // key lookups.
    auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("notiContents") || !doc["notiContents"].is_array()) {
        Error("Notification texts " + std::string(source) + " are malformed: expected an object with a \"notiContents\" list");
        return {};
    }
    std::vector<NotiContent> contents;
    size_t index = 0;
    for (const auto& entry : doc["notiContents"]) {
        // A broken entry is skipped; the others still serve.
        if (entry.is_object() && entry.contains("Tittle") && entry["Tittle"].is_string() && entry.contains("Des") &&
            entry["Des"].is_string())
            contents.push_back({entry["Tittle"].get<std::string>(), entry["Des"].get<std::string>()});
        else
            Error("Notification texts " + std::string(source) + ": entry " + std::to_string(index) +
                  " needs the texts \"Tittle\" and \"Des\"");
        // Counts skipped entries too, so the logged number is the position in the file: if entry 1
        // is broken, the next is still 2.
        ++index;
    }
    return NotificationConfig(std::move(contents));
}
