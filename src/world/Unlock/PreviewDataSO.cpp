/*
 * Turns a preview script in JSON into a list of timed actions. Load finds and reads the text and
 * FromJson parses it, building each entry through ReadAction and the small field readers. The
 * readers leave a missing field at its default and report an unusable one through a shared error
 * string. A fault in the script's own fields rejects all of it, while a faulty action is logged
 * and left out.
 */
#include "world/Unlock/PreviewDataSO.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/util/Resources.h"
#include "world/Unlock/ElementDragPreviewAction.h"
#include "world/Unlock/ElementHoldPreviewAction.h"
#include "world/Unlock/ElementTapPreviewAction.h"

namespace Tessark::Data {

using Simulator::PixelMaterialId;
using nlohmann::json;

namespace {

std::string Where(std::string_view sourceName) {
    return sourceName.empty() ? std::string("preview script") : "preview script \"" + std::string(sourceName) + "\"";
}

// Reads an optional field into `out`; false (with the reason) when present but unusable.
bool ReadFloat(const json& o, const char* key, float& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    // Whole numbers pass as well, so a script may write 1 for 1.0.
    if (!it->is_number()) {
        error = std::string("\"") + key + "\" is not a number";
        return false;
    }
    out = it->get<float>();
    return true;
}

bool ReadInt(const json& o, const char* key, int& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    // The test is on the JSON type, so 5 is accepted but 5.0 is refused.
    if (!it->is_number_integer()) {
        error = std::string("\"") + key + "\" is not an integer";
        return false;
    }
    // The value is read in 64 bits so that the range test sees it before it is narrowed;
    // 3000000000 would not fit an int.
    const auto v = it->get<int64_t>();
    if (v < -100000 || v > 100000) {
        error = std::string("\"") + key + "\" is out of range";
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

bool ReadMaterial(const json& o, const char* key, PixelMaterialId& out, std::string& error) {
    auto it = o.find(key);
    if (it == o.end()) return true;
    if (!it->is_string()) {
        error = std::string("\"") + key + "\" is not a material name";
        return false;
    }
    auto id = Simulator::ParsePixelMaterialId(it->get<std::string>());
    if (!id) {
        error = std::string("\"") + key + "\" names no material: " + it->get<std::string>();
        return false;
    }
    out = *id;
    return true;
}

// Fills the fields that the action classes share by name but not through their base class, so the
// action type is a template parameter. The chain stops at the first unusable field, and error then
// holds the reason for that one.
template <class Action>
bool ReadShape(const json& o, Action& a, std::string& error) {
    bool ok = ReadMaterial(o, "material", a.material, error) && ReadFloat(o, "x", a.x, error) &&
              ReadFloat(o, "y", a.y, error) && ReadInt(o, "drawRange", a.drawRange, error);
    // The duration is read only for action types that have such a member. The tap action has none,
    // so a duration in its entry is ignored.
    if constexpr (requires { a.duration; }) ok = ok && ReadFloat(o, "duration", a.duration, error);
    return ok;
}

// Returns null with the reason in error when the entry cannot be used. A new action type needs its
// own branch here, matched by the exact text of its type field.
std::shared_ptr<PreviewAction> ReadAction(const json& o, std::string& error) {
    if (!o.is_object()) {
        error = "an action is not an object";
        return nullptr;
    }
    auto type = o.find("type");
    if (type == o.end() || !type->is_string()) {
        error = "an action has no \"type\"";
        return nullptr;
    }
    std::shared_ptr<PreviewAction> action;
    const std::string name = type->get<std::string>();
    bool ok = false;
    if (name == "ElementTapPreviewAction") {
        auto a = std::make_shared<ElementTapPreviewAction>();
        ok = ReadShape(o, *a, error);
        action = a;
    } else if (name == "ElementHoldPreviewAction") {
        auto a = std::make_shared<ElementHoldPreviewAction>();
        ok = ReadShape(o, *a, error);
        action = a;
    } else if (name == "ElementDragPreviewAction") {
        auto a = std::make_shared<ElementDragPreviewAction>();
        ok = ReadShape(o, *a, error);
        action = a;
    } else {
        error = "unknown action type " + name;
        return nullptr;
    }
    // These two fields belong to the base class and are read once for every type. A failure at any
    // field drops the whole action, so a half-filled one is not returned.
    ok = ok && ReadMaterial(o, "spawnMaterial", action->spawnMaterial, error) && ReadFloat(o, "delay", action->delay, error);
    return ok ? action : nullptr;
}

}  // namespace

// A spout's key is its own name followed directly by that of the material it emits, so each kind
// of spout can have its own script. For other elements the second argument has no effect.
std::string PreviewDataSO::ResourcePath(PixelMaterialId elementCreateId, PixelMaterialId spoutSpawnId) {
    std::string key(Simulator::ToString(elementCreateId));
    if (elementCreateId == PixelMaterialId::Spout) key += Simulator::ToString(spoutSpawnId);
    return "PreviewData/" + key + "/PreviewData";
}

std::expected<PreviewDataSO, std::string> PreviewDataSO::FromJson(std::string_view text, std::string_view sourceName) {
    // The false argument turns exceptions off, so malformed text comes back as a discarded value,
    // which the next line tests.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::unexpected(Where(sourceName) + " is not a JSON object");
    PreviewDataSO data;
    std::string error;
    if (!ReadFloat(root, "sequenceStayDuration", data.sequenceStayDuration, error))
        return std::unexpected(Where(sourceName) + ": " + error);
    auto actions = root.find("actions");
    // A script without an action list is valid and yields no actions.
    if (actions == root.end()) return data;
    if (!actions->is_array()) return std::unexpected(Where(sourceName) + ": \"actions\" is not a list");
    for (size_t i = 0; i < actions->size(); ++i) {
        // The string is reused for each entry, so the reason left by an earlier one is cleared
        // first.
        error.clear();
        if (auto action = ReadAction((*actions)[i], error))
            data.actions.push_back(std::move(action));
        else
            Engine::Log::Error(Where(sourceName) + ": action " + std::to_string(i) + " left out: " + error);
    }
    return data;
}

std::shared_ptr<const PreviewDataSO> PreviewDataSO::Load(const std::string& resourcePath) {
    // A path that does not resolve returns null without a log entry, and the popup then shows its
    // static picture. Text that is found but cannot be read or parsed is logged as an error.
    if (!Engine::Resources::Resolve(resourcePath)) return nullptr;
    auto text = Engine::Resources::LoadText(resourcePath);
    if (!text) {
        Engine::Log::Error("Cannot read " + Where(resourcePath) + ": " + text.error());
        return nullptr;
    }
    auto data = FromJson(*text, resourcePath);
    if (!data) {
        Engine::Log::Error(data.error());
        return nullptr;
    }
    // The script is shared as const, so the holders of the pointer cannot change the list of
    // actions.
    return std::make_shared<const PreviewDataSO>(std::move(*data));
}

}  // namespace Tessark::Data
