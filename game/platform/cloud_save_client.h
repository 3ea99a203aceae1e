// The cloud-save client the game talks to: initialisation with sign-in and cloud load, storage
// load and save with their completion notifications, and named integer cloud variables. The
// game sees only this interface; CloudSaveClient hands out the running engine's client.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/event.h"

// The two kinds of cloud variable.
enum class CloudVariableKind : int {
    Currency = 0,  // an amount, merged as its CloudMerge says (never negative when so declared)
    LatestValue = 1,  // a plain value: the newest write wins
};

// How a currency merges when two devices' saves meet.
enum class CloudMerge : int {
    Newest = 0,  // spendable (money): the newest write wins, so money spent stays spent
    Largest = 1,  // a count that only grows (kills, unlocks): the larger wins
};

class ICloudSaveClient {
public:
    virtual ~ICloudSaveClient() = default;

    // Completes on a later frame with onInitializeComplete. With autoSignIn the player is then
    // signed in; with autoCloudLoad a cloud load follows by itself.
    virtual void Initialize(bool activateCloudSave, bool autoSignIn, bool autoCloudLoad) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsSignedIn() const = 0;
    // Signs the player in on a later frame (after initialisation).
    virtual void SignIn() = 0;

    // Storage. Both complete on a later frame with their notification; failures (no sign-in,
    // cloud save not activated, a damaged or unreachable save) report false, never throw.
    virtual void Load() = 0;
    virtual void Save() = 0;

    // Cloud variables. Declaring again keeps the value; a declared variable reads its default
    // until something is loaded or set. Reading a key never declared nor loaded gives 0.
    virtual void DeclareInt(std::string_view key, int defaultValue, CloudVariableKind kind, bool allowNegative,
                            CloudMerge merge = CloudMerge::Newest) = 0;
    virtual bool IsDeclared(std::string_view key) const = 0;
    virtual int GetInt(std::string_view key) const = 0;
    // A variable declared without negative values stores 0 for a negative value.
    virtual void SetInt(std::string_view key, int value) = 0;

    // When the cloud save this client last loaded or wrote was saved, in milliseconds since
    // 1970; 0 when there is none (nothing loaded yet, or an empty cloud).
    virtual int64_t LastSaveTime() const { return 0; }

    engine::Event<> onInitializeComplete;
    engine::Event<bool> onCloudLoadComplete;  // success
    engine::Event<bool> onCloudSaveComplete;  // success
};

// The running engine's cloud-save client and the folder where the local one keeps "the cloud".
class CloudSaveClient {
public:
    // The local client keeps the cloud save in FOLDER/cloud.sqlite3, apart from the device's
    // preference store. The program sets it from --cloud-dir; tests use temporary folders.
    static void SetFolder(const std::filesystem::path& folder);
    // The folder set, else the default inside the preference store's folder; empty when neither
    // is known (the store lives in memory).
    static std::filesystem::path Folder();
    // The default cloud folder: DATA/cloud, so that one data folder holds everything of a run
    // (two runs with fresh data folders never share a cloud save by accident).
    static std::filesystem::path DefaultFolderFor(const std::filesystem::path& dataFolder);

    // The client of the current engine, made on first use (the local client unless Use gave
    // another); none without an engine.
    static ICloudSaveClient* Instance();
    // Never creates.
    static ICloudSaveClient* Find();
    // Makes `client` the current engine's client (tests, other back ends).
    static void Use(std::shared_ptr<ICloudSaveClient> client);
};
