// wallUpdater: brings one wall's joins with its neighbours up to date for
// the length of a scope.
#pragma once

class Wall;

class wallUpdater
{
public:
    explicit wallUpdater(Wall& wall);
    ~wallUpdater();
    wallUpdater(const wallUpdater&) = delete;
    wallUpdater& operator=(const wallUpdater&) = delete;
};
