// The advertising service of this machine: placements become ready a while after
// initialisation (and again after each advert), and an advert plays for its duration on the
// game clock, then finishes, is skipped or fails as the settings say. One advert is on screen
// at a time; the window draws it from Showing().
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/platform/ads_settings.h"
#include "game/platform/advertising_service.h"

class LocalAdvertisingService : public IAdvertisingService,
                                public std::enable_shared_from_this<LocalAdvertisingService> {
public:
    explicit LocalAdvertisingService(AdsSettings settings);

    // An empty game id is refused with an error (the placements then never become ready).
    // Later calls keep the first initialisation.
    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(std::string_view placementId) const override;
    std::shared_ptr<PlacementContent> GetPlacementContent(std::string_view placementId) override;

    // Starts the advert; a placement that is not ready fails (reported on the next frame).
    void Show(std::string_view placementId, ShowResultCallback onFinish);

    struct ShowingAdvert {
        std::string placementId;
        float remaining = 0;  // seconds of game clock
    };
    std::optional<ShowingAdvert> Showing() const;
    // The player closes the advert before its end: it reports skipped on the next frame.
    void SkipShowing();

    // Ends adverts that are due and reports results (the engine calls it once per frame).
    void Tick();

    const std::string& gameId() const { return gameId_; }
    bool testMode() const { return testMode_; }
    AdsSettings& settings() { return settings_; }

private:
    struct Advert {
        std::string placementId;
        double endsAt = 0;
        int startFrame = 0;
        ShowResult result = ShowResult::Finished;
        ShowResultCallback onFinish;
    };
    struct Report {
        ShowResultCallback onFinish;
        ShowResult result;
        int frame;
    };

    AdsSettings settings_;
    bool initialized_ = false;
    std::string gameId_;
    bool testMode_ = false;
    double initializedAt_ = 0;  // game clock
    std::map<std::string, double, std::less<>> readyAt_;  // after an advert of the placement
    std::optional<Advert> showing_;
    std::vector<Report> reports_;
};
