/*
 * Saves each changed choice by name in the player's data, or an empty string for none.
 */
#include "meta/Pickers/BackgroundSelectionService.h"

namespace Tessark::Background {

void BackgroundSelectionService::Select(ItemPtr item) {
    // Choosing the current item again does not deselect it.
    if (item == Current()) return;
    SelectionService::Select(std::move(item));
    m_userData->selectBackground = Current() ? Current()->Data().name : std::string();
}

}  // namespace Tessark::Background
