// sheetSetup: the sheet (page) setup of a page-like document, with its scale records.
//
// Only the class is here so far; its settings and record belong to the
// printing subsystem and come with it.
#pragma once

class baseIOStream;

class sheetSetup
{
public:
    sheetSetup() = default;
    sheetSetup(const sheetSetup&) = default;
    sheetSetup& operator=(const sheetSetup&) = default;
    virtual ~sheetSetup();

    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;
};
