// The platform services that catalogue actions ask for: opening a web address, quitting, and
// whether a scene name is one of the build list. Each can be replaced (tests never launch a
// browser or end the program); scene names are never turned into paths.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace Orvane::Core {

class PlatformServices {
public:
    // Answers whether the address was handed on.
    using OpenUrlHandler = std::function<bool(const std::string& url)>;
    using QuitHandler = std::function<void()>;

    // Only http and https addresses without spaces or control characters; others are refused
    // with a warning. Handed to the handler, by default a browser launcher that runs no shell.
    static bool OpenURL(const std::string& url);
    static bool IsWebAddress(std::string_view url);
    // None restores the default.
    static void SetOpenUrlHandler(OpenUrlHandler handler);
    // Starts "xdg-open URL" directly (the address is one argument, no command text is built).
    static bool LaunchBrowser(const std::string& url);

    // By default the running engine quits at the end of the frame (of the next one when called
    // between frames).
    static void Quit();
    static void SetQuitHandler(QuitHandler handler);

    // True for a scene of the installed build list; false (with a warning naming `who`) for any
    // other name, and for every name when no build list is installed.
    static bool CheckSceneInBuild(std::string_view name, std::string_view who);
};

}  // namespace Orvane::Core
