// The object dialog's panel list and title: panels put first come first,
// the dialog owns and frees them, the title comes from the string table;
// running the dialog reports the missing dialog pages by name.
#include <gtest/gtest.h>

#include <string>

#include "dialogs/attributesDlg.h"
#include "dialogs/dialogPanel.h"
#include "error/NotBuilt.h"

namespace
{
class CountedPanel : public dialogPanel
{
public:
    explicit CountedPanel(int& alive) : mAlive(alive) { ++mAlive; }
    ~CountedPanel() override { --mAlive; }

private:
    int& mAlive;
};
} // namespace

TEST(AttributesDlg, PanelsPutFirstComeFirstAndAreFreedWithTheDialog)
{
    int alive = 0;
    {
        attributesDlg dialog(nullptr, 34u, nullptr);
        EXPECT_EQ(dialog.getPanelSet(), 34u);
        EXPECT_EQ(dialog.getPanelCount(), 0u);
        auto* first = new CountedPanel(alive);
        auto* second = new CountedPanel(alive);
        dialog.addPanelFirst(first);
        dialog.addPanelFirst(nullptr);
        dialog.addPanelFirst(second);
        ASSERT_EQ(dialog.getPanelCount(), 2u);
        EXPECT_EQ(dialog.getPanel(0), second);
        EXPECT_EQ(dialog.getPanel(1), first);
        EXPECT_EQ(dialog.getPanel(2), nullptr);
        EXPECT_EQ(alive, 2);
    }
    EXPECT_EQ(alive, 0);
}

TEST(AttributesDlg, TitleComesFromTheStringTable)
{
    struct Case
    {
        int32_t id;
        const char* title;
    };
    const Case cases[] = {
        {6377, "Polyline Specification"},
        {6378, "Line Specification"},
        {6379, "Arc Specification"},
        {3800, "Dimension Line Specification"},
    };
    attributesDlg dialog(nullptr, 0u, nullptr);
    EXPECT_EQ(dialog.getTitle(), "");
    for (const Case& c : cases) {
        dialog.setTitle(c.id);
        EXPECT_EQ(dialog.getTitle(), c.title) << c.id;
    }
}

TEST(AttributesDlg, RunningNamesTheMissingPages)
{
    attributesDlg dialog(nullptr, 34u, nullptr);
    try {
        dialog.runModal();
        ADD_FAILURE() << "ran without its pages";
    } catch (const NotBuiltError& e) {
        EXPECT_EQ(std::string(e.name()), "attributesDlg::runModal");
    }
}
