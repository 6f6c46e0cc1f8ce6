#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "app/PrefMgr.h"
#include "error/NotBuilt.h"
#include "objectmodel/StreamTestSupport.h"
#include "geometry/devTrans.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lineStyle.h"

namespace
{
lineStyleElement plain(double length)
{
    lineStyleElement element;
    element.length = length;
    return element;
}

lineStyleElement textElement(double length, const std::string& text, double scale)
{
    lineStyleElement element;
    element.length = length;
    element.text = text;
    element.font = "Standard";
    element.scale = scale;
    return element;
}

lineStyle styleOf(std::initializer_list<lineStyleElement> elements)
{
    lineStyle style;
    for (const lineStyleElement& element : elements)
        style.addElement(element);
    return style;
}

lineStyle centerPattern()
{
    return styleOf({plain(0.75), plain(-0.0625), plain(0.125), plain(-0.0625)});
}

class ScopedBoolPref
{
public:
    ScopedBoolPref(int index, bool value) : mIndex(index), mOld(PrefMgr::getBoolPref(index) != 0)
    {
        PrefMgr::setBoolPref(index, value);
    }
    ~ScopedBoolPref() { PrefMgr::setBoolPref(mIndex, mOld); }

private:
    int mIndex;
    bool mOld;
};
}

TEST(LineStyleRecord, NewStyleIsUnusedSolidAndInvisible)
{
    lineStyle style;
    EXPECT_EQ(style.which(), 293);
    EXPECT_EQ(style.getName(), "unused");
    EXPECT_EQ(style.getDescription(), "unused");
    EXPECT_TRUE(style.isSolid());
    EXPECT_EQ(style.elementCount(), 0u);
    EXPECT_EQ(style.patternLength(), 0.0);
    EXPECT_TRUE(style.isInvisible());
    EXPECT_TRUE(style.hasPreviewImage());
    EXPECT_FALSE(style.hasText());
    EXPECT_EQ(style.maxTextScale(), 0.0);
    // No elements: no length and a default element, never an out-of-range read.
    EXPECT_EQ(style.scaledElementLength(2.0, 1.0, 1.0, 0), 0.0);
    EXPECT_EQ(style.elementAt(7), lineStyleElement{});
}

TEST(LineStyleRecord, AddingElementsClearsSolidOnlyForNonDashes)
{
    lineStyle style;
    style.addElement(plain(0.5));
    EXPECT_TRUE(style.isSolid());
    style.addElement(plain(0.0));
    EXPECT_FALSE(style.isSolid());

    lineStyle gaps = styleOf({plain(-0.5), plain(-0.25)});
    EXPECT_TRUE(gaps.isInvisible());
    gaps.addElement(plain(0.0));
    EXPECT_FALSE(gaps.isInvisible());
}

TEST(LineStyleRecord, PatternMeasures)
{
    const lineStyle style = centerPattern();
    EXPECT_DOUBLE_EQ(style.patternLength(), 1.0);
    EXPECT_EQ(style.elementAt(5).length, -0.0625);
    EXPECT_EQ(style.elementAt(2).length, 0.125);
    // A gap takes the gap factor, a dash the dash factor.
    EXPECT_DOUBLE_EQ(style.scaledElementLength(2.0, 1.0, 0.5, 1), 0.0625);
    EXPECT_DOUBLE_EQ(style.scaledElementLength(2.0, 3.0, 0.5, 0), 4.5);
    // An index at or past the count falls back to element 0.
    EXPECT_DOUBLE_EQ(style.scaledElementLength(2.0, 1.0, 0.5, 4), 1.5);
    EXPECT_DOUBLE_EQ(style.scaledElementLength(2.0, 1.0, 0.5, 9), 1.5);
    // A text element counts as a dash even with a negative length.
    const lineStyle withText = styleOf({plain(0.5), textElement(-0.25, "X", 2.0)});
    EXPECT_DOUBLE_EQ(withText.scaledElementLength(1.0, 4.0, 0.5, 1), 1.0);
}

TEST(LineStyleRecord, TextQueriesAndDrawMargin)
{
    const lineStyle style =
        styleOf({plain(0.5), textElement(0.0, "A", 2.0), plain(-0.1), textElement(0.0, "B", 3.0), plain(-0.1)});
    EXPECT_TRUE(style.hasText());
    EXPECT_DOUBLE_EQ(style.maxTextScale(), 3.0);
    const auto fonts = style.collectTextFonts();
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[0], std::make_pair(std::string("Standard"), 2.0));
    EXPECT_EQ(fonts[1].second, 3.0);
    {
        ScopedBoolPref on(63, true);
        EXPECT_DOUBLE_EQ(style.drawMargin(2.0, 5.0), 3.0 * 1.1 * 10.0 * 0.5);
    }
    {
        ScopedBoolPref off(63, false);
        EXPECT_DOUBLE_EQ(style.drawMargin(2.0, 5.0), 3.0 * 1.1 * 96.0 * 0.5);
    }
    EXPECT_EQ(centerPattern().drawMargin(2.0, 5.0), 0.0);
}

TEST(LineStyleRecord, EqualityIgnoresNameButNotSolidOrElements)
{
    lineStyle a = centerPattern();
    lineStyle b = centerPattern();
    b.setName("OTHER");
    b.setDescription("something else");
    EXPECT_TRUE(a == b);

    b.setSolid(!a.isSolid());
    EXPECT_FALSE(a == b);

    lineStyle c = centerPattern();
    c.getElements()[3].font = "Arial";
    EXPECT_FALSE(a == c);
    lineStyle d = centerPattern();
    d.addElement(plain(-0.0625));
    EXPECT_FALSE(a == d);
}

TEST(LineStyleRecord, CopyIsIndependentAndComplete)
{
    lineStyle style = centerPattern();
    style.setName("CENTER");
    std::unique_ptr<lobject> copy(style.copy());
    auto* copied = dynamic_cast<lineStyle*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_TRUE(*copied == style);
    EXPECT_EQ(copied->getName(), "CENTER");
    style.getElements()[0].length = 9.0;
    EXPECT_EQ(copied->getElements()[0].length, 0.75);
}

TEST(LineStyleRecord, StreamRoundTripAndExactForm)
{
    lineStyle style = styleOf({plain(0.5), textElement(0.0, "abc", 2.5), plain(-0.25)});
    style.getElements()[1].xOffset = 0.1;
    style.getElements()[1].yOffset = -0.2;
    style.getElements()[1].rotation = 45.0;
    style.setName("GAS");
    style.setDescription("Gas line");

    memoryBufferIOStream out;
    style.write(out);
    // count + 3 elements (each 8 + text + font + 32) + name + description + flag
    const size_t plainElement = 8 + 5 + 5 + 32;
    const size_t textElementBytes = 8 + (4 + 4) + (4 + 9) + 32;
    EXPECT_EQ(out.getData().size(), 4 + 2 * plainElement + textElementBytes + (4 + 4) + (4 + 9) + 1);

    out.seek(0);
    lineStyle back;
    back.addElement(plain(7.0)); // replaced by the read
    back.read(out);
    EXPECT_TRUE(back == style);
    EXPECT_EQ(back.getElements(), style.getElements());
    EXPECT_EQ(back.getName(), "GAS");
    EXPECT_EQ(back.getDescription(), "Gas line");
    EXPECT_FALSE(back.isSolid());
    EXPECT_EQ(out.tell(), out.size());
}

TEST(LineStyleRecord, DamagedElementCountIsRejected)
{
    // A count far beyond the bytes that follow must not allocate or read on.
    for (int32_t count : {-1, 1000000, 2}) {
        memoryBufferIOStream stream;
        stream.write4(count);
        stream.write8(0.5);
        stream.seek(0);
        lineStyle style = centerPattern();
        auto code = streamtest::thrownCode([&] { style.read(stream); });
        ASSERT_TRUE(code.has_value()) << count;
        EXPECT_TRUE(style == centerPattern()) << "a failed read leaves the style as it was";
    }
}

TEST(LineStyleRecord, FitTextElementsSharesTextLengthWithGaps)
{
    // A text of length 0.2 between two gaps of 0.3: each gap gives 0.1.
    lineStyle style = styleOf({plain(0.5), plain(-0.3), textElement(0.2, "T", 1.0), plain(-0.3), plain(0.5)});
    style.fitTextElements();
    ASSERT_EQ(style.elementCount(), 5u);
    EXPECT_DOUBLE_EQ(style.getElements()[1].length, -0.2);
    EXPECT_DOUBLE_EQ(style.getElements()[3].length, -0.2);

    // Gaps exactly as long as half the text vanish.
    lineStyle tight = styleOf({plain(0.5), plain(-0.1), textElement(0.2, "T", 1.0), plain(-0.1), plain(0.5)});
    tight.fitTextElements();
    ASSERT_EQ(tight.elementCount(), 3u);
    EXPECT_EQ(tight.getElements()[1].text, "T");

    // Definition texts have length 0: dots on both sides are removed.
    lineStyle dots = styleOf({plain(0.5), plain(0.0), textElement(0.0, "T", 1.0), plain(0.0), plain(0.5)});
    dots.fitTextElements();
    ASSERT_EQ(dots.elementCount(), 3u);
    EXPECT_EQ(dots.getElements()[0].length, 0.5);
    EXPECT_EQ(dots.getElements()[1].text, "T");

    // A neighbour that is a dash, or a text at either end, is left alone.
    lineStyle dash = styleOf({textElement(0.0, "E", 1.0), plain(0.0), textElement(0.0, "T", 1.0), plain(0.5)});
    dash.fitTextElements();
    EXPECT_EQ(dash.elementCount(), 4u);
}

TEST(LineStyleRecord, TextRunRecord)
{
    const lineStyleTextRun empty;
    EXPECT_EQ(empty.kind, -1);
    EXPECT_EQ(empty.style, &lineStyle::emptyStyle());
    EXPECT_TRUE(empty.isDegenerate());
    EXPECT_EQ(empty.text, "");

    const lineStyle style = centerPattern();
    const lineStyleTextRun run({1.4, 2.6}, {1.6, 2.4}, textElement(0.2, "T", 2.0), 0.4, 1.5, style);
    EXPECT_EQ(run.kind, 0);
    EXPECT_EQ(run.style, &style);
    EXPECT_EQ(run.textScale, 2.0);
    EXPECT_EQ(run.roundedStart(), Location(1.0, 3.0));
    EXPECT_FALSE(run.isDegenerate());
    const lineStyleTextRun copy = run;
    EXPECT_EQ(copy.text, "T");
    EXPECT_EQ(copy.scaledLength, 0.4);
    EXPECT_EQ(copy.drawScale, 1.5);
}
