#pragma once
// The store's in-app review flow: request a review ticket, launch the flow with it, and
// open the game's store page instead when either step fails. The store is a platform
// service behind IReviewPlatform; the local stand-in logs what would happen, completes
// each step a frame later and can be told to fail, for tests and headless runs.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/tasks/Task.h"

namespace Tessark::Review {

enum class ReviewErrorCode { NoError, PlayStoreNotFound, ErrorRequestingFlow, ErrorLaunchingFlow };

struct PlayReviewInfo {
    int ticket = 0;
};

struct ReviewRequestResult {
    ReviewErrorCode error = ReviewErrorCode::NoError;
    std::optional<PlayReviewInfo> info;
};

class IReviewPlatform {
public:
    virtual ~IReviewPlatform() = default;
    virtual Engine::Task<ReviewRequestResult> RequestReviewFlow(Engine::CancellationToken token) = 0;
    virtual Engine::Task<ReviewErrorCode> LaunchReviewFlow(PlayReviewInfo info, Engine::CancellationToken token) = 0;
    virtual void OpenURL(const std::string& url) = 0;
    // The application's store identifier (package name).
    virtual std::string ApplicationIdentifier() const = 0;
};

class LocalReviewPlatform final : public IReviewPlatform {
public:
    bool failRequest = false;
    bool failLaunch = false;
    int requests = 0;
    int launches = 0;
    std::vector<std::string> openedUrls;

    Engine::Task<ReviewRequestResult> RequestReviewFlow(Engine::CancellationToken token) override;
    Engine::Task<ReviewErrorCode> LaunchReviewFlow(PlayReviewInfo info, Engine::CancellationToken token) override;
    void OpenURL(const std::string& url) override;
    std::string ApplicationIdentifier() const override;
    // The program-wide stand-in used when no platform is given.
    static LocalReviewPlatform& Default();

private:
    int _nextTicket = 1;
};

}  // namespace Tessark::Review

class InAppReview : public Tessark::Engine::Component {
public:
    // The last InAppReview to wake; cleared when that one is destroyed.
    static InAppReview* Instance() { return _instance; }

    Tessark::Review::IReviewPlatform* reviewManager = nullptr;
    std::optional<Tessark::Review::PlayReviewInfo> playReviewInfo;

    // The review flow, falling back to the store page; runs on this object.
    Tessark::Engine::Task<void> RequestReview(Tessark::Engine::CancellationToken token);
    void StartRequestReview();
    // The platform used by the next request; null restores the local stand-in.
    void SetPlatform(Tessark::Review::IReviewPlatform* platform) { _platform = platform; }

protected:
    void Awake() override { _instance = this; }
    void OnDestroy() override {
        if (_instance == this) _instance = nullptr;
    }

private:
    void OpenStorePage(Tessark::Review::IReviewPlatform& platform);
    Tessark::Review::IReviewPlatform* _platform = nullptr;
    static inline InAppReview* _instance = nullptr;
};
