#pragma once
// Stand-in for the consent platform (Google's User Messaging Platform). Whether a form is
// required comes from content/config/consent.json ("form_required") unless a test
// scripts it; the information update may also fail or never answer. The form is a view
// of our interface; its answer is stored, so a later run needs no form.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "sdk/local/AdViews.h"

namespace CorvaneSDK::Local {

struct FormError {
    int code = 0;
    std::string message;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    bool debugGeographyEea = false;
    std::vector<std::string> testDeviceHashedIds;
};

enum class ConsentInfoOutcome { Answer, Error, NeverAnswers };

// What the platform knows after the information update: nothing yet, no form needed in
// the player's region, a form needed and not answered, or an answer on record.
enum class ConsentStatus { Unknown, NotRequired, Required, Obtained };

class LocalConsent {
public:
    static LocalConsent& Instance();
    static void Reset();

    void Update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> done);
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);
    // The stored answer; none while nobody answered.
    std::optional<bool> StoredConsent() const;
    // Whether the player's region asks for a form: "form_required" in consent.json, or
    // the debug geography of a test request (asked as from the EEA).
    bool RegionNeedsForm() const;
    // A form is required: the region needs one and nobody answered yet.
    bool FormRequired() const;
    ConsentStatus Status() const;

    // Scripting.
    ConsentInfoOutcome infoOutcome = ConsentInfoOutcome::Answer;
    std::optional<bool> formRequiredOverride;
    bool formFails = false;
    void SetFormView(IConsentFormView* view) { _view = view; }
    IConsentFormView* formView() const { return _view; }
    // Answers the open form (tests, or a view).
    void AnswerForm(bool consent);
    bool FormOpen() const { return static_cast<bool>(_pendingForm); }
    ConsentRequestParameters lastParameters;

private:
    bool _informationUpdated = false;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true);

public:

private:
    IConsentFormView* _view = nullptr;
    std::function<void(std::optional<FormError>)> _pendingForm;
};

}  // namespace CorvaneSDK::Local
