// ManufacturerRegistry: the manufacturers of the library catalogue and the
// flags they set on the items that name them.
#pragma once

class OptionalId;

class ManufacturerRegistry
{
public:
    // Whether the manufacturer of the key marks its items as manufacturer
    // items.
    static bool hasManufacturerFlag(const OptionalId& key);
};
