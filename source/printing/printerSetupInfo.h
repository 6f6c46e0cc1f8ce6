// printerSetupInfo: the printer selection of a page and its settings, kept
// as the two opaque blocks a print dialog exchanges (the device mode first,
// then the device names). An empty record means the default printer with
// its default settings.
//
// Record: the base object's part, then for each block a 32-bit size (0 when
// there is no block) and that many bytes.
#pragma once

#include <cstdint>
#include <vector>

#include "objectmodel/lobject.h"

class baseIOStream;

class printerSetupInfo : public lobject
{
public:
    static constexpr int16_t typeId = 264;
    // A block larger than this is taken for damage, not printer settings.
    static constexpr uint32_t maxBlockBytes = 1u << 20;

    using Block = std::vector<uint8_t>;

    printerSetupInfo() = default;
    printerSetupInfo(const printerSetupInfo&) = default;
    printerSetupInfo& operator=(const printerSetupInfo&) = default;
    ~printerSetupInfo() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // Takes the other record's blocks, byte for byte.
    void assign(const printerSetupInfo& other) { *this = other; }
    void setDevMode(Block block) { mDevMode = std::move(block); }
    void setDevNames(Block block) { mDevNames = std::move(block); }
    const Block& getDevMode() const { return mDevMode; }
    const Block& getDevNames() const { return mDevNames; }
    // Drops both blocks: the default printer again.
    void clear();
    bool isEmpty() const { return mDevMode.empty() && mDevNames.empty(); }

private:
    Block mDevMode;
    Block mDevNames;
};

// Registers printerSetupInfo with the object factory.
void registerPrinterSetupType();
