#pragma once
// Stand-in for the consent platform (Google's User Messaging Platform). Whether a form is
// required comes from content/config/consent.json ("form_required") unless a test
// scripts it; the information update may also fail or never answer. The form is a view
// of our interface; its answer is stored, so a later run needs no form.
#include <functional>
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

class LocalConsent {
public:
    static LocalConsent& Instance();
    static void Reset();

    void Update(const ConsentRequestParameters& parameters,
                std::function<void(std::optional<FormError>)> done);
    void LoadAndShowConsentFormIfRequired(std::function<void(std::optional<FormError>)> done);
    // The stored answer; none while nobody answered.
    std::optional<bool> StoredConsent() const;
    bool FormRequired() const;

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
    IConsentFormView* _view = nullptr;
    std::function<void(std::optional<FormError>)> _pendingForm;
};

}  // namespace CorvaneSDK::Local
