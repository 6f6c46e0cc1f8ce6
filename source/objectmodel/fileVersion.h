// A persistent holder of one 16-bit file version (the legacy library
// module reader carries a module's version in it). Its body is the two
// bytes of the version.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class fileVersion : public lobject
{
public:
    static constexpr int16_t typeId = 259;

    explicit fileVersion(int16_t version = 0) : mVersion(version) {}
    ~fileVersion() override;

    int16_t get() const { return mVersion; }
    void set(int16_t version) { mVersion = version; }

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

private:
    int16_t mVersion;
};
