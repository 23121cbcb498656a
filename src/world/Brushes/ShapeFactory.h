#pragma once
// The one-shot shapes of the weapon stamps: each weapon picture becomes, once, a map of
// colours (row 0 = the picture's bottom row), and a stamp walks the map around a cell,
// keeping the texels whose alpha is 11 or more. Weapons without a picture of their own
// use the default picture painted red.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "sim/PixelTypes.h"
#include "sim/PixelWorldSimulator.h"
#include "world/Brushes/PixelColorData.h"

namespace Tessark::Brushes {

class ShapeFactory {
public:
    // [row][column] colours.
    using ColorMap = std::vector<std::vector<Simulator::Color32>>;

    // The pictures, one per weapon with a shape of its own, plus the default and the nuke.
    std::map<Simulator::PixelMaterialId, Simulator::RgbaImage> weaponTextures;
    Simulator::RgbaImage _defaultTexture;
    Simulator::RgbaImage _nukeTexture;

    // "<name>.png" of every picture under <contentDir>/images (the weapon's material name,
    // "Default" and "Nuke"); a missing or broken file is logged and leaves an empty shape.
    void LoadPictures(const std::filesystem::path& contentDir);
    // Builds every map from the pictures.
    void Construct();

    std::vector<PixelColorData> GetWeaponMapData(int materialId, Simulator::int2 origin) const;
    std::vector<PixelColorData> GetNukeMapData(Simulator::int2 origin) const;
    static std::vector<PixelColorData> GetMapData(const ColorMap& map, Simulator::int2 origin);
    static std::vector<PixelColorData> GetMapData(const ColorMap& map, Simulator::int2 origin,
                                                  Simulator::Color32 overwriteColor);
    static ColorMap ToMap(const Simulator::RgbaImage& picture);

    // The weapons whose shape is a picture of their own, in the order of their fields.
    static const std::vector<Simulator::PixelMaterialId>& PictureWeapons();

private:
    ColorMap _defaultMap;
    ColorMap _nukeTextureMap;
    std::map<int, ColorMap> _mapDictionary;
};

}  // namespace Tessark::Brushes
