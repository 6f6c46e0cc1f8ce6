// spline: the smooth form of a polyLineS2 (one pair of cubic Bezier handles
// per source segment, drawn as straight lines). The outline owns it.
#pragma once

class baseIOStream;
class polyLineS2;

class spline
{
public:
    static constexpr int16_t typeId = 237;

    explicit spline(polyLineS2* owner) : mOwner(owner) {}
    // A copy of the source for another outline.
    spline(const spline& source, polyLineS2* owner);
    spline(const spline&) = delete;
    spline& operator=(const spline&) = delete;
    virtual ~spline();

    polyLineS2* getOwner() const { return mOwner; }
    void setOwner(polyLineS2* owner) { mOwner = owner; }

    baseIOStream& read(baseIOStream& stream);
    baseIOStream& write(baseIOStream& stream) const;

private:
    polyLineS2* mOwner = nullptr;
};
