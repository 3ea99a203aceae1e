// The cloud-save client of this machine: "the cloud" is an SQLite file of its own in the cloud
// folder, so that it survives a wiped device save and several data folders (devices) can share
// it. Requests complete on later frames, as a networked client's would.
//
// File: FOLDER/cloud.sqlite3 with tables meta(key TEXT PRIMARY KEY, value) holding 'format'
// ("busdefense-cloud/1"), 'revision' (bumped by every save) and 'saved' (the time of the last
// save in milliseconds since 1970), and
// variables(key TEXT PRIMARY KEY, kind TEXT, value INTEGER, written INTEGER), kind 'currency' or
// 'latest', written the write time in milliseconds since 1970. Inspect it with `sqlite3`.
//
// Saving: a save asked for during a frame is written at that frame's commit point (CommitFrame,
// after the preference store commits), and its notification follows on the next frame.
//
// Merging: a device remembers the revision it last loaded or saved. When the cloud still has it,
// the device's writes simply replace the cloud's values. When another device saved meanwhile,
// the two saves meet: a variable this device did not write takes the cloud's value; one it
// wrote keeps the newer write, except a currency declared CloudMerge::Largest (a count that only
// grows), which keeps the larger. A currency declared without negative values never reads
// below 0, whatever the file holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "game/platform/cloud_save_client.h"

class LocalCloudSaveClient : public ICloudSaveClient {
public:
    static constexpr const char* FILE_NAME = "cloud.sqlite3";
    static constexpr const char* FORMAT = "busdefense-cloud/1";

    // `folder` is asked at each load and save (an empty path: there is nowhere to keep it).
    explicit LocalCloudSaveClient(std::function<std::filesystem::path()> folder);
    ~LocalCloudSaveClient() override;

    void Initialize(bool activateCloudSave, bool autoSignIn, bool autoCloudLoad) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsSignedIn() const override { return signedIn_; }
    void SignIn() override;
    void Load() override;
    void Save() override;

    void DeclareInt(std::string_view key, int defaultValue, CloudVariableKind kind, bool allowNegative,
                    CloudMerge merge = CloudMerge::Newest) override;
    bool IsDeclared(std::string_view key) const override;
    int GetInt(std::string_view key) const override;
    void SetInt(std::string_view key, int value) override;
    int64_t LastSaveTime() const override { return savedAt_; }

    // Completes the requests made on earlier frames (the engine calls it once per frame); a
    // save not yet written at a commit point is written here.
    void Tick();
    // The frame's commit point: writes the saves asked for during the frame.
    void CommitFrame();

    std::filesystem::path FilePath() const;

    // What a cloud file holds.
    struct CloudRow {
        CloudVariableKind kind = CloudVariableKind::Currency;
        int value = 0;
        int64_t written = 0;
    };
    struct CloudData {
        int64_t revision = 0;
        int64_t saved = 0;
        std::map<std::string, CloudRow, std::less<>> rows;
    };

private:
    struct Entry {
        int value = 0;
        int defaultValue = 0;
        CloudVariableKind kind = CloudVariableKind::Currency;
        bool allowNegative = true;
        CloudMerge merge = CloudMerge::Newest;
        bool declared = false;
        bool dirty = false;  // written since the last load or save
        int64_t written = 0;  // ms since 1970 of the last write
    };
    enum class Request { Initialize, SignIn, Load, Save };
    struct Pending {
        Request request;
        int frame;
        bool written = false;  // a save written at its frame's commit point
        bool ok = false;  // and how that went
    };

    bool CompleteLoad();
    bool CompleteSave();
    void Merge(const CloudData& cloud);
    bool Usable(const char* operation) const;

    std::function<std::filesystem::path()> folder_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<Pending> pending_;
    bool initialized_ = false;
    bool cloudSaveActive_ = false;
    bool signedIn_ = false;
    bool autoSignIn_ = false;
    bool autoCloudLoad_ = false;
    bool activateRequested_ = false;
    int64_t baseRevision_ = -1;  // the cloud's revision at the last load or save; -1: never synced
    int64_t savedAt_ = 0;  // the cloud's 'saved' time at the last load or save
};
