/*
 * Loads a content PNG into a new texture and wraps the whole of it in a sprite. The path is
 * resolved, the file decoded, and the rows copied in reverse order; a failure in the first two
 * steps is returned unchanged.
 */
#include "engine/graphics/SpriteFile.h"

#include "engine/graphics/Png.h"
#include "engine/util/Resources.h"

namespace Tessark::Engine {

std::expected<std::shared_ptr<Sprite>, std::string> LoadContentSprite(std::string_view path) {
    auto file = Resources::Resolve(path);
    if (!file) return std::unexpected(file.error());
    auto png = ReadPngFile(*file);
    if (!png) return std::unexpected(png.error());
    auto texture = std::make_shared<Texture2D>(png->width, png->height);
    auto pixels = texture->GetRawTextureData();
    for (int y = 0; y < png->height; ++y)
        for (int x = 0; x < png->width; ++x) {
            // Counts rows from the other end: in a picture 4 high, texture row 0 takes PNG row 3.
            const size_t src = (static_cast<size_t>(png->height - 1 - y) * png->width + x) * 4;
            pixels[static_cast<size_t>(y) * png->width + x] = {png->rgba[src], png->rgba[src + 1], png->rgba[src + 2],
                                                               png->rgba[src + 3]};
        }
    texture->Apply();
    return Sprite::Create(texture);
}

}  // namespace Tessark::Engine
