#pragma once
// The template builders of the puzzle levels Level10 to Level19: each adds its class to
// the level object and reads the class's editor values and goal widgets by field name.
#include <map>
#include <string>

#include "puzzles/Levels/LevelTemplateLoader.h"

namespace Tessark::Puzzles {

void AddLaterLevelBuilders(std::map<std::string, LevelTemplateLoader::Builder>& builders);

}  // namespace Tessark::Puzzles
