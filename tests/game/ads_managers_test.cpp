// Tests of the advert managers against a scripted service (readiness, what is shown and how),
// all 32 managers by name, the local service on the game clock, and its settings file.
#include "game/ads/ads_managers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/serialization/json_fields.h"
#include "game/platform/ads_settings.h"
#include "game/platform/local_advertising_service.h"
#include "tests/game/services_fixture.h"

namespace {

using namespace services_test;

// A service that is ready when told, and keeps the callbacks of what it showed.
class ScriptedService : public IAdvertisingService {
public:
    // The finish callback is stored with the placement so that a test decides when the advert ends
    // and with which result.
    struct Shown {
        std::string placement;
        ShowResultCallback onFinish;
    };
    // Holds a plain reference to the service that made it, so it must not be shown after that
    // service is gone.
    class Advert : public ShowAdPlacementContent {
    public:
        Advert(std::string id, ScriptedService& owner) : ShowAdPlacementContent(std::move(id)), owner_(owner) {}
        void Show(ShowResultCallback onFinish) override {
            // Only records the call. Nothing reports back until a test calls onFinish itself,
            // which leaves the advert "on screen" for as long as the test needs.
            owner_.shown.push_back({placementId(), std::move(onFinish)});
        }

    private:
        ScriptedService& owner_;
    };

    void Initialize(const std::string& gameId, bool testMode) override {
        // Id and mode go into one string, such as "authored test", so a single comparison checks
        // both arguments.
        initialized.push_back(gameId + (testMode ? " test" : " live"));
    }
    bool IsInitialized() const override { return !initialized.empty(); }
    bool IsReady(std::string_view) const override {
        // Counts every query, whatever the placement, which lets tests measure how often a manager
        // polls. The counter is mutable because the interface makes this method const.
        ++readyChecks;
        return ready;
    }
    std::shared_ptr<PlacementContent> GetPlacementContent(std::string_view id) override {
        // Plain content lacks the ShowAdPlacementContent type, so it stands for a placement that
        // exists but cannot be shown as an advert.
        if (!showable) return std::make_shared<PlacementContent>(std::string(id));
        return std::make_shared<Advert>(std::string(id), *this);
    }

    std::vector<std::string> initialized;
    mutable int readyChecks = 0;
    bool ready = false;
    bool showable = true;
    std::vector<Shown> shown;
};

class AdsManagersTest : public ServicesTest {
protected:
    // The service is installed before the manager exists, so the manager meets the scripted one
    // from its first frame. The panel starts inactive, which makes an activation visible to the
    // tests.
    AdsManagersTest() {
        service = std::make_shared<ScriptedService>();
        AdvertisingService::Use(service);
        panel = engine::GameObject::Create("CanvasMoneyOK");
        panel->SetActive(false);
        manager = engine::GameObject::Create("Ads")->AddComponent<AdsManager>();
        manager->CanvasMoneyOK = panel;
    }

    std::shared_ptr<ScriptedService> service;
    engine::GameObject* panel = nullptr;
    AdsManager* manager = nullptr;
};

TEST_F(AdsManagersTest, FieldsDefaultAsTheSettingsSay) {
    EXPECT_EQ(manager->gameId, AdsSettings::Shared().GameIdFor(RuntimePlatform::Other));
    EXPECT_FALSE(manager->gameId.empty());
    EXPECT_TRUE(manager->testMode);
    EXPECT_EQ(manager->placementId_video, "video");
    EXPECT_EQ(manager->placementId_rewaredVideo, "rewardedVideo");
    // Compares the whole list, so renaming, reordering, adding or dropping a serialized field
    // fails here.
    std::vector<std::string> fields;
    for (const engine::FieldSlot& f : engine::CollectFields(*manager)) fields.push_back(f.name);
    EXPECT_EQ(fields, (std::vector<std::string>{"CanvasMoneyOK", "gameId", "testMode", "placementId_video",
                                                "placementId_rewaredVideo"}));
}

// On Android and iPhone the id from the settings replaces the authored one; on any other platform
// the authored id stays.
TEST_F(AdsManagersTest, StartInitialisesTheServiceWithThePlatformsGameId) {
    struct Case {
        RuntimePlatform platform;
        std::string gameId;
    };
    const AdsSettings& settings = AdsSettings::Shared();
    for (const Case& c :
         {Case{RuntimePlatform::Other, "authored"}, Case{RuntimePlatform::Android, settings.androidGameId},
          Case{RuntimePlatform::IPhone, settings.iosGameId}}) {
        // Set before the component is created and stepped, since the id is chosen when the manager
        // starts.
        AdvertisingService::SetPlatform(c.platform);
        auto* m = engine::GameObject::Create("Ads")->AddComponent<AdsManagerRepairBus>();
        m->gameId = "authored";
        // Test mode is off for iPhone alone, so the three cases cover both the " test" and the "
        // live" ending.
        m->testMode = c.platform != RuntimePlatform::IPhone;
        Step();
        EXPECT_EQ(m->gameId, c.gameId);
        // Reads the last entry because the list keeps growing from case to case.
        EXPECT_EQ(service->initialized.back(), c.gameId + (m->testMode ? " test" : " live"));
    }
    // With equal ids, the Android and iPhone cases could not show that each platform gets its own.
    EXPECT_NE(settings.androidGameId, settings.iosGameId);
}

TEST_F(AdsManagersTest, ARoutineStartedBeforeThePlacementIsReadyChecksOncePerFrame) {
    // Lets the manager start first, so the counts below come from the rewarded routine alone.
    Step();
    manager->ShowRewaredAdsMoney();
    EXPECT_EQ(service->readyChecks, 1);  // the first check runs inside the call
    // One check inside the call plus one for each of five frames makes six; the frame after the
    // service turns ready makes the seventh and last.
    Step(5);
    EXPECT_EQ(service->readyChecks, 6);
    EXPECT_TRUE(service->shown.empty());

    service->ready = true;
    Step();
    EXPECT_EQ(service->readyChecks, 7);
    ASSERT_EQ(service->shown.size(), 1u);
    EXPECT_EQ(service->shown[0].placement, "rewardedVideo");
    EXPECT_TRUE(service->shown[0].onFinish);
    Step(3);
    EXPECT_EQ(service->readyChecks, 7);  // the routine has ended
    EXPECT_FALSE(panel->activeSelf());  // nothing until the advert reports
}

TEST_F(AdsManagersTest, OnlyAFinishedRewardedAdvertActivatesThePanel) {
    // Ready from the outset, so the check made inside the call succeeds and the advert is recorded
    // without a Step.
    service->ready = true;
    for (const ShowResult result : {ShowResult::Failed, ShowResult::Skipped, ShowResult::Finished}) {
        SCOPED_TRACE(ShowResultName(result));
        // Both the panel and the record are reset for each result, otherwise an earlier activation
        // or advert could satisfy the checks of a later case.
        panel->SetActive(false);
        service->shown.clear();
        manager->ShowRewaredAdsMoney();
        ASSERT_EQ(service->shown.size(), 1u);
        service->shown[0].onFinish(result);
        EXPECT_EQ(panel->activeSelf(), result == ShowResult::Finished);
    }
    // A manager that is gone when its advert ends grants nothing.
    panel->SetActive(false);
    service->shown.clear();
    manager->ShowRewaredAdsMoney();
    // The service still holds the callback after the manager is destroyed, so calling it below
    // proves that a late "finished" result neither grants the reward nor needs the manager alive.
    engine::Object::DestroyImmediate(manager->gameObject());
    service->shown[0].onFinish(ShowResult::Finished);
    EXPECT_FALSE(panel->activeSelf());
}

TEST_F(AdsManagersTest, ShowAdShowsThePlainVideoWithoutACallback) {
    service->ready = true;
    manager->ShowAd();
    ASSERT_EQ(service->shown.size(), 1u);
    EXPECT_EQ(service->shown[0].placement, "video");
    EXPECT_FALSE(service->shown[0].onFinish);
    EXPECT_FALSE(panel->activeSelf());

    // Content that is not an advert is not shown.
    service->showable = false;
    // The count stays at the one advert from ShowAd: the placement is ready, but its content is
    // not a ShowAdPlacementContent.
    manager->ShowRewaredAdsMoney();
    EXPECT_EQ(service->shown.size(), 1u);
}

// Every class by its name: the reward panel field, the rewarded operation and the handler.
TEST_F(AdsManagersTest, EveryManagerActivatesThePanelOfItsClass) {
    // The names are looked up through reflection, so a class whose type, field or method is
    // registered under another name fails under its own trace.
    struct Names {
        std::string type, panel, show, finished;
    };
    std::vector<Names> all = {{"AdsManager", "CanvasMoneyOK", "ShowRewaredAdsMoney", "AdFinishedGainMoney"},
                              {"AdsManagerMoneyX", "CanvasMoneyX", "ShowRewaredMoneyX", "AdFinishedMoneyX"},
                              {"AdsManagerRepairBus", "CanvasRepairOK", "ShowRewaredRepairBus", "AdFinishedRepairBus"}};
    // Adds 29 map managers to the three above, 32 in all. For n = 7 the type is
    // "AdsManagerRepairAndloadMap7" but the panel is "CanvasRepairAndLoadMap7"; the difference in
    // case is part of the names being checked.
    for (int n = 1; n <= 29; ++n) {
        const std::string s = std::to_string(n);
        all.push_back({"AdsManagerRepairAndloadMap" + s, "CanvasRepairAndLoadMap" + s, "ShowRewaredMap" + s,
                       "AdFinishedMap" + s});
    }
    service->ready = true;
    for (const Names& names : all) {
        SCOPED_TRACE(names.type);
        const engine::TypeInfo* type = engine::TypeRegistry::Find(names.type);
        ASSERT_NE(type, nullptr);
        ASSERT_TRUE(type->IsA(AdsManagerBase::StaticType()));
        auto* go = engine::GameObject::Create(names.type);
        engine::Component* component = go->AddComponent(*type);
        // For AdsManager this is a second object named "CanvasMoneyOK" beside the fixture's panel,
        // so that case also shows that the manager uses its field and not a search by name.
        auto* panelOfClass = engine::GameObject::Create(names.panel);
        panelOfClass->SetActive(false);
        bool set = false;
        for (const engine::FieldSlot& f : engine::CollectFields(*component))
            if (f.name == names.panel) {
                // Assigns the reference through the field's type and address, since the concrete
                // class is known here only by name.
                f.type->setRef(f.ptr, panelOfClass);
                set = true;
            }
        ASSERT_TRUE(set) << "no field " << names.panel;
        ASSERT_NE(type->FindMethod("ShowAd"), nullptr);

        // Calls the handler directly, with the enum passed as its integer value. A skipped advert
        // must leave the panel inactive before the full path through the service is tried.
        type->FindMethod(names.finished)->invoke(*component, engine::Value(static_cast<int>(ShowResult::Skipped)));
        EXPECT_FALSE(panelOfClass->activeSelf());
        service->shown.clear();
        type->FindMethod(names.show)->invoke(*component, engine::Value());
        ASSERT_EQ(service->shown.size(), 1u);
        service->shown[0].onFinish(ShowResult::Finished);
        EXPECT_TRUE(panelOfClass->activeSelf());
        EXPECT_FALSE(panel->activeSelf());  // another class's panel stays as it was
    }
}

// ---- the local service ----------------------------------------------------------------------

class LocalAdvertisingTest : public ServicesTest {
protected:
    // Short times keep the tests brief: 0.1 s until a placement is ready and 0.2 s for each
    // advert. "promo" is known to the service but not showable.
    LocalAdvertisingTest() {
        AdsSettings settings;
        settings.otherGameId = "desktop-id";
        settings.readyDelay = 0.1f;
        settings.placements["rewardedVideo"].duration = 0.2f;
        settings.placements["video"].duration = 0.2f;
        settings.placements["promo"].showable = false;
        local = std::make_shared<LocalAdvertisingService>(settings);
        AdvertisingService::Use(local);
    }
    std::shared_ptr<LocalAdvertisingService> local;
};

TEST_F(LocalAdvertisingTest, ARewardedAdvertEndsAsConfigured) {
    for (const ShowResult result : {ShowResult::Finished, ShowResult::Skipped, ShowResult::Failed}) {
        SCOPED_TRACE(ShowResultName(result));
        // Changed on the running service before the advert is shown, so one service plays all
        // three outcomes in turn.
        local->settings().placements["rewardedVideo"].result = result;
        auto* panel = engine::GameObject::Create("CanvasMoneyX");
        panel->SetActive(false);
        auto* m = engine::GameObject::Create("Ads")->AddComponent<AdsManagerMoneyX>();
        m->CanvasMoneyX = panel;
        Step();
        m->ShowRewaredMoneyX();
        // Covers the loading time and the advert's length: at 0.02 s a frame that is about 15
        // steps, and the 3 spare ones absorb the truncation of the cast and the frames on which
        // events are delivered.
        Step(static_cast<int>((0.1 + 0.2) / DT) + 3);
        EXPECT_EQ(panel->activeSelf(), result == ShowResult::Finished);
        EXPECT_FALSE(local->Showing());
        Step(static_cast<int>(0.1 / DT) + 2);  // ready again for the next case
    }
    // The id is the one the manager passed to Initialize, taken from the shared settings, and not
    // the "desktop-id" in this service's own settings.
    EXPECT_EQ(local->gameId(), AdsSettings::Shared().GameIdFor(RuntimePlatform::Other));
    EXPECT_TRUE(local->testMode());
}

TEST_F(LocalAdvertisingTest, PlacementsBecomeReadyOnTheGameClockOneAdvertAtATime) {
    EXPECT_FALSE(local->IsReady("video"));
    // An empty id is refused with an error and leaves the service uninitialised, so the next call
    // still counts as the first.
    local->Initialize("", true);
    EXPECT_TRUE(log.Contains(engine::LogType::Error, "without a game id"));
    EXPECT_FALSE(local->IsInitialized());
    local->Initialize("desktop-id", true);
    local->Initialize("other-id", false);  // the first initialisation stays
    EXPECT_TRUE(log.Contains(engine::LogType::Warning, "\"other-id\" is ignored"));
    EXPECT_EQ(local->gameId(), "desktop-id");

    EXPECT_FALSE(local->IsReady("video"));
    engine::Time::SetTimeScale(0);
    // Twenty frames would be 0.4 s of running time, well past the 0.1 s delay, so only the zero
    // time scale can keep the placement from loading.
    Step(20);
    EXPECT_FALSE(local->IsReady("video"));  // a paused game does not load adverts
    engine::Time::SetTimeScale(1);
    // Six frames of 0.02 s make 0.12 s, just over the delay.
    Step(6);
    EXPECT_TRUE(local->IsReady("video"));
    EXPECT_FALSE(local->IsReady("unknown"));
    // An unknown placement gives no content at all. For "promo" the next check asks only that
    // whatever comes back is not an advert.
    EXPECT_EQ(local->GetPlacementContent("unknown"), nullptr);
    EXPECT_EQ(dynamic_cast<ShowAdPlacementContent*>(local->GetPlacementContent("promo").get()), nullptr);

    std::vector<std::string> results;
    // Each callback copies its label but shares the results vector by reference, so the vector
    // shows the order in which adverts report.
    auto record = [&](const char* what) {
        return [&results, what](ShowResult r) { results.push_back(std::string(what) + " " + ShowResultName(r)); };
    };
    auto advert = std::dynamic_pointer_cast<ShowAdPlacementContent>(local->GetPlacementContent("video"));
    ASSERT_TRUE(advert);
    advert->Show(record("first"));
    ASSERT_TRUE(local->Showing());
    // The full length remains because no frame has passed since Show.
    EXPECT_FLOAT_EQ(local->Showing()->remaining, 0.2f);
    EXPECT_FALSE(local->IsReady("rewardedVideo"));  // one advert on screen at a time
    advert->Show(record("second"));  // so this one fails, on the next frame
    // The refusal is not reported from inside Show: a caller gets its callback on a later frame
    // even when the advert fails at once. The first advert keeps running meanwhile.
    EXPECT_TRUE(results.empty());
    Step();
    EXPECT_EQ(results, (std::vector<std::string>{"second failed"}));
    // Skipping is also reported on the next frame, after the failure already recorded.
    local->SkipShowing();
    Step();
    EXPECT_EQ(results, (std::vector<std::string>{"second failed", "first skipped"}));
    EXPECT_FALSE(local->IsReady("video"));  // reloading
    // The placement goes through the 0.1 s delay again after its advert ends.
    Step(6);
    EXPECT_TRUE(local->IsReady("video"));
}

TEST(AdsSettingsFile, TheShippedFileLoadsAndMistakesAreNamed) {
    AdsSettings shipped;
    // Loading returns an error text, and an empty one means success.
    EXPECT_EQ(shipped.LoadFile(engine::AssetRegistry::Root() / AdsSettings::FILE_NAME), "");
    EXPECT_FALSE(shipped.androidGameId.empty());
    EXPECT_FALSE(shipped.iosGameId.empty());
    // Uses count because operator[] would insert a missing placement and hide its absence.
    EXPECT_TRUE(shipped.placements.count("video"));
    EXPECT_TRUE(shipped.placements.count("rewardedVideo"));

    AdsSettings s;
    // A file may give only some of the fields: what it names is overwritten, and "video", which it
    // leaves out, keeps its built-in entry.
    ASSERT_EQ(s.LoadText(R"({"format": "busdefense-ads/1", "readyDelay": 2,
        "placements": {"rewardedVideo": {"duration": 4, "result": "skipped"}, "promo": {"showable": false}}})",
                         "a.json"),
              "");
    EXPECT_EQ(s.readyDelay, 2);
    EXPECT_EQ(s.placements["rewardedVideo"].result, ShowResult::Skipped);
    EXPECT_EQ(s.placements["rewardedVideo"].duration, 4);
    EXPECT_FALSE(s.placements["promo"].showable);
    EXPECT_TRUE(s.placements.count("video"));  // built in

    // Each text breaks one rule and is paired with a fragment the error must contain, such as the
    // full path "placements.video.result" for an unknown result.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {R"({"readyDelay": 1})", "format"},
        {R"({"format": "busdefense-ads/1", "readyDelai": 1})", "unknown field \"readyDelai\""},
        {R"({"format": "busdefense-ads/1", "readyDelay": -1})", "readyDelay"},
        {R"({"format": "busdefense-ads/1", "gameIds": {"android": 5}})", "gameIds.android"},
        {R"({"format": "busdefense-ads/1", "placements": {"video": {"result": "won"}}})", "placements.video.result"},
        {R"({"format": "busdefense-ads/1",)", "not valid JSON"},
    };
    for (const auto& [text, field] : bad) {
        // A failed load must not apply half a file. In the first case, a loader that stored
        // readyDelay before noticing the absent format would leave 1 here where 2 is expected.
        AdsSettings before = s;
        const std::string error = s.LoadText(text, "b.json");
        EXPECT_NE(error.find("b.json"), std::string::npos) << error;
        EXPECT_NE(error.find(field), std::string::npos) << error;
        EXPECT_EQ(s.readyDelay, before.readyDelay);  // nothing changes
    }
}

}  // namespace
