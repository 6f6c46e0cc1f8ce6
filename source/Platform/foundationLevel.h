// What the foundation command needs of the foundation code: the selection
// of the foundation defaults and the platforms of floor 1.
#pragma once

#include <cstdint>

class Document;
class lobject;
class plan;

// Resets the defaults' 16-bit selection field to 0.
void resetFoundationSelection(lobject* foundationDefaults);
// Brings the platforms of floor 1 up to date for a new foundation level.
void updatePlatformsForFoundation(Document& document, plan& floorOne);
