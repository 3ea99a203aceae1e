// The access point of the advertising service: one service per engine and the running platform.
#include "game/platform/advertising_service.h"

#include "game/platform/engine_service.h"
#include "game/platform/local_advertising_service.h"

namespace {

// Decided at compile time from the compiler's predefined macros. An Apple build without the iPhone
// version macro, such as a desktop one, counts as Other.
constexpr RuntimePlatform BuildPlatform() {
#if defined(__ANDROID__)
    return RuntimePlatform::Android;
#elif defined(__APPLE__) && defined(__ENVIRONMENT_IPHONE_OS_VERSION_MIN_REQUIRED__)
    return RuntimePlatform::IPhone;
#else
    return RuntimePlatform::Other;
#endif
}

// One value for the whole process, unlike the service, which belongs to an engine. It is returned
// by reference so that SetPlatform can overwrite it.
RuntimePlatform& PlatformSetting() {
    static RuntimePlatform platform = BuildPlatform();
    return platform;
}

}  // namespace

const char* ShowResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "failed";
        case ShowResult::Skipped: return "skipped";
        case ShowResult::Finished: return "finished";
    }
    return "unknown";
}

IAdvertisingService* AdvertisingService::Find() {
    return EngineService<IAdvertisingService>::Find(engine::Engine::Current());
}

IAdvertisingService* AdvertisingService::Instance() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    if (IAdvertisingService* found = EngineService<IAdvertisingService>::Find(engine)) return found;
    // The service has to be owned by a shared_ptr, because the adverts it hands out refer back to
    // it through weak_from_this.
    auto local = std::make_shared<LocalAdvertisingService>(AdsSettings::Shared());
    // Taken before the move empties local. The engine's slot holds the service and this tick
    // together and replaces both at once, so the tick does not outlast the service.
    LocalAdvertisingService* raw = local.get();
    return EngineService<IAdvertisingService>::Install(*engine, std::move(local), [raw] { raw->Tick(); });
}

void AdvertisingService::Use(std::shared_ptr<IAdvertisingService> service) {
    if (engine::Engine* engine = engine::Engine::Current()) {
        // A local service given by a test still needs its frames.
        auto* local = dynamic_cast<LocalAdvertisingService*>(service.get());
        EngineService<IAdvertisingService>::Tick tick;
        // Any other kind of service keeps an empty tick, which the frame hook skips.
        if (local) tick = [local] { local->Tick(); };
        EngineService<IAdvertisingService>::Install(*engine, std::move(service), std::move(tick));
    }
}

RuntimePlatform AdvertisingService::Platform() { return PlatformSetting(); }

void AdvertisingService::SetPlatform(RuntimePlatform platform) { PlatformSetting() = platform; }
