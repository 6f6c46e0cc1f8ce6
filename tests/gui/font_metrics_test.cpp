// A font measured on the screen: every character code has its entries,
// ink widths and heights come out in units of the text size, the em factor
// follows the size rule of the font, and the application keeps one record
// per distinct font.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numeric>
#include <string>

#include "Text/fontMetrics.h"
#include "Text/fontObj.h"
#include "app/ApplicationCore.h"

namespace
{
const fontMetrics& measured(bool legacySize)
{
    static std::unique_ptr<fontMetrics> legacy;
    static std::unique_ptr<fontMetrics> capital;
    std::unique_ptr<fontMetrics>& slot = legacySize ? legacy : capital;
    if (!slot) {
        fontObj font("Arial", false, false, false, false, fontObj::defaultCharSet);
        font.setLegacyCompatibleSize(legacySize);
        slot = fontMetrics::build(font);
    }
    return *slot;
}
} // namespace

TEST(FontMetricsMeasured, EveryCodeHasItsEntriesAndTheAveragesAreTheirMeans)
{
    const fontMetrics& m = measured(true);
    for (const auto* list : {&m.leadingWidths, &m.bodyWidths, &m.trailingWidths, &m.glyphTops, &m.glyphBottoms})
        EXPECT_EQ(list->size(), 256u);
    EXPECT_NEAR(m.averageTop, std::accumulate(m.glyphTops.begin(), m.glyphTops.end(), 0.0) / 256.0, 1e-12);
    EXPECT_NEAR(m.averageBottom, std::accumulate(m.glyphBottoms.begin(), m.glyphBottoms.end(), 0.0) / 256.0,
                1e-12);
    EXPECT_GT(m.averageWidth, 0.0);
    EXPECT_GT(m.ascentRatio, 0.5);
    EXPECT_GT(m.heightRatio, m.ascentRatio);
}

TEST(FontMetricsMeasured, LegacySizeTakesTheCellAndTheOtherRuleTheCapital)
{
    // Legacy size: em factor = cell height / ascent.
    const fontMetrics& legacy = measured(true);
    EXPECT_NEAR(legacy.emFactor, legacy.heightRatio / legacy.ascentRatio, 0.01);
    EXPECT_GT(legacy.emFactor, 1.0);

    // Otherwise a capital is one text size tall: 'A' measured at the
    // second size stands 1 high (to a pixel of the 100-pixel measure).
    const fontMetrics& capital = measured(false);
    EXPECT_GT(capital.emFactor, 1.0);
    EXPECT_NEAR(capital.glyphTops['A'], 1.0, 0.03);
    EXPECT_NEAR(capital.glyphTops['H'], 1.0, 0.03);
}

TEST(FontMetricsMeasured, GlyphShapesShowInTheEntries)
{
    const fontMetrics& m = measured(false);
    // Wide and narrow letters.
    EXPECT_GT(m.bodyWidth('W'), 2.0 * m.bodyWidth('i'));
    EXPECT_GT(m.advance('M'), m.advance('l'));
    // Descenders go below the baseline, x-height letters do not.
    EXPECT_LT(m.glyphBottoms['p'], -0.1);
    EXPECT_GT(m.glyphBottoms['x'], -0.05);
    EXPECT_LT(m.glyphTops['x'], m.glyphTops['X']);
    // A blank has no ink: its whole width is its body.
    EXPECT_EQ(m.leadingWidths[' '], 0.0);
    EXPECT_EQ(m.trailingWidths[' '], 0.0);
    EXPECT_GT(m.bodyWidths[' '], 0.0);
    // Widths scale with the size; a longer text measures more.
    EXPECT_NEAR(m.textWidth("Wall", 10.0), 10.0 * m.textWidth("Wall", 1.0), 1e-9);
    EXPECT_GT(m.textWidth("Walls", 1.0), m.textWidth("Wall", 1.0));
    // Single-byte texts: the code page's letters are measured too.
    EXPECT_GT(m.bodyWidth(static_cast<uint8_t>('\xC9')), 0.3);
}

namespace
{
// An application without windows: only its services are used.
class NoWindows : public AppWindowLayer
{
public:
    bool createMainFrame(const std::string&) override { return false; }
    bool hasMainFrame() const override { return false; }
    void setMainFrameTitle(const std::string&) override {}
    std::optional<double> screenVerticalScale() override { return std::nullopt; }
    bool loadRecentFiles() override { return false; }
    bool buildMainMenus() override { return false; }
    bool buildAcceleratorTable() override { return false; }
    bool applyWindowLayout(const std::string&) override { return false; }
    bool setupMenus() override { return false; }
    void finishStartup() override {}
    void openFile(const std::string&) override {}
    bool postStartupCommand() override { return false; }
    bool hasActivePlanView() override { return false; }
    int32_t activeEditMode() override { return -1; }
    void redrawPendingViews() override {}
    bool isCtrlKeyDown() override { return false; }
    void showMessage(const std::string&, const std::string&) override {}
    std::optional<OpenGLProbe> openGLInfo() override { return std::nullopt; }
};
} // namespace

TEST(FontCache, KeepsOneRecordPerDistinctFont)
{
    ApplicationCore core(std::make_unique<NoWindows>());
    EXPECT_EQ(core.cachedFontCount(), 0u);
    const fontObj plain("Arial", false, false, false, false, fontObj::defaultCharSet);
    const fontMetrics& first = core.getCachedFont(plain);
    EXPECT_EQ(first.bodyWidths.size(), 256u);

    // The character set takes no part: the same record.
    fontObj otherSet = plain;
    otherSet.setCharSet(0);
    EXPECT_EQ(&core.getCachedFont(otherSet), &first);
    EXPECT_EQ(core.cachedFontCount(), 1u);

    // A style flag makes another font.
    fontObj bold = plain;
    bold.setBold(true);
    const fontMetrics& boldRecord = core.getCachedFont(bold);
    EXPECT_NE(&boldRecord, &first);
    EXPECT_EQ(core.cachedFontCount(), 2u);
    EXPECT_GE(boldRecord.bodyWidth('m'), first.bodyWidth('m'));
    EXPECT_EQ(&core.getCachedFont(bold), &boldRecord);
}
