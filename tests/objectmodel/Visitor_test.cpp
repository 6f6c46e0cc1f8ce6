// Visitor dispatch up the accept chain of a small class tree:
//   lobject <- TestCad <- TestLine <- TestArc, and lobject <- TestGroup
// (TestGroup adds no visitor type of its own).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objectmodel/Visitor.h"
#include "objectmodel/lobject.h"

namespace
{
class TestCad : public lobject
{
public:
    QV_DECLARE_ACCEPT();
};
QV_DEFINE_ACCEPT(TestCad, lobject)

class TestLine : public TestCad
{
public:
    QV_DECLARE_ACCEPT();
};
QV_DEFINE_ACCEPT(TestLine, TestCad)

class TestArc : public TestLine
{
public:
    QV_DECLARE_ACCEPT();
};
QV_DEFINE_ACCEPT(TestArc, TestLine)

class TestGroup : public lobject
{
};

// Counts how often it is asked to fall back.
class CountingVisitor : public BaseVisitor
{
public:
    bool continueToBase() override
    {
        ++fallbackQuestions;
        return allowFallback;
    }
    int fallbackQuestions = 0;
    bool allowFallback = true;
    std::vector<std::string> visits;
};

class ObjectVisitor : public CountingVisitor, public Visitor<lobject>
{
public:
    void visit(lobject& object) override
    {
        visits.push_back("lobject");
        visited.push_back(&object);
    }
    std::vector<const lobject*> visited;
};

class LineAndObjectVisitor : public CountingVisitor, public Visitor<TestLine>, public Visitor<lobject>
{
public:
    void visit(TestLine&) override { visits.push_back("line"); }
    void visit(lobject&) override { visits.push_back("lobject"); }
};

// Handles the plain Line and the const lobject.
class MixedFormVisitor : public CountingVisitor, public Visitor<TestLine>, public Visitor<const lobject>
{
public:
    void visit(TestLine&) override { visits.push_back("plain line"); }
    void visit(const lobject&) override { visits.push_back("const lobject"); }
};

class ConstLineVisitor : public CountingVisitor, public Visitor<const TestLine>
{
public:
    void visit(const TestLine&) override { visits.push_back("const line"); }
};

class NothingVisitor : public CountingVisitor
{
};
} // namespace

TEST(Visitors, AnObjectVisitorVisitsEveryObjectOnceAsAnObject)
{
    TestCad cad;
    TestLine line;
    TestArc arc;
    TestGroup group;
    std::vector<lobject*> objects{&cad, &line, &arc, &group};

    ObjectVisitor visitor;
    for (lobject* object : objects)
        object->accept(visitor);
    EXPECT_EQ(visitor.visits, (std::vector<std::string>(4, "lobject")));
    EXPECT_EQ(visitor.visited, (std::vector<const lobject*>(objects.begin(), objects.end())));
    // Cad, Line and Arc passed it on 1, 2 and 3 times.
    EXPECT_EQ(visitor.fallbackQuestions, 6);
}

TEST(Visitors, TheMostDerivedHandledClassIsVisited)
{
    TestCad cad;
    TestLine line;
    TestArc arc;
    TestGroup group;

    LineAndObjectVisitor visitor;
    for (lobject* object : std::vector<lobject*>{&arc, &line, &cad, &group})
        object->accept(visitor);
    EXPECT_EQ(visitor.visits, (std::vector<std::string>{"line", "line", "lobject", "lobject"}));
}

TEST(Visitors, ConstAndPlainFormsAreSeparate)
{
    TestLine line;

    // Plain accept: the plain Line handler.
    MixedFormVisitor plainVisit;
    line.accept(plainVisit);
    EXPECT_EQ(plainVisit.visits, (std::vector<std::string>{"plain line"}));

    // Const accept: the plain Line handler is not used; the walk goes on up
    // to the const lobject handler.
    MixedFormVisitor constVisit;
    static_cast<const lobject&>(line).accept(constVisit);
    EXPECT_EQ(constVisit.visits, (std::vector<std::string>{"const lobject"}));
    EXPECT_EQ(constVisit.fallbackQuestions, 2);

    // A const handler is used by the const accept only.
    ConstLineVisitor constOnly;
    line.accept(constOnly);
    EXPECT_TRUE(constOnly.visits.empty());
    const TestArc arc;
    arc.accept(constOnly);
    EXPECT_EQ(constOnly.visits, (std::vector<std::string>{"const line"}));
}

TEST(Visitors, AVisitorThatHandlesNothingFallsThroughWithoutEffect)
{
    TestArc arc;
    TestGroup group;

    NothingVisitor plain;
    arc.accept(plain);
    group.accept(plain);
    EXPECT_TRUE(plain.visits.empty());
    // Arc, Line, Cad and lobject ask once each; the group is an lobject.
    EXPECT_EQ(plain.fallbackQuestions, 5);

    NothingVisitor constant;
    static_cast<const lobject&>(arc).accept(constant);
    EXPECT_TRUE(constant.visits.empty());
    EXPECT_EQ(constant.fallbackQuestions, 4);
}

TEST(Visitors, AVisitorThatRefusesToFallBackStopsAtTheFirstUnhandledClass)
{
    TestArc arc;
    LineAndObjectVisitor visitor;
    visitor.allowFallback = false;
    arc.accept(visitor);
    EXPECT_TRUE(visitor.visits.empty());
    EXPECT_EQ(visitor.fallbackQuestions, 1);

    // A handled class is still visited directly.
    TestLine line;
    line.accept(visitor);
    EXPECT_EQ(visitor.visits, (std::vector<std::string>{"line"}));
}

TEST(Visitors, TheBaseVisitorFallsBack)
{
    class Plain : public BaseVisitor
    {
    } visitor;
    EXPECT_TRUE(visitor.continueToBase());
}
