// AdsManagerBase: service start-up, the advert routine and the reward.
#include "game/ads/ads_manager_base.h"

#include "game/platform/ads_settings.h"

// Runs an advert from start-up to reward. Start initialises the service, ShowAd and ShowRewarded
// start the same coroutine with a different flag, and only the rewarded path passes a callback,
// which leads through OnAdFinished to the concrete manager's handler.
ENGINE_DEFINE_TYPE(AdsManagerBase, "AdsManagerBase") {
    type.Method("ShowAd", &AdsManagerBase::ShowAd);
    type.Method("WaitForAd", &AdsManagerBase::WaitForAd);
}

AdsManagerBase::AdsManagerBase() : gameId(AdsSettings::Shared().GameIdFor(AdvertisingService::Platform())) {}

void AdsManagerBase::Start() {
    const RuntimePlatform platform = AdvertisingService::Platform();
    if (platform == RuntimePlatform::IPhone || platform == RuntimePlatform::Android)
        gameId = AdsSettings::Shared().GameIdFor(platform);
    if (IAdvertisingService* service = AdvertisingService::Instance()) service->Initialize(gameId, testMode);
}

void AdsManagerBase::ShowAd() { StartCoroutine(WaitForAd(false)); }

void AdsManagerBase::ShowRewarded() { StartCoroutine(WaitForAd(true)); }

engine::Routine AdsManagerBase::WaitForAd(bool reward) {
    const std::string placement = reward ? placementId_rewaredVideo : placementId_video;
    IAdvertisingService* service = AdvertisingService::Instance();
    while (service && !service->IsReady(placement)) {
        co_yield nullptr;
        // Fetched again after each yield, because the service may have been replaced or removed
        // between frames; if it is gone, the wait ends without an advert.
        service = AdvertisingService::Instance();
    }
    if (!service) co_return;
    std::shared_ptr<PlacementContent> content = service->GetPlacementContent(placement);
    auto* advert = dynamic_cast<ShowAdPlacementContent*>(content.get());
    // Missing content or content of another kind ends the routine quietly, with no callback and no
    // reward.
    if (!advert) co_return;
    if (reward) {
        // The callback may run after this manager was destroyed, so it holds a Ref and checks it
        // instead of capturing this.
        engine::Ref<AdsManagerBase> self(this);
        advert->Show([self](ShowResult result) {
            if (AdsManagerBase* manager = self.Get()) manager->OnAdFinished(result);
        });
    } else {
        advert->Show();
    }
}

void AdsManagerBase::Reward(ShowResult result) {
    if (result != ShowResult::Finished) return;
    if (engine::GameObject* panel = RewardPanel()) panel->SetActive(true);
}
