#include "objectmodel/LineStyleTable.h"

#include <cmath>
#include <fstream>
#include <stdexcept>
#include <utility>

// The classic parser's match values trip a false uninitialised-use warning
// at -O1 with the sanitizers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/spirit/include/classic.hpp>
#pragma GCC diagnostic pop

#include "app/AppFolders.h"
#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "objectmodel/baseIOStream.h"
#include "platform/Debugger.h"

namespace sp = boost::spirit::classic;

const lineStyleDefinition solidLineStyleDefinition{"*SOLID,Solid, (1x) __", "A,0.100, 0.000"};
const lineStyleDefinition dashLineStyleDefinition{"*DASH,Dash, (1x) __", "A,0.150,-0.075"};
const lineStyleDefinition centerLineStyleDefinition{"*CENTERLINE,Centerline, (1x) __",
                                                    "A,0.75,-0.0625,0.125,-0.0625"};

namespace
{
// Program strings of the definition errors.
constexpr int kStringNotDescription = 8635;
constexpr int kStringNotData = 8636;
constexpr int kStringUnparsable = 8637;

// Message codes.
constexpr int32_t kCodeLegacyFileUnreadable = 272001045;
constexpr int32_t kCodeLegacyFileNotOpened = 272032178;
constexpr int32_t kCodeLegacyDefinitionWrong = 272032175;
constexpr uint32_t kTraceDefaultStylesFailed = 314003699;

// The table is addressed by 16-bit indexes.
constexpr size_t kMaxStyles = 32767;
// The fewest bytes a style body takes: the element count, two empty texts
// and the solid flag.
constexpr int64_t kMinStyleBytes = 4 + 5 + 5 + 1;

[[noreturn]] void throwDefinitionError(int stringId, const std::string& line)
{
    std::string text = getResString(stringId);
    const std::string place = "%1%";
    const size_t at = text.find(place);
    if (at != std::string::npos)
        text.replace(at, place.size(), line);
    throw std::invalid_argument(text);
}

// The style being built and the one current element of a definition. The
// current element is made once per definition: values set in one text
// element stay for the following ones unless they are set again.
struct ParseState
{
    lineStyle& style;
    lineStyleElement current;
    // A number too large for a double was read.
    bool overflow = false;
};

struct AddDash
{
    ParseState& state;
    void operator()(double value) const
    {
        state.overflow = state.overflow || !std::isfinite(value);
        lineStyleElement element;
        element.length = value;
        state.style.addElement(element);
    }
};

struct PushElement
{
    ParseState& state;
    void operator()(char) const { state.style.addElement(state.current); }
};

struct SetText
{
    ParseState& state;
    void operator()(const char* first, const char* last) const { state.current.text.assign(first, last); }
};

struct SetFont
{
    ParseState& state;
    void operator()(const char* first, const char* last) const { state.current.font.assign(first, last); }
};

struct SetNumber
{
    ParseState& state;
    double lineStyleElement::*field;
    void operator()(double value) const
    {
        state.overflow = state.overflow || !std::isfinite(value);
        state.current.*field = value;
    }
};

// The pattern grammar. Whitespace is skipped before every token.
class LineStyleParser : public sp::grammar<LineStyleParser>
{
public:
    explicit LineStyleParser(ParseState& parseState) : state(parseState) {}

    template <typename ScannerT>
    struct definition
    {
        sp::rule<ScannerT> pattern, number, textElement, text, font, scale, rotation, xOffset, yOffset;

        explicit definition(const LineStyleParser& self)
        {
            ParseState& st = self.state;
            pattern = sp::ch_p('A') >> +(sp::ch_p(',') >> (number | textElement));
            number = sp::real_p[AddDash{st}];
            textElement = sp::ch_p('[') >> text >> sp::ch_p(',') >> font >>
                          *(sp::ch_p(',') >> (scale | rotation | xOffset | yOffset)) >> sp::ch_p(']')[PushElement{st}];
            text = sp::ch_p('"') >> (*(sp::print_p - sp::ch_p('"')))[SetText{st}] >> sp::ch_p('"');
            font = (+(sp::print_p - sp::ch_p(',')))[SetFont{st}];
            scale = sp::ch_p('S') >> sp::ch_p('=') >> sp::real_p[SetNumber{st, &lineStyleElement::scale}];
            rotation = sp::ch_p('R') >> sp::ch_p('=') >> sp::real_p[SetNumber{st, &lineStyleElement::rotation}];
            xOffset = sp::ch_p('X') >> sp::ch_p('=') >> sp::real_p[SetNumber{st, &lineStyleElement::xOffset}];
            yOffset = sp::ch_p('Y') >> sp::ch_p('=') >> sp::real_p[SetNumber{st, &lineStyleElement::yOffset}];
        }

        const sp::rule<ScannerT>& start() const { return pattern; }
    };

    ParseState& state;
};
}

lineStyle lineStyleFromDefinition(const std::string& header, const std::string& pattern)
{
    if (header.empty() || header[0] != '*')
        throwDefinitionError(kStringNotDescription, header);
    if (pattern.empty() || pattern[0] != 'A')
        throwDefinitionError(kStringNotData, pattern);

    lineStyle style;
    const size_t comma = header.find(',');
    if (comma == std::string::npos) {
        style.setName(header.substr(1));
        style.setDescription("");
    }
    else {
        style.setName(header.substr(1, comma - 1));
        style.setDescription(header.substr(comma + 1));
    }

    ParseState state{style, lineStyleElement{}};
    LineStyleParser parser(state);
    const char* first = pattern.data();
    const char* last = first + pattern.size();
    const sp::parse_info<const char*> info = sp::parse(first, last, parser, sp::space_p);
    // The whole line must be taken, trailing whitespace aside.
    bool whole = info.hit;
    for (const char* rest = info.stop; whole && rest != last; ++rest)
        whole = *rest == ' ' || (*rest >= '\t' && *rest <= '\r');
    if (!whole || state.overflow)
        throwDefinitionError(kStringUnparsable, pattern);
    return style;
}

lineStyle makeCenterLineStyle()
{
    return lineStyleFromDefinition(centerLineStyleDefinition.header, centerLineStyleDefinition.pattern);
}

// ---- LineStyleTable ---------------------------------------------------------------

int16_t LineStyleTable::addLineStyle(const lineStyle& style)
{
    for (size_t i = 0; i < mStyles.size(); ++i) {
        if (mStyles[i] == style)
            return static_cast<int16_t>(i);
    }
    if (mStyles.size() >= kMaxStyles) {
        // No 16-bit index is left for it; objects fall back to the first style.
        QV_ASSERT(mStyles.size() < kMaxStyles);
        return 0;
    }
    mStyles.push_back(style);
    return static_cast<int16_t>(mStyles.size() - 1);
}

const lineStyle& LineStyleTable::getLineStyle(int16_t index) const
{
    if (mStyles.empty())
        return lineStyle::emptyStyle();
    if (index < 0 || static_cast<size_t>(index) >= mStyles.size())
        return mStyles[0];
    return mStyles[static_cast<size_t>(index)];
}

void LineStyleTable::readLineStyleTable(baseIOStream& stream)
{
    const size_t count = stream.readCount(kMinStyleBytes);
    if (count > kMaxStyles)
        throw baseIOStream::badData;
    mStyles.clear();
    mStyles.resize(count);
    for (lineStyle& style : mStyles)
        style.read(stream);
}

void LineStyleTable::writeLineStyleTable(baseIOStream& stream) const
{
    stream.write4(static_cast<int32_t>(mStyles.size()));
    for (const lineStyle& style : mStyles)
        style.write(stream);
}

std::string LineStyleTable::legacyFilePath()
{
    const std::string folder = getInstallFolder().empty() ? findInstallFolder() + "data/" : getDataFolder();
    return folder + legacyFileName;
}

void LineStyleTable::ensureDefaultLineStyles(int32_t documentVersion)
{
    try {
        if (documentVersion <= lastLegacyVersion) {
            const std::string path = legacyFilePath();
            if (std::ifstream(path, std::ios::binary).is_open())
                loadLegacyLineStyles(path);
            else
                MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, warningKind,
                                                             kCodeLegacyFileUnreadable, std::nullopt, "", path);
        }
        if (mStyles.size() > 2)
            return;
        for (const lineStyleDefinition* definition :
             {&solidLineStyleDefinition, &dashLineStyleDefinition, &centerLineStyleDefinition})
            addLineStyle(lineStyleFromDefinition(definition->header, definition->pattern));
    }
    catch (const std::invalid_argument& error) {
        QV_DEBUG_TRACE(kTraceDefaultStylesFailed);
        platform::debugOutput(std::string(error.what()) + "\n");
    }
}

namespace
{
std::string trimmed(const std::string& line)
{
    static const char* const blanks = " \t\r\n\v\f";
    const size_t first = line.find_first_not_of(blanks);
    if (first == std::string::npos)
        return {};
    const size_t last = line.find_last_not_of(blanks);
    return line.substr(first, last - first + 1);
}
}

void LineStyleTable::loadLegacyLineStyles(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open()) {
        MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, warningKind, kCodeLegacyFileNotOpened,
                                                     std::nullopt, "", path);
        return;
    }

    std::vector<std::string> gathered;
    bool inSection = false;
    std::string line;
    while (std::getline(file, line)) {
        line = trimmed(line);
        if (line == "LINESTYLES") {
            gathered.clear();
            inSection = true;
        }
        else if (!line.empty()) {
            gathered.push_back(line);
        }
        else if (inSection) {
            break;
        }
    }

    std::vector<std::string> lines;
    for (std::string& gatheredLine : gathered) {
        if (gatheredLine[0] != ';')
            lines.push_back(std::move(gatheredLine));
    }

    std::vector<lineStyle> kept;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (lines[i][0] != '*')
            continue;
        // A header on the last line has no pattern line: an empty pattern.
        const std::string pattern = i + 1 < lines.size() ? lines[i + 1] : std::string();
        try {
            kept.push_back(lineStyleFromDefinition(lines[i], pattern));
        }
        catch (const std::invalid_argument& error) {
            MessagingSystem::instance().askWithArgument(__FILE__, __LINE__, warningKind, kCodeLegacyDefinitionWrong,
                                                        okButtons, std::string(error.what()));
        }
        ++i; // the walk goes on after the pattern line
    }

    for (const lineStyle& style : kept)
        addLineStyle(style);
}
