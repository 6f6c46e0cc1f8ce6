// The device transforms a view hands to the code that draws, picks or
// projects objects: the transform to use by default, the view's 2D device
// transform and, in 3D views, its 3D device transform. It owns nothing and
// lives only as long as the call that uses it.
#pragma once

#include <cstdint>

class genTrans;

class TwoThreeTrans
{
public:
    // No transforms, both flags 0.
    TwoThreeTrans() = default;
    // A given t2d must be 2D and a given t3d must not be; a failed check is
    // reported and construction goes on.
    TwoThreeTrans(genTrans* defaultTransform, genTrans* transform2D, genTrans* transform3D);

    // Whether the default transform is 2D. Without a default transform the
    // failed check is reported and the answer is false.
    bool is2D() const;

    genTrans* defTrans = nullptr;
    genTrans* t2d = nullptr;
    genTrans* t3d = nullptr;
    // Carried with the record for its users.
    uint8_t flags[2] = {0, 0};
};
