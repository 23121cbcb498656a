#pragma once
// The selection service for items that take part: the picked item hears OnSelected, the
// one let go OnDeselected. Feature services derive from it and call the base first.
#include <type_traits>

#include "shared/Internals/ISelectable.h"
#include "shared/Internals/SingleSelectionService.h"

namespace Game::Core::Internals {

template <class T>
class SelectionService : public SingleSelectionService<T> {
    static_assert(std::is_base_of_v<ISelectable, T>, "SelectionService items implement ISelectable");

public:
    using typename SingleSelectionService<T>::ItemPtr;

protected:
    void OnSelect(const ItemPtr& item) override { item->OnSelected(); }
    void OnDeselect(const ItemPtr& item) override { item->OnDeselected(); }
};

}  // namespace Game::Core::Internals
