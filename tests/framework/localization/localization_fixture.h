// What the localization and message tests share: an engine with an open preference store in a
// temporary folder, and a small localization table (English main, French, German) that both
// the texts and the manager use.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/core/debug.h"
#include "engine/core/engine.h"
#include "framework/localization/database_localization.h"
#include "framework/localization/localization_manager.h"
#include "tests/support/temp_folder.h"

namespace localization_test {

using Language = engine::SystemLanguage;

class LocalizationTest : public ::testing::Test {
protected:
    LocalizationTest();
    ~LocalizationTest() override;

    // Languages in order (the first is the main one), and translation rows: key, then
    // (language, text) pairs.
    struct Row {
        int key;
        std::vector<std::pair<Language, std::string>> texts;
    };
    Orvane::Localization::DatabaseLocalization* UseTable(std::vector<Language> languages, std::vector<Row> rows);
    Orvane::Localization::LocalizationManager* Manager() {
        return Orvane::Localization::LocalizationManager::Instance();
    }
    void Step(int frames = 1);

    testing_support::TempFolder folder{"localization-test"};
    engine::Engine engine;
    engine::LogCapture log;
    engine::ObjectPtr<Orvane::Localization::DatabaseLocalization> table;
};

}  // namespace localization_test
