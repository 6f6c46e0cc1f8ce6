// paperSize: one sheet of paper by width, height (portrait) and the unit of
// both (millimetres when metric is set, else inches).
#pragma once

#include <cstdint>
#include <string>

class baseIOStream;

struct paperSize
{
    double width = 0.0;
    double height = 0.0;
    uint8_t metric = 0;
    std::string name;

    bool isValid() const { return width > 0.0; }
    double widthInches() const { return metric != 0 ? width / 25.4 : width; }
    double heightInches() const { return metric != 0 ? height / 25.4 : height; }

    // Width, height, the metric byte and the name.
    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;

    bool operator==(const paperSize&) const = default;
};
