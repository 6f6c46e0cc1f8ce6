// The colour-to-material map of older plan files.
//
// Older files stored surfaces as one of 40 colour indexes where current
// files store material ids. Objects are read before the plan's defaults
// have made the 40 colour materials, so readers hand each 16-bit material
// field to this map with the colour index read: the field is converted at
// once when the table is known, else it is remembered and converted when
// setTable brings the table. The map holds field addresses it does not own:
// a pending field must stay valid until setTable or reset, and a reader that
// moves an object with pending fields retargets them first.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class Clr2Matl
{
public:
    static constexpr int colorCount = 40;
    // The field value of a surface without material.
    static constexpr int16_t noMaterial = -32768;

    // The process-wide map, made on first use and never destroyed.
    static Clr2Matl& instance();

    // Forgets the pending fields; the table is no longer valid.
    void reset();
    // Sets the field to the colour index and converts it now or when the
    // table arrives. An index above 39 gives noMaterial (and a diagnostic
    // trace); a null field is an assertion.
    void mapColor(uint8_t colorIndex, int16_t* material);
    // A field holding 0..39 becomes the table entry; anything else is
    // traced and left as it is.
    void convert(int16_t* material) const;
    // Takes the 40 material ids (-1 where no material was made) and
    // converts every pending field in the order they were added.
    void setTable(const std::array<int16_t, colorCount>& materialIds);
    void setTable(const int16_t* materialIds);
    // Every pending entry for oldField now points to newField.
    void retarget(const int16_t* oldField, int16_t* newField);

    bool isLoaded() const { return mLoaded; }
    size_t pendingCount() const { return mPending.size(); }

private:
    Clr2Matl() = default;

    std::vector<int16_t*> mPending;
    std::array<int16_t, colorCount> mTable{};
    bool mLoaded = false;
};
