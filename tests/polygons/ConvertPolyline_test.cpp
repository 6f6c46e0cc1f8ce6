#include <gtest/gtest.h>

#include <memory>

#include "cad/Line.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "polygons/ConvertPolyline.h"
#include "polygons/polyLineS2.h"

namespace
{

polyLineS2* rectangle(double x0, double y0, double x1, double y1)
{
    auto* p = new polyLineS2();
    const Location c[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int i = 0; i < 4; ++i)
        p->appendSegment(new Line(Segment2D(c[i], c[(i + 1) % 4])));
    p->setClosed(true);
    return p;
}

std::unique_ptr<polyLineS2> outlineWithHole()
{
    std::unique_ptr<polyLineS2> outer(rectangle(0, 0, 10, 10));
    polyLineS2* hole = rectangle(2, 2, 4, 4);
    hole->reverse(false);
    outer->addContained(hole, true);
    return outer;
}

} // namespace

TEST(ConvertPolyline, UnknownCodesChangeNothing)
{
    ScopedMessageMode quiet(modeLogOnly);
    for (char code : {'q', 'e', 'x', '\0'}) {
        SCOPED_TRACE(static_cast<int>(code));
        auto outline = outlineWithHole();
        const size_t before = MessagingSystem::instance().history().size();
        EXPECT_EQ(convertPolyLine(outline.get(), code), nullptr);
        EXPECT_GT(MessagingSystem::instance().history().size(), before) << "the failed check is reported";
        EXPECT_EQ(outline->countHoles(), 1) << "the holes of the kept object stay";
        EXPECT_EQ(outline->getSegmentCount(), 4);
    }
    EXPECT_EQ(convertPolyLine(nullptr, 'n'), nullptr);
}

TEST(ConvertPolyline, TerrainClassesComeFromTheSiteModuleAndTheOldObjectSurvivesUntilThen)
{
    ScopedMessageMode quiet(modeLogOnly);
    for (char code : {'n', 'p'}) {
        SCOPED_TRACE(code);
        auto outline = outlineWithHole();
        EXPECT_THROW(convertPolyLine(outline.get(), code), NotBuiltError);
        EXPECT_EQ(outline->countHoles(), 1) << "no half-done conversion";

        // An object that is no outline goes through a temporary outline,
        // which is not left behind.
        std::unique_ptr<Line> line(new Line(Segment2D(Location(0, 0), Location(5, 0))));
        EXPECT_THROW(convertPolyLine(line.get(), code), NotBuiltError);
    }
}
