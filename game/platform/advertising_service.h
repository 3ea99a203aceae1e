// The rewarded-video advertising service the game talks to: initialisation with a game id and
// a test-mode flag, placement readiness, placement content and showing an advert with or
// without a completion callback. AdvertisingService hands out the running engine's service.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// The result codes are fixed: authored calls pass them as numbers.
enum class ShowResult : int { Failed = 0, Skipped = 1, Finished = 2 };

const char* ShowResultName(ShowResult result);  // "failed", "skipped", "finished"

using ShowResultCallback = std::function<void(ShowResult)>;

// What a placement holds. Only a showable advert can be shown.
class PlacementContent {
public:
    explicit PlacementContent(std::string placementId) : placementId_(std::move(placementId)) {}
    virtual ~PlacementContent() = default;
    const std::string& placementId() const { return placementId_; }

private:
    std::string placementId_;
};

class ShowAdPlacementContent : public PlacementContent {
public:
    using PlacementContent::PlacementContent;
    // Without a callback the advert is shown with default options and its result goes nowhere.
    virtual void Show(ShowResultCallback onFinish = {}) = 0;
};

class IAdvertisingService {
public:
    virtual ~IAdvertisingService() = default;

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    // None for a placement the service does not know.
    virtual std::shared_ptr<PlacementContent> GetPlacementContent(std::string_view placementId) = 0;
};

// The platform the program runs on, as far as the advertising service cares.
enum class RuntimePlatform : int { Other = 0, IPhone = 1, Android = 2 };

class AdvertisingService {
public:
    // The service of the current engine, made on first use (the local service with the settings
    // of assets/ads.json unless Use gave another); none without an engine.
    static IAdvertisingService* Instance();
    static IAdvertisingService* Find();
    // Makes `service` the current engine's service (tests, other back ends).
    static void Use(std::shared_ptr<IAdvertisingService> service);

    // Known at build time; ports and tests may say otherwise.
    static RuntimePlatform Platform();
    static void SetPlatform(RuntimePlatform platform);
};
