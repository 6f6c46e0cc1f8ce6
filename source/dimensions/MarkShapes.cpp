#include "dimensions/MarkShapes.h"

#include <array>
#include <cmath>
#include <vector>

#include "document/basePlan.h"
#include "drawing/drawingContext.h"
#include "geometry/DraftUnits.h"
#include "geometry/Segment2D.h"

namespace markShapes
{
namespace
{
constexpr double third = 1.0 / 3.0;

constexpr std::array<StyleRow, lastStyle + 1> rows = {{
    {false, 0.0, false, 0.5},   // 0 half arrow, barb on the +N side
    {false, 0.0, true, 1.0},    // 1 thin slash
    {true, 0.0, true, 1.0},     // 2 slash strip
    {true, 0.0, true, 1.0},     // 3
    {true, 0.0, true, 1.0},     // 4
    {false, 0.0, false, 0.5},   // 5 half arrow, barb on the -N side
    {false, 0.0, true, 1.0},    // 6 thin back-slash
    {true, 0.0, true, 1.0},     // 7 back-slash strip
    {true, 0.0, true, 1.0},     // 8
    {true, 0.0, true, 1.0},     // 9
    {false, 0.0, false, 1.0},   // 10 open arrow
    {false, 0.0, false, 0.5},   // 11
    {false, 0.0, false, 0.25},  // 12
    {true, 1.0, false, 1.0},    // 13 closed arrow
    {true, 1.0, false, 0.5},    // 14
    {true, 1.0, false, 0.25},   // 15
    {true, 0.0, false, 1.0},    // 16
    {true, 0.0, false, 0.5},    // 17
    {true, 0.0, false, 0.25},   // 18
    {true, 0.5, true, 0.5},     // 19 box
    {true, 0.0, true, 0.5},     // 20 box
    {true, 1.0, false, 0.5},    // 21 reversed triangle
    {true, 0.5, true, 0.5},     // 22 dot
    {true, 0.0, true, 0.5},     // 23 dot
    {true, 0.5, true, 0.5},     // 24 ring with dot
    {true, 0.5, false, 0.5},    // 25 notched arrow
    {false, 0.0, false, 0.5},   // 26 nothing
    {true, 1.0, false, 0.5},    // 27 slim skewed arrow
    {true, 0.91, false, third}, // 28 curved arrows, group A
    {true, 0.0, false, third},  // 29
    {false, 0.0, false, third}, // 30
    {true, 0.86, false, 0.25},  // 31 group B
    {true, 0.0, false, 0.25},   // 32
    {false, 0.0, false, 0.25},  // 33
    {true, 0.82, false, 0.25},  // 34 group C
    {true, 0.0, false, 0.25},   // 35
    {false, 0.0, false, 0.25},  // 36
    {true, 0.0, false, third},  // 37 curved half arrows, -N side
    {false, 0.0, false, third}, // 38
    {true, 0.0, false, 0.25},   // 39
    {false, 0.0, false, 0.25},  // 40
    {true, 0.0, false, 0.25},   // 41
    {false, 0.0, false, 0.25},  // 42
    {true, 0.0, false, third},  // 43 curved half arrows, +N side
    {false, 0.0, false, third}, // 44
    {true, 0.0, false, 0.25},   // 45
    {false, 0.0, false, 0.25},  // 46
    {true, 0.0, false, 0.25},   // 47
    {false, 0.0, false, 0.25},  // 48
}};

void planStyleValues(const basePlan* plan, uint8_t& style, int16_t& size, rgbColor& colour)
{
    style = 0;
    size = 0;
    if (plan != nullptr)
        plan->getDimensionStyle(style, size, colour);
}
} // namespace

const StyleRow* styleRow(int32_t style)
{
    if (style < 0 || style > lastStyle)
        return nullptr;
    return &rows[static_cast<size_t>(style)];
}

double markStyleTable(const basePlan* plan, int32_t style, int32_t size, int32_t query)
{
    if (style == planStyle || size == planSize) {
        uint8_t defaultStyle = 0;
        int16_t defaultSize = 0;
        rgbColor colour;
        planStyleValues(plan, defaultStyle, defaultSize, colour);
        if (style == planStyle)
            style = defaultStyle;
        if (size == planSize)
            size = defaultSize;
    }
    const StyleRow* row = styleRow(style);
    if (row == nullptr)
        return 0.0;
    switch (query) {
    case queryFilled: return row->filled ? 1.0 : 0.0;
    case queryLength: return size * row->lengthFactor * draftGrid;
    case queryTick: return row->tick ? 1.0 : 0.0;
    case queryWidth: return size * row->widthFactor;
    default: return 0.0;
    }
}

bool isBoxStyle(int32_t style)
{
    return style == 19 || style == 20;
}
} // namespace markShapes

namespace
{
struct Frame
{
    Location p;
    double dx;
    double dy;
    double nx;
    double ny;
    double length;

    // P + a·L·D + b·L·N.
    Location at(double a, double b) const
    {
        return Location(p.x + (a * dx + b * nx) * length, p.y + (a * dy + b * ny) * length);
    }
};

class ShapeDrawer
{
public:
    ShapeDrawer(drawingContext& ctx, const rgbColor& colour, bool filled)
        : mCtx(ctx), mColour(colour), mFilled(filled && !ctx.skipsFills())
    {
    }

    void fill(const std::vector<Location>& points)
    {
        if (mFilled)
            mCtx.fillArea(points, 1, 32.0 * draftGrid, 0.0, mColour, 0.0, 0.0, true);
    }
    void outline(const std::vector<Location>& points)
    {
        for (size_t i = 0; i < points.size(); ++i)
            mCtx.drawLine(points[i], points[(i + 1) % points.size()]);
    }
    void polygon(const std::vector<Location>& points)
    {
        fill(points);
        outline(points);
    }
    void line(const Location& a, const Location& b) { mCtx.drawLine(a, b); }
    void circle(const Location& centre, double radius) { mCtx.drawCurve(centre, radius, 0, mColour, 0, 0, 0, 0); }
    void disc(const Location& centre, double radius)
    {
        if (mFilled)
            mCtx.drawCurve(centre, radius, 1, mColour, 0, 0, 0, 0);
    }
    bool filled() const { return mFilled; }
    drawingContext& context() { return mCtx; }

private:
    drawingContext& mCtx;
    rgbColor mColour;
    bool mFilled;
};

// An arc as the context draws it: from one point to another about a centre,
// counter-clockwise or clockwise.
struct ArcPath
{
    Location centre;
    double radius = 0.0;
    double from = 0.0;
    double sweep = 0.0;

    ArcPath(const Location& c, const Location& start, const Location& end, bool counterClockwise) : centre(c)
    {
        radius = c.distance(start);
        from = std::atan2(start.y - c.y, start.x - c.x);
        const double to = std::atan2(end.y - c.y, end.x - c.x);
        const double twoPi = 2.0 * 3.141592653589793;
        double turn = std::fmod(to - from, twoPi);
        if (counterClockwise) {
            if (turn < 0.0)
                turn += twoPi;
        } else if (turn > 0.0) {
            turn -= twoPi;
        }
        sweep = turn;
    }
    Location pointAt(double t) const
    {
        const double a = from + t * sweep;
        return Location(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a));
    }
};

Location unitTurned(const Location& from, const Location& to, bool counterClockwise)
{
    const double d = from.distance(to);
    if (d <= 0.0)
        return Location(0.0, 0.0);
    const double ux = (to.x - from.x) / d;
    const double uy = (to.y - from.y) / d;
    return counterClockwise ? Location(-uy, ux) : Location(uy, -ux);
}

void drawCurvedArrow(ShapeDrawer& drawer, const Frame& f, int32_t style)
{
    double a = 5.0 / 6.0;
    double b = 1.1;
    const bool groupB = (style >= 31 && style <= 33) || style == 39 || style == 40 || style == 45 || style == 46;
    const bool groupC = (style >= 34 && style <= 36) || style == 41 || style == 42 || style == 47 || style == 48;
    if (groupB) {
        a = 0.75;
        b = 1.15;
    } else if (groupC) {
        a = 2.0 / 3.0;
        b = 1.2;
    }
    const Location P = f.p;
    const Location Bq = f.at(-1.0, -(1.0 - a));
    const Location Cq = f.at(-1.0, 1.0 - a);
    const bool bSide = style <= 42;
    const bool cSide = style <= 36 || style >= 43;
    const double L = f.length;

    auto sideCentre = [&](const Location& barb, bool counterClockwise) {
        const Location turned = unitTurned(P, barb, counterClockwise);
        return Location((P.x + barb.x) / 2.0 + 3.0 * L * turned.x, (P.y + barb.y) / 2.0 + 3.0 * L * turned.y);
    };
    const ArcPath bArc(sideCentre(Bq, true), P, Bq, true);
    const ArcPath cArc(sideCentre(Cq, false), P, Cq, false);
    const Location Q = f.at(-b, 0.0);
    const ArcPath back(Q, Bq, Cq, true);
    const Location middle = back.pointAt(0.5);

    if (drawer.filled()) {
        std::vector<Location> points;
        if (bSide) {
            for (int i = 0; i < 5; ++i)
                points.push_back(bArc.pointAt(i / 5.0));
            for (int i = 0; i < 5; ++i)
                points.push_back(back.pointAt(i / 10.0));
            if (!cSide)
                points.push_back(middle);
        }
        if (cSide) {
            for (int i = 5; i < 10; ++i)
                points.push_back(back.pointAt(i / 10.0));
            const ArcPath toTip(cArc.centre, Cq, P, true);
            for (int i = 0; i < 5; ++i)
                points.push_back(toTip.pointAt(i / 5.0));
            if (!bSide)
                points.push_back(P);
        }
        drawer.fill(points);
    }
    drawingContext& ctx = drawer.context();
    if (bSide)
        ctx.drawArc(bArc.centre, bArc.radius, P, Bq, true);
    if (cSide)
        ctx.drawArc(cArc.centre, cArc.radius, P, Cq, false);
    switch (style) {
    case 28:
    case 29:
    case 31:
    case 32:
    case 34:
    case 35: ctx.drawArc(Q, back.radius, Bq, Cq, true); break;
    case 37:
    case 39:
    case 41: ctx.drawArc(Q, back.radius, Bq, middle, true); break;
    case 43:
    case 45:
    case 47: ctx.drawArc(Q, back.radius, middle, Cq, true); break;
    default: break;
    }
}
} // namespace

void drawMarkShape(drawingContext& ctx, const basePlan* plan, const Segment2D& where, int32_t style, int32_t size,
                   const colorInfo& colour, bool usePlanDefaults)
{
    rgbColor shapeColour = colour.color;
    if (usePlanDefaults) {
        uint8_t defaultStyle = 0;
        int16_t defaultSize = 0;
        rgbColor defaultColour;
        if (plan != nullptr)
            plan->getDimensionStyle(defaultStyle, defaultSize, defaultColour);
        if (style == markShapes::planStyle)
            style = defaultStyle;
        if (colour.useDefault)
            shapeColour = defaultColour;
        if (size == markShapes::planSize)
            size = defaultSize;
    }
    Frame f{where.start, where.direction.x, where.direction.y, -where.direction.y, where.direction.x,
            size * draftGrid};
    const bool filled = markShapes::markStyleTable(plan, style, size, markShapes::queryFilled) != 0.0;
    ShapeDrawer drawer(ctx, shapeColour, filled);
    const Location P = f.p;

    switch (style) {
    case 0: drawer.line(P, f.at(-1.0, 0.5)); break;
    case 5: drawer.line(P, f.at(-1.0, -0.5)); break;
    case 1: drawer.line(f.at(0.75, -0.75), f.at(-0.75, 0.75)); break;
    case 6: drawer.line(f.at(-0.75, -0.75), f.at(0.75, 0.75)); break;
    case 2:
    case 3:
    case 4: {
        const double t = style == 2 ? 0.01 : style == 3 ? 0.1 : 0.2;
        const double k = 0.75 - t;
        drawer.polygon({f.at(k, -0.75), f.at(0.75, -k), f.at(-k, 0.75), f.at(-0.75, k)});
        break;
    }
    case 7:
    case 8:
    case 9: {
        const double t = style == 7 ? 0.01 : style == 8 ? 0.1 : 0.2;
        const double k = 0.75 - t;
        drawer.polygon({f.at(-k, -0.75), f.at(-0.75, -k), f.at(k, 0.75), f.at(0.75, k)});
        break;
    }
    case 10:
    case 11:
    case 12: {
        const double w = style == 10 ? 1.0 : style == 11 ? 0.5 : 0.25;
        drawer.line(P, f.at(-1.0, -w));
        drawer.line(P, f.at(-1.0, w));
        break;
    }
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18: {
        const double w = (style == 13 || style == 16) ? 1.0 : (style == 14 || style == 17) ? 0.5 : 0.25;
        drawer.polygon({P, f.at(-1.0, -w), f.at(-1.0, w)});
        break;
    }
    case 19:
    case 20: drawer.polygon({f.at(0.5, -0.5), f.at(-0.5, -0.5), f.at(-0.5, 0.5), f.at(0.5, 0.5)}); break;
    case 21: drawer.polygon({f.at(0.0, -0.5), f.at(-1.0, 0.0), f.at(0.0, 0.5)}); break;
    case 22:
    case 23:
        drawer.disc(P, 0.5 * f.length);
        drawer.circle(P, 0.5 * f.length);
        break;
    case 24:
        drawer.disc(P, 0.2 * f.length);
        drawer.circle(P, 0.2 * f.length);
        drawer.circle(P, 0.5 * f.length);
        break;
    case 25: drawer.polygon({P, f.at(-1.0, -0.5), f.at(-0.5, 0.0), f.at(-1.0, 0.5)}); break;
    case 26: break;
    case 27: drawer.polygon({P, f.at(-1.0, -2.0 / 7.0), f.at(-0.9, 2.0 / 7.0)}); break;
    default:
        if (style >= 28 && style <= markShapes::lastStyle) {
            drawCurvedArrow(drawer, f, style);
        } else {
            const Location A = f.at(1.0, -1.0);
            const Location B = f.at(-1.0, -1.0);
            const Location C = f.at(-1.0, 1.0);
            const Location E = f.at(1.0, 1.0);
            drawer.line(A, B);
            drawer.line(A, C);
            drawer.line(C, E);
            drawer.line(B, E);
        }
        break;
    }
}
