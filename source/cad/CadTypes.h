// The drafting classes of the object record: lines and their owner-data
// records, arcs and polylines.
#pragma once

// Registers every drafting class with the object factory.
void registerCadTypes();
