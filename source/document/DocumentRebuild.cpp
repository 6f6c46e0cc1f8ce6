// The rebuild pipeline of a document: roofs, floors and ceilings, framing.
// Its phases come with the roofs, platforms and framing.
#include "document/Document.h"
#include "error/NotBuilt.h"

int16_t Document::BuildRoofFloorsCeilings(int16_t, bool)
{
    QV_NOT_BUILT("Document::BuildRoofFloorsCeilings");
}

uint8_t Document::getRebuildFlags()
{
    QV_NOT_BUILT("Document::getRebuildFlags");
}

void Document::updateAfterModelChange(VadreView*, bool)
{
    QV_NOT_BUILT("Document::updateAfterModelChange");
}

void Document::updateAutoFraming()
{
    QV_NOT_BUILT("Document::updateAutoFraming");
}
