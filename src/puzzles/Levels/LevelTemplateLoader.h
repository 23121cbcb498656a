#pragma once
// Builds the object of a puzzle level from its template, the content resource
// "Levels/Templates/Level{n}": one JSON object naming the level class and holding its
// editor values (rectangles, points, amounts) and its goal widgets by field name. The
// reading is strict: a missing, mistyped, out-of-range or unknown value fails the whole
// build with an error naming the resource and the key, and nothing is left behind.
#include <cstdint>
#include <expected>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "puzzles/GoalWidgets.h"
#include "puzzles/Levels/LevelController.h"
#include "sim/Pixel.h"
#include "world/Util/PixelRect.h"

namespace Tessark::Puzzles {

// Reads the values of one template object, keeping the first error and the keys used.
class LevelTemplateReader {
public:
    LevelTemplateReader(const nlohmann::json& object, std::string source);

    int32_t Int(const std::string& key);
    bool Bool(const std::string& key);
    // {"xMin", "yMin", "xMax", "yMax"}; an inverted rectangle is refused.
    Util::PixelRect Rect(const std::string& key);
    // {"x", "y"}.
    Simulator::int2 Point(const std::string& key);
    Simulator::PixelMaterialId Material(const nlohmann::json& object, const std::string& key, const std::string& path);
    // A counting widget {"area", "requireElement", "requireAmount"} under parent.
    ElementRequireArea* RequireArea(const std::string& key, Engine::GameObject& parent);
    // A widget showing its level's count {"area", "requireAmount"} under parent.
    ElementCountArea* CountArea(const std::string& key, Engine::GameObject& parent);

    // A key read by other means, so it is not taken for an unknown one.
    void MarkUsed(const std::string& key) { _used.insert(key); }
    // Records an error unless one is recorded already.
    void Fail(const std::string& message);
    // Fails on every key of the object that no read asked for.
    void FailOnUnusedKeys();
    bool ok() const { return _error.empty(); }
    const std::string& source() const { return _source; }
    const std::string& error() const { return _error; }

private:
    const nlohmann::json* Take(const std::string& key);
    int32_t IntIn(const nlohmann::json& object, const std::string& key, const std::string& path);
    Util::PixelRect RectIn(const nlohmann::json& value, const std::string& path);
    std::string Path(const std::string& key) const { return _source + ": \"" + key + "\""; }

    const nlohmann::json& _object;
    std::string _source;
    std::set<std::string> _used;
    std::string _error;
};

class LevelTemplateLoader {
public:
    // Adds the level class's fields and widgets to root, reading them from the template.
    using Builder = std::function<LevelController*(Engine::GameObject& root, LevelTemplateReader& reader)>;

    // "Levels/Templates/Level{index}".
    static std::string TemplateResourceName(int levelIndex);
    // Makes a class known to the loader; a later registration of the name replaces it.
    // The classes Level0 to Level19 are known from the start.
    static void Register(const std::string& className, Builder builder);
    static bool IsRegistered(const std::string& className);

    // The level object of the template of levelIndex, built inactive under parent (a
    // root of scene when parent is null) and activated once complete. Its template must
    // name the same level index.
    static std::expected<LevelController*, std::string> Create(int levelIndex, Engine::Scene& scene,
                                                               Engine::GameObject* parent = nullptr);
    // The templates of levels 0 to count - 1 under holder (kept inactive by the caller),
    // in index order; a template that fails to build is logged and stands as null.
    static std::vector<Engine::GameObject*> CreateTemplates(int count, Engine::Scene& scene, Engine::GameObject& holder);
    // The same from template text; expectedIndex < 0 accepts any index.
    static std::expected<LevelController*, std::string> CreateFromText(std::string_view jsonText,
                                                                       const std::string& source, int expectedIndex,
                                                                       Engine::Scene& scene,
                                                                       Engine::GameObject* parent = nullptr);
};

}  // namespace Tessark::Puzzles
