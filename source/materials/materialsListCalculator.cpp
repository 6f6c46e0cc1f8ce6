#include "materials/materialsListCalculator.h"

#include "error/NotBuilt.h"

materialsListCalculator::materialsListCalculator(Document&, void*)
{
    QV_NOT_BUILT("materialsListCalculator::materialsListCalculator");
}

materialsListCalculator::~materialsListCalculator() {}

void materialsListCalculator::compute(VadreView*, basePlan*, const DoubleRect*, int32_t, int32_t)
{
    QV_NOT_BUILT("materialsListCalculator::compute");
}
