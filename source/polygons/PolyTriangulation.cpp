// Triangles of regions with holes: diagonals cut each region into pieces
// that are monotone in y, and each piece is triangulated with a stack.
#include <algorithm>
#include <cmath>
#include <limits>

#include "polygons/DCEL.h"
#include "polygons/PolyOpDiagnostics.h"

namespace
{
double orient(const Location& a, const Location& b, const Location& c)
{
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool samePoint(const Location& a, const Location& b)
{
    return std::fabs(a.x - b.x) <= kDcelPointTolerance * 1e-3 && std::fabs(a.y - b.y) <= kDcelPointTolerance * 1e-3;
}

std::vector<Location> pointsOf(const PolyOutline& o, bool counterClockwise)
{
    std::vector<Location> pts;
    for (const PolySegment& s : o.segments)
    {
        reportPolyLineOpAssert(!s.isArc, "DCEL::triangulate() - can't triangulate arcs.");
        if (pts.empty() || !samePoint(pts.back(), s.start))
            pts.push_back(s.start);
    }
    while (pts.size() > 1 && samePoint(pts.front(), pts.back()))
        pts.pop_back();
    // Program convention: clockwise is positive.
    const bool isCcw = o.signedArea() < 0.0;
    if (isCcw != counterClockwise)
        std::reverse(pts.begin(), pts.end());
    return pts;
}

}


// --- y-monotone decomposition --------------------------------------------

namespace
{
struct MonoPolygon
{
    std::vector<Location> pts;
    std::vector<size_t> next;
    std::vector<size_t> prev;
};

// Sweep order: higher first, then further left.
bool above(const Location& a, const Location& b)
{
    return a.y > b.y || (a.y == b.y && a.x < b.x);
}

// x of the edge (a, b) at height y.
double xAt(const Location& a, const Location& b, double y)
{
    if (a.y == b.y)
        return std::min(a.x, b.x);
    return a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
}

// Diagonals that cut the polygon (outer counter-clockwise, holes clockwise)
// into pieces monotone in y.
std::vector<std::pair<size_t, size_t>> monotoneDiagonals(const MonoPolygon& poly)
{
    const size_t n = poly.pts.size();
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (poly.pts[a].y != poly.pts[b].y || poly.pts[a].x != poly.pts[b].x)
            return above(poly.pts[a], poly.pts[b]);
        return a < b;
    });
    // Edge i runs from vertex i to next[i]; status holds edges with the
    // interior on their right, each with its helper vertex.
    std::vector<std::pair<size_t, size_t>> status; // (edge, helper)
    std::vector<bool> mergeHelper(n, false);
    std::vector<std::pair<size_t, size_t>> diagonals;
    auto isMerge = [&](size_t v) { return mergeHelper[v]; };
    auto findStatus = [&](size_t edge) {
        for (size_t k = 0; k < status.size(); ++k)
            if (status[k].first == edge)
                return k;
        return status.size();
    };
    auto leftOf = [&](size_t v) {
        const Location& p = poly.pts[v];
        size_t best = status.size();
        double bestX = -std::numeric_limits<double>::infinity();
        for (size_t k = 0; k < status.size(); ++k)
        {
            const size_t e = status[k].first;
            const double x = xAt(poly.pts[e], poly.pts[poly.next[e]], p.y);
            if (x <= p.x + 1e-12 * (1.0 + std::fabs(p.x)) && x > bestX)
            {
                bestX = x;
                best = k;
            }
        }
        reportPolyLineOpAssert(best < status.size(), "DCEL::triangulate() - no edge left of a vertex.");
        return best;
    };
    auto removeEdge = [&](size_t edge, size_t v) {
        const size_t k = findStatus(edge);
        reportPolyLineOpAssert(k < status.size(), "DCEL::triangulate() - edge missing from the sweep status.");
        if (isMerge(status[k].second))
            diagonals.push_back({v, status[k].second});
        status.erase(status.begin() + static_cast<std::ptrdiff_t>(k));
    };
    for (size_t v : order)
    {
        const size_t pv = poly.prev[v];
        const size_t nv = poly.next[v];
        const Location& p = poly.pts[v];
        const bool prevBelow = above(p, poly.pts[pv]);
        const bool nextBelow = above(p, poly.pts[nv]);
        const double turn = orient(poly.pts[pv], p, poly.pts[nv]);
        if (prevBelow && nextBelow)
        {
            if (turn > 0.0) // start
            {
                status.push_back({v, v});
            }
            else // split
            {
                const size_t k = leftOf(v);
                diagonals.push_back({v, status[k].second});
                status[k].second = v;
                status.push_back({v, v});
            }
        }
        else if (!prevBelow && !nextBelow)
        {
            if (turn <= 0.0)
                mergeHelper[v] = true;
            removeEdge(pv, v);
            if (mergeHelper[v]) // merge
            {
                const size_t k = leftOf(v);
                if (isMerge(status[k].second))
                    diagonals.push_back({v, status[k].second});
                status[k].second = v;
            }
        }
        else if (!prevBelow) // regular, interior on the right: going down the left chain
        {
            removeEdge(pv, v);
            status.push_back({v, v});
        }
        else // regular with the interior on the left
        {
            const size_t k = leftOf(v);
            if (isMerge(status[k].second))
                diagonals.push_back({v, status[k].second});
            status[k].second = v;
        }
    }
    for (auto& d : diagonals)
        if (d.first > d.second)
            std::swap(d.first, d.second);
    std::sort(diagonals.begin(), diagonals.end());
    diagonals.erase(std::unique(diagonals.begin(), diagonals.end()), diagonals.end());
    return diagonals;
}

// Cycles of the polygon edges and the diagonals, each with the interior on
// its left.
std::vector<std::vector<size_t>> monotonePieces(const MonoPolygon& poly,
                                                const std::vector<std::pair<size_t, size_t>>& diagonals)
{
    const size_t n = poly.pts.size();
    std::vector<std::vector<size_t>> out(n); // outgoing targets per vertex
    for (size_t i = 0; i < n; ++i)
    {
        out[i].push_back(poly.next[i]);
        out[i].push_back(poly.prev[i]);
    }
    for (auto [a, b] : diagonals)
    {
        out[a].push_back(b);
        out[b].push_back(a);
    }
    // Around each vertex, the targets counter-clockwise by angle.
    for (size_t v = 0; v < n; ++v)
    {
        const Location& p = poly.pts[v];
        std::sort(out[v].begin(), out[v].end(), [&](size_t a, size_t b) {
            return std::atan2(poly.pts[a].y - p.y, poly.pts[a].x - p.x) <
                   std::atan2(poly.pts[b].y - p.y, poly.pts[b].x - p.x);
        });
    }
    // Directed edges (from, to) not yet walked.
    std::vector<std::vector<bool>> used(n);
    for (size_t v = 0; v < n; ++v)
        used[v].assign(out[v].size(), false);
    std::vector<std::vector<size_t>> pieces;
    for (size_t v0 = 0; v0 < n; ++v0)
        for (size_t k0 = 0; k0 < out[v0].size(); ++k0)
        {
            if (used[v0][k0])
                continue;
            // Only edges that keep the interior on their left: polygon edges
            // and both sides of diagonals; reverse polygon edges are skipped.
            const size_t t0 = out[v0][k0];
            if (poly.next[v0] != t0 && poly.prev[v0] == t0)
            {
                bool isDiagonal = false;
                for (auto [a, b] : diagonals)
                    isDiagonal = isDiagonal || (a == v0 && b == t0) || (b == v0 && a == t0);
                if (!isDiagonal)
                    continue;
            }
            std::vector<size_t> piece;
            size_t from = v0, k = k0;
            for (size_t guard = 0; guard <= 4 * n + 4 * diagonals.size(); ++guard)
            {
                if (used[from][k])
                    break;
                used[from][k] = true;
                piece.push_back(from);
                const size_t to = out[from][k];
                // At `to`, take the edge just clockwise of the way back.
                const auto& around = out[to];
                const size_t back = static_cast<size_t>(std::find(around.begin(), around.end(), from) - around.begin());
                reportPolyLineOpAssert(back < around.size(), "DCEL::triangulate() - broken diagonal.");
                k = (back + around.size() - 1) % around.size();
                from = to;
            }
            reportPolyLineOpAssert(from == v0 && k == k0, "DCEL::triangulate() - monotone piece not closed.");
            pieces.push_back(std::move(piece));
        }
    return pieces;
}

// Stack triangulation of one y-monotone piece (counter-clockwise).
void triangulateMonotone(const std::vector<Location>& pts, std::vector<PolyTriangle>& triangles)
{
    const size_t n = pts.size();
    if (n < 3)
        return;
    size_t top = 0, bottom = 0;
    for (size_t i = 1; i < n; ++i)
    {
        if (above(pts[i], pts[top]))
            top = i;
        if (above(pts[bottom], pts[i]))
            bottom = i;
    }
    // Counter-clockwise from the top runs down the left chain.
    std::vector<int> side(n, 0); // 1 left chain, 2 right chain
    for (size_t i = top; i != bottom; i = (i + 1) % n)
        side[i] = 1;
    for (size_t i = bottom; i != top; i = (i + 1) % n)
        side[i] = 2;
    side[top] = 1;
    side[bottom] = 2;
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (pts[a].y != pts[b].y || pts[a].x != pts[b].x)
            return above(pts[a], pts[b]);
        return a < b;
    });
    double scale = 1.0;
    for (const Location& p : pts)
        scale = std::max({scale, std::fabs(p.x), std::fabs(p.y)});
    // Triangles of three points on one line carry no area; leave them out.
    const double flat = 1e-13 * scale * scale;
    auto emit = [&](size_t a, size_t b, size_t c) {
        PolyTriangle t{{pts[a], pts[b], pts[c]}};
        const double o = orient(pts[a], pts[b], pts[c]);
        if (o < 0.0)
            std::swap(t.p[1], t.p[2]);
        if (std::fabs(o) > flat)
            triangles.push_back(t);
    };
    std::vector<size_t> stack{order[0], order[1]};
    for (size_t j = 2; j + 1 < n; ++j)
    {
        const size_t u = order[j];
        if (side[u] != side[stack.back()])
        {
            while (stack.size() > 1)
            {
                const size_t a = stack.back();
                stack.pop_back();
                emit(u, a, stack.back());
            }
            stack.clear();
            stack.push_back(order[j - 1]);
            stack.push_back(u);
        }
        else
        {
            size_t last = stack.back();
            stack.pop_back();
            while (!stack.empty())
            {
                const double o = orient(pts[u], pts[last], pts[stack.back()]);
                // The diagonal lies inside when the turn goes away from the chain.
                const bool inside = side[u] == 1 ? o < 0.0 : o > 0.0;
                if (!inside)
                    break;
                emit(u, last, stack.back());
                last = stack.back();
                stack.pop_back();
            }
            stack.push_back(last);
            stack.push_back(u);
        }
    }
    const size_t u = order[n - 1];
    while (stack.size() > 1)
    {
        const size_t a = stack.back();
        stack.pop_back();
        emit(u, a, stack.back());
    }
}

void triangulateByMonotonePieces(const std::vector<Location>& outer, const std::vector<std::vector<Location>>& holes,
                                 std::vector<PolyTriangle>& triangles)
{
    MonoPolygon poly;
    auto addLoop = [&](const std::vector<Location>& loop) {
        const size_t base = poly.pts.size();
        const size_t m = loop.size();
        for (size_t i = 0; i < m; ++i)
        {
            poly.pts.push_back(loop[i]);
            poly.next.push_back(base + (i + 1) % m);
            poly.prev.push_back(base + (i + m - 1) % m);
        }
    };
    addLoop(outer);
    for (const auto& h : holes)
        addLoop(h);
    const auto diagonals = monotoneDiagonals(poly);
    for (const auto& piece : monotonePieces(poly, diagonals))
    {
        std::vector<Location> pts;
        for (size_t v : piece)
            pts.push_back(poly.pts[v]);
        triangulateMonotone(pts, triangles);
    }
}
}

void DCEL::triangulateRegions(const std::vector<PolyRegion>& regions, std::vector<PolyTriangle>& triangles)
{
    for (const PolyRegion& r : regions)
    {
        std::vector<Location> poly = pointsOf(r.outer, true);
        if (poly.size() < 3)
            continue;
        std::vector<std::vector<Location>> holes;
        for (const PolyOutline& h : r.holes)
        {
            std::vector<Location> pts = pointsOf(h, false);
            if (pts.size() >= 3)
                holes.push_back(std::move(pts));
        }
        std::sort(holes.begin(), holes.end(), [](const auto& x, const auto& y) {
            auto maxX = [](const std::vector<Location>& v) {
                double m = -std::numeric_limits<double>::infinity();
                for (const Location& p : v)
                    m = std::max(m, p.x);
                return m;
            };
            return maxX(x) > maxX(y);
        });
        triangulateByMonotonePieces(poly, holes, triangles);
    }
}

void DCEL::triangulate(std::vector<PolyTriangle>& triangles)
{
    overlay();
    const std::vector<PolyRegion> regions = recomputeFaces(outsideAttributes(), 0);
    triangulateRegions(regions, triangles);
}
