// Text runs, fitting, culling, captions and line-style texts, on a device
// that logs what it is asked to draw.
#include <numeric>

#include <gtest/gtest.h>

#include "drawing/StyledLine.h"
#include "drawing/TextDraw.h"
#include "drawing/windContext.h"
#include "layers/LayerGroup.h"
#include "objectmodel/lineStyle.h"

namespace
{
using Kind = gdi::LoggedPrimitive::Kind;

struct RunCase
{
    const char* name;
    std::string text;
    std::vector<double> advances;
    double width;
    std::string drawn;
    std::vector<int32_t> expected;
};

class TextRunTable : public ::testing::TestWithParam<RunCase>
{
};

TEST_P(TextRunTable, LaysOutTheRun)
{
    const RunCase& c = GetParam();
    const textDraw::RunLayout run = textDraw::layoutRun(c.text, c.advances, c.width, ' ');
    EXPECT_EQ(run.text, c.drawn);
    EXPECT_EQ(run.advances, c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRunTable,
    ::testing::Values(
        // The extra space of a fitted run goes into its one break character.
        RunCase{"OneBreak", "ab cd", {10, 10, 10, 10, 10}, 100, "ab cd", {10, 10, 60, 10, 10}},
        // Without break characters it is spread over the gaps.
        RunCase{"NoBreak", "abcd", {10, 10, 10, 10}, 70, "abcd", {20, 20, 20, 10}},
        // A trailing carriage return is dropped and the run is not fitted.
        RunCase{"CarriageReturn", "ab\r", {10, 10, 10}, 100, "ab", {10, 10}},
        // Break characters at both ends are trimmed before fitting.
        RunCase{"TrimmedEnds", "  ab ", {10, 10, 10, 10, 10}, 40, "ab", {30, 10}},
        // Rounding remainders are carried, so the total does not drift.
        RunCase{"CarriedRounding", "xyz", {3.4, 3.4, 3.4}, 0, "xyz", {3, 4, 3}},
        RunCase{"Empty", "", {}, 50, "", {}}),
    [](const ::testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

TEST(TextCulling, HalfSizesFollowTheEscapement)
{
    EXPECT_EQ(textDraw::cullHalfSizes(40, 10, 0, 0), Location(40, 10));
    EXPECT_EQ(textDraw::cullHalfSizes(40, 10, 60, 1800), Location(60, 10));
    EXPECT_EQ(textDraw::cullHalfSizes(40, 10, 0, 900), Location(10, 40));
    EXPECT_EQ(textDraw::cullHalfSizes(40, 10, 0, -900), Location(10, 40));
    // Any other angle: a square of the diagonal.
    EXPECT_EQ(textDraw::cullHalfSizes(30, 40, 0, 450), Location(50, 50));
}

class TextDrawTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        holder = windContext::makeBookkeepingHolder();
        context = std::make_unique<windContext>(&group, holder);
        // One device pixel per plan unit, plan y up.
        context->setDeviceTransform(devTrans(1000, 1000, 1000, 1000));
        context->setClipBounds(DoubleRect(-5000, -5000, 5000, 5000));
    }

    std::vector<gdi::LoggedPrimitive> texts() const
    {
        std::vector<gdi::LoggedPrimitive> out;
        for (const auto& p : holder->log())
            if (p.kind == Kind::text)
                out.push_back(p);
        return out;
    }

    MainLayerGroup group{nullptr, true};
    windContext::DCHolder holder;
    std::unique_ptr<windContext> context;
};
} // namespace

TEST_F(TextDrawTest, AlignmentsPlaceTheReferencePoint)
{
    const Location position(100, 100);
    const Location device = context->modelToDevice(position);
    gdi::LogFont format;
    format.escapement = 900;
    context->setTextFormat(format);

    // Right-aligned at 90 degrees: one width above the position on the device.
    context->drawText(position, "Door", 0.0, 40.0, 2);
    context->drawText(position, "Door", 0.0, 40.0, 1);
    const auto logged = texts();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].points[0], (gdi::Point{static_cast<int32_t>(device.x), static_cast<int32_t>(device.y) - 40}));
    EXPECT_EQ(logged[0].textAlign, textDraw::taBaseline | textDraw::taRight);
    EXPECT_EQ(logged[1].points[0], (gdi::Point{static_cast<int32_t>(device.x), static_cast<int32_t>(device.y) - 20}));
    EXPECT_EQ(logged[1].textAlign, textDraw::taBaseline | textDraw::taCenter);
    // The device alignment is given back.
    EXPECT_EQ(holder->getTextAlign(), 0u);
}

TEST_F(TextDrawTest, FittedTextSpansTheWidth)
{
    context->drawText(Location(0, 0), "Living Room", 0.0, 300.0, 3);
    const auto logged = texts();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0].text, "Living Room");
    EXPECT_EQ(std::accumulate(logged[0].advances.begin(), logged[0].advances.end(), 0), 300);
}

TEST_F(TextDrawTest, TextOutsideTheClipIsNotDrawn)
{
    context->setClipBounds(DoubleRect(0, 0, 100, 100));
    context->drawText(Location(3000, -3000), "Far away", 0.0, 0.0, 0);
    EXPECT_TRUE(texts().empty());
}

TEST_F(TextDrawTest, RubberBandTextNeverClaimsAnInversion)
{
    holder->setROP2(gdi::r2NotXorPen);
    holder->setTextColor(gdi::rgb(10, 20, 30));
    context->drawTextAt(50, 50, "Stretch", 0.0);
    const auto logged = texts();
    ASSERT_EQ(logged.size(), 1u);
    // Drawn once with the copy operation, in the colour that stands out
    // from the white background; the device state is given back.
    EXPECT_EQ(logged[0].rop, gdi::r2CopyPen);
    EXPECT_EQ(logged[0].fill, gdi::rgb(0, 0, 0));
    EXPECT_EQ(holder->getROP2(), gdi::r2NotXorPen);
    EXPECT_EQ(holder->getTextColor(), gdi::rgb(10, 20, 30));
}

TEST_F(TextDrawTest, CaptionsSplitAtTheMarkAndFitTheRectangle)
{
    gdi::Rect rect{0, 0, 300, 200};
    context->drawCaption("Kitchen@Cabinet", rect);
    auto logged = texts();
    ASSERT_EQ(logged.size(), 2u);
    EXPECT_EQ(logged[0].text, "Kitchen");
    EXPECT_EQ(logged[1].text, "Cabinet");
    EXPECT_LT(rect.bottom, 200);
    EXPECT_LT(logged[0].points[0].y, logged[1].points[0].y);

    holder->clearLog();
    gdi::Rect narrow{0, 0, 100, 200};
    context->drawCaption("ABCDEFGHIJKLMNOPQRSTUVWXYZ", narrow);
    logged = texts();
    ASSERT_EQ(logged.size(), 1u);
    // At most the first 20 characters count, cut further until they fit.
    EXPECT_LE(logged[0].text.size(), 20u);
    EXPECT_EQ(std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ").rfind(logged[0].text, 0), 0u);
    // The logging device measures 0.6 of the 15-pixel caption font per
    // character: 11 characters (99 pixels) fit in 100, 12 do not.
    EXPECT_EQ(logged[0].text, "ABCDEFGHIJK");
}

TEST_F(TextDrawTest, LineStyleTextsTakeTheWidthOfTheirText)
{
    lineStyle style;
    lineStyleElement dash;
    dash.length = 0.5;
    style.addElement(dash);
    lineStyleElement text;
    text.length = 0.1;
    text.text = "GAS";
    text.scale = 0.2;
    style.addElement(text);
    const double unit = styledLine::patternScale(*context);
    ASSERT_GT(unit, 0.0);

    context->measureLineStyleTexts(style);
    LineStyleFontSet fonts(*context);
    fonts.build(style, Location(1, 0));
    ASSERT_EQ(fonts.fontCount(), 1u);
    EXPECT_GT(style.getElements()[1].length, 0.0);
    EXPECT_NEAR(style.getElements()[1].length * unit, fonts.textWidth("GAS", 0.2), 1e-9);
    EXPECT_DOUBLE_EQ(style.getElements()[0].length, 0.5);
}

TEST_F(TextDrawTest, FontSetRestoresTheDeviceFont)
{
    gdi::Font* before = holder->currentFont();
    {
        lineStyle style;
        lineStyleElement a;
        a.text = "A";
        a.scale = 0.1;
        lineStyleElement b;
        b.text = "B";
        b.scale = 0.3;
        style.addElement(a);
        style.addElement(b);
        LineStyleFontSet fonts(*context);
        fonts.build(style, Location(0, -1));
        EXPECT_EQ(fonts.fontCount(), 2u);
        fonts.select(0.3);
        ASSERT_NE(holder->currentFont(), before);
        // Turned to the direction: straight up on the device.
        const int32_t escapement = holder->currentFont()->logFont.escapement;
        EXPECT_EQ(escapement, 900);
    }
    EXPECT_EQ(holder->currentFont(), before);
}
