#include "dialogs/houseWizard.h"

#include "error/NotBuilt.h"

houseWizard::houseWizard(VadreView*, int32_t, int32_t)
{
    QV_NOT_BUILT("houseWizard::houseWizard");
}

houseWizard::~houseWizard() = default;

bool houseWizard::run()
{
    QV_NOT_BUILT("houseWizard::run");
}

int16_t houseWizard::plannedFloorCount() const
{
    QV_NOT_BUILT("houseWizard::plannedFloorCount");
}

void houseWizard::takeRoomBoxes()
{
    QV_NOT_BUILT("houseWizard::takeRoomBoxes");
}

void houseWizard::buildRooms(plan&, int16_t)
{
    QV_NOT_BUILT("houseWizard::buildRooms");
}

void houseWizard::setMode(int32_t)
{
    QV_NOT_BUILT("houseWizard::setMode");
}

int32_t houseWizard::runModal()
{
    QV_NOT_BUILT("houseWizard::runModal");
}

std::string houseWizard::getChosenPath() const
{
    QV_NOT_BUILT("houseWizard::getChosenPath");
}
