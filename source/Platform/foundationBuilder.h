// The floor builder of the foundation code and the foundation values the
// document's floor operations use.
#pragma once

#include <cstdint>

class Document;
class VadreView;
class lobject;
class plan;

// While set, the platform builder does not report that it could not build
// a platform (272009020): a floor is being built from another.
extern bool gSuppressPlatformWarning;

// Builds floor index of the document from the source floor, for the view
// and with the optional foundation defaults (which it does not take).
void buildFloorFromSource(Document& document, plan& source, int16_t index, VadreView* view,
                          lobject* foundationDefaults);

// The room height of a foundation level, in sixteenths of an inch: the
// first length of the plan-wide foundation defaults less the second.
int32_t foundationRoomHeight(const Document& document);
