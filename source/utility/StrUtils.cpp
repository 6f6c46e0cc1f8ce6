#include "utility/StrUtils.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"

namespace StrUtils
{
namespace
{
// White space as the C library's isspace sees it in the "C" locale; bytes
// of 128 and above never count.
bool isWhiteSpace(unsigned char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// atoi without its undefined behaviour on overflow: leading white space, an
// optional sign, then digits; the value saturates at the int range.
int toIntSaturated(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && isWhiteSpace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

// The string table as a text source: a missing id loads nothing.
int loadFromStringTable(int id, char* dest, int room)
{
    if (room <= 0)
        return 0;
    std::string text;
    try {
        text = findResString(id);
    } catch (const std::runtime_error&) {
        text.clear();
    }
    const int n = static_cast<int>(std::min<size_t>(text.size(), static_cast<size_t>(room - 1)));
    std::memcpy(dest, text.data(), static_cast<size_t>(n));
    dest[n] = '\0';
    return n;
}
}

// ---- Loading and formatting texts ---------------------------------------

int loadResourceStrings(int& id, int count, char** slots, char* buffer, int& used, int limit, char separator,
                        bool quiet)
{
    return loadResourceStrings(id, count, slots, buffer, used, limit, separator, quiet, loadFromStringTable);
}

int loadResourceStrings(int& id, int count, char** slots, char* buffer, int& used, int limit, char separator,
                        bool quiet, const ResourceTextSource& source)
{
    int& ioff = used;
    QV_ASSERT(ioff < limit);
    int result = 0;
    if (ioff > limit - 20) {
        QV_DEBUG_TRACE(314005511);
        result = 1;
    }

    int i = 0;
    while (i < count && ioff < limit && ioff >= 0) {
        char* text = buffer + ioff;
        const int room = limit - ioff;
        slots[i] = text;
        int n = source(id, text, room);
        n = std::clamp(n, 0, room - 1);
        text[n] = '\0';
        if (room < 20) {
            QV_DEBUG_TRACE(314005511);
            result = 1;
        }
        ++i;

        // Compact in place: drop line ends, split at the separator.
        int from = 0;
        int to = 0;
        bool splitting = true;
        while (from < n) {
            const unsigned char c = static_cast<unsigned char>(text[from]);
            if (isLeadByte(c) && from + 1 < n) {
                text[to++] = text[from++];
                text[to++] = text[from++];
            } else if (c == '\r' || c == '\n') {
                ++from;
            } else if (c == '\\') {
                text[to++] = text[from++];
                if (from < n)
                    text[to++] = text[from++];
            } else if (splitting && c == static_cast<unsigned char>(separator)) {
                ++from;
                if (i < count) {
                    text[to++] = '\0';
                    slots[i++] = text + to;
                } else {
                    // No slot left: the rest stays in the last slot as it is.
                    if (!quiet)
                        QV_DEBUG_TRACE(314000698);
                    splitting = false;
                    text[to++] = static_cast<char>(c);
                }
            } else {
                text[to++] = text[from++];
            }
        }
        text[to] = '\0';
        ioff += to + 1;
        ++id;
    }

    if (limit - ioff < 20 && limit > 1000) {
        QV_DEBUG_TRACE(314005511);
        result = 1;
    }
    return result;
}

void unescapeNewlines(std::string& text)
{
    // A replacement never forms a new match before it, so one pass from the
    // start finds exactly what repeated searches from the start would.
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += text[i];
        }
    }
    text.swap(out);
}

void wordWrap(std::string& text, int width, int slack)
{
    if (width < 1)
        return;
    if (slack < 0)
        slack = 0;
    const size_t w = static_cast<size_t>(width);
    const size_t s = static_cast<size_t>(slack);
    constexpr size_t none = std::string::npos;

    text.push_back('\n');
    size_t c = 0; // the last newline kept or made
    for (;;) {
        const size_t p = text.find('\n', c + 1);
        if (p == none)
            break;
        if (p - c <= w) {
            c = p;
            continue;
        }
        const size_t d = c + w;
        const size_t e = c + w + s + 1;
        size_t n = text.find('\n', d);
        if (n != none && n > e)
            n = none;
        if (n != none) {
            c = n;
            continue;
        }
        size_t b = text.find(' ', d);
        if (b != none && b > e)
            b = none;
        if (b == none) {
            b = text.rfind(' ', d);
            if (b != none && b <= c)
                b = none;
        }
        if (b != none) {
            text[b] = '\n';
            c = b;
        } else {
            text.insert(d, 1, '\n');
            c = d;
        }
    }
    text.pop_back();
}

std::string wordWrapped(const std::string& text, int width, int slack)
{
    std::string copy = text;
    wordWrap(copy, width, slack);
    return copy;
}

std::string formatLengthText(double value, int divisions)
{
    char buffer[512];
    if (divisions != 16) {
        const double scaled = value * 0.01;
        int length = std::snprintf(buffer, sizeof buffer, "%.2f", scaled);
        if (length > 39)
            length = std::snprintf(buffer, sizeof buffer, "%g", scaled);
        std::string text(buffer, static_cast<size_t>(std::max(length, 0)));
        const size_t point = text.find('.');
        if (point != std::string::npos && text.find_first_not_of("+-0123456789.") == std::string::npos) {
            while (text.size() - point - 1 > 1 && text.back() == '0')
                text.pop_back();
        }
        return text;
    }
    // Nearest integer, halves to even (the default rounding mode).
    const double rounded = std::nearbyint(value) + 0.0;
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", rounded);
    return std::string(buffer, static_cast<size_t>(std::max(length, 0)));
}

const char* formatLength(double value)
{
    static char text[512];
    const std::string formatted = formatLengthText(value, draftDivisions);
    const size_t n = std::min(formatted.size(), sizeof text - 1);
    std::memcpy(text, formatted.data(), n);
    text[n] = '\0';
    return text;
}

std::string toHex(const void* data, size_t size)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto* bytes = static_cast<const unsigned char*>(data);
    std::string out(size * 2, '0');
    for (size_t i = 0; i < size; ++i) {
        out[2 * i] = digits[bytes[i] >> 4];
        out[2 * i + 1] = digits[bytes[i] & 0x0F];
    }
    return out;
}

std::string toHex(std::string_view bytes)
{
    return toHex(bytes.data(), bytes.size());
}

std::string toHex(const std::vector<uint8_t>& bytes)
{
    return toHex(bytes.data(), bytes.size());
}

// ---- Cleaning and changing texts ----------------------------------------

std::string normalizeSpaces(std::string_view text, bool lower)
{
    std::string out;
    out.reserve(text.size());
    bool started = false;
    bool inRun = false;
    for (char c : text) {
        if (isWhiteSpace(static_cast<unsigned char>(c))) {
            if (!started || inRun)
                continue;
            inRun = true;
            out += c;
        } else {
            started = true;
            inRun = false;
            out += lower ? lowerAscii(c) : c;
        }
    }
    if (inRun)
        out.pop_back();
    return out;
}

// Leading blanks go, runs of blanks become one blank; the first letter of
// the text and the first after a blank, '-' or '/' is made upper case, every
// other letter lower case (ASCII letters only).
int titleCase(char* text)
{
    if (!text)
        return 0;
    size_t from = 0;
    while (text[from] == ' ')
        ++from;
    size_t to = 0;
    bool wordStart = true;
    bool lastBlank = false;
    while (text[from] != '\0') {
        const unsigned char c = static_cast<unsigned char>(text[from]);
        if (isLeadByte(c) && text[from + 1] != '\0') {
            text[to++] = text[from++];
            text[to++] = text[from++];
            lastBlank = false;
            continue;
        }
        ++from;
        if (c == ' ') {
            if (!lastBlank)
                text[to++] = ' ';
            lastBlank = true;
            wordStart = true;
            continue;
        }
        char out = static_cast<char>(c);
        if (wordStart && c >= 'a' && c <= 'z')
            out = static_cast<char>(c - 'a' + 'A');
        else if (!wordStart && c >= 'A' && c <= 'Z')
            out = static_cast<char>(c - 'A' + 'a');
        text[to++] = out;
        lastBlank = false;
        wordStart = (c == '-' || c == '/');
    }
    text[to] = '\0';
    return static_cast<int>(std::min<size_t>(to, INT_MAX));
}

std::string titleCased(const std::string& text)
{
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back('\0');
    const int length = titleCase(buffer.data());
    return std::string(buffer.data(), static_cast<size_t>(length));
}

char toUpperAscii(char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string doubleChars(std::string_view text, std::string_view set)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        out += c;
        if (set.find(c) != std::string_view::npos)
            out += c;
    }
    return out;
}

std::string eraseChars(std::string_view text, std::string_view set)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (set.find(c) == std::string_view::npos)
            out += c;
    }
    return out;
}

void makeUniqueName(std::string& name, const std::set<std::string>& names)
{
    if (names.find(name) == names.end())
        return;
    for (unsigned long long k = 1;; ++k) {
        std::string candidate = name + "_" + std::to_string(k);
        if (names.find(candidate) == names.end()) {
            name = std::move(candidate);
            return;
        }
    }
}

std::string makeUniqueName(const std::string& name, const std::set<std::string>& names)
{
    std::string result = name;
    makeUniqueName(result, names);
    return result;
}

// ---- Splitting and searching --------------------------------------------

int16_t findChar(const char* text, char c)
{
    if (!text)
        return -1;
    for (size_t i = 0; text[i] != '\0' && i <= INT16_MAX;) {
        if (isLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (text[i] == c)
            return static_cast<int16_t>(i);
        ++i;
    }
    return -1;
}

int16_t findLastChar(const char* text, char c)
{
    if (!text)
        return -1;
    int16_t found = -1;
    for (size_t i = 0; text[i] != '\0' && i <= INT16_MAX;) {
        if (isLeadByte(static_cast<unsigned char>(text[i])) && text[i + 1] != '\0') {
            i += 2;
            continue;
        }
        if (text[i] == c)
            found = static_cast<int16_t>(i);
        ++i;
    }
    return found;
}

void splitPath(const char* path, std::string* drive, std::string* directory, std::string* title,
               std::string* extension)
{
    for (std::string* out : {drive, directory, title, extension}) {
        if (out)
            out->clear();
    }
    if (!path || *path == '\0')
        return;
    const std::string_view p(path);
    constexpr size_t none = std::string_view::npos;

    // A drive is the text up to the first ':' when no separator comes
    // before it ("C:\plans"); a ':' inside a later name is not a drive.
    const size_t firstSeparator = p.find_first_of("\\/");
    const size_t colon = p.find(':');
    size_t rest = 0;
    if (colon != none && (firstSeparator == none || colon < firstSeparator)) {
        if (drive)
            *drive = std::string(p.substr(0, colon + 1));
        rest = colon + 1;
    }
    const size_t lastSeparator = p.find_last_of("\\/");
    size_t nameStart = rest;
    if (lastSeparator != none && lastSeparator >= rest) {
        if (directory)
            *directory = std::string(p.substr(rest, lastSeparator + 1 - rest));
        nameStart = lastSeparator + 1;
    }
    const std::string_view name = p.substr(nameStart);
    const size_t point = name.rfind('.');
    if (title)
        *title = std::string(point == none ? name : name.substr(0, point));
    if (extension && point != none)
        *extension = std::string(name.substr(point));
}

std::string toMultiString(std::string_view text)
{
    std::string out(text);
    out.push_back('\0');
    std::replace(out.begin(), out.end(), ',', '\0');
    return out;
}

std::string fromMultiString(const char* list)
{
    if (!list)
        return {};
    size_t i = 1;
    while (!(list[i - 1] == '\0' && list[i] == '\0'))
        ++i;
    return std::string(list, i + 1);
}

// ---- Comparing -----------------------------------------------------------

int compare(std::string_view a, std::string_view b, bool ignoreCase)
{
    if (a.empty() || b.empty())
        return 0;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = static_cast<unsigned char>(a[i]);
        unsigned char cb = static_cast<unsigned char>(b[i]);
        if (ignoreCase) {
            ca = static_cast<unsigned char>(lowerAscii(static_cast<char>(ca)));
            cb = static_cast<unsigned char>(lowerAscii(static_cast<char>(cb)));
        }
        if (ca != cb)
            return ca < cb ? -1 : 1;
    }
    if (a.size() == b.size())
        return 0;
    return a.size() < b.size() ? -1 : 1;
}

bool isAllDigits(std::string_view text)
{
    return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

int compareNumeric(const std::string& a, const std::string& b)
{
    const int x = toIntSaturated(a);
    const int y = toIntSaturated(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

int compareNatural(const std::string& a, const std::string& b)
{
    if (a.empty())
        return -1;
    if (b.empty())
        return 1;
    const bool aDigits = isAllDigits(a);
    const bool bDigits = isAllDigits(b);
    if (aDigits && bDigits)
        return compareNumeric(a, b);
    if (aDigits)
        return -1;
    if (bDigits)
        return 1;
    return compare(a, b, true);
}

// ---- Converting ----------------------------------------------------------

std::u16string widen(std::string_view text)
{
    std::u16string out;
    out.reserve(text.size());
    for (char c : text)
        out.push_back(static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(c))));
    return out;
}

std::string narrow(std::u16string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text)
        out.push_back(static_cast<char>(u & 0xFF));
    return out;
}

int digitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (c == 'A' || c == 'a')
        return 10;
    if (c == 'B' || c == 'b')
        return 11;
    return -1;
}

char digitChar(int value)
{
    if (value >= 0 && value <= 9)
        return static_cast<char>('0' + value);
    if (value >= 10 && value <= 30)
        return static_cast<char>(value + 55);
    return '0';
}
}

bool isBadObjectPointer(const void* pointer)
{
    return pointer == nullptr;
}
