/*
 * Compares the text component with direct SDL_ttf measurements and checks line wrapping, colour
 * tags and the draw list. The fixture makes one label of font size 30 on a canvas without scaling,
 * so its sizes can equal those of a Reference opened at 30. The label is 2000 wide, and the
 * wrapping test narrows it when it needs more than one line. Measurements are compared exactly,
 * which works only while both sides use the same font file and size.
 */
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>

#include "platform/input/Screen.h"
#include "platform/testing/EngineFixture.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/Elements.h"
#include "platform/ui/Fonts.h"
#include "platform/ui/Text.h"

namespace engine::ui {
namespace {

// Measures with the font library directly, as a check independent of our cache.
struct Reference {
    // Stays null when the file cannot be opened, so tests assert on it before measuring.
    TTF_Font* font = nullptr;
    explicit Reference(int size) {
        // The library is shared by the whole process: it is started only if nobody has done so
        // yet, and is left running afterwards.
        if (!TTF_WasInit()) TTF_Init();
        font = TTF_OpenFont(Fonts::FilePath("Regular").c_str(), size);
    }
    ~Reference() {
        if (font) TTF_CloseFont(font);
    }
    int Width(const std::string& s) const {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return w;
    }
    int Height(const std::string& s) const {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, s.c_str(), &w, &h);
        return h;
    }
};

class UiTextTest : public testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(1000, 1000);
        GameObject& canvas = CreateCanvas();
        // With no canvas scaling, a font size of 30 is also 30 on screen, the size the reference
        // is opened at.
        canvas.GetComponent<Canvas>()->scaleMode = CanvasScaleMode::ConstantPixelSize;
        GameObject& label = CreateElement("Label", canvas);
        text = &label.AddComponent<Text>();
        text->fontSize = 30;
        RectOf(label).SetSizeDelta({2000, 100});
    }
    void TearDown() override {
        Screen::Reset();
        EngineTest::TearDown();
    }
    Text* text = nullptr;
};

TEST_F(UiTextTest, PreferredSizeMatchesTheFontMetrics) {
    Reference ref(30);
    ASSERT_NE(ref.font, nullptr) << "the default font table names a readable font";
    struct Case {
        const char* shown;   // what is drawn
        const char* source;  // what is set, tags included
    };
    // Tags must add no width, and splitting must not change it: the last row becomes "Damage ",
    // "+25" and "%", which together have to measure the same as the unbroken string. The Cyrillic
    // rows check characters that take several bytes.
    const Case cases[] = {
        {"Play", "Play"},
        {"Привет, мир", "Привет, мир"},
        {"Уровень 12 / 340", "<color=#FFD700>Уровень</color> 12 / 340"},
        {"Damage +25%", "Damage <color=#00FF00AA>+25</color>%"},
    };
    for (const Case& c : cases) {
        text->SetText(c.source);
        EXPECT_EQ(text->PreferredWidth(), static_cast<float>(ref.Width(c.shown))) << c.source;
        EXPECT_EQ(text->PreferredHeight(), static_cast<float>(ref.Height(c.shown))) << c.source;
    }
    // Lines add one line skip each.
    text->SetText("Один\nTwo lines");
    // The width is that of the widest line, not the sum of the lines.
    EXPECT_EQ(text->PreferredWidth(), static_cast<float>(ref.Width("Two lines")));
    EXPECT_EQ(text->PreferredHeight(),
              static_cast<float>(ref.Height("Один") + TTF_FontLineSkip(ref.font)));
    // Empty text takes no room at all, not even the height of one line.
    text->SetText("");
    EXPECT_EQ(text->PreferredWidth(), 0);
    EXPECT_EQ(text->PreferredHeight(), 0);
}

TEST_F(UiTextTest, WrapsAtTheRectangleWidth) {
    Reference ref(30);
    ASSERT_NE(ref.font, nullptr);
    const std::string words = "Выбери одно улучшение";
    RectTransform& rt = RectOf(text->GetGameObject());
    // One pixel more than the first two words need, so the third has to move to the next line.
    rt.SetSizeDelta({static_cast<float>(ref.Width("Выбери одно")) + 1, 300});
    text->SetText(words);
    text->alignment = TextAnchor::UpperRight;
    TextLayout l = text->Layout();
    ASSERT_EQ(l.lines.size(), 2u);
    // The space at the break belongs to neither line.
    EXPECT_EQ(l.lines[0].runs[0].text, "Выбери одно");
    EXPECT_EQ(l.lines[1].runs[0].text, "улучшение");
    // Line positions count downward from the top of the text, unlike rectangles, whose y grows
    // upward.
    EXPECT_EQ(l.lines[1].y, static_cast<float>(TTF_FontLineSkip(ref.font)));
    // Each line is aligned by its own width, so the shorter one starts further right.
    EXPECT_EQ(l.lines[1].x, rt.Width() - static_cast<float>(ref.Width("улучшение")));
    EXPECT_EQ(text->PreferredWidth(), static_cast<float>(ref.Width(words)));  // unwrapped
    // Unlike the preferred width, the preferred height counts the lines as wrapped at the current
    // rectangle: two here.
    EXPECT_EQ(text->PreferredHeight(),
              static_cast<float>(ref.Height(words) + TTF_FontLineSkip(ref.font)));

    // The cached layout follows the rectangle and the colour.
    rt.SetSizeDelta({2000, 300});
    EXPECT_EQ(text->Layout().lines.size(), 1u);
    // Runs store their colour, so a layout kept from before the change would still show the old
    // one.
    text->color = Color::Red();
    EXPECT_EQ(text->Layout().lines[0].runs[0].color, Color::Red());

    // A word wider than the line is cut, and every line holds at least one letter.
    rt.SetSizeDelta({1, 300});
    text->SetText("Ой");
    EXPECT_EQ(text->Layout().lines.size(), 2u);
    // Overflow turns wrapping off, so the rectangle can stay 1 wide and the text is one line
    // again.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    EXPECT_EQ(text->Layout().lines.size(), 1u);
}

TEST_F(UiTextTest, ColourTagsBecomeRuns) {
    const Color base = Color::White();
    struct Case {
        const char* source;
        std::vector<TextRun> runs;
    };
    // Hex pairs are bytes over 255: D7 is 215 and AA is 170. Six digits leave the alpha at 1.
    const Color gold(1, 215.0f / 255, 0, 1);
    const Color green(0, 1, 0, 170.0f / 255);
    // Open tags nest like a stack: in the "a" to "e" row, closing green returns to gold and
    // closing gold returns to the base colour. Runs without text are dropped, so the last row
    // yields none.
    const Case cases[] = {
        {"plain", {{"plain", base}}},
        {"<color=#FFD700>12</color> gold", {{"12", gold}, {" gold", base}}},
        {"a<color=#FFD700>b<color=#00FF00AA>c</color>d</color>e",
         {{"a", base}, {"b", gold}, {"c", green}, {"d", gold}, {"e", base}}},
        {"<color=\"#FFD700\">q</color>", {{"q", gold}}},
        // Malformed tags stay as written.
        {"<color=#GG0000>x</color>", {{"<color=#GG0000>x</color>", base}}},
        {"1 < 2 </color>", {{"1 < 2 </color>", base}}},
        {"<color=#FFD700", {{"<color=#FFD700", base}}},
        // An unclosed tag colours the rest.
        {"<color=#FFD700>rest", {{"rest", gold}}},
        {"<color=#FFD700></color>", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColorTags(c.source, base), c.runs) << c.source;

    // With rich text off, the markup is ordinary text in a single run.
    text->richText = false;
    text->SetText("<color=#FFD700>raw</color>");
    ASSERT_EQ(text->Runs().size(), 1u);
    EXPECT_EQ(text->Runs()[0].text, "<color=#FFD700>raw</color>");
}

TEST_F(UiTextTest, DrawListCarriesTextAndFadedColour) {
    text->SetText("Hi <color=#FF0000>there</color>");
    text->color = Color(1, 1, 1, 0.5f);
    std::vector<DrawItem> items;
    CollectDrawList(items);
    ASSERT_EQ(items.size(), 1u);
    // The item points to the component instead of copying its text, so the layout is read through
    // it below.
    EXPECT_EQ(items[0].text, text);
    EXPECT_EQ(items[0].color.a, 0.5f);
    EXPECT_EQ(items[0].screenRect, RectOf(text->GetGameObject()).ScreenRect());
    ASSERT_EQ(items[0].text->Layout().lines.size(), 1u);
    EXPECT_EQ(items[0].text->Layout().lines[0].runs.size(), 2u);
    text->SetText("");
    // The vector still holds the first item, so collecting must replace its contents, and empty
    // text must add nothing.
    CollectDrawList(items);
    EXPECT_TRUE(items.empty());
}

}  // namespace
}  // namespace engine::ui
