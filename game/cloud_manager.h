// Mirrors the player's progress between the framework's global variables and the cloud save:
// 168 synchronised rows (a global Number and an integer cloud variable each), the "SaveOK" flag
// of the start screen, and four fields refreshed every frame for the scenes to read.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "game/platform/cloud_save_client.h"

// The synchronised rows, in the order of the bulk copies (the map rows sit between "GradeAdd"
// and "ItemRepair"): X(base name, framework-side setter, cloud key, default, kind, global).
// Where the global's name differs between reading and writing in older data, the variables
// database decides: these rows name the global it defines ("Dammage-Sheriff",
// "Scout_Female-Unlock", "Tank-USA-Unlock", "Militarry-Female-Amelio").
#define CLOUD_MANAGER_ROWS(X)                                                                                          \
    X(Language, SetLanguageToGC, "Language", 1, Currency, "Language")                                                  \
    X(TotalKill, SetTotalKillToGC, "TotalKill", 0, Currency, "Total-Kill")                                             \
    X(MoneyBase, SetMoneyBaseToGC, "MoneyBase", 100, Currency, "MoneyBase")                                            \
    X(Money, SetMoneyToGC, "Money", 200, Currency, "Money")                                                            \
    X(MoneyNme, SetMoneyNmeToGC, "MoneyNme", 10, Currency, "Money-Nme")                                                \
    X(Bank, SetBankGC, "Bank", 1000, Currency, "Bank")                                                                 \
    X(PapierToilette, SetPapierToiletteGC, "PapierToilette", 0, Currency, "PapierToilette")                            \
    X(Tutorial, SetTutorialGC, "Tutorial", 0, Currency, "Tutorial")                                                    \
    X(TutorialOnOff, SetTutorialOnOffGC, "TutorialOnOff", 0, Currency, "TutorialOn-Off")                               \
    X(NmeHit, SetNmeHitGC, "NmeHit", 1, Currency, "NmeHit")                                                            \
    X(NmeLife, SetNmeLifeGC, "NmeLife", 150, Currency, "NmeLife")                                                      \
    X(BossLife, SetBossLifeGC, "BossLife", 300, Currency, "BossLife")                                                  \
    X(DammageTeenMale, SetDammageTeenMaleGC, "DammageTeenMale", 15, Currency, "Dammage-TeenMale")                      \
    X(DammageTeenGirl, SetDammageTeenGirlGC, "DammageTeenGirl", 15, Currency, "Dammage-TeenGirl")                      \
    X(DammageSheriff, SetDammageSheriffGC, "DammageSheriff", 15, Currency, "Dammage-Sheriff")                          \
    X(DammageScoutFemale, SetDammageScoutFemaleGC, "DammageScoutFemale", 15, Currency, "Dammage-Scout-Female")         \
    X(DammagePunkFemale, SetDammagePunkFemaleGC, "DammagePunkFemale", 5, Currency, "Dammage-Punk-Female")              \
    X(DammageHomeless, SetDammageHomelessGC, "DammageHomeless", 5, Currency, "Dammage-Homeless-Male")                  \
    X(DammageWanderer, SetDammageWandererGC, "DammageWanderer", 30, Currency, "Dammage-Wanderer")                      \
    X(DammagePress, SetDammagePressGC, "DammagePress", 30, Currency, "Dammage-Press")                                  \
    X(DammageBiker, SetDammageBikerGC, "DammageBiker", 100, Currency, "Dammage-Biker")                                 \
    X(DammageMechanic, SetDammageMechanicGC, "DammageMechanic", 50, Currency, "Dammage-Mechanic")                      \
    X(DammageHazmat, SetDammageHazmatGC, "DammageHazmat", 5, Currency, "Dammage-Hazmat")                               \
    X(DammageManShirt, SetDammageManShirtGC, "DammageManShirt", 15, Currency, "Dammage-Man_Shirt")                     \
    X(DammageManSuit, SetDammageManSuitGC, "DammageManSuit", 5, Currency, "Dammage-Man_Suit")                          \
    X(DammageFemaleJacket, SetDammageFemaleJacketGC, "DammageFemaleJacket", 30, Currency, "Dammage-Female_Jacket")     \
    X(DammageMaleHoodie, SetDammageMaleHoodieGC, "DammageMaleHoodie", 50, Currency, "Dammage-Male_Hoodie")             \
    X(DammageMaleJacket, SetDammageMaleJacketGC, "DammageMaleJacket", 100, Currency, "Dammage-Male_Jacket")            \
    X(DammageMercenaryFemale, SetDammageMercenaryFemaleGC, "DammageMercenaryFemale", 5, Currency,                      \
      "Dammage-MercenaryFemale")                                                                                       \
    X(DammageMercenaryMale, SetDammageMercenaryMaleGC, "DammageMercenaryMale", 100, Currency, "Dammage-MercenaryMale") \
    X(DammageMilitaryFemale, SetDammageMilitaryFemaleGC, "DammageMilitaryFemale", 5, Currency,                         \
      "Dammage-MilitaryFemale")                                                                                        \
    X(DammageMilitaryMale, SetDammageMilitaryMaleGC, "DammageMilitaryMale", 100, Currency, "Dammage-MilitaryMale")     \
    X(DammageGhillieSuit, SetDammageGhillieSuitGC, "DammageGhillieSuit", 50, Currency, "Dammage-GhillieSuit")          \
    X(DammageTankRusse, SetDammageTankRusseGC, "DammageTankRusse", 100, Currency, "Dammage-Tank-Russe")                \
    X(DammageTankUsa, SetDammageTankUsaGC, "DammageTankUSA", 100, Currency, "Dammage-Tank_USA")                        \
    X(DammageTruck, SetDammageTruckGC, "DammageTruck", 100, Currency, "Dammage-truck1-modified")                       \
    X(TeenMaleUnlock, SetTeenMaleUnlockGC, "TeenMaleUnlock", 1, Currency, "Teen_Male-Unlock")                          \
    X(TeenGirlUnlock, SetTeenGirlUnlockGC, "TeenGirlUnlock", 0, Currency, "Teen_Girl-Unlock")                          \
    X(SheriffUnlock, SetSheriffUnlockGC, "SheriffUnlock", 0, Currency, "Sheriff-Unlock")                               \
    X(ScoutFemaleUnlock, SetScoutFemaleUnlockGC, "ScoutFemaleUnlock", 0, Currency, "Scout_Female-Unlock")              \
    X(PunkFemaleUnlock, SetPunkFemaleUnlockGC, "PunkFemaleUnlock", 0, Currency, "Punk_Female-Unlock")                  \
    X(HomelessUnlock, SetHomelessUnlockGC, "HomelessUnlock", 0, Currency, "Homeless-Unlock")                           \
    X(WandererUnlock, SetWandererUnlockGC, "WandererUnlock", 0, Currency, "Wanderer-Unlock")                           \
    X(PressUnlock, SetPressUnlockGC, "PressUnlock", 0, Currency, "Press-Unlock")                                       \
    X(BikerUnlock, SetBikerUnlockGC, "BikerUnlock", 0, Currency, "Biker-Unlock")                                       \
    X(MechanicUnlock, SetMechanicUnlockGC, "MechanicUnlock", 0, Currency, "Mechanic-Unlock")                           \
    X(HazmatUnlock, SetHazmatUnlockGC, "HazmatUnlock", 0, Currency, "Hazmat-Unlock")                                   \
    X(ManShirtUnlock, SetManShirtUnlockGC, "ManShirtUnlock", 0, Currency, "Man_Shirt-Unlock")                          \
    X(ManSuitUnlock, SetManSuitUnlockGC, "ManSuitUnlock", 0, Currency, "Man_Suit-Unlock")                              \
    X(FemaleJacketUnlock, SetFemaleJacketUnlockGC, "FemaleJacketUnlock", 0, Currency, "Female_Jacket-Unlock")          \
    X(MaleHoodieUnlock, SetMaleHoodieUnlockGC, "MaleHoodieUnlock", 0, Currency, "Male_Hoodie-Unlock")                  \
    X(MaleJacketUnlock, SetMaleJacketUnlockGC, "MaleJacketUnlock", 0, Currency, "Male_Jacket-Unlock")                  \
    X(MercenaryFemaleUnlock, SetMercenaryFemaleUnlockGC, "MercenaryFemaleUnlock", 0, Currency,                         \
      "MercenaryFemale-Unlock")                                                                                        \
    X(MercenaryMaleUnlock, SetMercenaryMaleUnlockGC, "MercenaryMaleUnlock", 0, Currency, "MercenaryMale-Unlock")       \
    X(MilitaryFemaleUnlock, SetMilitaryFemaleUnlockGC, "MilitaryFemaleUnlock", 0, Currency, "MilitaryFemale-Unlock")   \
    X(MilitaryMaleUnlock, SetMilitaryMaleUnlockGC, "MilitaryMaleUnlock", 0, Currency, "MilitaryMale-Unlock")           \
    X(GhillieSuitUnlock, SetGhillieSuitUnlockGC, "GhillieSuitUnlock", 0, Currency, "GhillieSuit-Unlock")               \
    X(TankRusseUnlock, SetTankRusseUnlockGC, "TankRusseUnlock", 0, Currency, "Tank-Russe-Unlock")                      \
    X(TankUsaUnlock, SetTankUsaUnlockGC, "TankUSAUnlock", 0, Currency, "Tank-USA-Unlock")                              \
    X(TruckUnlock, SetTruckUnlockGC, "TruckUnlock", 0, Currency, "truck1-modified-Unlock")                             \
    X(BusAmelio, SetBusAmelioGC, "BusAmelio", 0, Currency, "Bus-Amelio")                                               \
    X(MoneyBeginAmelio, SetMoneyBeginAmelioGC, "MoneyBeginAmelio", 0, Currency, "MoneyBegin-Amelio")                   \
    X(MoneyNmeAmelio, SetMoneyNmeAmelioGC, "MoneyNmeAmelio", 0, Currency, "MoneyNME-Amelio")                           \
    X(TeenMaleAmelio, SetTeenMaleAmelioGC, "TeenMaleAmelio", 0, Currency, "Teen-Male-Amelio")                          \
    X(TeenGirlAmelio, SetTeenGirlAmelioGC, "TeenGirlAmelio", 0, Currency, "Teen-Girl-Amelio")                          \
    X(SheriffAmelio, SetSheriffAmelioGC, "SheriffAmelio", 0, Currency, "Sheriff-Amelio")                               \
    X(ScoutFemaleAmelio, SetScoutFemaleAmelioGC, "ScoutFemaleAmelio", 0, Currency, "Scout_Female-Amelio")              \
    X(ManShirtAmelio, SetManShirtAmelioGC, "ManShirtAmelio", 0, Currency, "Man_Shirt-Amelio")                          \
    X(PunkFemaleAmelio, SetPunkFemaleAmelioGC, "PunkFemaleAmelio", 0, Currency, "Punk-Female-Amelio")                  \
    X(HomelessAmelio, SetHomelessAmelioGC, "HomelessAmelio", 0, Currency, "Homeless-Amelio")                           \
    X(ManSuitAmelio, SetManSuitAmelioGC, "ManSuitAmelio", 0, Currency, "Man-suit-Amelio")                              \
    X(MercenaryFemaleAmelio, SetMercenaryFemaleAmelioGC, "MercenaryFemaleAmelio", 0, Currency,                         \
      "Mercenary-Female-Amelio")                                                                                       \
    X(MilitaryFemaleAmelio, SetMilitaryFemaleAmelioGC, "MilitaryFemaleAmelio", 0, Currency, "Militarry-Female-Amelio") \
    X(WandererAmelio, SetWandererAmelioGC, "WandererAmelio", 0, Currency, "Wanderer-Amelio")                           \
    X(PressAmelio, SetPressAmelioGC, "PressAmelio", 0, Currency, "Press-Amelio")                                       \
    X(FemaleJacketAmelio, SetFemaleJacketAmelioGC, "FemaleJacketAmelio", 0, Currency, "Female-jacket-Amelio")          \
    X(MechanicAmelio, SetMechanicAmelioGC, "MechanicAmelio", 0, Currency, "Mechanic-Amelio")                           \
    X(MaleHoodieAmelio, SetMaleHoodieAmelioGC, "MaleHoodieAmelio", 0, Currency, "Male-Hoodie-Amelio")                  \
    X(GhillieSuitAmelio, SetGhilieSuitAmelioGC, "GhillieSuitAmelio", 0, Currency, "Ghilie-Suit-Amelio")                \
    X(HazmatAmelio, SetHazmatAmelioGC, "HazmatAmelio", 0, Currency, "Hazmat-Amelio")                                   \
    X(MaleJacketAmelio, SetMaleJacketAmelioGC, "MaleJacketAmelio", 0, Currency, "Male-Jacket-Amelio")                  \
    X(MercenaryMaleAmelio, SetMercenaryMaleAmelioGC, "MercenaryMaleAmelio", 0, Currency, "Mercenary-Male-Amelio")      \
    X(MilitaryMaleAmelio, SetMilitaryMaleAmelioGC, "MilitaryMaleAmelio", 0, Currency, "Military-Male-Amelio")          \
    X(BikerAmelio, SetBikerAmelioGC, "BikerAmelio", 0, Currency, "Biker-Amelio")                                       \
    X(TruckAmelio, SetTruckAmelioGC, "TruckAmelio", 0, Currency, "Truck-1-Amelio")                                     \
    X(TankRusseAmelio, SetTankRusseAmelioGC, "TankRusseAmelio", 0, Currency, "Tank-Russe-Amelio")                      \
    X(TankUsaAmelio, SetTankUsaAmelioGC, "TankUsaAmelio", 0, Currency, "Tank-USA-Amelio")                              \
    X(DmgBaseTeenMale, SetDmgBaseTeenMaleGC, "DmgBaseTeenMale", 15, Currency, "DMGbase-teenMale")                      \
    X(DmgBaseTeenGirl, SetDmgBaseTeenGirlGC, "DmgBaseTeenGirl", 15, Currency, "DMGbase-teenGirl")                      \
    X(DmgBaseSheriff, SetDmgBaseSheriffGC, "DmgBaseSheriff", 15, Currency, "DMGbase-Sheriff")                          \
    X(DmgBaseScoutFemale, SetDmgBaseScoutFemaleGC, "DmgBaseScoutFemale", 15, Currency, "DMGbase-ScoutFemale")          \
    X(DmgBaseManShirt, SetDmgBaseManShirtGC, "DmgBaseManShirt", 15, Currency, "DMGbase-ManShirt")                      \
    X(DmgBasePunkFemale, SetDmgBasePunkFemaleGC, "DmgBasePunkFemale", 5, Currency, "DMGbase-PunkFemale")               \
    X(DmgBaseHomeless, SetDmgBaseHomelessGC, "DmgBaseHomeless", 5, Currency, "DMGbase-Homeless")                       \
    X(DmgBaseManSuit, SetDmgBaseManSuitGC, "DmgBaseManSuit", 5, Currency, "DMGbase-ManSuit")                           \
    X(DmgBaseMercenaryFemale, SetDmgBaseMercenaryFemaleGC, "DmgBaseMercenaryFemale", 5, Currency,                      \
      "DMGbase-MercenaryFemale")                                                                                       \
    X(DmgBaseMilitaryFemale, SetDmgBaseMilitaryFemaleGC, "DmgBaseMilitaryFemale", 5, Currency,                         \
      "DMGbase-MilitaryFemale")                                                                                        \
    X(DmgBaseWanderer, SetDmgBaseWandererGC, "DmgBaseWanderer", 30, Currency, "DMGbase-Wanderer")                      \
    X(DmgBasePress, SetDmgBasePressGC, "DmgBasePress", 30, Currency, "DMGbase-Press")                                  \
    X(DmgBaseFemaleJacket, SetDmgBaseFemaleJacketGC, "DmgBaseFemaleJacket", 30, Currency, "DMGbase-FemaleJacket")      \
    X(DmgBaseMechanic, SetDmgBaseMechanicGC, "DmgBaseMechanic", 50, Currency, "DMGbase-Mechanic")                      \
    X(DmgBaseMaleHoodie, SetDmgBaseMaleHoodieGC, "DmgBaseMaleHoodie", 50, Currency, "DMGbase-MaleHoodie")              \
    X(DmgBaseGhillieSuit, SetDmgBaseGhilieSuitGC, "DmgBaseGhillieSuit", 50, Currency, "DMGbase-GhilieSuit")            \
    X(DmgBaseHazmat, SetDmgBaseHazmatGC, "DmgBaseHazmat", 5, Currency, "DMGbase-Hazmat")                               \
    X(DmgBaseMaleJacket, SetDmgBaseMaleJacketGC, "DmgBaseMaleJacket", 100, Currency, "DMGbase-MaleJacket")             \
    X(DmgBaseMercenaryMale, SetDmgBaseMercenaryMaleGC, "DmgBaseMercenaryMale", 100, Currency, "DMGbase-MercenaryMale") \
    X(DmgBaseBiker, SetDmgBaseBikerGC, "DmgBaseBiker", 100, Currency, "DMGbase-Biker")                                 \
    X(DmgBaseTruck, SetDmgBaseTruckGC, "DmgBaseTruck", 100, Currency, "DMGbase-truck1")                                \
    X(DmgBaseTankUsa, SetDmgBaseTankUsaGC, "DmgBaseTankUsa", 100, Currency, "DMGbase-TankUSA")                         \
    X(DmgBaseTankRusse, SetDmgBaseTankRusseGC, "DmgBaseTankRusse", 100, Currency, "DMGbase-TankRusse")                 \
    X(DmgBaseMilitaryMale, SetDmgBaseMilitaryMaleGC, "DmgBaseMilitaryMale", 100, Currency, "DMGbase-MilitaryMal")      \
    X(GradeAdd, SetGradeAddGC, "GradeAdd", 1, Currency, "GRADE-ADD")                                                   \
    X(UnlockMap2, SetUnlockMap2GC, "UnlockMap2", 0, LatestValue, "Unlock-Map2")                                        \
    X(UnlockMap3, SetUnlockMap3GC, "UnlockMap3", 0, LatestValue, "Unlock-Map3")                                        \
    X(UnlockMap4, SetUnlockMap4GC, "UnlockMap4", 0, Currency, "Unlock-Map4")                                           \
    X(UnlockMap5, SetUnlockMap5GC, "UnlockMap5", 0, Currency, "Unlock-Map5")                                           \
    X(UnlockMap6, SetUnlockMap6GC, "UnlockMap6", 0, Currency, "Unlock-Map6")                                           \
    X(UnlockMap7, SetUnlockMap7GC, "UnlockMap7", 0, Currency, "Unlock-Map7")                                           \
    X(UnlockMap8, SetUnlockMap8GC, "UnlockMap8", 0, Currency, "Unlock-Map8")                                           \
    X(UnlockMap9, SetUnlockMap9GC, "UnlockMap9", 0, Currency, "Unlock-Map9")                                           \
    X(UnlockMap10, SetUnlockMap10GC, "UnlockMap10", 0, Currency, "Unlock-Map10")                                       \
    X(UnlockMap11, SetUnlockMap11GC, "UnlockMap11", 0, Currency, "Unlock-Map11")                                       \
    X(UnlockMap12, SetUnlockMap12GC, "UnlockMap12", 0, Currency, "Unlock-Map12")                                       \
    X(UnlockMap13, SetUnlockMap13GC, "UnlockMap13", 0, Currency, "Unlock-Map13")                                       \
    X(UnlockMap14, SetUnlockMap14GC, "UnlockMap14", 0, Currency, "Unlock-Map14")                                       \
    X(UnlockMap15, SetUnlockMap15GC, "UnlockMap15", 0, Currency, "Unlock-Map15")                                       \
    X(UnlockMap16, SetUnlockMap16GC, "UnlockMap16", 0, Currency, "Unlock-Map16")                                       \
    X(UnlockMap17, SetUnlockMap17GC, "UnlockMap17", 0, Currency, "Unlock-Map17")                                       \
    X(UnlockMap18, SetUnlockMap18GC, "UnlockMap18", 0, Currency, "Unlock-Map18")                                       \
    X(UnlockMap19, SetUnlockMap19GC, "UnlockMap19", 0, Currency, "Unlock-Map19")                                       \
    X(UnlockMap20, SetUnlockMap20GC, "UnlockMap20", 0, Currency, "Unlock-Map20")                                       \
    X(UnlockMap21, SetUnlockMap21GC, "UnlockMap21", 0, Currency, "Unlock-Map21")                                       \
    X(UnlockMap22, SetUnlockMap22GC, "UnlockMap22", 0, Currency, "Unlock-Map22")                                       \
    X(UnlockMap23, SetUnlockMap23GC, "UnlockMap23", 0, Currency, "Unlock-Map23")                                       \
    X(UnlockMap24, SetUnlockMap24GC, "UnlockMap24", 0, Currency, "Unlock-Map24")                                       \
    X(UnlockMap25, SetUnlockMap25GC, "UnlockMap25", 0, Currency, "Unlock-Map25")                                       \
    X(UnlockMap26, SetUnlockMap26GC, "UnlockMap26", 0, Currency, "Unlock-Map26")                                       \
    X(UnlockMap27, SetUnlockMap27GC, "UnlockMap27", 0, Currency, "Unlock-Map27")                                       \
    X(UnlockMap28, SetUnlockMap28GC, "UnlockMap28", 0, Currency, "Unlock-Map28")                                       \
    X(UnlockMap29, SetUnlockMap29GC, "UnlockMap29", 0, Currency, "Unlock-Map29")                                       \
    X(UnlockMap30, SetUnlockMap30GC, "UnlockMap30", 0, Currency, "Unlock-Map30")                                       \
    X(UnlockMap31, SetUnlockMap31GC, "UnlockMap31", 0, Currency, "Unlock-Map31")                                       \
    X(UnlockMap32, SetUnlockMap32GC, "UnlockMap32", 0, Currency, "Unlock-Map32")                                       \
    X(UnlockMap33, SetUnlockMap33GC, "UnlockMap33", 0, Currency, "Unlock-Map33")                                       \
    X(UnlockMap34, SetUnlockMap34GC, "UnlockMap34", 0, Currency, "Unlock-Map34")                                       \
    X(UnlockMap35, SetUnlockMap35GC, "UnlockMap35", 0, Currency, "Unlock-Map35")                                       \
    X(UnlockMap36, SetUnlockMap36GC, "UnlockMap36", 0, Currency, "Unlock-Map36")                                       \
    X(UnlockMap37, SetUnlockMap37GC, "UnlockMap37", 0, Currency, "Unlock-Map37")                                       \
    X(UnlockMap38, SetUnlockMap38GC, "UnlockMap38", 0, Currency, "Unlock-Map38")                                       \
    X(UnlockMap39, SetUnlockMap39GC, "UnlockMap39", 0, Currency, "Unlock-Map39")                                       \
    X(UnlockMap40, SetUnlockMap40GC, "UnlockMap40", 0, Currency, "Unlock-Map40")                                       \
    X(UnlockMap41, SetUnlockMap41GC, "UnlockMap41", 0, Currency, "Unlock-Map41")                                       \
    X(UnlockMap42, SetUnlockMap42GC, "UnlockMap42", 0, Currency, "Unlock-Map42")                                       \
    X(UnlockMap43, SetUnlockMap43GC, "UnlockMap43", 0, Currency, "Unlock-Map43")                                       \
    X(UnlockMap44, SetUnlockMap44GC, "UnlockMap44", 0, Currency, "Unlock-Map44")                                       \
    X(UnlockMap45, SetUnlockMap45GC, "UnlockMap45", 0, Currency, "Unlock-Map45")                                       \
    X(UnlockMap46, SetUnlockMap46GC, "UnlockMap46", 0, Currency, "Unlock-Map46")                                       \
    X(UnlockMap47, SetUnlockMap47GC, "UnlockMap47", 0, Currency, "Unlock-Map47")                                       \
    X(UnlockMap48, SetUnlockMap48GC, "UnlockMap48", 0, Currency, "Unlock-Map48")                                       \
    X(UnlockMap49, SetUnlockMap49GC, "UnlockMap49", 0, Currency, "Unlock-Map49")                                       \
    X(UnlockMap50, SetUnlockMap50GC, "UnlockMap50", 0, Currency, "Unlock-Map50")                                       \
    X(UnlockMap51, SetUnlockMap51GC, "UnlockMap51", 0, Currency, "Unlock-Map51")                                       \
    X(UnlockMap52, SetUnlockMap52GC, "UnlockMap52", 0, Currency, "Unlock-Map52")                                       \
    X(UnlockMap53, SetUnlockMap53GC, "UnlockMap53", 0, Currency, "Unlock-Map53")                                       \
    X(UnlockMap54, SetUnlockMap54GC, "UnlockMap54", 0, Currency, "Unlock-Map54")                                       \
    X(UnlockMap55, SetUnlockMap55GC, "UnlockMap55", 0, Currency, "Unlock-Map55")                                       \
    X(UnlockMap56, SetUnlockMap56GC, "UnlockMap56", 0, Currency, "Unlock-Map56")                                       \
    X(ItemRepair, SetItemRepairGC, "ItemRepair", 2, Currency, "ItemRepair")

// Progress travels in two separate stages each way. Outwards, SaveToCloud copies the globals into
// the client's cloud variables and Save then asks for the upload, so calling Save alone uploads
// whatever those variables already hold. Inwards, Start leads to the client's Load, and the loaded
// values reach the globals only when LoadToGC, LoadNewest or a row's own setter runs. The client
// is shared and reached through static methods; an instance adds only its listeners and the four
// fields refreshed by Update.
class CloudManager : public engine::Behaviour {
    ENGINE_OBJECT(CloudManager, engine::Behaviour)
public:
    // This flag has two uses. Save sets it to 1 and HasSavedGame reads it to learn whether the
    // cloud holds a game; Client also checks whether it is declared to decide whether the whole
    // set still needs declaring, which works only while it is declared before the rows. It is not
    // part of ROWS, so SaveToCloud and LoadToGC never touch it, and it makes up the difference
    // between 168 rows and 169 cloud variables.
    static constexpr const char* SAVE_OK_KEY = "SaveOK";
    // Logged by the completion listener that DeclareCloudVariables adds, and only when the upload
    // succeeded. Save itself returns earlier and does not log it, so seeing this line means the
    // write was reported as complete, not merely requested.
    static constexpr const char* SAVED_MESSAGE = "saved";

    // The run-time part of one table entry. The base name and the setter name are left out because
    // only the macros need them, to build identifiers while compiling. The pointers refer to
    // string literals, which live as long as the program, so a Row owns nothing and can be copied
    // freely.
    struct Row {
        // Names the integer in the cloud save, and its spelling also picks the merge rule through
        // OnlyGrows. Renaming a key therefore addresses a different cloud variable and may change
        // how two devices are merged. It need not equal the base name: the TankUsaUnlock row uses
        // "TankUSAUnlock", while the TankUsaAmelio row uses "TankUsaAmelio". Use the table's text
        // rather than deriving the key from a method name.
        const char* cloudKey;
        // Given to the client when the variable is declared; it is not written to the global at
        // that point. The starting values differ by row: "Money" has 200, "Bank" 1000, and
        // "TeenMaleUnlock" is the one character unlock that starts at 1 instead of 0.
        int defaultValue;
        // LatestValue is used by "UnlockMap2" and "UnlockMap3" alone; the other rows are Currency.
        // The kind also sets the boolean argument of DeclareInt, but it does not choose the merge
        // rule: both of those rows still merge by the larger value, because OnlyGrows looks at the
        // key.
        CloudVariableKind kind;
        // Must match the framework's variable name character for character, since GetGC throws
        // when no such global exists. The spelling often differs from the cloud key in hyphens,
        // case or letters: "UnlockMap2" pairs with "Unlock-Map2", "DmgBaseTruck" with
        // "DMGbase-truck1" and "DmgBaseMilitaryMale" with "DMGbase-MilitaryMal". Tidying a name
        // here breaks the link unless the global is renamed too.
        const char* global;
    };

// Takes all six table columns because the list passes six arguments, but uses only the first.
// Pasting the prefix onto the base name turns Language into ROW_Language, and the trailing comma
// separates the enumerators.
#define CLOUD_MANAGER_ROW_INDEX(base, setter, key, def, kind, global) ROW_##base,
    // Numbering starts at 0 and follows the table, so ROW_Language is 0, ROW_TotalKill is 1 and
    // ROW_ItemRepair is 167. ROW_COUNT must stay last, because its value is the number of entries
    // before it. Inserting a row shifts the indices after it, which does no harm to saved data
    // since the cloud is addressed by key and not by index. The enum is unscoped, so its values
    // pass directly as the int row of GetGC, SetGC and SetToCloud.
    enum RowIndex : int { CLOUD_MANAGER_ROWS(CLOUD_MANAGER_ROW_INDEX) ROW_COUNT };
#undef CLOUD_MANAGER_ROW_INDEX

// Builds one initialiser in the member order of Row. The table writes the kind as a bare word, and
// the qualification is added here: the Bank row becomes Row{"Bank", 1000,
// CloudVariableKind::Currency, "Bank"}.
#define CLOUD_MANAGER_ROW(base, setter, key, def, kind, global) Row{key, def, CloudVariableKind::kind, global},
    // Expanded from the same list as RowIndex, so the position of an entry and its enumerator
    // cannot drift apart: ROWS[ROW_Bank] is the Bank row. Being constexpr, the table exists
    // without any start-up code and can be read by static methods before an instance is created.
    static constexpr Row ROWS[ROW_COUNT] = {CLOUD_MANAGER_ROWS(CLOUD_MANAGER_ROW)};
#undef CLOUD_MANAGER_ROW

    // Refreshed every frame from "UnlockMap2", "UnlockMap3", "UnlockMap4" and "Bank".
    int Map2 = 0;
    // Like its neighbours, this is a one-way copy. A value written here by other code does not
    // reach the cloud, and the next Update that finds a client replaces it.
    int Map3 = 0;
    int Map4 = 0;
    // Shows the cloud variable, not the framework's global "Bank". Money added to the global
    // appears here only after SetBankToCloud or SaveToCloud has copied it and Update has run
    // again; no upload is needed for that, because GetInt reads the client's own variable.
    int Bank = 0;

    // One list of fields serves whatever visitor is passed in. The base class is visited first,
    // then the four public numbers under the names given as strings. The subscription flag is left
    // out on purpose of its meaning: it describes listeners of the running client and says nothing
    // useful once stored.
    template <class V> void Reflect(V& v) {
        Super::Reflect(v);
        v("Map2", Map2);
        v("Map3", Map3);
        v("Map4", Map4);
        v("Bank", Bank);
    }

    // Subscribes this object and starts the client. The chain continues by events: when
    // initialisation completes, the cloud load is requested, and its end is reported to
    // OnCloudLoadComplete. Nothing is copied into the globals along the way. Without a client it
    // returns early, leaving nothing to unsubscribe.
    void Start() override;
    // Polls the client instead of waiting for an event, so the fields follow a finished load, a
    // merge or a local SetInt by the next frame.
    void Update() override;
    // Removes the listeners, whose callbacks capture this object and would otherwise be called on
    // a destroyed one.
    void OnDestroy() override;

    // The current engine's cloud-save client with every cloud variable of the game declared;
    // none without an engine.
    static ICloudSaveClient* Client();
    // Declares the 169 cloud variables (once per client).
    static void DeclareCloudVariables(ICloudSaveClient& client);
    // A cloud variable's value (0 without a client).
    static int CloudValue(const char* key);

    // Every row's Set<base>ToCloud, in order. Stops at a row whose global is missing or not a
    // Number (the exception reaches the caller); it does not upload.
    void SaveToCloud();
    // Every row's framework-side setter, in order.
    void LoadToGC();
    // Sets "SaveOK" to 1 and asks the client to upload; "saved" is logged once the upload has
    // been written (a warning says when it failed).
    void Save();
    // Continue: brings back the newer of the device's last saved profile and the cloud save
    // (LoadToGC for the cloud; the profile's global variables for the device).
    void LoadNewest();

    // The device profile saved last that holds the global variables; -1 when there is none.
    static int DeviceProfile();
    // When that profile was saved, in milliseconds since 1970 (0 when unknown).
    static int64_t DeviceSaveTime(int profile);
    // Whether a game was saved on the device or in the cloud ("SaveOK").
    static bool HasSavedGame();
    // Whether a cloud row's count only grows (kills, unlocks, upgrades), so that merging two
    // devices keeps the larger; spendable amounts keep the newest write.
    static bool OnlyGrows(const Row& row);

    // Per row: the global's value (throws engine::InvalidCastError when the global is missing
    // or holds no number); the global set from the cloud (raising its change event; nothing
    // for a missing global); the cloud set from the global, truncated toward zero.
    float GetGC(int row) const;
    // Goes from cloud to framework, the reverse of SetToCloud. The row must lie between 0 and
    // ROW_COUNT - 1, as it indexes ROWS without a check. When there is no client the global keeps
    // its value instead of being reset to 0. The integer is converted to float, the form in which
    // the framework's Numbers are read back by GetGC.
    void SetGC(int row);
    // Changes only the client's variable; Save must follow for the value to be uploaded. The same
    // index range applies as for SetGC. An exception from GetGC passes straight through, and in
    // that case the cloud variable is not changed. A global of 12.9 is stored as 12.
    void SetToCloud(int row);

    // A framework value as the cloud stores it: truncated toward zero, NaN as 0, saturated at
    // the integer range.
    static int ToCloudInteger(float value);

    // The three named operations of every row: Get<base>GC, the setter, Set<base>ToCloud.
#define CLOUD_MANAGER_OPERATIONS(base, setter, key, def, kind, global) \
    float Get##base##GC() { return GetGC(ROW_##base); }                \
    void setter() { SetGC(ROW_##base); }                               \
    void Set##base##ToCloud() { SetToCloud(ROW_##base); }
    // Defines three members for each row, 504 in total. For Bank these are GetBankGC, SetBankGC
    // and SetBankToCloud, which forward ROW_Bank to the general methods. The setter's name is
    // spelled out in the table because it follows no single pattern: SetMoneyToGC ends differently
    // from SetBankGC, and SetGhilieSuitAmelioGC differs from its base name GhillieSuitAmelio. A
    // new table line therefore yields its index, data, methods and registration together, with
    // only the row count asserted in the source file left to update. Two rows with the same base
    // name would not compile.
    CLOUD_MANAGER_ROWS(CLOUD_MANAGER_OPERATIONS)
#undef CLOUD_MANAGER_OPERATIONS

private:
    // Runs once for each subscription, since it removes its own listener before asking for the
    // load. It looks the client up with Find, which does not create one, so an event arriving
    // during shutdown cannot bring a new client into being.
    void OnInitializeComplete();
    // Takes the result but acts on neither success nor failure. The globals stay as they are until
    // the player's choice triggers a copy, so a load that finishes late does not overwrite a game
    // in progress.
    void OnCloudLoadComplete(bool success);
    // Can be called repeatedly: the flag is cleared before the listeners are removed, and later
    // calls return at once. It removes the initialise listener too, which matters when the object
    // is destroyed before initialisation has completed.
    void Unsubscribe();

    // True from the moment Start has added its listeners until Unsubscribe clears it. It stays
    // false when Start found no client, so destroying such an object does not look for one. It
    // tells nothing about whether the cloud has been initialised or loaded.
    bool subscribed_ = false;
};
