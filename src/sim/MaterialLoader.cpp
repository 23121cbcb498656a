/*
 * Turns material JSON into asset records and, through them, the pixel factory. Small parsers each
 * convert one JSON value or throw ParseError, and the larger ones are built from them: a table
 * from rows, tiles and actions, an asset from all of these. ParseMaterialAsset is where exceptions
 * stop; it turns them into an error string that names the field. LoadMaterialAssets adds the file
 * path and puts each asset in the slot of its id, whatever order the files come in.
 * LoadPixelFactory runs that load first and builds nothing if it fails.
 */
#include "sim/MaterialLoader.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

namespace Tessark::Simulator {
namespace {

using json = nlohmann::json;

// Carries a message from a nested parser up to ParseMaterialAsset, which catches it and puts the
// field name in front.
struct ParseError {
    std::string message;
};

// Being noreturn lets the parsers below end in a Fail call without a return value after it.
[[noreturn]] void Fail(const std::string& what) { throw ParseError{what}; }

// Accepts a name, looked up through parse, or a number from 0 to count - 1; with a count of 5, 4
// is taken and 5 is refused. The word in what only serves the messages.
template <typename E>
E ParseEnum(const json& v, std::optional<E> (*parse)(std::string_view), int count, const char* what) {
    if (v.is_string()) {
        if (auto e = parse(v.get<std::string>())) return *e;
        Fail(std::string("unknown ") + what + " \"" + v.get<std::string>() + "\"");
    }
    if (v.is_number_integer()) {
        int i = v.get<int>();
        // The range must be tested before the cast, since the cast itself accepts a number that
        // has no enumerator.
        if (i >= 0 && i < count) return static_cast<E>(i);
        Fail(std::string(what) + " " + std::to_string(i) + " out of range");
    }
    Fail(std::string(what) + " must be a name or a number");
}

PixelMaterialId ParseId(const json& v) {
    return ParseEnum<PixelMaterialId>(v, ParsePixelMaterialId, PixelMaterialIdCount, "material id");
}

// Keeps the order and any duplicates of the JSON list. An empty array gives an empty list, and one
// bad id fails the whole field.
std::vector<PixelMaterialId> ParseIds(const json& v) {
    if (!v.is_array()) Fail("a material list must be an array");
    std::vector<PixelMaterialId> out;
    for (const auto& e : v) out.push_back(ParseId(e));
    return out;
}

// Whole numbers pass too, so 1 reads as 1.0.
float ParseFloat(const json& v) {
    if (!v.is_number()) Fail("expected a number");
    return v.get<float>();
}

// Only numbers written as integers pass; 3.0 is a floating-point value in JSON and is refused.
int ParseInt(const json& v) {
    if (!v.is_number_integer()) Fail("expected an integer");
    return v.get<int>();
}

// Also takes an integer, where 0 is false and anything else is true.
bool ParseBool(const json& v) {
    if (v.is_boolean()) return v.get<bool>();
    if (v.is_number_integer()) return v.get<int>() != 0;
    Fail("expected true or false");
}

// Flags and small numbers share this parser: true gives 1, 255 is kept, and 256 or -1 fails
// instead of wrapping in the cast.
uint8_t ParseByte(const json& v) {
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    int i = ParseInt(v);
    if (i < 0 || i > 255) Fail("value " + std::to_string(i) + " out of range 0..255");
    return static_cast<uint8_t>(i);
}

ColorF ParseColor(const json& v) {
    ColorF c;
    if (v.is_array()) {
        // The length is checked first because indexing a const JSON array past its end is
        // undefined. Three entries leave alpha at 1, so [1, 0, 0] is opaque red.
        if (v.size() < 3 || v.size() > 4) Fail("a colour is [r, g, b] or [r, g, b, a]");
        c.r = ParseFloat(v[0]);
        c.g = ParseFloat(v[1]);
        c.b = ParseFloat(v[2]);
        c.a = v.size() == 4 ? ParseFloat(v[3]) : 1.0f;
        return c;
    }
    if (v.is_object()) {
        // In the object form a missing channel falls back to 0 and a missing alpha to 1, so {"r":
        // 1} gives the same colour as [1, 0, 0].
        c.r = ParseFloat(v.value("r", json(0)));
        c.g = ParseFloat(v.value("g", json(0)));
        c.b = ParseFloat(v.value("b", json(0)));
        c.a = ParseFloat(v.value("a", json(1)));
        return c;
    }
    Fail("a colour must be an array or an object");
}

std::vector<ColorF> ParseColors(const json& v) {
    if (!v.is_array()) Fail("a colour list must be an array");
    std::vector<ColorF> out;
    for (const auto& e : v) out.push_back(ParseColor(e));
    return out;
}

// Every field is optional and keeps the default of BehaviourActionSO when absent. An unknown key
// fails, so a misspelt field is reported instead of being silently ignored.
BehaviourActionSO ParseAction(const json& v) {
    if (!v.is_object()) Fail("an action must be an object");
    BehaviourActionSO a;
    for (const auto& [key, val] : v.items()) {
        if (key == "type") a.type = ParseEnum<CustomBehaviourType>(val, ParseCustomBehaviourType, CustomBehaviourTypeCount, "action type");
        else if (key == "biProductArray") a.biProductArray = ParseIds(val);
        else if (key == "materialConditionalMap") a.materialConditionalMap = ParseIds(val);
        else if (key == "chance") a.chance = ParseFloat(val);
        else Fail("unknown action field \"" + key + "\"");
    }
    return a;
}

// A tile is {"actions": [...]} or just the list of actions.
Tile ParseTile(const json& v) {
    // If an object lacks "actions", at throws a json exception, which ParseMaterialAsset also
    // turns into an error. Both branches are references, so the list is not copied.
    const json& list = v.is_object() ? v.at("actions") : v;
    if (!list.is_array()) Fail("a tile must hold a list of actions");
    Tile t;
    for (const auto& a : list) t.actions.push_back(ParseAction(a));
    return t;
}

// A row is {"cols": [3 tiles]} or just the 3 tiles.
Row ParseRow(const json& v) {
    const json& cols = v.is_object() ? v.at("cols") : v;
    // Exactly three tiles are required before the loop below reads entries 0 to 2 unchecked.
    if (!cols.is_array() || cols.size() != 3) Fail("a row must hold exactly 3 tiles");
    Row r;
    for (int i = 0; i < 3; ++i) r.cols[i] = ParseTile(cols[static_cast<size_t>(i)]);
    return r;
}

// Gives either no rows or a full 3 by 3 table of tiles; one or two rows are refused. An empty
// array is valid and means no table.
std::vector<Row> ParseTable(const json& v) {
    if (!v.is_array()) Fail("an action table must be an array of rows");
    if (!v.empty() && v.size() != 3) Fail("an action table must have exactly 3 rows");
    std::vector<Row> rows;
    for (const auto& r : v) rows.push_back(ParseRow(r));
    return rows;
}

// Unlisted fields keep their defaults, "comment" is skipped and any other unknown key fails. The
// flag fields go through ParseByte, so they may be written as true or false as well as numbers.
ReactionInfo ParseReaction(const json& v) {
    if (!v.is_object()) Fail("a reaction must be an object");
    ReactionInfo r;
    for (const auto& [key, val] : v.items()) {
        if (key == "isDirect") r.isDirect = ParseByte(val);
        else if (key == "target") r.target = ParseId(val);
        else if (key == "elem1") r.elem1 = ParseId(val);
        else if (key == "elem2") r.elem2 = ParseId(val);
        else if (key == "chance") r.chance = ParseFloat(val);
        else if (key == "skyLayer") r.skyLayer = ParseByte(val);
        else if (key == "needPower") r.needPower = ParseByte(val);
        else if (key == "temp1") r.temp1 = ParseFloat(val);
        else if (key == "temp2") r.temp2 = ParseFloat(val);
        else if (key == "conditionTempMin") r.conditionTempMin = ParseByte(val);
        else if (key == "tempMin") r.tempMin = ParseFloat(val);
        else if (key == "conditionTempMax") r.conditionTempMax = ParseByte(val);
        else if (key == "tempMax") r.tempMax = ParseFloat(val);
        else if (key == "func") r.func = ParseByte(val);
        else if (key == "attributeType1") r.attributeType1 = ParseByte(val);
        else if (key == "attributeValue1") r.attributeValue1 = static_cast<uint16_t>(ParseInt(val));
        else if (key == "attributeType2") r.attributeType2 = ParseByte(val);
        else if (key == "attributeValue2") r.attributeValue2 = static_cast<uint16_t>(ParseInt(val));
        else if (key == "comment") continue;
        else Fail("unknown reaction field \"" + key + "\"");
    }
    // Presence is tested on the JSON because a target left at its default could not be told from
    // one that was given.
    if (!v.contains("target")) Fail("a reaction needs a target");
    return r;
}

}  // namespace

std::expected<PixelMaterialSO, std::string> ParseMaterialAsset(const std::string& name, const json& j) {
    // Iterating an array would yield its indexes as keys, so anything but an object is turned away
    // before the loop.
    if (!j.is_object()) return std::unexpected("the asset must be a JSON object");
    PixelMaterialSO so;
    so.name = name;
    // Declared outside the try block so that the handlers can still read which field was being
    // parsed.
    std::string field;
    try {
        // The name comes from the caller alone, so a "name" key in the JSON is refused as unknown.
        // Keys arrive in sorted order, not file order, so with several bad fields the
        // alphabetically first one is reported.
        for (const auto& [key, v] : j.items()) {
            field = key;
            if (key == "concreteBehaviourType") so.concreteBehaviourType = ParseEnum<ConcreteBehaviourType>(v, ParseConcreteBehaviourType, ConcreteBehaviourTypeCount, "behaviour");
            else if (key == "pixelState") so.pixelState = ParseEnum<PixelState>(v, ParsePixelState, PixelStateCount, "state");
            else if (key == "customBehaviourArray") so.customBehaviourArray = ParseTable(v);
            else if (key == "poweredConcreteBehaviourType") so.poweredConcreteBehaviourType = ParseEnum<ConcreteBehaviourType>(v, ParseConcreteBehaviourType, ConcreteBehaviourTypeCount, "behaviour");
            else if (key == "customBehaviourWhenPoweredArray") so.customBehaviourWhenPoweredArray = ParseTable(v);
            else if (key == "ignoreElements") so.ignoreElements = ParseIds(v);
            else if (key == "breakIntoElements") so.breakIntoElements = ParseIds(v);
            else if (key == "breakIntoColors") so.breakIntoColors = ParseColors(v);
            else if (key == "flipX") so.flipX = ParseBool(v);
            else if (key == "flipY") so.flipY = ParseBool(v);
            else if (key == "isSoil") so.isSoil = ParseBool(v);
            else if (key == "fortification") so.fortification = ParseFloat(v);
            else if (key == "density") so.density = ParseFloat(v);
            else if (key == "colors") so.colors = ParseColors(v);
            else if (key == "fluidResistance") so.fluidResistance = ParseInt(v);
            else if (key == "canExtinguishFire") so.canExtinguishFire = ParseBool(v);
            else if (key == "isMovable") so.isMovable = ParseBool(v);
            else if (key == "electricConductivity") so.electricConductivity = ParseFloat(v);
            else if (key == "startElectricCharge") so.startElectricCharge = ParseFloat(v);
            else if (key == "startTemperature") so.startTemperature = ParseFloat(v);
            else if (key == "isFlammable") so.isFlammable = ParseBool(v);
            else if (key == "isNatureBurn") so.isNatureBurn = ParseBool(v);
            else if (key == "maxBurnTime") so.maxBurnTime = ParseInt(v);
            else if (key == "flameSensitivity") so.flameSensitivity = ParseFloat(v);
            else if (key == "isHeatConceal") so.isHeatConceal = ParseBool(v);
            else if (key == "explosion") so.explosion = ParseInt(v);
            else if (key == "hotMaterials") so.hotMaterials = ParseIds(v);
            else if (key == "upperAggregateTemperature") so.upperAggregateTemperature = ParseFloat(v);
            else if (key == "coldMaterials") so.coldMaterials = ParseIds(v);
            else if (key == "belowAggregateTemperature") so.belowAggregateTemperature = ParseFloat(v);
            else if (key == "burnResults") so.burnResults = ParseIds(v);
            else if (key == "reactions") {
                // Reactions are appended in the order they are listed, and one bad entry fails the
                // asset.
                if (!v.is_array()) Fail("reactions must be an array");
                for (const auto& r : v) so.reactions.push_back(ParseReaction(r));
            } else if (key == "fireElement") so.fireElement = ParseId(v);
            else if (key == "comment") continue;
            else Fail("unknown field");
        }
    } catch (const ParseError& e) {
        // A density given as text, for example, yields: field "density": expected a number.
        return std::unexpected("field \"" + field + "\": " + e.message);
    } catch (const json::exception& e) {
        return std::unexpected("field \"" + field + "\": " + e.what());
    }
    return so;
}

std::expected<std::vector<PixelMaterialSO>, std::string> LoadMaterialAssets(const std::filesystem::path& contentDir) {
    namespace fs = std::filesystem;
    const fs::path dir = contentDir / "materials";
    std::error_code ec;
    // With an error code passed in, a folder that cannot be queried reads as false here instead of
    // throwing.
    if (!fs::is_directory(dir, ec)) return std::unexpected(dir.string() + ": no material folder");

    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json") files.push_back(entry.path());
    // If the folder cannot be opened, the iterator starts at its end and the loop runs zero times,
    // so only this check tells that from an empty folder.
    if (ec) return std::unexpected(dir.string() + ": " + ec.message());
    // Directory order is unspecified; sorting makes the first reported fault the same on every
    // run.
    std::sort(files.begin(), files.end());

    // Both lists are indexed by id. An empty path in seen marks a slot that no file has filled,
    // which serves the duplicate check and the final check for gaps.
    std::vector<PixelMaterialSO> assets(PixelMaterialIdCount);
    std::vector<fs::path> seen(PixelMaterialIdCount);
    for (const fs::path& file : files) {
        const std::string name = file.stem().string();
        auto id = ParsePixelMaterialId(name);
        if (!id) return std::unexpected(file.string() + ": \"" + name + "\" is not a material name");
        const auto index = static_cast<size_t>(*id);
        if (!seen[index].empty())
            return std::unexpected(file.string() + ": material \"" + name + "\" is defined twice (also " + seen[index].string() + ")");
        std::ifstream in(file);
        std::stringstream text;
        text << in.rdbuf();
        // The false argument turns parse exceptions off, so bad text comes back as a discarded
        // value and is tested on the next line.
        json j = json::parse(text.str(), nullptr, false);
        if (j.is_discarded()) return std::unexpected(file.string() + ": not valid JSON");
        auto so = ParseMaterialAsset(name, j);
        if (!so) return std::unexpected(file.string() + ": " + so.error());
        assets[index] = std::move(*so);
        seen[index] = file;
    }
    // Runs after all files are read, as only then is an empty slot really a missing material. The
    // lowest such id is reported, with the path its file should have.
    for (int i = 0; i < PixelMaterialIdCount; ++i)
        if (seen[static_cast<size_t>(i)].empty())
            return std::unexpected((dir / (std::string(ToString(static_cast<PixelMaterialId>(i))) + ".json")).string() +
                                   ": missing (every material needs its file)");
    return assets;
}

// A load error is passed on unchanged, since it already names the file or folder.
std::expected<PixelFactory, std::string> LoadPixelFactory(const std::filesystem::path& contentDir, int bufferWidth,
                                                          int bufferHeight) {
    auto assets = LoadMaterialAssets(contentDir);
    if (!assets) return std::unexpected(assets.error());
    return PixelFactory(*assets, bufferWidth, bufferHeight);
}

}  // namespace Tessark::Simulator
