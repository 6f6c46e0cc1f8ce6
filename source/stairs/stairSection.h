// stairSection: one run of steps of a stair, a closed outline between two
// landings. Only what the document's repairs after reading call is declared
// here; the section itself comes with the stairs.
#pragma once

#include <cstdint>

#include "polygons/polyLineS.h"

class stairSection : public polyLineS
{
public:
    static constexpr int16_t typeId = 46;

    stairSection();
    ~stairSection() override;

    // The number of steps (0 or less: none).
    int16_t getStepCount() const;
    // The sequence numbers of the landings at the start and at the end of
    // the section (-1 none).
    int32_t getStartLandingLink() const;
    void setStartLandingLink(int32_t landing);
    int32_t getEndLandingLink() const;
    void setEndLandingLink(int32_t landing);
    // Sets one bit of the section's flag word.
    void setFlagBit(int32_t bit);
};
