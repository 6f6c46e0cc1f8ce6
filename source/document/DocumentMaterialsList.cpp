// The materials list of a document: the calculator is made on request and
// hands the list it computes to its window.
#include "app/PrefMgr.h"
#include "app/mdiWindow.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "materials/materialsListCalculator.h"

namespace
{
constexpr int kPrefMaterialReportColumns = 18;
}

void Document::computeMaterialsList(VadreView* view, basePlan* shownPlan, const DoubleRect* area, int32_t options,
                                    int32_t mode)
{
    // The list opens in a window of its own.
    if (isWindowLimitReached())
        return;
    if (mPendingMaterialsList == nullptr)
        mPendingMaterialsList =
            new materialsListCalculator(*this, PrefMgr::instance().object(kPrefMaterialReportColumns));
    materialsListCalculator* calculator = mPendingMaterialsList;
    // The window the list goes to takes the calculator over.
    mPendingMaterialsList = nullptr;
    calculator->compute(view, shownPlan, area, options, mode);
}

void Document::deletePendingMaterialsList() noexcept
{
    delete mPendingMaterialsList;
    mPendingMaterialsList = nullptr;
}

materialsListFileRecord* Document::getMaterialsListFiles()
{
    genPlanInfo* defaults = getGenInfo();
    if (defaults == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "genInfo != NULL");
        return nullptr;
    }
    return &defaults->getMaterialsListFiles();
}
