#pragma once
// What the daily rewards need of the element palette: unlocking an item by its asset
// name, which marks it owned in the player record and opens its palette entry. The lead's
// palette implements it; the record-only stand-in just marks the item owned.
#include <string>
#include <string_view>

#include "shared/Models/UserData.h"

namespace Tessark::Handlers {

class IRewardPalette {
public:
    virtual ~IRewardPalette() = default;
    virtual void UnlockElement(std::string_view itemName) = 0;
};

// Used when no palette is bound: the item still becomes owned.
class UserDataRewardPalette final : public IRewardPalette {
public:
    explicit UserDataRewardPalette(Models::UserData& userData) : _userData(&userData) {}
    void UnlockElement(std::string_view itemName) override { _userData->AddOwnedElementItem(itemName); }

private:
    Models::UserData* _userData;
};

}  // namespace Tessark::Handlers
