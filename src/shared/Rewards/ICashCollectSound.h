#pragma once
// The one sound a reward fly-in asks for: the cash-collect click as each coin or ticket
// reaches its counter. A scene may bind its own player of it; when none is bound the
// reward handler asks the audio manager's static instance, which throttles the click.
namespace Tessark::Util {

class ICashCollectSound {
public:
    virtual ~ICashCollectSound() = default;
    virtual void PlayCashCollect() = 0;
};

}  // namespace Tessark::Util
