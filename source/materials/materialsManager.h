// The materials manager: the materials strings and item tables of the
// materials list, set up once when the program starts.
#pragma once

class materialsManager
{
public:
    static void initialize();
    static void shutdown();
};
