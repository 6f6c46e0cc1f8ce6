#include "geometry/ArtUtil.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <cstdio>
#include <ctime>

#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"

namespace ArtUtil
{
namespace
{
constexpr uint32_t kClampTrace = 314004325;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Cuts the trailing digits off text; their value (saturated), or 0 when
// there are none.
unsigned long long cutTrailingDigits(std::string& text)
{
    size_t start = text.size();
    while (start > 0 && isDigit(text[start - 1]))
        --start;
    unsigned long long value = 0;
    constexpr unsigned long long limit = ULLONG_MAX / 10 - 9;
    for (size_t i = start; i < text.size(); ++i) {
        if (value < limit)
            value = value * 10 + static_cast<unsigned long long>(text[i] - '0');
    }
    text.erase(start);
    return value;
}
}

namespace {
// Converts x to T, clamping out-of-range values and NaN (to zero) with a
// debug trace; rounds half away from zero or truncates.
template <typename T>
T convertClamped(double x, bool round)
{
    constexpr double lowest = static_cast<double>(std::numeric_limits<T>::min());
    constexpr double highest = static_cast<double>(std::numeric_limits<T>::max());
    if (x < lowest) {
        QV_DEBUG_TRACE(kClampTrace);
        return std::numeric_limits<T>::min();
    }
    if (x > highest) {
        QV_DEBUG_TRACE(kClampTrace);
        return std::numeric_limits<T>::max();
    }
    if (std::isnan(x)) {
        QV_DEBUG_TRACE(kClampTrace);
        return 0;
    }
    if (!round)
        return static_cast<T>(x);
    return static_cast<T>(x >= 0.0 ? x + 0.5 : x - 0.5);
}
}

int32_t roundToInt(double x)
{
    return convertClamped<int32_t>(x, true);
}

int16_t roundToShort(double x)
{
    return convertClamped<int16_t>(x, true);
}

int16_t truncateToShort(double x)
{
    return convertClamped<int16_t>(x, false);
}

uint8_t roundToByte(double x)
{
    return convertClamped<uint8_t>(x, true);
}

float toFloat(double x)
{
    if (x == 0.0)
        return static_cast<float>(x);
    const double magnitude = std::fabs(x);
    if (magnitude < static_cast<double>(FLT_MIN)) {
        QV_DEBUG_TRACE(kClampTrace);
        return std::copysign(FLT_MIN, static_cast<float>(x));
    }
    if (magnitude > static_cast<double>(FLT_MAX)) {
        QV_DEBUG_TRACE(kClampTrace);
        return std::copysign(FLT_MAX, static_cast<float>(x));
    }
    return static_cast<float>(x);
}

std::string toLower(const std::string& text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

std::string toUpper(const std::string& text)
{
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

int splitTrailingNumber(std::string& text)
{
    const unsigned long long value = cutTrailingDigits(text);
    if (value == 0)
        return 1;
    return value > static_cast<unsigned long long>(INT_MAX) ? INT_MAX : static_cast<int>(value);
}

std::string makeUniqueName(const std::string& name, const std::set<std::string>& names)
{
    auto taken = [&names](const std::string& candidate) { return names.count(toUpper(candidate)) != 0; };
    if (!taken(name))
        return name;
    // Each candidate is the base with a number one above the previous
    // candidate's trailing number.
    std::string base = name;
    unsigned long long number = cutTrailingDigits(base);
    if (number == 0)
        number = 1;
    for (;;) {
        ++number;
        std::string candidate = base + std::to_string(number);
        if (!taken(candidate))
            return candidate;
    }
}

void splitString(const std::string& text, char separator, std::vector<std::string>& pieces)
{
    pieces.clear();
    size_t start = 0;
    while (start < text.size()) {
        const size_t at = text.find(separator, start);
        if (at == std::string::npos) {
            pieces.push_back(text.substr(start));
            break;
        }
        pieces.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::string formatDateTime(int64_t time)
{
    const std::time_t seconds = static_cast<std::time_t>(time);
    std::tm local {};
    if (!localtime_r(&seconds, &local))
        return {};
    const int hour = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d %d:%02d:%02d %s", local.tm_mon + 1, local.tm_mday,
                  local.tm_year + 1900, hour, local.tm_min, local.tm_sec, local.tm_hour < 12 ? "AM" : "PM");
    return buffer;
}
}

// ---- Redraw lock ------------------------------------------------------------

namespace
{
int gRedrawLock = 0;

std::function<void()>& deferredRedrawHandler()
{
    static std::function<void()> handler;
    return handler;
}
}

void setRedrawLock(int action)
{
    if (action == 0) {
        ++gRedrawLock;
    } else if (action == 1 && gRedrawLock > 0) {
        --gRedrawLock;
        if (gRedrawLock == 0 && deferredRedrawHandler())
            deferredRedrawHandler()();
    }
}

int redrawLockCount()
{
    return gRedrawLock;
}

void setDeferredRedrawHandler(std::function<void()> handler)
{
    deferredRedrawHandler() = std::move(handler);
}

ScopedRedrawLock::ScopedRedrawLock()
{
    setRedrawLock(0);
}

ScopedRedrawLock::~ScopedRedrawLock()
{
    setRedrawLock(1);
}

// ---- Drafting-unit scope -------------------------------------------------------

MetricUnitsScope::MetricUnitsScope(bool documentMetric) : mPrevious(metricUnits)
{
    setMetricUnits(documentMetric);
}

MetricUnitsScope::~MetricUnitsScope()
{
    setMetricUnits(mPrevious != 0);
}
