#pragma once
// A sprite read from a PNG file of the content folder: the whole picture, rows turned so
// that row 0 is the bottom as textures keep them.
#include <expected>
#include <memory>
#include <string>
#include <string_view>

#include "engine/graphics/Texture.h"

namespace Tessark::Engine {

// path is relative to the content root; a missing or broken file is an error, not a crash.
std::expected<std::shared_ptr<Sprite>, std::string> LoadContentSprite(std::string_view path);

}  // namespace Tessark::Engine
