// Automatic layout: a vertical list that grows with its items (the inventory case), rows that
// share space by flexible size, grids, and text sizes (wrapping, rich text, best fit,
// truncation) with the fallback metrics of half the size per character and 1.15 per line.
#include <gtest/gtest.h>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/grid_layout_group.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using ui_test::UITest;

namespace {

// Left and top edges of a rect relative to its parent's top-left corner (y grows downwards).
Vector2 TopLeftInParent(RectTransform* rt) {
    // Corner 1 is the top-left one of both rects. World y grows upwards, so y is taken as parent
    // minus child to give a positive distance down. The result is in world units, which equal the
    // parent's own units only while the canvas is unscaled and unrotated.
    auto corners = rt->GetWorldCorners();
    auto parentCorners = rt->parentRect()->GetWorldCorners();
    return {corners[1].x - parentCorners[1].x, parentCorners[1].y - corners[1].y};
}

// The canvas is rebuilt for each test because gtest makes a new fixture object per test, so
// changes to one tree never reach the next.
class LayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas();
    }
    // Puts the wanted sizes on a LayoutElement, where the parent's group reads them. A value of -1
    // leaves a size unset, as the vertical list does for the width, which then comes from the
    // group alone.
    RectTransform* Item(const char* name, RectTransform* parent, float preferredW, float preferredH,
                        float flexibleW = -1) {
        // The 10 x 10 start differs from the sizes the tests expect, so a group that did nothing
        // would show up.
        RectTransform* rt = MakeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {10, 10});
        auto* le = rt->gameObject()->AddComponent<LayoutElement>();
        le->preferredWidth = preferredW;
        le->preferredHeight = preferredH;
        le->flexibleWidth = flexibleW;
        return rt;
    }
    Canvas* canvas = nullptr;
};

TEST_F(LayoutTest, AVerticalListGrowsWithItsItems) {
    auto* view = MakeRect("View", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {400, 600});
    // Stretched along the view's top edge with no height of its own. With the pivot at the top as
    // well, the height set by the fitter extends downwards and the first item stays in place.
    auto* content = MakeRect("Content", view, {0, 1}, {1, 1}, {}, {0, 0});
    content->pivot = {0.5f, 1};
    auto* group = content->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {10, 10, 20, 20};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    auto* fitter = content->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    RectTransform* items[4];
    for (int i = 0; i < 3; ++i) items[i] = Item(("Item" + std::to_string(i)).c_str(), content, -1, 50);
    Step();

    // Padding above and below, three items and two gaps: 20 + 150 + 10 + 20 = 200.
    EXPECT_FLOAT_EQ(content->rect().height, 20 + 3 * 50 + 2 * 5 + 20);
    for (int i = 0; i < 3; ++i) {
        // The width is the view's 400 less 10 of padding on either side. The height is the
        // preferred 50.
        EXPECT_EQ(items[i]->rect().size(), Vector2(380, 50)) << i;
        Vector2 tl = TopLeftInParent(items[i]);
        EXPECT_NEAR(tl.x, 10, 1e-3f) << i;
        // Each item starts one height and one gap below the last, 50 + 5, so the tops are at 20,
        // 75 and 130.
        EXPECT_NEAR(tl.y, 20 + 55 * i, 1e-3f) << i;
    }
    items[3] = Item("Item3", content, -1, 50);
    Step();
    EXPECT_FLOAT_EQ(content->rect().height, 255);
    // The item's gap goes with it: 255 - 55 = 200. Item2 moves up from 130 to the 75 that Item1
    // had.
    items[1]->gameObject()->SetActive(false);
    Step();
    EXPECT_FLOAT_EQ(content->rect().height, 200) << "inactive items take no room";
    EXPECT_NEAR(TopLeftInParent(items[2]).y, 75, 1e-3f);
    // Two items still count, Item0 and Item3, which gives 20 + 50 + 5 + 50 + 20 = 145. Unlike
    // Item1, this one stays active.
    items[2]->gameObject()->AddComponent<LayoutElement>()->ignoreLayout = true;
    Step();
    EXPECT_FLOAT_EQ(content->rect().height, 145) << "an element that ignores layout is left out";
}

TEST_F(LayoutTest, RowsShareLeftoverSpaceByFlexibleSize) {
    auto* row = MakeRect("Row", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {600, 100});
    auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    // Forced expansion must be off for a flexible width of 0 to mean no share of the leftover.
    group->childForceExpandWidth = false;
    RectTransform* a = Item("A", row, 100, 40, 0);
    RectTransform* b = Item("B", row, 100, 40, 1);
    RectTransform* c = Item("C", row, 100, 40, 2);
    Step();
    // The preferred widths use 300 of 600. The other 300 is split over 0 + 1 + 2 parts, 100 for
    // each part, so B gets 100 + 100 and C gets 100 + 200.
    EXPECT_FLOAT_EQ(a->rect().width, 100);
    EXPECT_FLOAT_EQ(b->rect().width, 200);
    EXPECT_FLOAT_EQ(c->rect().width, 300);
    EXPECT_NEAR(TopLeftInParent(c).x, 300, 1e-3f);
    EXPECT_FLOAT_EQ(a->rect().height, 100) << "heights expand to the row";

    // Without flexible sizes the row's alignment places the children.
    for (RectTransform* r : {b, c}) r->GetComponent<LayoutElement>()->flexibleWidth = 0;
    group->childAlignment = TextAnchor::MiddleCenter;
    group->childForceExpandHeight = false;
    group->spacing = 10;
    Step();
    // Three widths and two gaps take 3 * 100 + 2 * 10 = 320, so 280 is left and half of it, 140,
    // goes before A. B follows at 140 + 100 + 10 = 250.
    EXPECT_NEAR(TopLeftInParent(a).x, (600 - 320) / 2.0f, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(b).x, (600 - 320) / 2.0f + 110, 1e-3f);
    // With height expansion off, A keeps its preferred 40 and is centred in 100, leaving 30 above
    // it.
    EXPECT_NEAR(TopLeftInParent(a).y, 30, 1e-3f);
    EXPECT_FLOAT_EQ(group->GetPreferredWidth(), 320);
}

TEST_F(LayoutTest, GridsFillFromTheirStartCorner) {
    auto* grid = MakeRect("Grid", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {350, 300});
    auto* group = grid->gameObject()->AddComponent<GridLayoutGroup>();
    group->cellSize = {100, 100};
    group->spacing = {10, 10};
    group->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    group->constraintCount = 3;
    RectTransform* cells[5];
    // The zero anchors and the 1 x 1 size are replaced by the group, which places cells by child
    // order.
    for (int i = 0; i < 5; ++i) cells[i] = MakeRect(("Cell" + std::to_string(i)).c_str(), grid, {}, {}, {}, {1, 1});
    Step();
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(cells[i]->rect().size(), Vector2(100, 100));
        Vector2 tl = TopLeftInParent(cells[i]);
        EXPECT_NEAR(tl.x, 110.0f * (i % 3), 1e-3f) << i;
        EXPECT_NEAR(tl.y, 110.0f * (i / 3), 1e-3f) << i;
    }
    // Five cells in three columns need two rows: 2 * 100 + 10. The rect's own height of 300 plays
    // no part.
    EXPECT_FLOAT_EQ(group->GetPreferredHeight(), 210);
    group->startCorner = GridLayoutGroup::Corner::LowerRight;
    Step();
    // Filling now runs leftwards and upwards, so cell 0 takes the third column of the second row.
    // The block stays at the rect's upper left: x is 220, not the 250 that touching the right edge
    // of 350 would give.
    EXPECT_NEAR(TopLeftInParent(cells[0]).x, 220, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(cells[0]).y, 110, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(cells[4]).x, 110, 1e-3f);
    EXPECT_NEAR(TopLeftInParent(cells[4]).y, 0, 1e-3f);
}

TEST_F(LayoutTest, TextSizes) {
    auto* text = MakeElement<Text>("Label", canvas, {}, {100, 30});
    text->fontSize = 20;
    text->text = "Hello";
    // Five characters at 20 / 2 = 10 each, and one line of 20 * 1.15 = 23. No Step is needed,
    // since the sizes are worked out from the current fields when asked for.
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 50);
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(), 23);

    // Words wrap whole at the rect's width; without wrapping one line runs on.
    text->text = "aaaa bbbb cccc";
    // Two lines need 46 in a rect 30 high, so vertical truncation would hide the second line from
    // the wrapping checks.
    text->verticalOverflow = VerticalWrapMode::Overflow;
    TextLayout layout = text->Layout();
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[0].text, "aaaa bbbb");
    EXPECT_FLOAT_EQ(layout.lines[0].width, 90);
    EXPECT_EQ(layout.lines[1].text, "cccc");
    EXPECT_FLOAT_EQ(text->GetPreferredHeight(), 46);
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(text->Layout().lines.size(), 1u);

    // Truncation keeps only the lines that fit the height.
    text->horizontalOverflow = HorizontalWrapMode::Wrap;
    text->text = "one\ntwo\nthree";
    text->verticalOverflow = VerticalWrapMode::Truncate;
    layout = text->Layout();
    // One line of 23 fits in 30, two at 46 do not. The total still counts the lines that were cut.
    EXPECT_EQ(layout.lines.size(), 1u);
    EXPECT_EQ(layout.totalLineCount, 3);

    // Rich text is kept as written; its tags take no room and size tags resize.
    text->text = "<b>Hi</b> <size=40>there</size>";
    EXPECT_EQ(text->text, "<b>Hi</b> <size=40>there</size>");
    EXPECT_EQ(text->plainText(), "Hi there");
    EXPECT_FLOAT_EQ(text->GetPreferredWidth(), 2 * 10 + 10 + 5 * 20);
    text->supportRichText = false;
    EXPECT_EQ(text->plainText(), text->text);
    text->supportRichText = true;
    text->text = "a <notatag> b";
    EXPECT_EQ(text->plainText(), "a <notatag> b");

    // Best fit: the largest size whose layout shows everything in 100 x 30.
    text->text = "Hello world";
    text->resizeTextForBestFit = true;
    text->resizeTextMinSize = 10;
    text->resizeTextMaxSize = 40;
    EXPECT_EQ(text->bestFitSize(), 18);
    text->GetComponent<RectTransform>()->sizeDelta = {100, 100};
    // An exact fit counts: five characters of 20 fill the width of 100, and two lines of 46 take
    // 92.
    EXPECT_EQ(text->bestFitSize(), 40) << "two lines of five characters fit 100 x 100 at the largest size";

    // A fitter sizes a label to its text.
    auto* label = MakeElement<Text>("Fitted", canvas, {0, 200}, {10, 10});
    label->fontSize = 20;
    label->text = "Gold: 250";
    auto* fitter = label->gameObject()->AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Step();
    // Nine characters of 10 by one line of 23; the 10 x 10 given at creation is overwritten on
    // both axes.
    EXPECT_EQ(label->GetComponent<RectTransform>()->rect().size(), Vector2(90, 23));
}

}  // namespace
