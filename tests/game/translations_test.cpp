// Every text a player of the game can read (start screen, HUD, panels, advert buttons) is a
// localized text whose key has a hand-written translation in every language the game ships.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/system_language.h"
#include "framework/localization/database_localization.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::ordered_json;

fs::path Assets() {
    const char* source = std::getenv("BUSDEFENSE_SOURCE_DIR");
    return (source ? fs::path(source) : fs::current_path()) / "assets";
}

Json Read(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str());
}

// Texts that read the same in every language: the game's name, each language's own name, and the
// money a kill pays ("+10").
const std::set<std::string> SAME_IN_EVERY_LANGUAGE = {"BUS DEFENSE", "English",   "Français", "Español",
                                                      "Deutsch",     "Português", "+{0}"};

// Translations that are rightly the English word: "Menu" in French and Portuguese, "Bus" in German,
// "Pause" in French and German, "Level 1" and "Level 2" in German, "Poison" in French.
const std::set<std::pair<int, engine::SystemLanguage>> SAME_AS_ENGLISH = {
    {304, engine::SystemLanguage::French}, {304, engine::SystemLanguage::Portuguese},
    {202, engine::SystemLanguage::German}, {212, engine::SystemLanguage::French},
    {212, engine::SystemLanguage::German}, {705, engine::SystemLanguage::German},
    {706, engine::SystemLanguage::German}, {957, engine::SystemLanguage::French}};

struct Shown {
    std::string where;
    std::string content;
    int key;
    bool isFormat;
};

// The texts of the message actions anywhere inside a component (floating "+N", "Not enough money").
void CollectMessages(const Json& node, const std::string& where, std::vector<Shown>& localized) {
    if (node.is_array()) {
        for (const Json& item : node) CollectMessages(item, where, localized);
        return;
    }
    if (!node.is_object()) return;
    const auto typeField = node.find("type");
    const std::string type = typeField != node.end() && typeField->is_string() ? typeField->get<std::string>() : "";
    if (type.find("ActionFloatingMessage") != std::string::npos ||
        type.find("ActionSimpleMessageShow") != std::string::npos || type == "ActionFloatingText") {
        const Json s = node.value("message", Json::object());
        const std::string content = s.value("content", "");
        localized.push_back(
            {where + " " + type, content, s.value("translationID", 0), content.find("{0}") != std::string::npos});
    }
    for (const auto& [name, value] : node.items()) {
        // A LocString field of a game component (the HUD's formats, say): a content and a key.
        if (name != "message" && value.is_object() && value.contains("content") && value.contains("translationID")) {
            const std::string content = value.value("content", "");
            localized.push_back({where + " " + type + "." + name, content, value.value("translationID", 0),
                                 content.find("{0}") != std::string::npos});
            continue;
        }
        CollectMessages(value, where, localized);
    }
}

// Every localized text of the scene files and game templates, and every plain text among them.
void Collect(const fs::path& file, std::vector<Shown>& localized, std::vector<std::string>& plain) {
    Json doc = Read(file);
    for (const Json& object : doc["objects"]) {
        for (const Json& component : object.value("components", Json::array())) {
            const std::string type = component.value("type", "");
            const std::string where = file.filename().string() + " '" + object.value("name", "") + "'";
            if (type == "TextLocalized" || type == "Orvane.Localization.TextLocalized") {
                const Json& s = component["locString"];
                localized.push_back({where, s.value("content", ""), s.value("translationID", 0), false});
            } else if (type == "TextVariableLocalized" || type == "Orvane.Localization.TextVariableLocalized") {
                const Json& s = component["formatLocalized"];
                localized.push_back({where, s.value("content", ""), s.value("translationID", 0), true});
            } else if (type == "Text" || type == "TextVariable") {
                plain.push_back(where + ": " + component.value("text", component.value("format", "")));
            }
            CollectMessages(component, where, localized);
        }
    }
}

TEST(Translations, EveryGameTextHasATranslationInEveryShippedLanguage) {
    Json table = Read(Assets() / "Resources/Orvane/Databases/DatabaseLocalization.asset.json");
    std::vector<int> shipped;
    for (const Json& language : table["languages"]) shipped.push_back(language["language"].get<int>());
    ASSERT_EQ(shipped.front(), static_cast<int>(engine::SystemLanguage::English)) << "English is the main language";
    const std::set<int> wanted = {
        static_cast<int>(engine::SystemLanguage::French), static_cast<int>(engine::SystemLanguage::Spanish),
        static_cast<int>(engine::SystemLanguage::German), static_cast<int>(engine::SystemLanguage::Portuguese)};
    EXPECT_EQ(std::set<int>(shipped.begin() + 1, shipped.end()), wanted);

    std::map<int, std::map<int, std::string>> texts;
    for (const Json& row : table["translationList"]) {
        const int key = row["key"].get<int>();
        EXPECT_FALSE(texts.count(key)) << "key " << key << " twice";
        for (const Json& content : row["content"])
            texts[key][content["language"].get<int>()] = content["text"].get<std::string>();
    }

    std::vector<Shown> localized;
    std::vector<std::string> plain;
    for (const char* folder : {"scenes", "templates/game", "Resources/Orvane/Inventory"})
        for (const auto& entry : fs::directory_iterator(Assets() / folder))
            if (entry.path().string().ends_with(".prefab.json") || entry.path().string().ends_with(".scene.json"))
                Collect(entry.path(), localized, plain);
    // The item names and descriptions, shown by the inventory windows.
    for (const auto& entry : fs::directory_iterator(Assets() / "inventory/items")) {
        const Json item = Read(entry.path());
        for (const char* field : {"itemName", "itemDescription"}) {
            const Json& s = item[field];
            localized.push_back(
                {entry.path().filename().string(), s.value("content", ""), s.value("translationID", 0), false});
        }
    }
    // The titles and descriptions of the stats, attributes and status effects, shown by the stats HUD.
    for (const auto& entry : fs::directory_iterator(Assets() / "stats")) {
        const Json asset = Read(entry.path());
        for (const auto& [_, definition] : asset.items()) {
            if (!definition.is_object()) continue;
            for (const char* field : {"title", "description"})
                if (definition.contains(field) && definition[field].is_object()) {
                    const Json& s = definition[field];
                    localized.push_back({entry.path().filename().string() + " " + field, s.value("content", ""),
                                         s.value("translationID", 0), false});
                }
        }
    }
    // The merchants' titles and descriptions, shown by the shop window.
    for (const auto& entry : fs::directory_iterator(Assets() / "inventory")) {
        if (!entry.is_regular_file()) continue;
        const Json merchant = Read(entry.path());
        if (merchant.value("type", "") != "Orvane.Inventory.Merchant") continue;
        for (const char* field : {"title", "description"}) {
            const Json& s = merchant[field];
            localized.push_back({entry.path().filename().string() + " " + field, s.value("content", ""),
                                 s.value("translationID", 0), false});
        }
    }
    ASSERT_GE(localized.size(), 40u) << "the start screen, both levels' HUDs and panels";

    std::set<int> used;
    for (const Shown& s : localized) {
        if (s.key == 0) {
            EXPECT_TRUE(SAME_IN_EVERY_LANGUAGE.count(s.content))
                << s.where << ": \"" << s.content << "\" has no translation key";
            continue;
        }
        used.insert(s.key);
        auto row = texts.find(s.key);
        ASSERT_NE(row, texts.end()) << s.where << ": key " << s.key << " is not in the table";
        for (int language : shipped) {
            if (language == shipped.front()) continue;
            auto text = row->second.find(language);
            ASSERT_NE(text, row->second.end()) << s.where << ": key " << s.key << " has no "
                                               << engine::LanguageName(static_cast<engine::SystemLanguage>(language));
            EXPECT_FALSE(text->second.empty()) << s.where << ": key " << s.key;
            if (!SAME_AS_ENGLISH.count({s.key, static_cast<engine::SystemLanguage>(language)})) {
                EXPECT_NE(text->second, s.content)
                    << s.where << ": the " << engine::LanguageName(static_cast<engine::SystemLanguage>(language))
                    << " text of key " << s.key << " is the English one";
            }
            if (s.isFormat) {
                EXPECT_NE(text->second.find("{0}"), std::string::npos)
                    << s.where << ": key " << s.key << " lost its {0}";
            }
        }
    }
    // Plain texts are only numbers the game writes itself (the wave countdown) and the slash
    // between a stock and its maximum.
    for (const std::string& text : plain)
        EXPECT_EQ(text.find_first_not_of("0123456789.:/", text.rfind(": ") + 2), std::string::npos)
            << text << " is not localized";
    for (const auto& [key, _] : texts) EXPECT_TRUE(used.count(key)) << "key " << key << " is used by no text";
}

}  // namespace
