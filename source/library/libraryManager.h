// The library manager: the library databases the program has open and the
// current library element.
#pragma once

class libraryManager
{
public:
    // Makes the library database manager and the library manager exist (a
    // start-up step).
    static void create();
    // Closes the libraries and lets both managers go (a shut-down step).
    static void terminate();
};
