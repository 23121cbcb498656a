/*
 * Switches the selection through the base, then stores the key of Current(), because item has been
 * moved from.
 */
#include "meta/Pickers/DrawVfxSelectionService.h"

namespace Tessark::Brushes {

void DrawVfxSelectionService::Select(ItemPtr item) {
    if (item == Current()) return;
    SelectionService::Select(std::move(item));
    m_userData->selectDrawVfx = Current() ? Current()->Data().key : std::string();
}

}  // namespace Tessark::Brushes
