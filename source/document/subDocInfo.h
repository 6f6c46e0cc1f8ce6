// subDocInfo: the settings bundle of a drawing surface that prints as a
// page: its default text settings, printer setup, sheet setup and dimension
// defaults. Sub-documents (CAD sheets, details, 3D view documents) are one;
// the floors of a document share the one of the plan-wide defaults.
//
// Record: default text, printer setup, sheet setup, dimension defaults,
// each in its own form. Older records carry loose dimension values ahead
// (from 553), no default text before 938, no page setup before 999, and a
// separate dimension font before 1456 (the program's default font before
// 1047).
#pragma once

#include <memory>

class DefaultTextObject;
class DimensionDefaults;
class baseIOStream;
class printerSetupInfo;
class sheetSetup;

class subDocInfo
{
public:
    subDocInfo();
    // Each member a copy of the other bundle's.
    subDocInfo(const subDocInfo& other);
    subDocInfo& operator=(const subDocInfo&) = delete;
    // Deletes the dimension defaults first, then the sheet setup, the
    // printer setup and the default text.
    virtual ~subDocInfo();

    // Takes over another bundle's page and dimension settings: of the
    // default text only its layer id, the printer and sheet setups and the
    // dimension defaults whole.
    void assign(const subDocInfo& other);

    DefaultTextObject& getDefaultText() const { return *mDefaultText; }
    printerSetupInfo& getPrinterSetup() const { return *mPrinterSetup; }
    sheetSetup& getSheetSetupInfo() const { return *mSheetSetup; }
    const DimensionDefaults& getDimensionDefaultsInfo() const { return *mDimensionDefaults; }
    void setDimensionDefaults(const DimensionDefaults& defaults);

    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;
    // The printer setup's record, then the sheet setup's record.
    void readPageSetup(baseIOStream& stream);
    // The older extra body that plan-wide defaults records of versions 981
    // to 998 carry: their page setup (readPageSetup).
    void readOlderExtra(baseIOStream& stream);

private:
    std::unique_ptr<DefaultTextObject> mDefaultText;
    std::unique_ptr<printerSetupInfo> mPrinterSetup;
    std::unique_ptr<sheetSetup> mSheetSetup;
    std::unique_ptr<DimensionDefaults> mDimensionDefaults;
};
