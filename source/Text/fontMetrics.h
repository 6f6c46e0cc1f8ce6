// fontMetrics: the measurements of one font, taken once on the screen at a
// large size and kept in units of the text size, so that text measures the
// same on every screen, printer and picture. The application keeps one per
// distinct font (applicationManager::getCachedFont).
#pragma once

#include <memory>

class fontObj;

class fontMetrics
{
public:
    virtual ~fontMetrics();

    // Measures the font.
    static std::unique_ptr<fontMetrics> build(const fontObj& font);
};
