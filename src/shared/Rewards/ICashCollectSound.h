#pragma once
// The one sound a reward fly-in asks for: the cash-collect click as each coin or ticket
// reaches its counter. The audio manager provides it (and throttles it); without one the
// fly-ins are silent.
namespace Tessark::Util {

class ICashCollectSound {
public:
    virtual ~ICashCollectSound() = default;
    virtual void PlayCashCollect() = 0;
};

}  // namespace Tessark::Util
