// pictframe: the sheet boundary of a plan or layout picture: a box whose
// axis and width frame the printed sheet. Its record is the box record.
#pragma once

#include <cstdint>

#include "cad/BoxInterface.h"

class pictframe : public BoxInterface
{
public:
    static constexpr int16_t typeId = 38;

    pictframe() = default;
    pictframe(const pictframe& other);
    pictframe& operator=(const pictframe&) = delete;
    ~pictframe() override;

    int16_t which() const override;
    lobject* copy() const override;

    // Set while the frame is being printed (not stored).
    uint8_t printing = 0;
};

// Registers pictframe with the object factory.
void registerPictFrameType();
