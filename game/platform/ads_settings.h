// Settings of the advertising service (assets/ads.json): the game's id for each platform, how
// long placements take to become ready, and how the local service plays each placement.
//
//   {
//     "format": "busdefense-ads/1",
//     "gameIds": { "ios": "...", "android": "...", "other": "..." },
//     "readyDelay": 1.5,             seconds of game clock from initialisation, and after each advert
//     "placements": {
//       "rewardedVideo": { "duration": 5, "result": "finished", "showable": true }
//     }
//   }
//
// Every field is optional ("comment" is allowed anywhere); unknown fields are errors.
// "result" is "finished", "skipped" or "failed".
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "game/platform/advertising_service.h"

struct AdsPlacementSettings {
    float duration = 3;  // seconds of game clock on screen
    ShowResult result = ShowResult::Finished;
    bool showable = true;  // false: the placement holds content that is not an advert
};

struct AdsSettings {
    static constexpr const char* FORMAT = "busdefense-ads/1";
    static constexpr const char* FILE_NAME = "ads.json";  // in the assets folder

    std::string iosGameId;
    std::string androidGameId;
    std::string otherGameId;
    float readyDelay = 1;
    // The built-in settings know "video" and "rewardedVideo".
    std::map<std::string, AdsPlacementSettings, std::less<>> placements;

    AdsSettings();

    const std::string& GameIdFor(RuntimePlatform platform) const;

    // "" on success; otherwise a message naming the file and the field, and nothing changes.
    std::string LoadFile(const std::filesystem::path& file);
    std::string LoadText(const std::string& text, const std::string& sourceName);

    // assets/ads.json read once; the built-in settings when it is missing or bad (logged).
    static const AdsSettings& Shared();
};
