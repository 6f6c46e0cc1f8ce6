// subDocument: a drawing surface with its own settings bundle (default
// text, printer setup, sheet setup, dimension defaults): the base of CAD
// sheets, CAD details and 3D view documents. It is never made on its own:
// each kind defines the plan operations that the bundle does not answer.
//
// Record: the identity record, the common object record, then the bundle.
#pragma once

#include "document/basePlan.h"
#include "document/subDocInfo.h"

class plan3D;

class subDocument : public basePlan, public subDocInfo
{
public:
    explicit subDocument(managedDocument* document);
    // The identity of other (same document) and a copy of its bundle;
    // flags, legacy defaults and pending actions start afresh.
    subDocument(const subDocument& other);
    subDocument& operator=(const subDocument&) = delete;
    ~subDocument() override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // ---- answered by the bundle -----------------------------------------------------------
    printerSetupInfo& getPrinterSetupInfo() const override;
    sheetSetup& getSheetSetup() const override;
    const fontObj& getDimensionFont() const override;
    // The dimension defaults take a copy of the font.
    void setDimensionFont(const fontObj& font) override;
    // The bundle's default text object.
    LayerObject* getLayerObject() const override;

    // The face store of the floor (by index) that this document shows in
    // 3D, or null. Only 3D view documents show face stores.
    virtual plan3D* getPlan3D(int16_t floorIndex) const;

    // Through the plan interface a sheet keeps the plain dimension defaults
    // of every plan (the sheet kinds that keep their own override these);
    // the bundle's own set is reached through subDocInfo.
    using basePlan::getDimensionDefaults;
    using basePlan::setDimensionDefaults;
};
