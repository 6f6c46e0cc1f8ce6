#include "document/subDocInfo.h"

#include "Text/fontObj.h"
#include "app/applicationManager.h"
#include "error/Checks.h"
#include "Text/DefaultTextObject.h"
#include "dimensions/DimensionDefaults.h"
#include "document/subDocInfoSteps.h"
#include "error/NotBuilt.h"
#include "objectmodel/baseIOStream.h"
#include "printing/printerSetupInfo.h"
#include "printing/sheetSetup.h"

subDocInfo::subDocInfo()
    : mDefaultText(std::make_unique<DefaultTextObject>()), mPrinterSetup(std::make_unique<printerSetupInfo>()),
      mSheetSetup(std::make_unique<sheetSetup>()), mDimensionDefaults(std::make_unique<DimensionDefaults>())
{
}

subDocInfo::subDocInfo(const subDocInfo& other)
    : mDefaultText(std::make_unique<DefaultTextObject>(*other.mDefaultText)),
      mPrinterSetup(std::make_unique<printerSetupInfo>(*other.mPrinterSetup)),
      mSheetSetup(std::make_unique<sheetSetup>(*other.mSheetSetup)),
      mDimensionDefaults(std::make_unique<DimensionDefaults>(*other.mDimensionDefaults))
{
}

subDocInfo::~subDocInfo()
{
    mDimensionDefaults.reset();
    mSheetSetup.reset();
    mPrinterSetup.reset();
    mDefaultText.reset();
}

void subDocInfo::assign(const subDocInfo& other)
{
    if (&other == this)
        return;
    mDefaultText->setLayerId(other.mDefaultText->getLayerId());
    *mPrinterSetup = *other.mPrinterSetup;
    *mSheetSetup = *other.mSheetSetup;
    *mDimensionDefaults = *other.mDimensionDefaults;
}

void subDocInfo::setDimensionDefaults(const DimensionDefaults& defaults)
{
    *mDimensionDefaults = defaults;
}

baseIOStream& subDocInfo::write(baseIOStream& stream) const
{
    mDefaultText->write(stream);
    mPrinterSetup->write(stream);
    mSheetSetup->write(stream);
    mDimensionDefaults->write(stream);
    return stream;
}

void subDocInfo::readPageSetup(baseIOStream& stream)
{
    mPrinterSetup->read(stream);
    mSheetSetup->read(stream);
}

baseIOStream& subDocInfo::read(baseIOStream& stream)
{
    const SubDocInfoReadSteps steps = subDocInfoReadSteps(stream.getVersion());

    // The loose dimension values of older records go to the dimension
    // defaults; the values a record does not carry keep theirs.
    LegacyDimensionValues loose;
    for (int32_t i = 0; i < DimensionDefaults::valueCount; ++i)
        loose.values[static_cast<size_t>(i)] = mDimensionDefaults->getValue(i);
    for (int32_t i = 0; i < DimensionDefaults::flagCount; ++i)
        loose.flags[static_cast<size_t>(i)] = mDimensionDefaults->getFlag(i);
    readLegacyDimensionValues(stream, loose);
    for (int32_t i = 0; i < DimensionDefaults::valueCount; ++i)
        mDimensionDefaults->setValue(i, loose.values[static_cast<size_t>(i)]);
    for (int32_t i = 0; i < DimensionDefaults::flagCount; ++i)
        mDimensionDefaults->setFlag(i, loose.flags[static_cast<size_t>(i)]);

    if (steps.readsDefaultText)
        mDefaultText->read(stream);
    if (steps.readsPageSetup)
        readPageSetup(stream);
    switch (steps.font) {
    case SubDocInfoReadSteps::FontSource::record: {
        fontObj font;
        font.read(stream);
        mDimensionDefaults->setFont(font);
        break;
    }
    case SubDocInfoReadSteps::FontSource::applicationDefault: {
        const fontObj* font = gApp != nullptr ? &gApp->getDefaultFont() : defaultFontObject();
        QV_CHECK_NOT_NULL(font);
        mDimensionDefaults->setFont(*font);
        break;
    }
    case SubDocInfoReadSteps::FontSource::none:
        break;
    }
    mDimensionDefaults->read(stream);
    return stream;
}

void subDocInfo::readOlderExtra(baseIOStream& stream)
{
    readPageSetup(stream);
}
