// A player-readable text typed by an author: the main-language text plus an optional
// translation key, resolved for the current language when shown.
#pragma once

#include <string>

namespace Orvane::Localization {

struct LocString {
    enum class PostProcess { None = 0, FirstUppercase = 1, TitleCase = 2, AllUppercase = 3, AllLowercase = 4 };

    std::string content;
    PostProcess postProcess = PostProcess::None;
    int translationID = 0;  // 0: no translation, the content shows in every language

    LocString() = default;
    explicit LocString(std::string text) : content(std::move(text)) {}

    // The text to show, post-processed. Until the localization manager exists this is the content.
    std::string GetText() const;

    bool operator==(const LocString&) const = default;

    template <class V>
    void Reflect(V& v) {
        v("content", content);
        v("postProcess", postProcess);
        v("translationID", translationID);
    }
};

}  // namespace Orvane::Localization
