// plan3D: the 3D face store of one floor: the floor's faces and the eight
// slots of the 3D view documents that show them. Only what the floor plan
// already asks of it is declared here; its faces, building and views come
// with the 3D model.
#pragma once

#include <cstdint>

class subDocument;

class plan3D
{
public:
    // The number of view-document slots.
    static constexpr int32_t viewSlotCount = 8;

    // Gives the store, and each of its entries, the floor's number.
    void setFloorNumber(int16_t number);
    // The view document in a slot (0 to 7), or null.
    subDocument* getView(int32_t slot) const;
    // Puts a view document in a slot (null empties it); slots above 7 are
    // ignored.
    void setView(int32_t slot, subDocument* view);
};

// Closes every window that shows the view document.
void closeViewDocumentWindows(subDocument& document);
