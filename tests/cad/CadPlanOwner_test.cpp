#include "cad/CadPlanOwner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "cad/cadPlan.h"
#include "error/Checks.h"
#include "objectmodel/baseIOStream.h"

namespace
{
class ListOwner : public CadPlanOwner
{
public:
    ~ListOwner() override
    {
        for (cadPlan* sheet : sheets)
            delete sheet;
    }

    std::optional<cadPlan*> findCadPlan(int32_t identity) const override
    {
        for (cadPlan* sheet : sheets) {
            if (sheet->getCadPlanId() == identity)
                return sheet;
        }
        return std::nullopt;
    }
    cadPlan* addCadPlan(cadPlan* sheet, bool assign) override
    {
        if (refuse)
            throw std::runtime_error("refused");
        if (assign)
            sheet->setCadPlanId(mNextCadPlanId++);
        sheets.push_back(sheet);
        return sheet;
    }
    cadPlan* releaseCadPlan(cadPlan* sheet) override
    {
        auto found = std::find(sheets.begin(), sheets.end(), sheet);
        if (found == sheets.end())
            return nullptr;
        sheets.erase(found);
        return sheet;
    }

    std::vector<cadPlan*> sheets;
    bool refuse = false;
};
} // namespace

TEST(CadPlanOwner, AdoptTakesAnUnownedSheetAndDetachGivesItBack)
{
    ListOwner owner;
    auto sheet = std::make_unique<cadPlan>(nullptr);
    sheet->setCadPlanId(7);
    cadPlan* raw = sheet.get();
    EXPECT_EQ(owner.adopt(std::move(sheet)), raw);
    EXPECT_EQ(raw->getOwner(), &owner);
    ASSERT_TRUE(owner.findCadPlan(7).has_value());
    EXPECT_EQ(*owner.findCadPlan(7), raw);
    EXPECT_EQ(raw->getCadPlanId(), 7); // adoption keeps the number

    std::unique_ptr<cadPlan> back = raw->detachFromOwner();
    EXPECT_EQ(back.get(), raw);
    EXPECT_EQ(raw->getOwner(), nullptr);
    EXPECT_TRUE(owner.sheets.empty());
    EXPECT_EQ(raw->detachFromOwner(), nullptr);
    EXPECT_EQ(owner.adoptIfAny(nullptr), nullptr);
}

TEST(CadPlanOwner, AdoptionErrorsLeaveTheSheetWhereItWas)
{
    ListOwner first;
    ListOwner second;
    cadPlan* sheet = first.adopt(std::make_unique<cadPlan>(nullptr));

    try {
        second.adopt(std::unique_ptr<cadPlan>(sheet));
        FAIL() << "a sheet with an owner was adopted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("Expression 'cp->getOwner() == NULL' failed in"), std::string::npos);
    }
    EXPECT_EQ(sheet->getOwner(), &first);
    EXPECT_EQ(first.sheets.size(), 1u);
    EXPECT_TRUE(second.sheets.empty());

    try {
        second.adopt(nullptr);
        FAIL() << "a null sheet was adopted";
    } catch (const ArtException& error) {
        EXPECT_EQ(error.mCode, 272000004);
    }

    // An owner that refuses by throwing: the sheet is deleted, not leaked.
    second.refuse = true;
    EXPECT_THROW(second.adopt(std::make_unique<cadPlan>(nullptr)), std::runtime_error);
    EXPECT_TRUE(second.sheets.empty());
}

TEST(CadPlanOwner, NextNumberIsStoredFromVersion1483)
{
    ListOwner owner;
    owner.setNextCadPlanId(42);
    memoryBufferIOStream out;
    owner.write(out);
    EXPECT_EQ(out.getData().size(), 4u);

    ListOwner current;
    memoryBufferIOStream in;
    in.assign(out.getData().data(), 4);
    current.read(in);
    EXPECT_EQ(current.getNextCadPlanId(), 42);

    ListOwner older;
    memoryBufferIOStream old(1482);
    old.assign(out.getData().data(), 4);
    older.read(old);
    EXPECT_EQ(older.getNextCadPlanId(), 1);
    EXPECT_EQ(old.tell(), 0);
}
