#include "geometry/AngleX.h"

#include <cmath>
#include <cstdlib>

#include "error/MessagingSystem.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "geometry/ArtUtil.h"
#include "geometry/Direction2D.h"
#include "geometry/Location.h"

namespace AngleX
{
namespace
{
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// The built-in angles in tenths of a degree, in table order.
constexpr std::array<int16_t, kBuiltInCount> kBuiltInTenths = {0,    3150, 450,  3300, 3450, 150, 300,
                                                               3225, 3375, 3525, 75,   225,  375};

struct Table
{
    std::array<Entry, kEntryCount> entries{};
    int16_t count = kFineCodeCount;
    UserAngleReader userAngleReader;
};

Entry makeEntry(double radians, int16_t tenths)
{
    Entry e;
    e.cosine = std::cos(radians);
    e.sine = std::sin(radians);
    e.tangent = e.sine / e.cosine;
    e.tenths = tenths;
    return e;
}

void buildBuiltIns(Table& table)
{
    for (int i = 0; i < kBuiltInCount; ++i) {
        const int16_t tenths = kBuiltInTenths[static_cast<size_t>(i)];
        table.entries[static_cast<size_t>(i)] = makeEntry(tenths * kPi / 1800.0, tenths);
    }
    // Entry 2 (45 degrees) is the perpendicular of entry 1: the searches skip it.
    table.entries[2].tenths = -1;
    table.count = kFineCodeCount;
}

Table& table()
{
    static Table instance = [] {
        Table t;
        buildBuiltIns(t);
        return t;
    }();
    return instance;
}

int absCode(int16_t code)
{
    return std::abs(static_cast<int>(code));
}

int rawIndex(int16_t code)
{
    return (absCode(code) - 1) / 2;
}

// The entry of a code; an index beyond the table is traced and entry 0 used.
const Entry& checkedEntry(int16_t code)
{
    const int index = rawIndex(code);
    if (index >= kEntryCount) {
        QV_DEBUG_TRACE(codeBadAngleIndex);
        return table().entries[0];
    }
    return table().entries[static_cast<size_t>(index)];
}

bool isOdd(int16_t code)
{
    return (absCode(code) & 1) != 0;
}

// Brought into [0, 2 pi] by whole turns (2 pi itself stays); values that are
// not finite count as 0.
double normaliseRadians(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    for (int turn = 0; turn < 64; ++turn) {
        if (angle < 0.0)
            angle += kTwoPi;
        else if (angle > kTwoPi)
            angle -= kTwoPi;
        else
            return angle;
    }
    angle = std::fmod(angle, kTwoPi);
    return angle < 0.0 ? angle + kTwoPi : angle;
}

// The small t > 0 with sin t / t = k, from the series
// 1 - t^2/6 + t^4/120 - t^6/5040 (exact to rounding for t below 0.1); 0 when
// k is 1 or more.
double smallHalfSweep(double k)
{
    const double e = 1.0 - k;
    if (!(e > 0.0))
        return 0.0;
    double x = 6.0 * e; // t squared
    for (int i = 0; i < 8; ++i) {
        const double p = x / 6.0 - x * x / 120.0 + x * x * x / 5040.0 - e;
        const double dp = 1.0 / 6.0 - x / 60.0 + x * x / 1680.0;
        x -= p / dp;
    }
    return x > 0.0 ? std::sqrt(x) : 0.0;
}

bool isZeroDirection(const Direction2D& d)
{
    return std::fabs(d.x) < 0.0001 && std::fabs(d.y) < 0.0001;
}

double turnDegrees(const Direction2D& a, const Direction2D& b)
{
    return (std::atan2(b.y, b.x) - std::atan2(a.y, a.x)) * 180.0 / kPi;
}
} // namespace

void initTable()
{
    buildBuiltIns(table());
}

void setUserAngle(int i, double radians)
{
    if (i < 0 || i >= kUserAngleCount) {
        QV_ASSERT(i >= 0 && i < kUserAngleCount);
        return;
    }
    Table& t = table();
    const int16_t tenths = ArtUtil::roundToShort(radians * 1800.0 / kPi);
    t.entries[static_cast<size_t>(kBuiltInCount + i)] = makeEntry(radians, tenths);
    t.count = static_cast<int16_t>(28 + 2 * i);
}

int16_t activeCodeCount()
{
    return table().count;
}

Entry entry(int index)
{
    if (index < 0 || index >= kEntryCount)
        index = 0;
    return table().entries[static_cast<size_t>(index)];
}

void setUserAngleReader(UserAngleReader reader)
{
    table().userAngleReader = std::move(reader);
}

void setAngleSet(bool fineAngles, const std::array<double, 8>* userAngles)
{
    Table& t = table();
    if (!fineAngles) {
        t.count = kCoarseCodeCount;
        return;
    }
    t.count = kFineCodeCount;
    if (userAngles == nullptr)
        return;
    int next = 0;
    for (double angle : *userAngles) {
        if (std::fabs(angle) > 0.0174)
            setUserAngle(next++, angle);
    }
}

void setAngleSet(bool fineAngles, const Document* document)
{
    if (!fineAngles || document == nullptr) {
        setAngleSet(fineAngles, static_cast<const std::array<double, 8>*>(nullptr));
        return;
    }
    const UserAngleReader& reader = table().userAngleReader;
    std::array<double, 8> angles{};
    bool hasDefaults = false;
    if (reader) {
        hasDefaults = reader(*document, angles);
    } else if (const genPlanInfo* info = document->getGenInfo()) {
        // The user angles kept with the plan-wide defaults.
        angles = info->extraAngles;
        hasDefaults = true;
    }
    setAngleSet(true, hasDefaults ? &angles : nullptr);
}

double codeTangent(int16_t code)
{
    const Entry& e = checkedEntry(code);
    return isOdd(code) ? e.tangent : -e.tangent;
}

double codeCosine(int16_t code)
{
    const Entry& e = checkedEntry(code);
    const double value = isOdd(code) ? e.cosine : -e.sine;
    return code <= 0 ? -value : value;
}

double codeSine(int16_t code)
{
    const Entry& e = checkedEntry(code);
    const double value = isOdd(code) ? e.sine : e.cosine;
    return code <= 0 ? -value : value;
}

double codeToDegrees(int16_t code)
{
    // No trace here; an index beyond the table still reads entry 0 rather
    // than memory after the table.
    int index = rawIndex(code);
    if (index >= kEntryCount)
        index = 0;
    double degrees = table().entries[static_cast<size_t>(index)].tenths / 10.0;
    if (!isOdd(code))
        degrees += 90.0;
    if (code < 0)
        degrees += 180.0;
    if (degrees >= 360.0)
        degrees -= 360.0;
    return degrees;
}

double codeToRadians(int16_t code)
{
    return codeToDegrees(code) * kPi / 180.0;
}

int16_t codeToTenths(int16_t code, bool anyDirection)
{
    const int t = checkedEntry(code).tenths;
    int result = 0;
    if (isOdd(code)) {
        result = t;
        if (anyDirection && code < 0) {
            result = t + 1800;
            if (result > 3600)
                result = t - 1800;
        }
    } else {
        int r = t + 900;
        if (r > 3600)
            r = t - 2700;
        if (anyDirection && code < 0)
            result = r + 1800;
        else if (!anyDirection && r >= 901 && r <= 2699)
            result = r + 1800;
        else
            result = r;
    }
    return static_cast<int16_t>(result);
}

bool isValidCode(int16_t code)
{
    return rawIndex(code) < kEntryCount;
}

int16_t findAngleCode(const Direction2D& direction, double tolerance)
{
    const Table& t = table();
    const int n = (t.count > kFineCodeCount ? t.count : kFineCodeCount) / 2;
    const double dx = direction.x;
    const double dy = direction.y;
    double current = tolerance;
    int16_t found = 0;
    for (int i = 0; i < n && i < kEntryCount; ++i) {
        if (i == 2)
            continue;
        const Entry& e = t.entries[static_cast<size_t>(i)];
        for (int perpendicular = 0; perpendicular < 2; ++perpendicular) {
            const double c = perpendicular ? -e.sine : e.cosine;
            const double s = perpendicular ? e.cosine : e.sine;
            const double d1 = std::fabs(std::fabs(dx) - std::fabs(c));
            if (!(d1 < current))
                continue;
            const bool flip =
                std::fabs(dx - c) > current || (std::fabs(dx) < current && std::fabs(dy - s) > current);
            const double y = flip ? -dy : dy;
            const double d2 = std::fabs(y - s);
            if (!(d2 < current))
                continue;
            int16_t code = static_cast<int16_t>(2 * i + 1 + perpendicular);
            if (flip)
                code = static_cast<int16_t>(-code);
            if (tolerance <= 0.1)
                return code;
            found = code;
            current = d1 > d2 ? d1 : d2;
        }
    }
    return found;
}

double snappedAngleDegrees(const Direction2D& direction, double tolerance)
{
    const int16_t code = findAngleCode(direction, tolerance);
    if (code != 0)
        return codeToDegrees(code);
    return direction.angleDegrees();
}

int16_t snapPointToStandardAngle(const Location& from, Location& to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const int count = table().count;
    // The code, among first, first + 2, ..., whose tangent is nearest target
    // (0 when there is none).
    auto nearestTangentCode = [count](int first, double target) {
        int16_t nearest = 0;
        double best = 10000.0;
        for (int c = first; c <= count; c += 2) {
            const double difference = std::fabs(codeTangent(static_cast<int16_t>(c)) - target);
            if (difference < best) {
                best = difference;
                nearest = static_cast<int16_t>(c);
            }
        }
        return nearest;
    };
    int16_t code = 0;
    if (std::fabs(dx) > std::fabs(dy)) {
        code = nearestTangentCode(1, dy / dx);
        if (code == 0)
            return 0;
        to.y = from.y + codeTangent(code) * dx;
        const double cosine = codeCosine(code);
        if (!((cosine > 0.0 && dx > 0.0) || (cosine < 0.0 && dx < 0.0)))
            code = static_cast<int16_t>(-code);
    } else if (dx == 0.0 && dy == 0.0) {
        return 0;
    } else {
        code = nearestTangentCode(2, dx / dy);
        if (code == 0)
            return 0;
        to.x = from.x + codeTangent(code) * dy;
        const double sine = codeSine(code);
        if (!((sine > 0.0 && dy > 0.0) || (sine < 0.0 && dy < 0.0)))
            code = static_cast<int16_t>(-code);
    }
    // Entry 2 is the perpendicular of entry 1: 45 degrees is code 4, and
    // 135 degrees is code -3.
    if (code == 5)
        code = 4;
    else if (code == -5)
        code = -4;
    else if (code == 6)
        code = -3;
    else if (code == -6)
        code = 3;
    return code;
}

void appendStandardAngles(std::vector<double>& angles)
{
    const Table& t = table();
    const int n = t.count / 2;
    for (int i = 0; i < n && i < kEntryCount; ++i) {
        if (i == 2)
            continue;
        const double a = std::fmod(std::asin(t.entries[static_cast<size_t>(i)].sine) * 180.0 / kPi + 360.0, 90.0);
        angles.push_back(a);
        angles.push_back(a + 90.0);
        angles.push_back(a + 180.0);
        angles.push_back(a + 270.0);
    }
}

double signedAngleBetween(const Direction2D& a, const Direction2D& b)
{
    if (isZeroDirection(a) || isZeroDirection(b))
        return 0.0;
    double angle = turnDegrees(a, b);
    if (angle > 180.0)
        angle -= 360.0;
    else if (angle <= -180.0)
        angle += 360.0;
    return angle;
}

double angleFromTo(const Direction2D& a, const Direction2D& b)
{
    if (isZeroDirection(a) || isZeroDirection(b))
        return 0.0;
    double angle = turnDegrees(a, b);
    if (angle < 0.0)
        angle += 360.0;
    if (angle >= 360.0)
        angle -= 360.0;
    return angle;
}

int quadrant(double radians)
{
    const double a = normaliseRadians(radians);
    if (a < kPi / 2.0)
        return 1;
    if (a < kPi)
        return 2;
    if (a < 3.0 * kPi / 2.0)
        return 3;
    return 4;
}

double mirrorAngle(double radians, int axis)
{
    const double a = normaliseRadians(radians);
    if (axis == 0)
        return kTwoPi - a;
    if (axis == 1) {
        const int q = quadrant(a);
        return q <= 2 ? kPi - a : 3.0 * kPi - a;
    }
    return a;
}

int16_t textEscapement(const Direction2D& direction, bool anyDirection)
{
    const int16_t code = findAngleCode(direction, 0.0001);
    if (code != 0)
        return codeToTenths(code, anyDirection);
    if (std::fabs(direction.x) < 0.01 && std::fabs(direction.y) < 0.01)
        return 0;
    double b = std::atan2(direction.y, direction.x) * 1800.0 / kPi;
    if (anyDirection) {
        if (b < 0.0)
            b += 3600.0;
    } else if (b > 900.01 || b < -899.99) {
        b += 1800.0;
    }
    return ArtUtil::roundToShort(b);
}

double arcSweepFromLengths(double arcLength, double chordLength)
{
    if (arcLength < 0.0001)
        return 0.0;
    const double k = chordLength / arcLength;
    constexpr double kRetryTurn = 0.20943951023931953; // 12 degrees
    double theta = 1.7453292519943295;                 // 100 degrees
    for (int step = 0; step < 32; ++step) {
        double from = theta;
        double f = from * std::cos(from) - std::sin(from);
        double next = 0.0;
        if (std::fabs(f) < 0.0001) {
            // Near 0 the derivative vanishes: there sin t / t = k is solved
            // from its series instead (a chord as long as the arc is a
            // straight line, sweep 0).
            if (from < 1.0)
                return 2.0 * smallHalfSweep(k);
            from = theta + kRetryTurn;
            f = from * std::cos(from) - std::sin(from);
        }
        if (std::fabs(f) >= 0.0001)
            next = from - (from * std::sin(from) - from * from * k) / f;
        const bool settled = std::fabs(next - theta) < 0.00001;
        theta = next;
        if (settled)
            break;
    }
    return 2.0 * theta;
}

} // namespace AngleX
