// The command flag table: every command id with the flag word whose bits
// name the view kinds in which the command is available. The frame enables
// menu items and toolbar buttons from it whenever a view becomes active.
#pragma once

#include <cstdint>

class CommandData
{
public:
    // The bit of a view kind (0 for a kind that carries none, with a trace).
    static uint32_t kindBit(int32_t kind);
    // Builds the table once (the start-up step "Initializing commands").
    static void buildTable();
    // Enables or disables every command of the table for the view kind.
    static void enableForViewKind(int32_t kind);
    // The flag word of a command (0 when the table does not list it).
    static uint32_t getFlags(int32_t commandId);
    // The command that does not cancel a pending tool.
    static bool isCommand20135(int32_t commandId) { return commandId == 20135; }
};
