// The built-in hatch designs: fill kinds 2 to 19 and the surface patterns
// of the material types. Each generator loads a fixed set of line families
// from one or two sizes and an angle.
#include <cmath>
#include <numbers>
#include <vector>

#include "error/MessagingSystem.h"
#include "geometry/DraftUnits.h"
#include "layers/patterns/pattern.h"
#include "materials/matDesc.h"

namespace
{
constexpr double pi = std::numbers::pi;
constexpr double twoPi = 2.0 * std::numbers::pi;
constexpr double degree = std::numbers::pi / 180.0;
constexpr double sqrt2 = std::numbers::sqrt2;
constexpr double sqrt3 = std::numbers::sqrt3;

// The families of one design before they are loaded.
struct Design
{
    struct Row
    {
        double angle;
        double dash;
        double gap;
        double spacing;
        uint16_t style;
        double originX;
        double originY;
        double stagger;
        std::vector<double> dots;
    };
    std::vector<Row> rows;

    void add(double angle, double dash, double gap, double spacing, uint16_t style, double ox, double oy,
             double stagger, std::vector<double> dots = {})
    {
        rows.push_back({angle, dash, gap, spacing, style, ox, oy, stagger, std::move(dots)});
    }

    // Rotates every origin counter-clockwise by theta about (0, 0).
    void rotateOrigins(double theta)
    {
        const double c = std::cos(theta);
        const double s = std::sin(theta);
        for (Row& r : rows) {
            const double x = r.originX;
            const double y = r.originY;
            r.originX = x * c - y * s;
            r.originY = x * s + y * c;
        }
    }

    // Folds every direction into [0, pi): an angle of pi or more turns
    // round, and its origin moves forward by the gap so the dashes stay put.
    void fold()
    {
        for (Row& r : rows) {
            double a = std::fmod(r.angle, twoPi);
            if (a < 0.0)
                a += twoPi;
            if (a >= pi) {
                a -= pi;
                r.originX += std::cos(a) * r.gap;
                r.originY += std::sin(a) * r.gap;
            }
            r.angle = a;
        }
    }

    int16_t loadInto(pattern& target)
    {
        fold();
        const auto n = static_cast<int32_t>(rows.size());
        std::vector<double> angles, dashes, gaps, spacings, ox, oy, staggers;
        std::vector<uint16_t> styles;
        for (const Row& r : rows) {
            angles.push_back(r.angle);
            dashes.push_back(r.dash);
            gaps.push_back(r.gap);
            spacings.push_back(r.spacing);
            styles.push_back(r.style);
            ox.push_back(r.originX);
            oy.push_back(r.originY);
            staggers.push_back(r.stagger);
        }
        const int32_t loaded = target.loadFamilies(n, angles.data(), dashes.data(), gaps.data(), spacings.data(),
                                                   styles.data(), ox.data(), oy.data(), staggers.data());
        for (int32_t i = 0; i < loaded; ++i) {
            const auto& dots = rows[static_cast<size_t>(i)].dots;
            target.setDots(i, static_cast<int32_t>(dots.size()), dots.data());
        }
        return static_cast<int16_t>(loaded);
    }
};

constexpr uint16_t solid = 0;
constexpr uint16_t dashed = 1;
constexpr uint16_t dotted = 2;

// Whole degrees as radians: a negative angle gets 360 added first.
double wholeDegrees(int32_t degrees)
{
    if (degrees < 0)
        degrees += 360;
    return std::fabs(static_cast<double>(degrees)) * degree;
}

int16_t finish(Design& d, pattern& p, double theta)
{
    d.rotateOrigins(theta);
    return d.loadInto(p);
}

int16_t makeLines(pattern& p, double s, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    Design d;
    d.add(t, s, s, s, solid, 0, 0, 0);
    return finish(d, p, t);
}

int16_t makeGrid(pattern& p, double a, double b, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    Design d;
    d.add(t, a, a, b, solid, 0, 0, 0);
    d.add(t + 90 * degree, b, b, a, solid, 0, 0, 0);
    return finish(d, p, t);
}

int16_t makeRunningBond(pattern& p, double a, double b, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    double first = t;
    double second = t + 90 * degree;
    if (std::fabs(first - pi) < patternCoarseTol)
        first = 0.0;
    if (std::fabs(second - pi) < patternCoarseTol || std::fabs(second - twoPi) < patternCoarseTol)
        second = 0.0;
    Design d;
    d.add(first, a, a, b, solid, 0, 0, 0);
    d.add(second, b, b, a / 2.0, dashed, 0, 0, b);
    return finish(d, p, t);
}

int32_t foldHerringboneDegrees(int32_t degrees)
{
    if (degrees == 90 || degrees == 180)
        return 0;
    if (degrees < 0)
        return 89 - ((-degrees - 1) % 90);
    if (degrees > 90)
        return ((degrees - 91) % 90) + 1;
    return degrees;
}

int16_t makeHerringbone(pattern& p, double x, int32_t degrees)
{
    const double t = wholeDegrees(foldHerringboneDegrees(degrees));
    Design d;
    d.add(t, 1.5 * x, 0.5 * x, 0.5 * x, dashed, 0, 0, 0.5 * x);
    d.add(t + 90 * degree, 1.5 * x, 0.5 * x, 0.5 * x, dashed, 0.5 * x, 0, 0.5 * x);
    return finish(d, p, t);
}

int16_t makeBlocks(pattern& p, double a, double b, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    const double g = 0.1 * a;
    Design d;
    d.add(t + 90 * degree, a, a + 2 * g, a + b, dashed, 0, g, a + g);
    d.add(t, b, b + 2 * a, a + g, dashed, 0, g, a + b);
    d.add(t + 90 * degree, a, a + 2 * g, a + b, dashed, b, g, a + g);
    return finish(d, p, t);
}

int16_t makeStars(pattern& p, double x, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    Design d;
    d.add(t, 0.5 * x, 0.5 * x, 0.866 * x, dashed, 0, 0, 0);
    d.add(t + 60 * degree, 0.5 * x, 0.5 * x, 0.866 * x, dashed, 0, 0, 0);
    d.add(t + 120 * degree, 0.5 * x, 0.5 * x, 0.866 * x, dashed, 0.25 * x, 0.433 * x, 0);
    return finish(d, p, t);
}

int16_t makeDiagonalCross(pattern& p, double x, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    Design d;
    d.add(t + 90 * degree, 0.1875 * x, 1.226713563 * x, 0.707106781 * x, dashed, 0, 0, 0.707106781 * x);
    d.add(t + 45 * degree, 0.1875 * x, 0.8125 * x, x, dashed, 0, 0, 0);
    d.add(t + 135 * degree, 0.1875 * x, 0.8125 * x, x, dashed, 0, 0, 0);
    return finish(d, p, t);
}

int16_t makeTexture(pattern& p, double x, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    Design d;
    d.add(t + 80 * degree, 3.22 * x, 1.625 * x, 1.567 * x, dotted, 1.23 * x, 0, 1.123 * x,
          {0.0, 0.47204968944099385, 1.0});
    d.add(t + 50 * degree, 2.19 * x, 0.525 * x, 2.567 * x, dotted, 1.23 * x, 0, 2.123 * x,
          {0.0, 0.3744292237442922, 1.0});
    d.add(t + 10 * degree, 2.3 * x, 2.35 * x, 1.678 * x, dotted, 0, 0, 2.6234 * x, {0.0, 0.2173913043478261, 1.0});
    d.add(t, 1.43 * x, 1.35 * x, 2.678 * x, dotted, 0, 0, 1.6234 * x, {0.0, 0.17482517482517484, 1.0});
    return finish(d, p, t);
}

int16_t makeEarth(pattern& p, double x, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    Design d;
    d.add(t, x, x, x, dashed, 0, 0, x);
    d.add(t, x, x, x, dashed, 0, 3 * x / 8, x);
    d.add(t, x, x, x, dashed, 0, 3 * x / 4, x);
    d.add(t + 90 * degree, x, x, x, dashed, x / 8, 7 * x / 8, x);
    d.add(t + 90 * degree, x, x, x, dashed, x / 2, 7 * x / 8, x);
    d.add(t + 90 * degree, x, x, x, dashed, 7 * x / 8, 7 * x / 8, x);
    return finish(d, p, t);
}

int16_t makeParquet(pattern& p, double x, int32_t degrees)
{
    const double t = wholeDegrees(degrees);
    Design d;
    for (int j = 0; j <= 6; ++j)
        d.add(t + 90 * degree, x, x, x, dashed, j * x / 6, 0, x);
    for (int j = 0; j <= 6; ++j)
        d.add(t, x, x, x, dashed, 0, x + j * x / 6, x);
    return finish(d, p, t);
}

int16_t makeOctagons(pattern& p, double x, int32_t degrees)
{
    p.snapAxisSpacing = false;
    const double t = wholeDegrees(degrees);
    const double s = sqrt2;
    const double h = (s / 2 + 1) * x;
    const double g = (s + 1) * x;
    Design d;
    d.add(t, x, g, h, dashed, 0, 0, h);
    d.add(t + 135 * degree, x, s * x, g, dashed, 0, 0, 0);
    d.add(t + 90 * degree, x, g, h, dashed, -(s / 2) * x, (s / 2) * x, h);
    d.add(t + 45 * degree, x, s * x, g, dashed, x, 0, 0);
    d.add(t, x, g, h, dashed, 0, g, h);
    d.add(t + 90 * degree, x, g, h, dashed, h, (s / 2) * x, h);
    return finish(d, p, t);
}

int16_t makeHexagons(pattern& p, double x, int32_t degrees)
{
    p.snapAxisSpacing = false;
    const double t = wholeDegrees(degrees);
    const double sp = sqrt3 * x;
    Design d;
    d.add(t + 60 * degree, x, 2 * x, sp, dashed, 0, 0, 0);
    d.add(t, x, 2 * x, sp, dashed, 0.5 * x, (sqrt3 / 2) * x, 0);
    d.add(t + 120 * degree, x, 2 * x, sp, dashed, 0.5 * x, (sqrt3 / 2) * x, 0);
    d.add(t, x, 2 * x, sp, dashed, -x, sqrt3 * x, 0);
    d.add(t + 60 * degree, x, 2 * x, sp, dashed, 0, sqrt3 * x, 0);
    d.add(t + 120 * degree, x, 2 * x, sp, dashed, 0.5 * x, 1.5 * sqrt3 * x, 0);
    return finish(d, p, t);
}

int16_t makeShakes(pattern& p, double a, double b, int32_t degrees)
{
    p.snapAxisSpacing = false;
    const double theta = wholeDegrees(degrees);
    const double t = 6 * a;
    const double g = 0.1 * b;
    const double v = b + 1.5 * g;
    const double fractions[6] = {14.0 / 55, 6.0 / 55, 10.0 / 55, 8.0 / 55, 12.0 / 55, 5.0 / 55};
    const double c[5] = {14.0 / 55 * t, 20.0 / 55 * t, 30.0 / 55 * t, 38.0 / 55 * t, 50.0 / 55 * t};
    const double shifts[4] = {0.0, -0.25, -0.5, -0.75};
    Design d;
    for (int k = 0; k < 4; ++k) {
        const double D = shifts[k] * t;
        const double H = g + k * v;
        const double V = k * v;
        const double Z = k * v + 2 * g;
        const double origins[12][2] = {{D + c[0], H}, {D + c[1], H}, {D + c[2], H}, {D + c[3], H},
                                       {D + c[4], V}, {D + t, V},    {D, H},        {D + c[0], Z},
                                       {D + c[1], H}, {D + c[2], Z}, {D + c[3], H}, {D + c[4], V}};
        for (int j = 0; j < 6; ++j) {
            double dash = b;
            double gap = 3 * v + 1.5 * g;
            if (j == 1 || j == 4 || j == 5) {
                dash += g;
                gap -= g;
            } else if (j == 3) {
                dash -= g;
                gap += g;
            }
            d.add(theta + 90 * degree, dash, gap, t, dashed, origins[j][0], origins[j][1], 0);
        }
        for (int j = 0; j < 6; ++j)
            d.add(theta, t * fractions[j], t * (1 - fractions[j]), 4 * v, dashed, origins[6 + j][0],
                  origins[6 + j][1], 0);
    }
    return finish(d, p, theta);
}

int16_t makeIrregular(pattern& p, double x)
{
    struct Row
    {
        double angle, dash, gap, spacing, ox, oy, stagger;
    };
    static const Row rows[13] = {
        {50, 0.75, 8.25, 5.89789472, 0, 0, -4.12975034},
        {355, 0.6, 6.6, 7.3723684, 0, 0, 2.03781207},
        {100.4514, 0.6374019, 7.01142112, 6.9397673, 0.5977168, -0.0522934, 5.7305871},
        {46.1842, 1.125, 12.375, 8.84684208, 0, 2, -6.19462551},
        {96.6356, 0.95610288, 10.51713, 10.40965104, 0.88936745, 1.86206693, 8.59588071},
        {351.1842, 0.9, 9.9, 11.0585526, 0, 2, -7.74328189},
        {21, 0.75, 8.25, 5.89789472, 1, 1.5, -4.12975034},
        {326, 0.6, 6.6, 7.3723684, 1, 1.5, 2.03781207},
        {71.4514, 0.6374019, 7.01142112, 6.9397673, 1.49742233, 1.16448394, -5.7305871},
        {37.5, 13.22, 6.625, 2.567, 0, 0, 2.123},
        {7.5, 10.19, 2.525, 3.567, 0, 0, 3.123},
        {-32.5, 10.3, 10.35, 2.678, -2.23, 0, 4.6234},
        {-42.5, 8.43, 7.35, 4.678, -3.23, 0, 3.6234},
    };
    static const double dotMiddles[4] = {0.49319213313161875, 0.3748773307163886, 0.24271844660194172,
                                         0.3855278766310795};
    Design d;
    for (int i = 0; i < 13; ++i) {
        const Row& r = rows[i];
        std::vector<double> dots;
        if (i >= 9)
            dots = {0.0, dotMiddles[i - 9], 1.0};
        d.add(r.angle * degree, r.dash * x, r.gap * x, r.spacing * x, i >= 9 ? dotted : dashed, r.ox * x, r.oy * x,
              r.stagger * x, std::move(dots));
    }
    return d.loadInto(p);
}

int32_t lessHalfTurn(int32_t degrees)
{
    return degrees > 180 ? degrees - 180 : degrees;
}
} // namespace

int16_t pattern::buildFillKind(int32_t kind, double a, double b, int32_t theta)
{
    int16_t result = 0;
    switch (kind) {
    case 2:
        result = makeLines(*this, a, theta);
        break;
    case 3:
        result = makeLines(*this, a, theta + 90 > 180 ? theta - 90 : theta + 90);
        break;
    case 4:
        result = makeLines(*this, a, lessHalfTurn(theta + 135));
        break;
    case 5:
        result = makeLines(*this, a, lessHalfTurn(theta + 45));
        break;
    case 6:
        result = makeGrid(*this, a, b, theta);
        break;
    case 7:
        result = makeGrid(*this, a, b, theta + 45 > 180 ? theta - 135 : theta + 45);
        break;
    case 8:
        result = makeIrregular(*this, a);
        break;
    case 9:
        result = makeTexture(*this, a, theta);
        break;
    case 10:
        result = makeEarth(*this, 2 * a, theta);
        break;
    case 11:
        result = makeDiagonalCross(*this, 4 * a, theta);
        break;
    case 12:
        result = makeParquet(*this, 4 * a, theta);
        break;
    case 13:
        result = makeStars(*this, a, theta);
        break;
    case 14:
        result = makeBlocks(*this, a, b, theta);
        break;
    case 15:
        result = makeRunningBond(*this, 2 * a, b, theta);
        break;
    case 16:
        result = makeShakes(*this, 2 * a, 2 * b, theta);
        break;
    case 17:
        result = makeHerringbone(*this, 2 * a, theta);
        break;
    case 18:
        result = makeOctagons(*this, a, theta);
        break;
    case 19:
        result = makeHexagons(*this, a, theta);
        break;
    default:
        MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeUnknownFillKind);
        return 0;
    }
    if (kind > 7)
        snapAxisSpacing = false;
    return result;
}

int16_t pattern::buildMaterialPattern(const matDesc& material, double k, double angleDegrees)
{
    const double u = draftGrid;
    const double L = material.mUnitLength;
    const double W = material.mUnitWidth;
    const double J = material.mJointWidth;
    const double S = material.mStripCount;
    const auto theta = static_cast<int32_t>(std::lround(angleDegrees));
    auto tooSmall = [](double value) { return !(value > patternCoarseTol); };
    int16_t loaded = 0;
    switch (material.mType) {
    case 1: { // brick
        const double A = k * u * (J + W);
        const double B = k * u * (L + J);
        if (!tooSmall(A) && !tooSmall(B))
            loaded = makeRunningBond(*this, A, B, theta);
        break;
    }
    case 2: { // strip
        if (S != 0) {
            const double s = k * u * (L + J) / S;
            if (!tooSmall(s))
                loaded = makeLines(*this, s, theta);
        }
        break;
    }
    case 8: { // tile
        const double A = k * u * (J + W);
        const double B = k * u * (L + J);
        if (!(tooSmall(A) && tooSmall(B)))
            loaded = makeGrid(*this, A, B, theta);
        break;
    }
    case 9: { // shingles
        const double A = k * u * W;
        const double B = k * u * (L + J);
        if (!tooSmall(A) && !tooSmall(B))
            loaded = makeRunningBond(*this, A, B, theta);
        break;
    }
    case 11: { // shakes
        const double A = k * u * W;
        const double B = k * u * (L + J);
        if (!tooSmall(A) && !tooSmall(B))
            loaded = makeShakes(*this, A, B, theta);
        break;
    }
    case 12: { // herringbone
        const double A = k * u * (J + W);
        const double B = k * u * (L + J);
        if (!tooSmall(A) && !tooSmall(B))
            loaded = makeHerringbone(*this, A, theta);
        break;
    }
    case 13: { // octagon
        const double s = k * u * (J / (sqrt2 + 1) + L);
        if (!tooSmall(s))
            loaded = makeOctagons(*this, s, theta);
        break;
    }
    case 14: { // hexagon
        const double s = k * u * (J * 0.5 / 0.866025403 + L);
        if (!tooSmall(s))
            loaded = makeHexagons(*this, s, theta);
        break;
    }
    case 15: { // parquet
        const double s = k * u * L;
        if (!tooSmall(s))
            loaded = makeParquet(*this, s, theta);
        break;
    }
    case 16: { // textured
        const double s = k * u * (L + J);
        if (!tooSmall(s))
            loaded = makeTexture(*this, s, theta);
        break;
    }
    case 17: { // earth
        const double s = k * u * L;
        if (!tooSmall(s))
            loaded = makeEarth(*this, s, theta);
        break;
    }
    case 18: { // stars
        const double s = k * u * L;
        if (!tooSmall(s))
            loaded = makeStars(*this, s, theta);
        break;
    }
    default:
        break;
    }
    if (loaded > 0) {
        snapAxisSpacing = false;
        return 1;
    }
    return 0;
}
