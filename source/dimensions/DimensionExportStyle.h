// The dimension settings of a plan as a drawing export needs them: one
// record that the plan fills for each DWG/DXF export, and the value of every
// dimension variable (DIMTXT, DIMLUNIT, DIMZIN, ...) that the export writes
// into the drawing's dimension style. The record is never stored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "geometry/LengthFormat.h"

class DimensionExportStyle
{
public:
    DimensionExportStyle();
    DimensionExportStyle(const DimensionExportStyle& other);
    DimensionExportStyle& operator=(const DimensionExportStyle& other);

    // Copies every field, the alternate format with its presence.
    void copyMembers(const DimensionExportStyle& source);

    // 2.5 when the plan is metric, else 1.0.
    double nominalInch = 1.0;
    // The length of one subunit (0.1 metric, 0.0625 imperial): the unit of
    // arrowSize.
    double subunitLength = 0.0625;
    bool metric = false;
    LengthFormat primaryFormat;
    // Present only when the dimension defaults show alternate units.
    std::optional<LengthFormat> alternateFormat;
    bool textAboveLine = false;
    // Kept from the dimension defaults; the export does not read them.
    uint8_t showApproxSign = 0;
    uint8_t showRoundingSign = 0;
    double textHeight = 6.0;
    // Kept from the plan; the export does not read it.
    double attachTolerance = 24.0;
    double extensionOffset = 3.0;
    double extensionBeyondLine = 3.0;
    double fixedExtensionLength = 3.0;
    // Kept from the dimension defaults; the export does not read it.
    double lineOffset = 12.0;
    bool extendToObject = true;
    // Kept from the dimension defaults; the export does not read it.
    uint8_t holdLineOffset = 0;
    // In subunits (sixteenths of an inch, or millimetres in a metric plan).
    int16_t arrowSize = 80;

    // ---- the formats -------------------------------------------------------------
    bool hasAlternateFormat() const { return alternateFormat.has_value(); }
    bool isPrimaryFractional() const;
    // True without an alternate format.
    bool isAlternateFractional() const;
    // "" for a two-unit format, else its primary unit.
    std::string getPrimaryUnitText() const;
    std::string getAlternateUnitText() const;
    int32_t getPrimaryDecimalPlaces() const;
    int32_t getAlternateDecimalPlaces() const;
    // The number of the named units in one base unit ("mm" metric, "in"
    // imperial); "" stands for the inch mark; 1.0 when it cannot convert.
    double scaleToUnit(const std::string& unitText) const;
    double getPrimaryScale() const;
    double getAlternateScale() const;
    bool getPrimaryShowLeadingZero() const { return primaryFormat.showLeadingZero; }
    bool getPrimaryShowTrailingZeros() const { return primaryFormat.showTrailingZeros; }
    bool getPrimaryShowUnitMark() const { return primaryFormat.showUnitMark; }
    bool getAlternateShowLeadingZero() const;
    bool getAlternateShowTrailingZeros() const;
    bool getAlternateShowUnitMark() const;

    // The DIM-code of a unit format: 5 fractional, 4 architectural, 2
    // decimal, 3 engineering.
    static int16_t unitFormatCode(bool fractional, const std::string& unitText);

    // ---- dimension variables, in the order the export reads them -----------------
    bool getDimtih() const { return false; }
    bool getDimtoh() const { return false; }
    double getDimgap() const { return nominalInch * 0.5; }
    int32_t getDimtad() const { return textAboveLine ? 1 : 0; }
    double getDimtxt() const { return textHeight; }
    double getDimasz() const;
    double getDimexe() const { return extensionBeyondLine; }
    double getDimexo() const { return extensionOffset; }
    double getDimfxl() const { return fixedExtensionLength; }
    bool getDimfxlon() const { return !extendToObject; }
    int16_t getDimlunit() const;
    int16_t getDimfrac() const { return 2; }
    double getDimlfac() const { return getPrimaryScale(); }
    int32_t getDimdec() const { return getPrimaryDecimalPlaces(); }
    uint8_t getDimzin() const;
    std::string getDimpost() const;
    bool getDimalt() const { return hasAlternateFormat(); }
    int16_t getDimaltu() const;
    double getDimaltf() const { return getAlternateScale(); }
    int32_t getDimaltd() const { return getAlternateDecimalPlaces(); }
    uint8_t getDimaltz() const;
    std::string getDimapost() const;
};
