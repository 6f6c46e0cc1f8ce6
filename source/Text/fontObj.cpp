#include "Text/fontObj.h"

#include "error/NotBuilt.h"

fontObj::fontObj() = default;

fontObj::fontObj(const fontObj&) = default;

fontObj& fontObj::operator=(const fontObj&) = default;

fontObj::~fontObj() = default;

baseIOStream& fontObj::read(baseIOStream&) { QV_NOT_BUILT("fontObj::read"); }

baseIOStream& fontObj::write(baseIOStream&) const { QV_NOT_BUILT("fontObj::write"); }

std::unique_ptr<fontObj> fontObj::copyWithStyle(const fontObj&, uint32_t) { QV_NOT_BUILT("fontObj::copyWithStyle"); }

const fontObj* fontObj::getDefaultFont() { QV_NOT_BUILT("fontObj::getDefaultFont"); }
