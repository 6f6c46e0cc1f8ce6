#include "document/subDocument.h"

#include "Text/DefaultTextObject.h"
#include "dimensions/DimensionDefaults.h"
#include "objectmodel/baseIOStream.h"

subDocument::subDocument(managedDocument* document) : basePlan(document), subDocInfo()
{
}

subDocument::subDocument(const subDocument& other) : basePlan(other), subDocInfo(other)
{
}

subDocument::~subDocument() = default;

baseIOStream& subDocument::read(baseIOStream& stream)
{
    basePlan::read(stream);
    return subDocInfo::read(stream);
}

baseIOStream& subDocument::write(baseIOStream& stream) const
{
    basePlan::write(stream);
    return subDocInfo::write(stream);
}

printerSetupInfo& subDocument::getPrinterSetupInfo() const
{
    return getPrinterSetup();
}

sheetSetup& subDocument::getSheetSetup() const
{
    return getSheetSetupInfo();
}

const fontObj& subDocument::getDimensionFont() const
{
    return getDimensionDefaultsInfo().getFont();
}

void subDocument::setDimensionFont(const fontObj& font)
{
    DimensionDefaults defaults = getDimensionDefaultsInfo();
    defaults.setFont(font);
    subDocInfo::setDimensionDefaults(defaults);
}

LayerObject* subDocument::getLayerObject() const
{
    return &getDefaultText();
}

plan3D* subDocument::getPlan3D(int16_t) const
{
    return nullptr;
}
