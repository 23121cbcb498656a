/*
 * Turns the JSON text of a template into a live level object. Control runs from resource text
 * through parsing to a builder picked by the "class" value, and that builder adds the level
 * component to a new root and fills its fields through a reader. The reader does not stop at a bad
 * value: it records the first error, hands back zero or null and lets the builder run on, so the
 * outcome is judged once, after the builder returns. The reader also tracks the keys asked for,
 * which is why the check for unknown keys must follow the last read. The builder table is shared
 * by all calls and can be extended by registration.
 */
#include "puzzles/Levels/LevelTemplateLoader.h"

#include <limits>
#include <map>

#include "engine/Log.h"
#include "engine/ui/UI.h"
#include "engine/util/Resources.h"
#include "puzzles/Levels/Level0.h"
#include "puzzles/Levels/Level1.h"
#include "puzzles/Levels/Level2.h"
#include "puzzles/Levels/Level3.h"
#include "puzzles/Levels/Level4.h"
#include "puzzles/Levels/Level5.h"
#include "puzzles/Levels/Level6.h"
#include "puzzles/Levels/Level7.h"
#include "puzzles/Levels/Level8.h"
#include "puzzles/Levels/Level9.h"
#include "puzzles/Levels/LaterLevelBuilders.h"

namespace Tessark::Puzzles {

using nlohmann::json;
using Simulator::PixelMaterialId;

// ---- Reader ---------------------------------------------------------------------------

LevelTemplateReader::LevelTemplateReader(const json& object, std::string source)
    : _object(object), _source(std::move(source)) {}

// Reads go on after a failure, so later errors may be mere consequences; keeping the first one
// names the cause. The message must not be empty, because ok() judges by the text alone.
void LevelTemplateReader::Fail(const std::string& message) {
    if (_error.empty()) _error = message;
}

// A null result means the error is already recorded, so callers just return their fallback. The
// pointer leads into the object given to the constructor and is good only as long as that object
// lives unchanged.
const json* LevelTemplateReader::Take(const std::string& key) {
    _used.insert(key);
    auto it = _object.find(key);
    if (it == _object.end()) {
        Fail(Path(key) + " is missing");
        return nullptr;
    }
    return &*it;
}

// Must run after every read of the builder, else keys still to be read would count as unknown.
// With several unknown keys just one is reported, as Fail keeps the first.
void LevelTemplateReader::FailOnUnusedKeys() {
    for (auto it = _object.begin(); it != _object.end(); ++it)
        if (!_used.contains(it.key())) Fail(Path(it.key()) + " is not a value of this level");
}

// Reads from a nested object and does not enter the key in _used, which covers top-level keys
// alone. Extra nested keys are caught by the size checks of the callers instead.
int32_t LevelTemplateReader::IntIn(const json& object, const std::string& key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end()) {
        Fail(path + " has no \"" + key + "\"");
        return 0;
    }
    // The type test comes first because get throws on a string or an object. A float such as 5.0
    // is refused too, and the comparison is made in 64 bits, so 3000000000 is reported rather than
    // cut down by the cast below.
    if (!it->is_number_integer() || it->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        it->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        Fail(path + ": \"" + key + "\" must be a 32-bit integer");
        return 0;
    }
    return static_cast<int32_t>(it->get<int64_t>());
}

// Returns 0 on failure, which is also a legal value; ok() tells the two apart.
int32_t LevelTemplateReader::Int(const std::string& key) {
    const json* v = Take(key);
    if (!v) return 0;
    if (!v->is_number_integer() || v->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        v->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        Fail(Path(key) + " must be a 32-bit integer");
        return 0;
    }
    return static_cast<int32_t>(v->get<int64_t>());
}

bool LevelTemplateReader::Bool(const std::string& key) {
    const json* v = Take(key);
    if (!v) return false;
    if (!v->is_boolean()) {
        Fail(Path(key) + " must be true or false");
        return false;
    }
    return v->get<bool>();
}

Util::PixelRect LevelTemplateReader::RectIn(const json& value, const std::string& path) {
    // Four entries plus four successful lookups below leave no room for an unknown key. An object
    // with xMin, yMin, xMax and a misspelt yMax passes this test and then fails in IntIn.
    if (!value.is_object() || value.size() != 4) {
        Fail(path + " must be an object of exactly xMin, yMin, xMax and yMax");
        return {};
    }
    // Braced initialisers are evaluated left to right, so with several bad coordinates the error
    // names the first in this order.
    Util::PixelRect r{IntIn(value, "xMin", path), IntIn(value, "yMin", path), IntIn(value, "xMax", path),
                      IntIn(value, "yMax", path)};
    // Equal bounds pass: xMin 3 with xMax 3 is accepted, xMin 5 with xMax 4 is not. After an
    // earlier error the test is skipped, since failed coordinates stand as 0 and say nothing about
    // the template.
    if (ok() && (r.xMax < r.xMin || r.yMax < r.yMin)) Fail(path + " is inverted (a maximum below its minimum)");
    return r;
}

Util::PixelRect LevelTemplateReader::Rect(const std::string& key) {
    const json* v = Take(key);
    return v ? RectIn(*v, Path(key)) : Util::PixelRect{};
}

Simulator::int2 LevelTemplateReader::Point(const std::string& key) {
    const json* v = Take(key);
    if (!v) return {};
    // As with rectangles, the count of two and the two lookups together refuse extra keys.
    if (!v->is_object() || v->size() != 2) {
        Fail(Path(key) + " must be an object of exactly x and y");
        return {};
    }
    return {IntIn(*v, "x", Path(key)), IntIn(*v, "y", Path(key))};
}

// Works on the object passed in, not on the reader's own, and marks no key as used. A missing key
// and a value that is no string give the same error; a string that names no material is quoted in
// its own.
PixelMaterialId LevelTemplateReader::Material(const json& object, const std::string& key, const std::string& path) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_string()) {
        Fail(path + ": \"" + key + "\" must be a material name");
        return PixelMaterialId::Empty;
    }
    auto id = Simulator::ParsePixelMaterialId(it->get<std::string>());
    if (!id) {
        Fail(path + ": \"" + it->get<std::string>() + "\" is no material");
        return PixelMaterialId::Empty;
    }
    return *id;
}

namespace {

// Handles to the pieces of one widget, passed to RequireArea and CountArea, which store group,
// rect and text in the component they add to object.
struct WidgetParts {
    Engine::GameObject* object;
    Engine::UI::CanvasGroup* group;
    Engine::GameObject* rect;
    Engine::UI::Text* text;
};

// The widget's object: a canvas group for its visibility, a rectangle placed over its
// area and the amount text inside it.
WidgetParts MakeWidgetObject(Engine::GameObject& parent, const std::string& name) {
    // The key doubles as the object's name without one leading underscore: "_waterRequireArea"
    // becomes "waterRequireArea". The empty test guards front(), which is undefined on an empty
    // string.
    std::string objectName = name;
    if (!objectName.empty() && objectName.front() == '_') objectName.erase(0, 1);
    Engine::GameObject& o = parent.CreateChild(objectName);
    Engine::GameObject& r = o.CreateChild("Rect");
    auto& text = r.AddComponent<Engine::UI::Text>();
    r.rectTransform().sizeDelta = {1, 1};
    return {&o, &o.AddComponent<Engine::UI::CanvasGroup>(), &r, &text};
}

}  // namespace

// Checks every value before creating anything, so a bad entry leaves no half-filled widget. The
// null result may land in a level's field, but the recorded error then makes CreateFromText
// discard the whole level.
ElementRequireArea* LevelTemplateReader::RequireArea(const std::string& key, Engine::GameObject& parent) {
    const json* v = Take(key);
    if (!v) return nullptr;
    const std::string path = Path(key);
    // "area" is tested here because at() below throws when it is absent; the other two keys are
    // reported by Material and IntIn.
    if (!v->is_object() || v->size() != 3 || !v->contains("area")) {
        Fail(path + " must be an object of exactly area, requireElement and requireAmount");
        return nullptr;
    }
    const Util::PixelRect area = RectIn(v->at("area"), path + ".area");
    const PixelMaterialId element = Material(*v, "requireElement", path);
    const int32_t amount = IntIn(*v, "requireAmount", path);
    if (ok() && amount <= 0) Fail(path + ": \"requireAmount\" must be above 0");
    // ok() covers the whole reader, so a valid widget also comes back null when an earlier value
    // of the template failed.
    if (!ok()) return nullptr;
    WidgetParts w = MakeWidgetObject(parent, key);
    auto& c = w.object->AddComponent<ElementRequireArea>();
    c._canvasGroup = w.group;
    c._area = area;
    c._canvasRect = w.rect;
    c._requireElement = element;
    c._requireAmount = amount;
    c._amountText = w.text;
    return &c;
}

ElementCountArea* LevelTemplateReader::CountArea(const std::string& key, Engine::GameObject& parent) {
    const json* v = Take(key);
    if (!v) return nullptr;
    const std::string path = Path(key);
    // The size of 2 means that an entry copied from a RequireArea widget, with its requireElement,
    // is refused rather than having that key ignored.
    if (!v->is_object() || v->size() != 2 || !v->contains("area")) {
        Fail(path + " must be an object of exactly area and requireAmount");
        return nullptr;
    }
    const Util::PixelRect area = RectIn(v->at("area"), path + ".area");
    const int32_t amount = IntIn(*v, "requireAmount", path);
    if (ok() && amount <= 0) Fail(path + ": \"requireAmount\" must be above 0");
    if (!ok()) return nullptr;
    WidgetParts w = MakeWidgetObject(parent, key);
    auto& c = w.object->AddComponent<ElementCountArea>();
    c._canvasGroup = w.group;
    c._area = area;
    c._canvasRect = w.rect;
    c._requireAmount = amount;
    c._amountText = w.text;
    return &c;
}

// ---- The classes ----------------------------------------------------------------------

namespace {

using Builder = LevelTemplateLoader::Builder;

// Maps the "class" value of a template to the code that fills that level. The keys read are the
// field names, and each one read is mandatory: adding a read here makes templates without that key
// fail.
std::map<std::string, Builder> BuiltInBuilders() {
    std::map<std::string, Builder> b;
    // Reads nothing, so a Level0 template may hold just class, levelIndex and forceShowTutorial;
    // any further key is reported as unknown.
    b["Level0"] = [](Engine::GameObject& root, LevelTemplateReader&) -> LevelController* {
        return &root.AddComponent<Level0>();
    };
    b["Level1"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level1>();
        l.pointX = r.Int("pointX");
        l.pointY = r.Int("pointY");
        l.minXCheck = r.Int("minXCheck");
        l.minYCheck = r.Int("minYCheck");
        l.maxXCheck = r.Int("maxXCheck");
        l.maxYCheck = r.Int("maxYCheck");
        // These bounds are four separate integers, so the inversion test in RectIn does not see
        // them and is repeated here.
        if (r.ok() && (l.maxXCheck < l.minXCheck || l.maxYCheck < l.minYCheck))
            r.Fail(r.source() + ": the win rectangle of Level1 is inverted (a maximum below its minimum)");
        return &l;
    };
    b["Level2"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level2>();
        l._handGuidePoint1 = r.Point("_handGuidePoint1");
        l._handGuidePoint2 = r.Point("_handGuidePoint2");
        l._fireSpoutArea = r.Rect("_fireSpoutArea");
        l._campfireArea = r.Rect("_campfireArea");
        return &l;
    };
    b["Level3"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level3>();
        l._drawPointHint = r.Point("_drawPointHint");
        l._radiusHint = r.Int("_radiusHint");
        l._waterRequireArea = r.RequireArea("_waterRequireArea", root);
        return &l;
    };
    b["Level4"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level4>();
        // The widget exists before the two hint values are read. If one of those fails, the widget
        // goes with root, under which it was created.
        l._elementRequireArea = r.RequireArea("_elementRequireArea", root);
        l._hintBurnPoint = r.Point("_hintBurnPoint");
        l._hintDetectFireArea = r.Rect("_hintDetectFireArea");
        return &l;
    };
    b["Level5"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level5>();
        l._spoutFireRect = r.Rect("_spoutFireRect");
        l._fireCheckRect = r.Rect("_fireCheckRect");
        l._clearRect = r.Rect("_clearRect");
        return &l;
    };
    b["Level6"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level6>();
        l._guideBlackHoleRect = r.Rect("_guideBlackHoleRect");
        l._checkWaterRect = r.Rect("_checkWaterRect");
        return &l;
    };
    b["Level7"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level7>();
        l._checkNoWaterZone = r.Rect("_checkNoWaterZone");
        l._guideDrawZone = r.Rect("_guideDrawZone");
        return &l;
    };
    b["Level8"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level8>();
        l._guideDrawZone = r.Rect("_guideDrawZone");
        l._checkOilRequire1 = r.RequireArea("_checkOilRequire1", root);
        l._checkOilRequire2 = r.RequireArea("_checkOilRequire2", root);
        return &l;
    };
    b["Level9"] = [](Engine::GameObject& root, LevelTemplateReader& r) -> LevelController* {
        auto& l = root.AddComponent<Level9>();
        l._elementCountArea = r.CountArea("_elementCountArea", root);
        l._handGuidePoint1 = r.Point("_handGuidePoint1");
        l._handGuidePoint2 = r.Point("_handGuidePoint2");
        return &l;
    };
    // The map is passed directly. Calling Register at this point would re-enter Builders() while
    // its static is still being initialised.
    AddLaterLevelBuilders(b);
    return b;
}

std::map<std::string, Builder>& Builders() {
    // Built on first use, so Register also works from the initialiser of another static, whatever
    // the order.
    static std::map<std::string, Builder> builders = BuiltInBuilders();
    return builders;
}

}  // namespace

// ---- Loader ---------------------------------------------------------------------------

std::string LevelTemplateLoader::TemplateResourceName(int levelIndex) {
    return "Levels/Templates/Level" + std::to_string(levelIndex);
}

void LevelTemplateLoader::Register(const std::string& className, Builder builder) {
    // Builders() fills in the built-in classes before this assignment, so they cannot overwrite a
    // builder registered early.
    Builders()[className] = std::move(builder);
}

bool LevelTemplateLoader::IsRegistered(const std::string& className) { return Builders().contains(className); }

std::expected<LevelController*, std::string> LevelTemplateLoader::Create(int levelIndex, Engine::Scene& scene,
                                                                         Engine::GameObject* parent) {
    const std::string source = TemplateResourceName(levelIndex);
    auto text = Engine::Resources::LoadText(source);
    if (!text) {
        const std::string message = source + ": " + text.error();
        Engine::Log::Error("Level template not loaded: " + message);
        return std::unexpected(message);
    }
    // Passing levelIndex as the expected index catches a template stored under the wrong number.
    return CreateFromText(*text, source, levelIndex, scene, parent);
}

std::vector<Engine::GameObject*> LevelTemplateLoader::CreateTemplates(int count, Engine::Scene& scene,
                                                                      Engine::GameObject& holder) {
    std::vector<Engine::GameObject*> templates;
    for (int i = 0; i < count; ++i) {
        auto made = Create(i, scene, &holder);
        // A null keeps positions equal to level indices: with count 3 and level 1 failing, entry 2
        // is still level 2. The error was logged inside Create.
        templates.push_back(made ? &(*made)->gameObject() : nullptr);
    }
    return templates;
}

std::expected<LevelController*, std::string> LevelTemplateLoader::CreateFromText(std::string_view jsonText,
                                                                                 const std::string& source,
                                                                                 int expectedIndex,
                                                                                 Engine::Scene& scene,
                                                                                 Engine::GameObject* parent) {
    // Each failure exit below goes through here, so the logged text and the returned text are the
    // same.
    auto failed = [&](const std::string& message) -> std::expected<LevelController*, std::string> {
        Engine::Log::Error("Level template not loaded: " + message);
        return std::unexpected(message);
    };
    // With exceptions turned off, parse reports bad text as a discarded value.
    json object = json::parse(jsonText, nullptr, false);
    if (object.is_discarded()) return failed(source + ": not valid JSON");
    if (!object.is_object()) return failed(source + ": not a JSON object");

    // The reader keeps a reference to object, so object must be declared first and outlive it.
    LevelTemplateReader reader(object, source);
    auto classIt = object.find("class");
    if (classIt == object.end() || !classIt->is_string()) return failed(source + ": \"class\" must name a level class");
    const std::string className = classIt->get<std::string>();
    auto builder = Builders().find(className);
    if (builder == Builders().end()) return failed(source + ": \"" + className + "\" is no known level class");
    // The values common to all levels are read before any scene object exists, so a failure up to
    // here needs no cleanup.
    const int32_t levelIndex = reader.Int("levelIndex");
    const bool forceShowTutorial = reader.Bool("forceShowTutorial");
    // "class" was read straight from the object, so FailOnUnusedKeys would otherwise reject it.
    reader.MarkUsed("class");
    if (!reader.ok()) return failed(reader.error());
    if (levelIndex < 0) return failed(source + ": \"levelIndex\" must not be negative");
    if (expectedIndex >= 0 && levelIndex != expectedIndex)
        return failed(source + ": \"levelIndex\" is " + std::to_string(levelIndex) + ", expected " +
                      std::to_string(expectedIndex));

    Engine::GameObject& root = parent ? parent->CreateChild(className) : scene.CreateGameObject(className);
    // Deactivated before the builder adds components, so the level is not active while its fields
    // are partly set.
    root.SetActive(false);
    LevelController* level = builder->second(root, reader);
    reader.FailOnUnusedKeys();
    // A registered builder may return null without recording an error, hence the two tests and the
    // choice of message below.
    if (!level || !reader.ok()) {
        Engine::Destroy(&root);
        return failed(reader.ok() ? source + ": the class built no level" : reader.error());
    }
    // Set before activation, so the level already knows its index and tutorial flag when it
    // becomes active.
    level->_levelIndex = levelIndex;
    level->_forceShowTutorial = forceShowTutorial;
    root.SetActive(true);
    return level;
}

}  // namespace Tessark::Puzzles
