#include "geometry/Clr2Matl.h"

#include <cstddef>

#include "error/MessagingSystem.h"

namespace
{
constexpr uint32_t kTraceColorIndexOutOfRange = 314004258;
}

Clr2Matl& Clr2Matl::instance()
{
    static Clr2Matl* const map = new Clr2Matl();
    return *map;
}

void Clr2Matl::reset()
{
    mPending.clear();
    mLoaded = false;
}

void Clr2Matl::mapColor(uint8_t colorIndex, int16_t* material)
{
    if (material == NULL) {
        QV_ASSERT(material != NULL);
        return;
    }
    if (colorIndex >= colorCount) {
        QV_DEBUG_TRACE(kTraceColorIndexOutOfRange);
        *material = noMaterial;
        return;
    }
    *material = static_cast<int16_t>(colorIndex);
    if (mLoaded)
        convert(material);
    else
        mPending.push_back(material);
}

void Clr2Matl::convert(int16_t* material) const
{
    if (material == nullptr)
        return;
    const int16_t value = *material;
    if (value >= 0 && value < colorCount)
        *material = mTable[static_cast<size_t>(value)];
    else
        QV_DEBUG_TRACE(kTraceColorIndexOutOfRange);
}

void Clr2Matl::setTable(const std::array<int16_t, colorCount>& materialIds)
{
    mTable = materialIds;
    mLoaded = true;
    for (int16_t* field : mPending)
        convert(field);
    mPending.clear();
}

void Clr2Matl::setTable(const int16_t* materialIds)
{
    if (materialIds == nullptr) {
        QV_ASSERT(materialIds != nullptr);
        return;
    }
    std::array<int16_t, colorCount> table{};
    for (size_t i = 0; i < table.size(); ++i)
        table[i] = materialIds[i];
    setTable(table);
}

void Clr2Matl::retarget(const int16_t* oldField, int16_t* newField)
{
    for (int16_t*& field : mPending) {
        if (field == oldField)
            field = newField;
    }
}
