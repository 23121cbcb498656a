/*
 * RequestReview awaits the two platform steps in turn and answers an error from either by opening
 * the store page; its caller gets no result. The local platform decides each step's outcome from
 * its two failure switches, read after the one-frame wait, and numbers its tickets from 1.
 */
#include "shared/Rating/InAppReview.h"

#include "engine/Log.h"
#include "sdk/local/LocalAttribution.h"

namespace Tessark::Review {

Engine::Task<ReviewRequestResult> LocalReviewPlatform::RequestReviewFlow(Engine::CancellationToken token) {
    // Counted before the wait, so requests that go on to fail are included.
    ++requests;
    co_await Engine::NextFrame(token);
    if (failRequest) {
        Engine::Log::Info("In-app review: no store on this device");
        co_return ReviewRequestResult{ReviewErrorCode::PlayStoreNotFound, std::nullopt};
    }
    Engine::Log::Info("In-app review: review flow requested");
    // Only a successful request uses up a number: after one failure, the first success still gets
    // ticket 1.
    co_return ReviewRequestResult{ReviewErrorCode::NoError, PlayReviewInfo{_nextTicket++}};
}

Engine::Task<ReviewErrorCode> LocalReviewPlatform::LaunchReviewFlow(PlayReviewInfo info, Engine::CancellationToken token) {
    ++launches;
    co_await Engine::NextFrame(token);
    if (failLaunch) {
        Engine::Log::Info("In-app review: the review flow could not be launched");
        co_return ReviewErrorCode::ErrorLaunchingFlow;
    }
    Engine::Log::Info("In-app review: review flow shown (ticket " + std::to_string(info.ticket) + ")");
    co_return ReviewErrorCode::NoError;
}

void LocalReviewPlatform::OpenURL(const std::string& url) {
    openedUrls.push_back(url);
    Engine::Log::Info("Opening " + url);
}

std::string LocalReviewPlatform::ApplicationIdentifier() const {
    return CorvaneSDK::Local::LocalDevice::ApplicationIdentifier();
}

LocalReviewPlatform& LocalReviewPlatform::Default() {
    static LocalReviewPlatform platform;
    return platform;
}

}  // namespace Tessark::Review

using namespace Tessark;

void InAppReview::OpenStorePage(Review::IReviewPlatform& platform) {
    platform.OpenURL("market://details?id=" + platform.ApplicationIdentifier());
}

Engine::Task<void> InAppReview::RequestReview(Engine::CancellationToken token) {
    // Picked once per flow: SetPlatform during a running flow affects the next one, and a platform
    // passed in has to outlive the flow that uses it.
    Review::IReviewPlatform& platform = _platform ? *_platform : Review::LocalReviewPlatform::Default();
    reviewManager = &platform;
    Review::ReviewRequestResult request = co_await platform.RequestReviewFlow(token);
    // NoError without a ticket counts as a failure too, since the launch below dereferences
    // playReviewInfo.
    if (request.error != Review::ReviewErrorCode::NoError || !request.info) {
        OpenStorePage(platform);
        co_return;
    }
    playReviewInfo = request.info;
    Review::ReviewErrorCode launch = co_await platform.LaunchReviewFlow(*playReviewInfo, token);
    // A ticket serves one launch, so it is cleared before the result is looked at, whether the
    // launch worked or not.
    playReviewInfo.reset();
    if (launch != Review::ReviewErrorCode::NoError) OpenStorePage(platform);
}

void InAppReview::StartRequestReview() {
    StartRoutine([this](Engine::CancellationToken token) { return RequestReview(token); });
}
