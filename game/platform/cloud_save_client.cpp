// The access point of the cloud-save client: the cloud folder setting and one client per engine.
#include "game/platform/cloud_save_client.h"

#include "engine/assets/player_prefs.h"
#include "game/platform/engine_service.h"
#include "game/platform/local_cloud_save_client.h"

namespace fs = std::filesystem;

namespace {
// One setting for the whole process, shared by all engines. As a function-local static it is built
// on first call, so code that runs during static initialisation can use it.
fs::path& FolderSetting() {
    static fs::path folder;
    return folder;
}
}  // namespace

void CloudSaveClient::SetFolder(const fs::path& folder) { FolderSetting() = folder; }

fs::path CloudSaveClient::Folder() {
    // An empty path counts as not set, so SetFolder with an empty path brings the default back.
    if (!FolderSetting().empty()) return FolderSetting();
    const fs::path prefs = engine::PlayerPrefs::FilePath();
    return prefs.empty() ? fs::path() : DefaultFolderFor(prefs.parent_path());
}

fs::path CloudSaveClient::DefaultFolderFor(const fs::path& dataFolder) {
    if (dataFolder.empty()) return {};
    fs::path folder = dataFolder.lexically_normal();
    if (!folder.has_filename()) folder = folder.parent_path();  // "/data/busdefense/"
    return folder / "cloud";
}

ICloudSaveClient* CloudSaveClient::Find() { return EngineService<ICloudSaveClient>::Find(engine::Engine::Current()); }

ICloudSaveClient* CloudSaveClient::Instance() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return nullptr;
    if (ICloudSaveClient* found = EngineService<ICloudSaveClient>::Find(engine)) return found;
    auto local = std::make_shared<LocalCloudSaveClient>([] { return Folder(); });
    LocalCloudSaveClient* raw = local.get();
    // Saves are written at the frame's commit point, after the preference store's commit, so
    // that the device save and the cloud save of one frame land together.
    return EngineService<ICloudSaveClient>::Install(
        *engine, std::move(local), [raw] { raw->Tick(); }, [raw] { raw->CommitFrame(); });
}

void CloudSaveClient::Use(std::shared_ptr<ICloudSaveClient> client) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    // A local client given by a test still needs its frames.
    EngineService<ICloudSaveClient>::Tick tick, frameEnd;
    if (auto* local = dynamic_cast<LocalCloudSaveClient*>(client.get())) {
        tick = [local] { local->Tick(); };
        frameEnd = [local] { local->CommitFrame(); };
    }
    EngineService<ICloudSaveClient>::Install(*engine, std::move(client), std::move(tick), std::move(frameEnd));
}
