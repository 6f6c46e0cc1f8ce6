// The line and arc dialogs and the layout-page filter of the object search.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/plan.h"
#include "error/NotBuilt.h"
#include "geometry/Segment2D.h"

#include "../document/PlanTestDoubles.h"

namespace
{
// The name of the part the dialog stopped at, or "" when it answered.
std::string dialogStop(Line& object, int32_t& answer)
{
    try {
        answer = object.openDialog(nullptr, nullptr);
        return "";
    } catch (const NotBuiltError& error) {
        return error.name();
    }
}
} // namespace

TEST(LineDialogs, SpecialAndLockedLinesOpenNoDialog)
{
    struct Case {
        const char* label;
        bool arc;
        int flagBit; // -1: none
        const char* stop;
    };
    for (const Case& item : {Case{"line", false, -1, "LinePanel::LinePanel"},
                             Case{"special line", false, 2, ""},
                             Case{"bearing line", false, 1, ""},
                             Case{"arc", true, -1, "ArcPanel::ArcPanel"},
                             Case{"bearing arc", true, 1, ""}}) {
        std::unique_ptr<Line> object;
        if (item.arc)
            object = std::make_unique<cirArc>(Location(0, 0), 10.0, 0.0, 1.0, false);
        else
            object = std::make_unique<Line>(Segment2D(Location(0, 0), Location(10, 0)));
        if (item.flagBit >= 0)
            object->setFlagA(item.flagBit, true);
        int32_t answer = -1;
        EXPECT_EQ(dialogStop(*object, answer), item.stop) << item.label;
        if (std::string(item.stop).empty()) {
            EXPECT_EQ(answer, 0) << item.label;
        }
    }
}

TEST(LineDialogs, LayoutPagesFilterTheObjectSearch)
{
    qvtest::DefaultsDocument document;
    plan floor(&document);
    Line shared(Segment2D(Location(0, 0), Location(1, 0)));
    shared.setLayoutPage(0, true);
    Line onPage(Segment2D(Location(0, 0), Location(1, 0)));
    onPage.setLayoutPage(1, true);
    Line otherPage(Segment2D(Location(0, 0), Location(1, 0)));
    otherPage.setLayoutPage(2, true);

    EXPECT_FALSE(planAcceptsObject(nullptr, onPage, true)) << "no plan, no object";
    for (const Line* object : {&shared, &onPage, &otherPage}) {
        EXPECT_TRUE(planAcceptsObject(&floor, *object, false)) << "a plan takes every page";
    }

    document.setIsLayout(true);
    EXPECT_TRUE(planAcceptsObject(&floor, onPage, false));
    EXPECT_FALSE(planAcceptsObject(&floor, shared, false));
    EXPECT_TRUE(planAcceptsObject(&floor, shared, true)) << "shared objects when asked";
    EXPECT_FALSE(planAcceptsObject(&floor, otherPage, true));
}
