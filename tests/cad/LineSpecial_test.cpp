// The check that runs when a special (joist direction) line is drawn: it
// looks at the floor beyond each end of the line.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "Platform/platForm.h"
#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "geometry/Segment2D.h"

namespace
{
// The name of the part the check stopped at, or "" when it finished.
std::string checkStop(Line& line)
{
    try {
        line.validateSpecialLine(nullptr);
        return "";
    } catch (const NotBuiltError& error) {
        return error.name();
    }
}

Line* specialLine(plan& floor)
{
    auto* line = new Line(Segment2D(Location(0, 0), Location(120, 0)));
    line->setFlagA(2, true);
    line->setLengthA(40);
    line->setLengthB(12);
    floor.getCadPtr()->addCADObject(line, -1, false);
    return line;
}
} // namespace

TEST(LineSpecialCheck, ResetsTheValuesAndLooksBeyondBothEnds)
{
    // Without a floor the values fall back to the floor's defaults and
    // nothing else is looked at.
    Line loose(Segment2D(Location(0, 0), Location(120, 0)));
    loose.setFlagA(2, true);
    loose.setLengthA(40);
    loose.setLengthB(12);
    EXPECT_EQ(checkStop(loose), "");
    EXPECT_EQ(loose.getLengthA(), Line::floorDefaultValue);
    EXPECT_EQ(loose.getLengthB(), Line::floorDefaultValue);

    Document document;
    document.setGenInfo(new genPlanInfo(nullptr, false));
    {
        // A floor without platforms: the room under the probe is asked for.
        plan floor(&document);
        Line* line = specialLine(floor);
        EXPECT_EQ(checkStop(*line), "plan::findRoomAtPoint");
        EXPECT_EQ(line->getLengthA(), Line::floorDefaultValue);
        EXPECT_EQ(line->getLengthB(), Line::floorDefaultValue);
    }
    {
        // A floor holding a platform: the platform search asks it for its
        // kind before anything else.
        plan floor(&document);
        floor.getPlatforms().setAt(0, new platForm());
        Line* line = specialLine(floor);
        EXPECT_EQ(checkStop(*line), "platForm::getKind");
    }
}
