// A player-readable text typed by an author: the main-language text plus an optional
// translation key, resolved for the current language when shown.
#pragma once

#include <string>

#include "engine/core/object.h"

namespace Orvane::Localization {

class DatabaseLocalization;

struct LocString {
    enum class PostProcess { None = 0, FirstUppercase = 1, TitleCase = 2, AllUppercase = 3, AllLowercase = 4 };

    std::string content;
    PostProcess postProcess = PostProcess::None;
    int translationID = 0;  // 0: no translation, the content shows in every language

    LocString() = default;
    explicit LocString(std::string text) : content(std::move(text)) {}

    // The localization asset the texts are looked up in, loaded on first use.
    static engine::Ref<DatabaseLocalization> LOCAL_DATABASE;

    // The text to show in the current language, post-processed: empty for an empty content.
    std::string GetText() const;
    // The post-processing alone: a backslash followed by n becomes a line break, a backslash
    // followed by a quote a quote; then the case rule.
    static std::string PostProcessText(std::string text, PostProcess postProcess);

    bool operator==(const LocString&) const = default;

    template <class V> void Reflect(V& v) {
        v("content", content);
        v("postProcess", postProcess);
        v("translationID", translationID);
    }
};

}  // namespace Orvane::Localization
