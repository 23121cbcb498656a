#pragma once
// Freezes the four first-run feature switches (new tutorial, element categories, daily
// reward, lucky spin) in the preferences store the first time the gameplay scene is
// built, and answers from the stored values ever after; also records once whether
// remote values had arrived by then.
namespace Tessark {

class RemoteConfigStaticValueHandler {
public:
    RemoteConfigStaticValueHandler();

    bool IsTutorialNewOn() const { return _tutorialNewOn; }
    bool IsCategoryNewOn() const { return _categoryNewOn; }
    bool IsDailyRewardOn() const { return _dailyRewardOn; }
    bool IsLuckySpinOn() const { return _luckySpinOn; }

private:
    bool _tutorialNewOn = true;
    bool _categoryNewOn = true;
    bool _dailyRewardOn = true;
    bool _luckySpinOn = true;
};

}  // namespace Tessark
