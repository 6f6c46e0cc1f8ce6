#include "cad/CadPlanOwner.h"

#include "cad/cadPlan.h"
#include "error/Checks.h"
#include "objectmodel/baseIOStream.h"

CadPlanOwner::~CadPlanOwner() = default;

baseIOStream& CadPlanOwner::read(baseIOStream& stream)
{
    if (stream.getVersion() >= firstVersionWithNextId)
        stream.read4(mNextCadPlanId);
    return stream;
}

baseIOStream& CadPlanOwner::write(baseIOStream& stream) const
{
    return stream.write4(mNextCadPlanId);
}

cadPlan* CadPlanOwner::adopt(std::unique_ptr<cadPlan> cp)
{
    QV_CHECK_NOT_NULL(cp.get());
    if (cp->getOwner() != NULL) {
        // The sheet still belongs to its owner: refusing it must not delete
        // it.
        (void)cp.release();
        const bool unowned = false;
        throwConditionFailed(ConditionCheck(&unowned, "cp->getOwner() == NULL", __FILE__, __LINE__));
    }
    cp->setOwner(this);
    // When the owner refuses the sheet by throwing, cp still holds it and
    // deletes it.
    cadPlan* const result = addCadPlan(cp.get(), false);
    cp.release();
    return result;
}

cadPlan* CadPlanOwner::adoptIfAny(cadPlan* sheet)
{
    if (sheet == nullptr)
        return nullptr;
    return adopt(std::unique_ptr<cadPlan>(sheet));
}
