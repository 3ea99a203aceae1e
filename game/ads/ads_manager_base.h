// What every advert manager does: initialise the advertising service before the first frame,
// wait for a placement to be ready and show its advert, and activate the manager's reward panel
// when a rewarded advert was watched to the end. The 32 managers differ only in names.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "game/platform/advertising_service.h"

class AdsManagerBase : public engine::Behaviour {
    ENGINE_OBJECT(AdsManagerBase, engine::Behaviour)
public:
    static constexpr const char* VIDEO_PLACEMENT = "video";
    static constexpr const char* REWARDED_PLACEMENT = "rewardedVideo";

    // The service's id of the game on the running platform (assets/ads.json).
    std::string gameId;
    bool testMode = true;
    std::string placementId_video = VIDEO_PLACEMENT;
    std::string placementId_rewaredVideo = REWARDED_PLACEMENT;

    AdsManagerBase();

    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        ReflectSettings(v);
    }

    // On iPhone and Android the settings' id for the platform replaces gameId; elsewhere the
    // authored value stays. Then the service is initialised with it.
    void Start() override;

    // A plain video advert: its result goes nowhere.
    void ShowAd();
    // Checks once per frame until the placement is ready, then shows its advert (rewarded: with
    // this manager's finish handler as the completion callback).
    engine::Routine WaitForAd(bool reward);

    virtual engine::GameObject* RewardPanel() const = 0;

protected:
    template <class V> void ReflectSettings(V& v) {
        v("gameId", gameId);
        v("testMode", testMode);
        v("placementId_video", placementId_video);
        v("placementId_rewaredVideo", placementId_rewaredVideo);
    }

    void ShowRewarded();
    // The named finish handler of the concrete manager.
    virtual void OnAdFinished(ShowResult result) = 0;
    // Finished: the reward panel is activated; skipped or failed: nothing.
    void Reward(ShowResult result);
};

// One advert manager: its reward panel field, rewarded operation and finish handler (which also
// takes the result code as a number, for authored calls).
#define ADS_MANAGER_CLASS(Class, Panel, ShowRewardedName, FinishedName)            \
    class Class : public AdsManagerBase {                                          \
        ENGINE_OBJECT(Class, AdsManagerBase)                                       \
    public:                                                                        \
        engine::Ref<engine::GameObject> Panel;                                     \
                                                                                   \
        template <class V> void Reflect(V& v) {                                    \
            engine::Behaviour::Reflect(v);                                         \
            v(#Panel, Panel);                                                      \
            ReflectSettings(v);                                                    \
        }                                                                          \
                                                                                   \
        void ShowRewardedName() { ShowRewarded(); }                                \
        void FinishedName(ShowResult result) { Reward(result); }                   \
        void FinishedName(int result) { Reward(static_cast<ShowResult>(result)); } \
        engine::GameObject* RewardPanel() const override { return Panel.Get(); }   \
                                                                                   \
    protected:                                                                     \
        void OnAdFinished(ShowResult result) override { FinishedName(result); }    \
    };

// Registers a manager's named operations (one use per line: the type macros need distinct lines).
#define ADS_MANAGER_DEFINE(Class, ShowRewardedName, FinishedName)                            \
    ENGINE_DEFINE_TYPE(Class, #Class) {                                                      \
        type.Method(#ShowRewardedName, &Class::ShowRewardedName);                            \
        type.Method(#FinishedName, static_cast<void (Class::*)(int)>(&Class::FinishedName)); \
    }
