// SaveOk: the continue button follows the cloud variable "SaveOK".
#include "game/save_ok.h"

#include "game/cloud_manager.h"

ENGINE_DEFINE_TYPE(SaveOk, "SaveOk") {}

void SaveOk::Start() {
    if (engine::GameObject* button = BtnContinue.Get())
        button->SetActive(CloudManager::CloudValue(CloudManager::SAVE_OK_KEY) > 0);
}
