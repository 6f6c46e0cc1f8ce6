#include "Text/fontMetrics.h"

#include "error/NotBuilt.h"

fontMetrics::~fontMetrics() = default;

std::unique_ptr<fontMetrics> fontMetrics::build(const fontObj&) { QV_NOT_BUILT("fontMetrics::build"); }
