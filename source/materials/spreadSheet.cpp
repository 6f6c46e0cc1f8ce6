#include "materials/spreadSheet.h"

int32_t spreadSheet::mapIndex(int32_t index) const
{
    if (index > 0 && static_cast<size_t>(index) < mIndexTable.size())
        return mIndexTable[static_cast<size_t>(index)];
    return index;
}
