// materialsListCalculator: computes the materials list of a document for a
// view, a plan and an area, and hands it to its window. It comes with the
// materials list.
#pragma once

#include <cstdint>

class Document;
class VadreView;
class basePlan;
struct DoubleRect;

class materialsListCalculator
{
public:
    // columnInfo: the column settings (preference 18).
    materialsListCalculator(Document& document, void* columnInfo);
    ~materialsListCalculator();

    void compute(VadreView* view, basePlan* shownPlan, const DoubleRect* area, int32_t options, int32_t mode);
};
