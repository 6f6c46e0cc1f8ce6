// The sheet of the materials-list window: rows of cells laid out through a
// table of indices.
#pragma once

#include <cstdint>
#include <vector>

class spreadSheet
{
public:
    // The place of an index: the table's entry when 0 < index < the table's
    // size, else the index itself.
    int32_t mapIndex(int32_t index) const;

    std::vector<int32_t> mIndexTable;
};
