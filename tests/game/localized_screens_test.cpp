// The game drawn in German, compared with committed golden images: the start screen as the
// language chooser brings it back from an earlier run's choice, and the Level 1 HUD; and the
// texts of both screens and of the level's panels fitting their boxes, clear of each other, in
// every shipped language.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <vector>

#include "engine/assets/build_list.h"
#include "engine/assets/player_prefs.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/render/glyph_cache.h"
#include "engine/serialization/asset_registry.h"
#include "engine/serialization/instantiate.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "framework/localization/localization_manager.h"
#include "framework/saves/save_load_manager.h"
#include "framework/variables/variables_manager.h"
#include "game/language_chooser.h"
#include "game/platform/cloud_save_client.h"
#include "game/wave_spawner2.h"
#include "tests/engine/render/render_fixture.h"
#include "tests/support/temp_folder.h"

namespace {

using Orvane::Localization::LocalizationManager;

class GermanScreens : public render_test::RenderTest {
protected:
    void SetUp() override {
        RenderTest::SetUp();
        if (IsSkipped()) return;
        goldenFolder = "tests/game/golden";
        surface->Resize(640, 360);
        folder = std::make_unique<testing_support::TempFolder>("german-screens");
        engine::PlayerPrefs::Open(folder->path());
        CloudSaveClient::SetFolder(folder->path() / "cloud");
        engine::Random::InitState(7);
        WaveSpawner2::ResetCount();
        Orvane::Core::SaveLoadManager::ResetStaticState();
        Orvane::Core::SaveLoadManager::InitializeOnLoad();
        list = std::make_shared<engine::BuildList>();
        std::string error;
        ASSERT_TRUE(list->LoadFile("build.json", error)) << error;
        engine::SceneManager::SetSource(list);
    }
    void TearDown() override {
        engine::SceneManager::SetSource(nullptr);
        CloudSaveClient::SetFolder({});
        engine::PlayerPrefs::Close();
        Orvane::Core::SaveLoadManager::ResetStaticState();
        folder.reset();
        RenderTest::TearDown();
    }

    std::unique_ptr<testing_support::TempFolder> folder;
    std::shared_ptr<engine::BuildList> list;
};

TEST_F(GermanScreens, StartScreenInTheLanguageChosenLastTime) {
    engine::PlayerPrefs::SetInt(LanguageChooser::PREFERENCE_KEY, static_cast<int>(engine::SystemLanguage::German));
    ASSERT_TRUE(engine.LoadSceneNow("Start"));
    for (int i = 0; i < 20; ++i) engine.Step(0.02);
    EXPECT_EQ(LocalizationManager::Instance()->GetCurrentLanguage(), engine::SystemLanguage::German);
    ExpectMatchesGolden(Draw(), "start_de");
}

TEST_F(GermanScreens, Level1HudInGerman) {
    LocalizationManager::Instance()->ChangeLanguage(engine::SystemLanguage::German);
    ASSERT_TRUE(engine.LoadSceneNow("Level1"));
    for (int i = 0; i < 30; ++i) engine.Step(0.02);  // the first countdown runs: "get ready" is up
    ExpectMatchesGolden(Draw(), "level1_hud_de");
}

TEST_F(GermanScreens, PauseMenuInGerman) {
    LocalizationManager::Instance()->ChangeLanguage(engine::SystemLanguage::German);
    ASSERT_TRUE(engine.LoadSceneNow("Level1"));
    engine.Step(0.02);
    engine::GameObject* pause = engine::GameObject::Find("BtnPause");
    ASSERT_NE(pause, nullptr);
    pause->GetComponent<engine::Button>()->onClick.Invoke();
    for (int i = 0; i < 3; ++i) engine.Step(0.02);
    ExpectMatchesGolden(Draw(), "pause_menu_de");
}

// Level 1 in a fight: the animated infected walking the road, a hurt one with its health bar, a
// shell with its tracer, a muzzle flash, impact sparks, and the bus smoking under half health.
TEST_F(GermanScreens, Level1MidFightInGerman) {
    LocalizationManager::Instance()->ChangeLanguage(engine::SystemLanguage::German);
    ASSERT_TRUE(engine.LoadSceneNow("Level1"));
    for (int i = 0; i < 10; ++i) engine.Step(0.02);
    auto place = [](const char* file, engine::Vector3 at) {
        std::string error;
        auto* source = dynamic_cast<engine::GameObject*>(
            engine::AssetRegistry::Load(file, engine::GameObject::StaticType(), error));
        EXPECT_NE(source, nullptr) << error;
        return source ? engine::Instantiate(source, at, engine::Quaternion::identity) : nullptr;
    };
    const engine::Ref<engine::GameObject> hurt = place("templates/game/walker.prefab.json", {-2, 0, 0});
    place("templates/game/seeker.prefab.json", {2, 0, -8});
    place("templates/game/brute.prefab.json", {0, 0, -18});
    Orvane::Variables::VariablesManager::SetGlobal("Bus-Life", 4.0f);
    for (int i = 0; i < 20; ++i) engine.Step(0.02);
    ASSERT_TRUE(hurt);
    Orvane::Variables::VariablesManager::SetLocal(hurt.Get(), "HP", engine::Value(60.0f));
    // A shell with no target: it flies its tracer across for a few frames, then is gone.
    const engine::Ref<engine::GameObject> shell = place("templates/game/bullet.prefab.json", {4, 1.5f, 12});
    place("templates/game/muzzle_flash.prefab.json", {5, 1.2f, 20});
    for (int i = 0; i < 4; ++i) {
        if (shell) shell.Get()->transform()->SetPosition({4 - i * 0.8f, 1.5f, 12 - i * 1.5f});
        engine.Step(0.02);
    }
    place("templates/game/spark.prefab.json", {-1.5f, 1.2f, 0.5f});
    engine.Step(0.02);
    ExpectMatchesGolden(Draw(), "level1_fight_de");
}

// The width a line takes when drawn at `pixelScale` screen pixels per canvas unit, measured with
// the glyphs the drawing uses (the layout of a text without a font of its own only estimates).
float DrawnWidth(const engine::Text& text, const std::string& line, int size, float pixelScale) {
    engine::render_detail::RasterFont* raster = engine::render_detail::GlyphCache::For(text.font.Get());
    const int px = std::clamp(static_cast<int>(std::lround(size * pixelScale)), 1, 256);
    const float toLocal = static_cast<float>(size) / static_cast<float>(px);
    std::vector<uint32_t> cps;
    for (size_t i = 0; i < line.size();) {
        const auto b = static_cast<unsigned char>(line[i]);
        const int extra = b < 0x80 ? 0 : b < 0xE0 ? 1 : b < 0xF0 ? 2 : 3;
        uint32_t cp = extra == 0 ? b : b & (0x3F >> extra);
        for (int k = 1; k <= extra && i + k < line.size(); ++k) cp = (cp << 6) | (line[i + k] & 0x3F);
        cps.push_back(cp);
        i += extra + 1;
    }
    while (!cps.empty() && cps.back() == ' ') cps.pop_back();
    float width = 0;
    for (size_t k = 0; k < cps.size(); ++k) {
        const engine::Font* font = text.font.Get();
        width += font && font->HasCharacter(cps[k])
                     ? font->GetAdvance(cps[k], static_cast<float>(size), k + 1 < cps.size() ? cps[k + 1] : 0)
                     : raster->Glyph(cps[k], px).advance * toLocal;
    }
    return width;
}

// Where a text's lines are drawn on the screen: their extent placed in the rect by the
// alignment.
struct DrawnBox {
    float x0, y0, x1, y1;
    bool Overlaps(const DrawnBox& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

DrawnBox Drawn(const engine::Text& text, float width, float height) {
    const auto* rt = text.gameObject()->GetComponent<engine::RectTransform>();
    const engine::Rect r = rt->rect();
    const int a = static_cast<int>(text.alignment);
    const int column = a % 3, row = a / 3;
    const float w = width, h = std::min(height, r.height);
    const float left = column == 0 ? 0 : column == 1 ? (r.width - w) / 2 : r.width - w;
    const float bottom = row == 2 ? 0 : row == 1 ? (r.height - h) / 2 : r.height - h;
    const auto corners = rt->GetWorldCorners();  // bottom-left first, top-right third
    const float sx = r.width > 0 ? (corners[2].x - corners[0].x) / r.width : 0;
    const float sy = r.height > 0 ? (corners[2].y - corners[0].y) / r.height : 0;
    return {corners[0].x + left * sx, corners[0].y + bottom * sy, corners[0].x + (left + w) * sx,
            corners[0].y + (bottom + h) * sy};
}

// Every shown text (under `root`, or anywhere) keeps all its lines, fits its box with the glyphs
// drawn, and overlaps no other; answers how many were looked at.
size_t ExpectShownTextsFit(const engine::Transform* root) {
    struct Shown {
        const engine::Text* text;
        DrawnBox box;
    };
    std::vector<Shown> shown;
    for (engine::Text* text : engine::FindObjectsOfType<engine::Text>()) {
        if (!text->isActiveAndEnabled() || text->text.empty() || text->color.a <= 0) continue;
        if (root && !text->transform()->IsChildOf(root)) continue;
        const engine::TextLayout layout = text->Layout();
        const auto* rt = text->gameObject()->GetComponent<engine::RectTransform>();
        const engine::Rect r = rt->rect();
        const std::string& name = text->gameObject()->name;
        EXPECT_EQ(layout.totalLineCount, static_cast<int>(layout.lines.size()))
            << name << ": \"" << text->text << "\" loses lines to its box's height";
        const auto corners = rt->GetWorldCorners();
        const float pixelScale = r.width > 0 ? (corners[2].x - corners[0].x) / r.width : 1;
        float width = 0;
        for (const engine::TextLine& line : layout.lines)
            width = std::max(width, DrawnWidth(*text, line.text, layout.fontSize, pixelScale));
        EXPECT_LE(width, r.width + 0.5f) << name << ": \"" << text->text << "\" is wider than its box (" << width
                                         << " > " << r.width << ")";
        shown.push_back({text, Drawn(*text, width, layout.height)});
    }
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j)
            EXPECT_FALSE(shown[i].box.Overlaps(shown[j].box))
                << "\"" << shown[i].text->text << "\" and \"" << shown[j].text->text << "\" overlap";
    return shown.size();
}

using ScreensInEveryLanguage = GermanScreens;

TEST_F(ScreensInEveryLanguage, EveryTextFitsItsBoxAndOverlapsNoOther) {
    using engine::SystemLanguage;
    surface->Resize(1280, 720);  // the size the screens are looked at
    for (SystemLanguage language : {SystemLanguage::English, SystemLanguage::French, SystemLanguage::Spanish,
                                    SystemLanguage::German, SystemLanguage::Portuguese}) {
        for (const char* scene : {"Start", "Level1"}) {
            SCOPED_TRACE(engine::LanguageName(language) + " " + scene);
            LocalizationManager::Instance()->ChangeLanguage(language);
            ASSERT_TRUE(engine.LoadSceneNow(scene));
            for (int i = 0; i < 30; ++i) engine.Step(0.02);  // Level 1's "get ready" is up
            EXPECT_GT(ExpectShownTextsFit(nullptr), 5u);
        }
        // The level's win and lose panels (Level 1 is still loaded), each on its own over the HUD.
        int panels = 0;
        for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>(true)) {
            const std::string& name = canvas->gameObject()->name;
            if (name != "CanvasWin" && name != "CanvasLose") continue;
            SCOPED_TRACE(engine::LanguageName(language) + " " + name);
            ++panels;
            canvas->gameObject()->SetActive(true);
            engine.Step(0.02);
            EXPECT_GT(ExpectShownTextsFit(canvas->transform()), 1u);
            canvas->gameObject()->SetActive(false);
        }
        EXPECT_EQ(panels, 2);
    }
}

}  // namespace
