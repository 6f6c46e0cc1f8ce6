// A rectangle of four doubles. Nothing keeps left <= right or
// top <= bottom: device rectangles run top-down, plan rectangles bottom-up,
// and some callers pass them either way round. In the device-transform code
// the four values are also read as (x0, y0, x1, y1).
#pragma once

struct DoubleRect
{
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;

    DoubleRect() = default;
    DoubleRect(double x0, double y0, double x1, double y1) : left(x0), top(y0), right(x1), bottom(y1) {}

    double width() const { return right - left; }
    double height() const { return bottom - top; }

    // Moves both edges of each pair toward each other by (dx, dy) (or apart
    // for negative values), whichever way round the pair is stored: when
    // right < left, left -= dx and right += dx, otherwise left += dx and
    // right -= dx; the vertical pair likewise with dy.
    void narrow(double dx, double dy)
    {
        if (right < left) {
            left -= dx;
            right += dx;
        } else {
            left += dx;
            right -= dx;
        }
        if (bottom < top) {
            top -= dy;
            bottom += dy;
        } else {
            top += dy;
            bottom -= dy;
        }
    }

    // Every value multiplied by the factor.
    void scaleBy(double factor)
    {
        left *= factor;
        top *= factor;
        right *= factor;
        bottom *= factor;
    }

    bool operator==(const DoubleRect& other) const
    {
        return left == other.left && top == other.top && right == other.right && bottom == other.bottom;
    }
    bool operator!=(const DoubleRect& other) const { return !(*this == other); }
};
