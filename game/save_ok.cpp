// SaveOk: the continue button follows the saved game, on the device or in the cloud.
#include "game/save_ok.h"

#include "game/cloud_manager.h"

ENGINE_DEFINE_TYPE(SaveOk, "SaveOk") {}

namespace {
constexpr const char* LISTENER_KEY = "SaveOk";
}

void SaveOk::Start() {
    if (ICloudSaveClient* client = CloudManager::Client()) {
        client->onCloudLoadComplete.AddListener(this, LISTENER_KEY, [this](bool) { Refresh(); });
        subscribed_ = true;
    }
    Refresh();
}

void SaveOk::Refresh() {
    if (engine::GameObject* button = BtnContinue.Get()) button->SetActive(CloudManager::HasSavedGame());
}

void SaveOk::OnDestroy() {
    if (!subscribed_) return;
    subscribed_ = false;
    if (ICloudSaveClient* client = CloudSaveClient::Find())
        client->onCloudLoadComplete.RemoveListener(this, LISTENER_KEY);
}
