#include "document/WallLayerFile.h"

#include <cctype>
#include <cstring>
#include <fstream>
#include <optional>

#include "app/AppFolders.h"
#include "error/MessagingSystem.h"
#include "materials/matDesc.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/baseIOStream.h"

namespace WallLayerFile
{
namespace
{
// A text file larger than this is not a wall-layer file.
constexpr std::streamoff maxTextFileSize = 4 * 1024 * 1024;
// Fields per format-B layer line: five numbers and two colours of 4 bytes.
constexpr size_t colourBytes = 4;

void report(int32_t code)
{
    MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, code);
}

void reportLine(int32_t code, int32_t line)
{
    MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, errorKind, code, std::nullopt, std::string(),
                                                 line);
}

// Reads the lines of a text file the way the program's data files are
// read: one statement at a time, fields separated by ';'.
class StatementReader
{
public:
    explicit StatementReader(std::istream& in) : mIn(in) {}

    // The next statement, or nothing at the end of the file. Every line
    // read counts, also the skipped ones.
    std::optional<std::string> next()
    {
        std::string raw;
        while (readLine(raw)) {
            std::string text = convert(raw);
            if (!text.empty())
                return text;
        }
        return std::nullopt;
    }

    int32_t lineCount() const { return mLineCount; }

private:
    bool readLine(std::string& line)
    {
        line.clear();
        int c = mIn.get();
        if (c == std::char_traits<char>::eof())
            return false;
        ++mLineCount;
        while (c != std::char_traits<char>::eof() && c != '\n') {
            // Characters past the limit are dropped with the rest of the line.
            if (line.size() < static_cast<size_t>(maxLineLength) && c != '\r')
                line.push_back(static_cast<char>(c));
            c = mIn.get();
        }
        return true;
    }

    static std::string convert(const std::string& raw)
    {
        size_t start = 0;
        while (start < raw.size() && (raw[start] == ' ' || raw[start] == '\t'))
            ++start;
        std::string text = raw.substr(start);
        const size_t comment = text.find(';');
        if (comment != std::string::npos)
            text.erase(comment);
        if (text.empty())
            return text;

        std::string out;
        for (size_t i = 0; i < text.size();) {
            if (text[i] == ' ') {
                size_t run = i;
                while (run < text.size() && text[run] == ' ')
                    ++run;
                if (run - i >= 2)
                    out.push_back(';');
                else if (run < text.size())
                    out.push_back(' ');
                i = run;
            } else {
                out.push_back(text[i]);
                ++i;
            }
        }
        if (out.empty() || out.back() != ';')
            out.push_back(';');
        return out;
    }

    std::istream& mIn;
    int32_t mLineCount = 0;
};

std::vector<std::string> fieldsOf(const std::string& statement)
{
    std::vector<std::string> fields;
    size_t start = 0;
    while (start < statement.size()) {
        size_t end = statement.find(';', start);
        if (end == std::string::npos)
            end = statement.size();
        fields.push_back(statement.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

// An unsigned decimal number after optional blanks, not above limit.
std::optional<int32_t> numberOf(const std::string& field, int32_t limit)
{
    size_t i = 0;
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i == field.size() || !std::isdigit(static_cast<unsigned char>(field[i])))
        return std::nullopt;
    int64_t value = 0;
    while (i < field.size() && std::isdigit(static_cast<unsigned char>(field[i]))) {
        value = value * 10 + (field[i] - '0');
        if (value > limit)
            return std::nullopt;
        ++i;
    }
    while (i < field.size() && field[i] == ' ')
        ++i;
    if (i != field.size())
        return std::nullopt;
    return static_cast<int32_t>(value);
}

bool beginsWithWallLines(const std::string& statement)
{
    static const char key[] = "wall lines";
    if (statement.size() < 10)
        return false;
    for (size_t i = 0; i < 10; ++i) {
        if (std::tolower(static_cast<unsigned char>(statement[i])) != key[i])
            return false;
    }
    return true;
}

struct BadLine
{
    int32_t line;
};

Layer layerOf(const std::vector<int32_t>& v, bool formatB, int32_t materialCount)
{
    Layer layer;
    layer.thickness = v[0] * (metricUnits != 0 ? 0.05 : 0.03125);
    layer.material = static_cast<int16_t>(v[1] < materialCount ? v[1] : 0);
    layer.lineStyle = static_cast<int16_t>(v[2]);
    layer.lineWeight = static_cast<int16_t>(v[3]);
    if (!formatB) {
        layer.lineColour.paletteIndex = v[4];
        layer.lineColour.defaultFlag = v[4] == 255 ? 1 : 0;
        layer.fillPattern = static_cast<int16_t>(v[5]);
        layer.fillColour.paletteIndex = v[6];
        layer.fillColour.defaultFlag = v[6] == 255 ? 1 : 0;
        return layer;
    }
    layer.fillPattern = static_cast<int16_t>(v[4]);
    auto colourAt = [&](size_t at) {
        Colour c;
        c.fromPalette = false;
        c.paletteIndex = -1;
        c.defaultFlag = static_cast<uint8_t>(v[at]);
        c.red = static_cast<uint8_t>(v[at + 1]);
        c.green = static_cast<uint8_t>(v[at + 2]);
        c.blue = static_cast<uint8_t>(v[at + 3]);
        return c;
    };
    layer.lineColour = colourAt(5);
    layer.fillColour = colourAt(5 + colourBytes);
    return layer;
}

Result readText(StatementReader& reader, Format format, int32_t materialCount)
{
    Result result;
    result.format = format;
    if (format == Format::textB) {
        std::optional<std::string> second = reader.next();
        if (!second || !beginsWithWallLines(*second)) {
            report(codeNoWallLines);
            result.messageCode = codeNoWallLines;
            return result;
        }
    }
    const bool formatB = format == Format::textB;
    const size_t numbersPerLayer = formatB ? 5 + 2 * colourBytes : 7;

    try {
        while (static_cast<int32_t>(result.wallTypes.size()) < maxWallTypes) {
            std::optional<std::string> header = reader.next();
            if (!header)
                break;
            const std::vector<std::string> fields = fieldsOf(*header);
            if (fields.size() < 3)
                throw BadLine{reader.lineCount()};
            const std::optional<int32_t> count = numberOf(fields[1], maxLayers);
            const std::optional<int32_t> main = numberOf(fields[2], INT32_MAX);
            if (!count || !main)
                throw BadLine{reader.lineCount()};

            WallTypeDescription type;
            type.name = fields[0];
            for (int32_t i = 0; i < *count; ++i) {
                std::optional<std::string> line = reader.next();
                if (!line)
                    throw BadLine{reader.lineCount()};
                const std::vector<std::string> values = fieldsOf(*line);
                if (values.size() < numbersPerLayer)
                    throw BadLine{reader.lineCount()};
                std::vector<int32_t> numbers;
                for (size_t k = 0; k < numbersPerLayer; ++k) {
                    // The 16-bit values are stored unsigned: 65535 is -1,
                    // the default.
                    int32_t limit = k <= 1 ? INT32_MAX : 65535;
                    if (formatB ? k >= 5 : (k == 4 || k == 6))
                        limit = 255;
                    const std::optional<int32_t> n = numberOf(values[k], limit);
                    if (!n)
                        throw BadLine{reader.lineCount()};
                    numbers.push_back(*n);
                }
                type.layers.push_back(layerOf(numbers, formatB, materialCount));
            }
            if (*main < static_cast<int32_t>(type.layers.size())) {
                type.mainLayer = *main;
            } else {
                // The main layer must be one of the type's layers.
                MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1,
                                                            "_main >= 0 && _main < getLineCount()");
                type.mainLayer = 0;
            }
            result.wallTypes.push_back(std::move(type));
        }
    } catch (const BadLine& bad) {
        reportLine(codeBadLine, bad.line);
        result.messageCode = codeBadLine;
        result.badLine = bad.line;
        result.wallTypes.clear();
    }
    return result;
}

Result readBinary(const std::string& path)
{
    Result result;
    result.format = Format::binaryC;
    try {
        fileIOStream stream(path, maxBinaryVersion, baseIOStream::streamRead);
        int16_t magic = 0;
        stream.read2(magic);
        if (magic != binaryMagic) {
            report(codeBadMagic);
            result.messageCode = codeBadMagic;
            return result;
        }
        uint32_t version = 0;
        stream.read4(version);
        if (version > static_cast<uint32_t>(maxBinaryVersion)) {
            report(codeNewerVersion);
            result.messageCode = codeNewerVersion;
            return result;
        }
        stream.setVersion(static_cast<int32_t>(version));
        uint32_t count = 0;
        stream.read4(count);
        // A wall type takes at least its name, main index, line count and
        // the two shifts.
        const size_t n = stream.checkCount(static_cast<int64_t>(count), 4 + 1 + 1 + 4 + 4);
        result.storedTypes.resize(n);
        for (WallType& type : result.storedTypes)
            type.read(stream);
        result.storedMaterials.resize(n);
        try {
            for (size_t t = 0; t < n; ++t) {
                for (size_t line = 0; line < result.storedTypes[t].getLineCount(); ++line) {
                    auto material = std::make_shared<matDesc>();
                    material->read(stream);
                    result.storedMaterials[t].push_back(std::move(material));
                }
            }
        } catch (baseIOStream::exception kind) {
            if (kind != baseIOStream::endOfData)
                throw;
            report(codeMaterialMissing);
        }
    } catch (baseIOStream::exception) {
        report(codeUnreadable);
        result.messageCode = codeUnreadable;
        result.wallTypes.clear();
        result.storedTypes.clear();
        result.storedMaterials.clear();
    }
    return result;
}
} // namespace

std::string defaultPath()
{
    std::string folder = getDataFolder();
    if (!folder.empty() && folder.back() != '/')
        folder.push_back('/');
    return folder + (metricUnits != 0 ? "mwalllay.dat" : "iwalllay.dat");
}

Result read(const std::string& path, int32_t materialCount)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Result{};
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    in.seekg(0, std::ios::beg);

    if (size >= 0 && size <= maxTextFileSize) {
        StatementReader reader(in);
        std::optional<std::string> first = reader.next();
        if (first && beginsWithWallLines(*first))
            return readText(reader, Format::textA, materialCount);
        if (first && first->rfind("V;2;", 0) == 0)
            return readText(reader, Format::textB, materialCount);
    }
    in.close();
    return readBinary(path);
}
} // namespace WallLayerFile
