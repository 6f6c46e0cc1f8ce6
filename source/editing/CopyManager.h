// The copy manager: copy, cut and paste through the clipboard.
#pragma once

class CopyManager
{
public:
    static CopyManager& instance();
    // Brings the enabled state of the paste commands up to date with the
    // clipboard.
    void update();
    // Empties the clipboard data the program put there (a shut-down step).
    void shutdown();
};
