// printerSetupInfo: the printer setup of a page: printer, paper and orientation.
//
// Only the class is here so far; its settings and record belong to the
// printing subsystem and come with it.
#pragma once

class baseIOStream;

class printerSetupInfo
{
public:
    printerSetupInfo() = default;
    printerSetupInfo(const printerSetupInfo&) = default;
    printerSetupInfo& operator=(const printerSetupInfo&) = default;
    virtual ~printerSetupInfo();

    virtual baseIOStream& read(baseIOStream& stream);
    virtual baseIOStream& write(baseIOStream& stream) const;
};
