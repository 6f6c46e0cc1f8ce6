// lineStyle: a named dash pattern for 2D lines.
//
// A style is a list of elements walked along a line: dashes (positive
// length), gaps (negative length), dots (length 0) and texts drawn along
// the line. Plan-wide defaults keep the styles in a table (LineStyleTable.h)
// and objects refer to a style by its 16-bit index there. While the solid
// flag is set the drawing contexts draw the style as a continuous line.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "geometry/Location.h"
#include "objectmodel/lobject.h"

class baseIOStream;

// One dash, gap, dot or text of a pattern.
struct lineStyleElement
{
    // Above 0 a dash, below 0 a gap, 0 a dot; in drawing units of the pattern.
    double length = 0.0;
    // Empty for plain elements; the text drawn by a text element.
    std::string text;
    // The font name of a text element.
    std::string font;
    double scale = 1.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    double rotation = 0.0;

    // Every field exactly equal.
    bool operator==(const lineStyleElement& other) const = default;
};

class lineStyle : public lobject
{
public:
    static constexpr int16_t typeId = 293;

    // No elements, name and description "unused", solid.
    lineStyle();
    lineStyle(const lineStyle& other);
    lineStyle& operator=(const lineStyle& other);
    ~lineStyle() override;

    // A process-wide new style that never changes (the style of a default
    // text run, and the answer of an empty style table).
    static const lineStyle& emptyStyle();

    // ---- lobject --------------------------------------------------------------
    QV_DECLARE_ACCEPT();
    lobject* copy() const override;
    int16_t which() const override;
    // Element count, elements, name, description, solid flag; the stream
    // version is not consulted. Reading replaces the element list.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Draws one repeat of the pattern along a sample line in the middle of
    // the rectangle; needs a drawing context.
    void drawInRect(wxDC& device, const IntRect& rect) override;
    bool hasPreviewImage() const override;

    // ---- equality -------------------------------------------------------------
    // Same solid flag and equal element lists; names are not compared.
    bool operator==(const lineStyle& other) const;
    bool operator!=(const lineStyle& other) const { return !(*this == other); }

    // ---- elements -------------------------------------------------------------
    const std::vector<lineStyleElement>& getElements() const { return mElements; }
    std::vector<lineStyleElement>& getElements() { return mElements; }
    // Appends an element; an element that is not a dash (length 0 or less)
    // clears the solid flag.
    void addElement(const lineStyleElement& element);
    size_t elementCount() const { return mElements.size(); }
    // The element at index modulo the count; a default element when the
    // style has none.
    const lineStyleElement& elementAt(size_t index) const;

    const std::string& getName() const { return mName; }
    void setName(const std::string& name) override { mName = name; }
    std::string getDescription() const override { return mDescription; }
    void setDescription(const std::string& description) { mDescription = description; }
    bool isSolid() const { return mSolid; }
    void setSolid(bool solid) { mSolid = solid; }

    // ---- measures ---------------------------------------------------------------
    // Every element is a gap (also true without elements).
    bool isInvisible() const;
    // The sum of the absolute element lengths; 0 without elements.
    double patternLength() const;
    // The element at the index (index 0 when the index is at or past the
    // count), as scale x dashFactor x |length| for texts, dashes and dots and
    // scale x gapFactor x |length| for gaps; 0 without elements.
    double scaledElementLength(double scale, double dashFactor, double gapFactor, size_t index) const;
    bool hasText() const;
    // The largest scale among the text elements; 0 when there is none.
    double maxTextScale() const;
    // maxTextScale x 1.1 x f x 0.5, where f is a x b when preference 63 is
    // on and 96 when it is off.
    double drawMargin(double a, double b) const;
    // Font and scale of every text element, in order.
    std::vector<std::pair<std::string, double>> collectTextFonts() const;
    // Shares each text element's length between its two neighbouring gaps
    // or dots and drops neighbours that end up of no length. Applied by the
    // drawing code to its working copy of a style.
    void fitTextElements();

private:
    std::vector<lineStyleElement> mElements;
    std::string mName = "unused";
    std::string mDescription = "unused";
    bool mSolid = true;
};

// One text element placed along a line by the drawing code.
struct lineStyleTextRun
{
    Location start;
    Location end;
    std::string text;
    // The scale of the element it was made from.
    double textScale = 1.0;
    // The element's length times the pattern and drawing scales.
    double scaledLength = 0.0;
    // The drawing scale.
    double drawScale = 0.0;
    // Not owned.
    const lineStyle* style = &lineStyle::emptyStyle();
    // 0 when made for a style, -1 in the default record.
    int32_t kind = -1;

    lineStyleTextRun() = default;
    lineStyleTextRun(const Location& startPoint, const Location& endPoint, const lineStyleElement& element,
                     double scaledLengthValue, double drawScaleValue, const lineStyle& owner);

    // The start point rounded to whole units.
    Location roundedStart() const;
    // Start and end round to the same whole point.
    bool isDegenerate() const;
};
