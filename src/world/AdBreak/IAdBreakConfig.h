#pragma once
// The remote tuning value of the idle ad break; the default reads the remote record
// ("ad_break_capping") and its built-in 60 s while there is none.

namespace Tessark {

class IAdBreakConfig {
public:
    virtual ~IAdBreakConfig() = default;
    // Seconds of counted play between ad breaks.
    virtual float AdBreakCapping() const = 0;
};

class RemoteAdBreakConfig final : public IAdBreakConfig {
public:
    static constexpr float DefaultCapping = 60;
    float AdBreakCapping() const override;
};

}  // namespace Tessark
