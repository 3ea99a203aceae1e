// The local advertising service: readiness and adverts timed on the game clock.
#include "game/platform/local_advertising_service.h"

#include <algorithm>

#include "engine/core/debug.h"
#include "engine/core/time.h"

namespace {

// An advert of this service; it outlives nothing: once the service is gone, showing does nothing.
class LocalAdvert : public ShowAdPlacementContent {
public:
    // The reference is weak so that an advert the game holds on to does not keep the service
    // alive.
    LocalAdvert(std::string placementId, std::weak_ptr<LocalAdvertisingService> service)
        : ShowAdPlacementContent(std::move(placementId)), service_(std::move(service)) {}

    void Show(ShowResultCallback onFinish) override {
        // lock keeps the service alive until Show returns. If the service is gone, onFinish is
        // dropped without being called.
        if (auto service = service_.lock()) service->Show(placementId(), std::move(onFinish));
    }

private:
    std::weak_ptr<LocalAdvertisingService> service_;
};

}  // namespace

LocalAdvertisingService::LocalAdvertisingService(AdsSettings settings) : settings_(std::move(settings)) {}

void LocalAdvertisingService::Initialize(const std::string& gameId, bool testMode) {
    // The first successful call wins. A repeat leaves the test mode and the start time alone, so
    // the ready delay does not begin again. A call refused for an empty id changes nothing, and a
    // later one can still succeed.
    if (initialized_) {
        if (gameId != gameId_)
            engine::Debug::LogWarning("Advertising: already initialised with game id \"" + gameId_ + "\"; \"" + gameId +
                                      "\" is ignored");
        return;
    }
    if (gameId.empty()) {
        engine::Debug::LogError("Advertising: cannot initialise without a game id");
        return;
    }
    initialized_ = true;
    gameId_ = gameId;
    testMode_ = testMode;
    initializedAt_ = engine::Time::timeAsDouble();
}

bool LocalAdvertisingService::IsReady(std::string_view placementId) const {
    // One advert runs at a time, so while one is showing no placement is ready.
    if (!initialized_ || showing_) return false;
    if (settings_.placements.find(placementId) == settings_.placements.end()) return false;
    auto it = readyAt_.find(placementId);
    // Tick stores a time here when an advert of the placement ends; until then the delay counts
    // from initialisation. With a readyDelay of 1.5, initialising at 10 s makes it ready at 11.5
    // s, and an advert ending at 20 s makes it ready again at 21.5 s.
    const double readyAt = it != readyAt_.end() ? it->second : initializedAt_ + settings_.readyDelay;
    return engine::Time::timeAsDouble() >= readyAt;
}

// Readiness is not checked here: a known placement gives its content even before initialisation,
// and Show makes the check when the advert is started.
std::shared_ptr<PlacementContent> LocalAdvertisingService::GetPlacementContent(std::string_view placementId) {
    auto it = settings_.placements.find(placementId);
    if (it == settings_.placements.end()) return nullptr;
    if (!it->second.showable) return std::make_shared<PlacementContent>(std::string(placementId));
    return std::make_shared<LocalAdvert>(std::string(placementId), weak_from_this());
}

void LocalAdvertisingService::Show(std::string_view placementId, ShowResultCallback onFinish) {
    const int frame = engine::Time::frameCount();
    if (!IsReady(placementId)) {
        // The refusal is queued with the current frame instead of being reported at once, so the
        // callback does not run inside the caller's Show.
        reports_.push_back({std::move(onFinish), ShowResult::Failed, frame});
        return;
    }
    // IsReady has just found this placement, so the lookup cannot miss.
    const AdsPlacementSettings& placement = settings_.placements.find(placementId)->second;
    Advert advert;
    advert.placementId = std::string(placementId);
    advert.endsAt = engine::Time::timeAsDouble() + placement.duration;
    advert.startFrame = frame;
    advert.result = placement.result;
    advert.onFinish = std::move(onFinish);
    showing_ = std::move(advert);
}

std::optional<LocalAdvertisingService::ShowingAdvert> LocalAdvertisingService::Showing() const {
    if (!showing_) return std::nullopt;
    const double left = showing_->endsAt - engine::Time::timeAsDouble();
    // The end may have passed before Tick clears the advert; the time left is then 0, not
    // negative.
    return ShowingAdvert{showing_->placementId, static_cast<float>(std::max(0.0, left))};
}

// Only moves the end to now and changes the result. Tick still finishes the advert and calls back.
void LocalAdvertisingService::SkipShowing() {
    if (!showing_) return;
    showing_->endsAt = engine::Time::timeAsDouble();
    showing_->result = ShowResult::Skipped;
}

void LocalAdvertisingService::Tick() {
    const int frame = engine::Time::frameCount();
    std::vector<Report> due;
    // Reports of this frame stay in front and older ones move behind later, both in their queued
    // order. In frame 8 a report from frame 7 is due, while one from frame 8 waits.
    auto later =
        std::stable_partition(reports_.begin(), reports_.end(), [frame](const Report& r) { return r.frame >= frame; });
    due.assign(std::make_move_iterator(later), std::make_move_iterator(reports_.end()));
    reports_.erase(later, reports_.end());

    // An advert is on screen for at least one frame, however short its duration.
    if (showing_ && showing_->startFrame < frame && engine::Time::timeAsDouble() >= showing_->endsAt) {
        Advert ended = std::move(*showing_);
        // Cleared before the callbacks run, so a callback can already start another placement that
        // is ready.
        showing_.reset();
        readyAt_[ended.placementId] = engine::Time::timeAsDouble() + settings_.readyDelay;
        due.push_back({std::move(ended.onFinish), ended.result, frame});
    }
    // due is a local list, so a callback that calls Show may add to reports_ without disturbing
    // this loop.
    for (Report& r : due) {
        if (!r.onFinish) continue;
        try {
            r.onFinish(r.result);
        } catch (const std::exception& e) {
            // A callback that throws a standard exception is logged, and the ones after it still
            // run.
            engine::Debug::LogException(e);
        }
    }
}
