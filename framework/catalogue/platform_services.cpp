// Default platform services of the catalogue and the checks in front of them.
#include "framework/catalogue/platform_services.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cctype>
#include <memory>
#include <thread>
#include <vector>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"

// Opens web addresses, quits the program and checks scene names on behalf of actions. Opening and
// quitting each go through a replaceable handler kept in a static; an empty one means the built-in
// behaviour. An address is checked before either route is chosen, and the scene check only answers
// yes or no and loads nothing.
extern char** environ;

namespace Orvane::Core {

namespace {

// A local static is built on first use, so a handler can be set even while other statics are still
// being initialised.
PlatformServices::OpenUrlHandler& UrlHandler() {
    static PlatformServices::OpenUrlHandler handler;
    return handler;
}

PlatformServices::QuitHandler& QuitHook() {
    static PlatformServices::QuitHandler handler;
    return handler;
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
    return true;
}

// Ends the engine at the end of the current (or next) frame, never inside the call: the list
// that asked is still running and must not lose its world under it.
void QuitAtFrameEnd() {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine || engine->isQuitting()) return;
    // The hook must know its own key, which exists only once AddPhaseHook returns. The lambda
    // therefore shares this cell, which is filled by the assignment.
    auto key = std::make_shared<int>(0);
    *key = engine->AddPhaseHook(engine::FramePhase::FrameEnd, [engine, key] {
        engine->RemovePhaseHook(*key);
        engine->Quit();
    });
}

}  // namespace

bool PlatformServices::IsWebAddress(std::string_view url) {
    size_t schemeLength = 0;
    if (StartsWithNoCase(url, "https://")) schemeLength = 8;
    else if (StartsWithNoCase(url, "http://")) schemeLength = 7;
    else return false;
    if (url.size() == schemeLength || url[schemeLength] == '/') return false;  // no host
    for (char c : url) {
        // As a signed char, the bytes of non-ASCII text would be negative and count as control
        // characters.
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    return true;
}

bool PlatformServices::OpenURL(const std::string& url) {
    if (!IsWebAddress(url)) {
        engine::Debug::LogWarning("OpenURL refused \"" + url + "\": only http and https addresses are opened");
        return false;
    }
    // A replacement handler gets only addresses that passed the check above.
    const OpenUrlHandler& handler = UrlHandler();
    return handler ? handler(url) : LaunchBrowser(url);
}

void PlatformServices::SetOpenUrlHandler(OpenUrlHandler handler) { UrlHandler() = std::move(handler); }

bool PlatformServices::LaunchBrowser(const std::string& url) {
    std::string program = "xdg-open";
    std::string argument = url;
    // posix_spawnp wants writable, null-terminated argument pointers, hence the local string
    // copies.
    std::vector<char*> argv{program.data(), argument.data(), nullptr};
    pid_t pid = 0;
    // Returns an error number directly, with 0 for success.
    if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        engine::Debug::LogWarning("OpenURL: could not start " + program + " for \"" + url + "\"");
        return false;
    }
    // Reaped aside, so the game neither waits for the browser nor leaves a zombie behind.
    std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
    // Means the launcher was started, not that a page was opened.
    return true;
}

void PlatformServices::Quit() {
    const QuitHandler& handler = QuitHook();
    if (handler) handler();
    else QuitAtFrameEnd();
}

// An empty handler brings back quitting at frame end.
void PlatformServices::SetQuitHandler(QuitHandler handler) { QuitHook() = std::move(handler); }

bool PlatformServices::CheckSceneInBuild(std::string_view name, std::string_view who) {
    engine::SceneSource* source = engine::SceneManager::Source();
    // An empty name, a missing source and an unknown scene all end in the same warning.
    if (!name.empty() && source && source->Has(name)) return true;
    engine::Debug::LogWarning(std::string(who) + ": scene \"" + std::string(name) +
                              "\" is not in the build list; nothing is loaded or unloaded");
    return false;
}

}  // namespace Orvane::Core
