// The 32 advert managers, one per reward: money, a money multiplier, a repair of the bus, and a
// repair followed by the loading of map n (n = 1 ... 29). Each has its reward panel field, its
// rewarded operation and its finish handler; everything else is AdsManagerBase.
#pragma once

#include "game/ads/ads_manager_base.h"

// Each line generates one concrete manager from four names: the class, its panel field, its
// rewarded operation and its finish handler. Calling ShowRewaredMap1, for example, starts the wait
// in AdsManagerBase; when the advert ends, OnAdFinished calls AdFinishedMap1, which activates
// CanvasRepairAndLoadMap1 only if the result is Finished. The classes do no repair, payment or map
// loading themselves. The panel name is also the key under which the field is reflected, so
// renaming it changes that key too. ADS_MANAGER_DEFINE takes the same class, operation and handler
// names, so a rename here must be repeated there.
ADS_MANAGER_CLASS(AdsManager, CanvasMoneyOK, ShowRewaredAdsMoney, AdFinishedGainMoney)
ADS_MANAGER_CLASS(AdsManagerMoneyX, CanvasMoneyX, ShowRewaredMoneyX, AdFinishedMoneyX)
ADS_MANAGER_CLASS(AdsManagerRepairBus, CanvasRepairOK, ShowRewaredRepairBus, AdFinishedRepairBus)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap1, CanvasRepairAndLoadMap1, ShowRewaredMap1, AdFinishedMap1)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap2, CanvasRepairAndLoadMap2, ShowRewaredMap2, AdFinishedMap2)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap3, CanvasRepairAndLoadMap3, ShowRewaredMap3, AdFinishedMap3)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap4, CanvasRepairAndLoadMap4, ShowRewaredMap4, AdFinishedMap4)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap5, CanvasRepairAndLoadMap5, ShowRewaredMap5, AdFinishedMap5)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap6, CanvasRepairAndLoadMap6, ShowRewaredMap6, AdFinishedMap6)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap7, CanvasRepairAndLoadMap7, ShowRewaredMap7, AdFinishedMap7)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap8, CanvasRepairAndLoadMap8, ShowRewaredMap8, AdFinishedMap8)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap9, CanvasRepairAndLoadMap9, ShowRewaredMap9, AdFinishedMap9)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap10, CanvasRepairAndLoadMap10, ShowRewaredMap10, AdFinishedMap10)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap11, CanvasRepairAndLoadMap11, ShowRewaredMap11, AdFinishedMap11)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap12, CanvasRepairAndLoadMap12, ShowRewaredMap12, AdFinishedMap12)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap13, CanvasRepairAndLoadMap13, ShowRewaredMap13, AdFinishedMap13)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap14, CanvasRepairAndLoadMap14, ShowRewaredMap14, AdFinishedMap14)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap15, CanvasRepairAndLoadMap15, ShowRewaredMap15, AdFinishedMap15)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap16, CanvasRepairAndLoadMap16, ShowRewaredMap16, AdFinishedMap16)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap17, CanvasRepairAndLoadMap17, ShowRewaredMap17, AdFinishedMap17)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap18, CanvasRepairAndLoadMap18, ShowRewaredMap18, AdFinishedMap18)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap19, CanvasRepairAndLoadMap19, ShowRewaredMap19, AdFinishedMap19)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap20, CanvasRepairAndLoadMap20, ShowRewaredMap20, AdFinishedMap20)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap21, CanvasRepairAndLoadMap21, ShowRewaredMap21, AdFinishedMap21)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap22, CanvasRepairAndLoadMap22, ShowRewaredMap22, AdFinishedMap22)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap23, CanvasRepairAndLoadMap23, ShowRewaredMap23, AdFinishedMap23)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap24, CanvasRepairAndLoadMap24, ShowRewaredMap24, AdFinishedMap24)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap25, CanvasRepairAndLoadMap25, ShowRewaredMap25, AdFinishedMap25)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap26, CanvasRepairAndLoadMap26, ShowRewaredMap26, AdFinishedMap26)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap27, CanvasRepairAndLoadMap27, ShowRewaredMap27, AdFinishedMap27)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap28, CanvasRepairAndLoadMap28, ShowRewaredMap28, AdFinishedMap28)
ADS_MANAGER_CLASS(AdsManagerRepairAndloadMap29, CanvasRepairAndLoadMap29, ShowRewaredMap29, AdFinishedMap29)
