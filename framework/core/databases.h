// The framework's general settings asset and its two empty siblings.
#pragma once

#include "engine/core/game_object.h"
#include "framework/core/data_provider.h"
#include "framework/core/idatabase.h"

namespace Orvane::Core {

// Settings assets, each fetched through its own static Load. The general one carries display,
// prefab, saving and audio settings along with the data provider. GetDataProvider fills an unset
// provider on demand, and ChangeDataProvider swaps in another that later calls then return. The
// other two add no fields of their own.
class DatabaseGeneral : public IDatabase {
    ENGINE_OBJECT(DatabaseGeneral, IDatabase)
public:
    enum class GENERAL_SCREEN_SPACE { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpaceCamera = 2 };

    // Resource path read only while provider is unset; the asset there has to load as an
    // IDataProvider.
    static constexpr const char* PROVIDER_PATH = "Orvane/provider.orvane.default";

    GENERAL_SCREEN_SPACE generalRenderMode = GENERAL_SCREEN_SPACE::ScreenSpaceOverlay;
    engine::Ref<engine::GameObject> prefabSimpleMessage;
    engine::Ref<engine::GameObject> prefabFloatingMessage;
    engine::Ref<engine::GameObject> prefabTouchstick;
    bool saveScenes = true;
    // Keeps the result of the lookup for later calls. A lookup that finds nothing leaves it unset,
    // so the next GetDataProvider call tries again.
    engine::Ref<IDataProvider> provider;
    float toolbarPositionX = 10;
    float toolbarPositionY = 10;
    // Output groups of the audio channels (audio mixer group assets).
    engine::Ref<engine::Object> musicAudioMixer;
    // Typed as plain engine::Object, so the compiler does not check that a mixer group is
    // assigned.
    engine::Ref<engine::Object> soundAudioMixer;
    engine::Ref<engine::Object> voiceAudioMixer;

    // Visitors see only what is listed here and in the base, so a new setting needs its own line.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("generalRenderMode", generalRenderMode);
        v("prefabSimpleMessage", prefabSimpleMessage);
        v("prefabFloatingMessage", prefabFloatingMessage);
        v("prefabTouchstick", prefabTouchstick);
        v("saveScenes", saveScenes);
        v("provider", provider);
        v("toolbarPositionX", toolbarPositionX);
        v("toolbarPositionY", toolbarPositionY);
        v("musicAudioMixer", musicAudioMixer);
        v("soundAudioMixer", soundAudioMixer);
        v("voiceAudioMixer", voiceAudioMixer);
    }

    static DatabaseGeneral* Load() { return LoadDatabase<DatabaseGeneral>(false); }

    // The provider, looked up at PROVIDER_PATH while unset.
    IDataProvider* GetDataProvider();
    // Replaces the provider; none is ignored.
    void ChangeDataProvider(IDataProvider* newProvider);
};

class DatabaseQuickstart : public IDatabase {
    ENGINE_OBJECT(DatabaseQuickstart, IDatabase)
public:
    static DatabaseQuickstart* Load() { return LoadDatabase<DatabaseQuickstart>(false); }
};

class DatabaseFeedback : public IDatabase {
    ENGINE_OBJECT(DatabaseFeedback, IDatabase)
public:
    enum class FeedbackType { General = 0, BugReport = 1, FeatureRequest = 2, Other = 3 };
    static DatabaseFeedback* Load() { return LoadDatabase<DatabaseFeedback>(false); }
};

}  // namespace Orvane::Core
