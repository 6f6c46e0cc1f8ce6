#include "cad/LegacyCadReader.h"

#include "error/NotBuilt.h"

bool readLegacyCadRecord(pictIO&, CADObject*& object, picture*)
{
    object = nullptr;
    QV_NOT_BUILT("readLegacyCadRecord");
}
