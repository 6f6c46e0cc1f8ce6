// MoldingProfile: a molding cross-section drawn as a closed outline. Only
// what the molding reader needs is declared here so far; the class comes
// with the rooms module's profiles.
#pragma once

class baseIOStream;
class lobject;

class MoldingProfile
{
public:
    // The profile body that files from version 556 to 1224 embed in a
    // molding record; the caller owns the result.
    static lobject* readEmbedded(baseIOStream& stream);
};
