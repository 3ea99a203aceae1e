// Textures from image files, sprites as data assets naming them, fonts from TrueType files, and
// what the UI does with them (alpha hit tests, text metrics); broken files give clear errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include <unistd.h>

#include "engine/render/font.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_2d.h"
#include "engine/serialization/asset_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

using namespace engine;
using ui_test::UITest;
namespace fs = std::filesystem;

namespace {

// Gives each test its own empty asset folder and points the static AssetRegistry root at it, so a
// path such as "textures/tiny.png" passed to Load resolves inside that folder. Tests write their
// files there first and load them afterwards.
class AssetsTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        // The root is shared by the whole process, so the old one is saved before it is replaced;
        // without that, later tests would look in a deleted folder.
        previousRoot = AssetRegistry::Root();
        // The process id keeps test programs that run side by side out of each other's files.
        root = fs::temp_directory_path() / ("busdefense-ui-assets-" + std::to_string(::getpid()));
        // Clears what a run that died before TearDown may have left; a missing folder is no error
        // here.
        fs::remove_all(root);
        fs::create_directories(root / "textures");
        fs::create_directories(root / "sprites");
        fs::create_directories(root / "fonts");
        AssetRegistry::SetRoot(root);
    }
    void TearDown() override {
        // Undoes SetUp in reverse order: the root moves back before its folder goes, and the base
        // fixture closes last.
        AssetRegistry::SetRoot(previousRoot);
        fs::remove_all(root);
        UITest::TearDown();
    }

    // 4 x 2 pixels: an opaque red top row over a transparent blue bottom row.
    void WriteTinyPng(const fs::path& file) {
        std::vector<unsigned char> pixels;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 4; ++x) {
                // Bytes are red, green, blue, alpha, with the top row first. The bottom row keeps
                // its blue although its alpha is 0, so a test can check that colour under
                // transparency survives loading.
                if (y == 0) pixels.insert(pixels.end(), {255, 0, 0, 255});
                else pixels.insert(pixels.end(), {0, 0, 255, 0});
            }
        // The last argument is the row stride: 4 pixels of 4 bytes, 16 bytes. A failing ASSERT
        // here leaves this helper but not the test that called it.
        ASSERT_TRUE(stbi_write_png(file.string().c_str(), 4, 2, 4, pixels.data(), 4 * 4));
    }
    // The temporary stream is flushed and closed at the end of the statement, so the file is
    // complete before a Load reads it.
    static void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file) << text; }

    fs::path previousRoot;
    fs::path root;
};

TEST_F(AssetsTest, ImagesLoadAsTexturesAndSpritesNameThem) {
    WriteTinyPng(root / "textures" / "tiny.png");
    WriteText(root / "sprites" / "tiny.asset.json",
              R"({"format": "busdefense-asset/1", "type": "Sprite", "texture": {"asset": "textures/tiny.png"},
                  "border": {"x": 1, "y": 0, "z": 1, "w": 0}, "pixelsPerUnit": 50})");
    std::string error;
    auto* tex = dynamic_cast<Texture2D*>(AssetRegistry::Load("textures/tiny.png", Texture2D::StaticType(), error));
    ASSERT_NE(tex, nullptr) << error;
    EXPECT_EQ(tex->width(), 4);
    EXPECT_EQ(tex->height(), 2);
    // Texture rows count from the bottom while the file's rows count from the top, so y = 1 is the
    // red row written first.
    EXPECT_EQ(tex->GetPixel(0, 1), Color(1, 0, 0, 1)) << "the file's top row is the texture's upper row";
    EXPECT_EQ(tex->GetPixel(3, 0), Color(0, 0, 1, 0));

    auto* sprite = dynamic_cast<Sprite*>(AssetRegistry::Load("sprites/tiny.asset.json", Sprite::StaticType(), error));
    ASSERT_NE(sprite, nullptr) << error;
    EXPECT_EQ(sprite->texture.Get(), tex) << "the same cached texture";
    EXPECT_EQ(sprite->textureRect().size(), Vector2(4, 2)) << "an empty rect is the whole texture";

    // A sliced image prefers its borders; a simple one its pixels, in canvas units.
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    auto* image = MakeElement("Image", canvas, {}, {10, 10});
    image->sprite = sprite;
    EXPECT_FLOAT_EQ(image->GetPreferredWidth(), 8) << "4 px at 50 px per unit on a 100-unit canvas";
    image->type = Image::Type::Sliced;
    // Only the left and right borders count now: 1 + 1 = 2 px, and 2 / 50 * 100 = 4 units.
    EXPECT_FLOAT_EQ(image->GetPreferredWidth(), 4);
    image->type = Image::Type::Simple;
    image->SetNativeSize();
    // The 10 x 10 element takes the sprite's size: 4 x 2 px at 2 units per pixel.
    EXPECT_EQ(image->rectTransform()->sizeDelta, Vector2(8, 4));
}

TEST_F(AssetsTest, TransparentPixelsLetThePointerThroughWithAThreshold) {
    WriteTinyPng(root / "textures" / "tiny.png");
    std::string error;
    auto* tex = dynamic_cast<Texture2D*>(AssetRegistry::Load("textures/tiny.png", Texture2D::StaticType(), error));
    ASSERT_NE(tex, nullptr) << error;
    auto sprite = Sprite::Create(tex, Rect());
    MakeEventSystem();
    Canvas* canvas = MakeCanvas();
    int behind = 0;
    // Both buttons cover the same 400 x 200 area and Front is made later, so this one counts just
    // the clicks that Front lets through.
    MakeElement<Button>("Behind", canvas, {}, {400, 200})->onClick.AddListener([&] { ++behind; });
    auto* front = MakeElement<Button>("Front", canvas, {}, {400, 200});
    int clicks = 0;
    front->onClick.AddListener([&] { ++clicks; });
    front->image()->sprite = sprite.get();
    // Any value between the two alphas, 0 and 1, splits the picture: the red row is hit, the blue
    // row is not.
    front->image()->alphaHitTestMinimumThreshold = 0.5f;
    Click(Centre(0, 50));  // the opaque upper half
    Click(Centre(0, -50));  // the transparent lower half
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(behind, 1);
}

TEST_F(AssetsTest, FontsGiveTextTheirMetrics) {
    const fs::path system = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    if (!fs::exists(system)) GTEST_SKIP() << "no TrueType font on this machine to read";
    // Copied under the root so that it loads by a relative path like any other asset.
    fs::copy_file(system, root / "fonts" / "Sans.ttf");
    std::string error;
    auto* font = dynamic_cast<Font*>(AssetRegistry::Load("fonts/Sans.ttf", Font::StaticType(), error));
    ASSERT_NE(font, nullptr) << error;
    EXPECT_TRUE(font->HasCharacter('W'));
    // This needs a proportional font; in a monospaced one both advances would be equal.
    EXPECT_GT(font->GetAdvance('W', 20), font->GetAdvance('i', 20));
    EXPECT_NEAR(font->GetAdvance('W', 40), 2 * font->GetAdvance('W', 20), 1e-3f);
    EXPECT_GT(font->LineHeight(20), 20.0f);
    EXPECT_GT(font->Ascent(20), 0.0f);
    // Descent is measured from the baseline with up as positive, so it is negative.
    EXPECT_LT(font->Descent(20), 0.0f);

    Canvas* canvas = MakeCanvas();
    auto* text = MakeElement<Text>("Label", canvas, {}, {300, 50});
    text->font = font;
    text->fontSize = 20;
    text->text = "WWW";
    float wide = text->GetPreferredWidth();
    text->text = "iii";
    // Both strings have three characters, so the difference comes from the glyph advances alone.
    EXPECT_LT(text->GetPreferredWidth(), wide);
    EXPECT_NEAR(text->GetPreferredHeight(), font->LineHeight(20), 1e-3f);
}

TEST_F(AssetsTest, BrokenFilesAreReportedByName) {
    WriteText(root / "textures" / "bad.png", "not a picture");
    WriteText(root / "fonts" / "bad.ttf", "not a font");
    std::string error;
    EXPECT_EQ(AssetRegistry::Load("textures/bad.png", Texture2D::StaticType(), error), nullptr);
    EXPECT_NE(error.find("textures/bad.png"), std::string::npos) << error;
    // Emptied so that the checks below read what the font load wrote and not the picture's
    // message.
    error.clear();
    EXPECT_EQ(AssetRegistry::Load("fonts/bad.ttf", Font::StaticType(), error), nullptr);
    EXPECT_NE(error.find("fonts/bad.ttf"), std::string::npos) << error;
    EXPECT_NE(error.find("not a TrueType"), std::string::npos) << error;
}

}  // namespace
