// RevisionCloud: a cloud of arcs laid along a closed outline that marks a
// region of a plan or a layout ("Revision Cloud", type 297).
//
// The cloud's own segments are the base outline the user draws and edits.
// The arcs live in a second polyline, the arc outline, that the cloud owns
// and rebuilds from the base outline: their lengths and bulges come from a
// Mersenne Twister seeded with the stored seed, so a cloud looks the same
// after every rebuild, save and load. The arcs themselves are never
// stored.
//
// Record, after the polyline's: size mode (2), arc count (4), arc length,
// length variation, smallest and largest bulge (8 each), inverted (1),
// seed (4).
#pragma once

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "polygons/polyLine.h"

class RevisionCloud : public polyLine
{
public:
    static constexpr int16_t typeId = 297;
    static constexpr int32_t nameTextId = 6077; // "Revision Cloud"
    // A record with a size mode other than 0, 1 or 2, or with an arc count
    // beyond maxStoredArcs.
    static constexpr uint32_t msgBadRecord = 272011607;
    static constexpr uint32_t kMinArcs = 3;
    // The largest count the automatic and arc-length modes give.
    static constexpr uint32_t maxComputedArcs = 1000;
    // The largest arc count a record may carry: a damaged count must not
    // make the next rebuild generate billions of arcs.
    static constexpr uint32_t maxStoredArcs = 100000;

    enum SizeMode : int32_t
    {
        automaticSize = 0,
        fromArcLength = 1,
        fromArcCount = 2,
    };

    RevisionCloud();
    // The base outline and the settings; a seed of 1 (the default tool's)
    // becomes 0 so the copy picks its own. The arcs are rebuilt on demand.
    RevisionCloud(const RevisionCloud& other);
    RevisionCloud& operator=(const RevisionCloud&) = delete;
    ~RevisionCloud() override;

    // The revision-cloud tool's default object: a 20 by 20 square about the
    // origin, seed 1.
    static RevisionCloud* makeDefault();

    // ---- identity ---------------------------------------------------------------
    int16_t which() const override;
    int32_t getNameStringId() const override;
    int32_t getHelpTopicId() const override;
    void accept(BaseVisitor& visitor) const override;
    void accept(BaseVisitor& visitor) override;
    lobject* copy() const override;
    polyLine* cloneWithoutSegments() const override;
    // Others see the arcs.
    polyLine* asPolyLine() override { return mArcOutline.get(); }
    bool isLinear() const override { return false; }
    bool hasEditPoints() const override { return false; }
    bool canJoinWith(const CADObject*, int32_t) const override { return false; }
    bool canResize() const override { return true; }

    // ---- the record -------------------------------------------------------------
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    void readCloudFields(baseIOStream& stream);
    void writeCloudFields(baseIOStream& stream) const;

    // ---- settings ---------------------------------------------------------------
    int32_t getSizeMode() const { return mSizeMode; }
    void setSizeMode(int32_t mode) { mSizeMode = mode; }
    uint32_t getNumArcs() const { return mNumArcs; }
    void setNumArcs(uint32_t count) { mNumArcs = count; }
    double getArcLength() const { return mArcLength; }
    void setArcLength(double length) { mArcLength = length; }
    double getLengthVariation() const { return mLengthVariation; }
    void setLengthVariation(double value) { mLengthVariation = value; }
    double getMinBulge() const { return mMinBulge; }
    double getMaxBulge() const { return mMaxBulge; }
    void setBulges(double smallest, double largest)
    {
        mMinBulge = smallest;
        mMaxBulge = largest;
    }
    bool isInverted() const { return mInverted; }
    void setInverted(bool on) { mInverted = on; }
    uint32_t getSeed() const { return mSeed; }
    void setSeed(uint32_t seed) { mSeed = seed; }
    bool isEditing() const { return mEditing; }
    bool pickedArcs() const { return mPickedArcs; }

    // ---- the arcs ---------------------------------------------------------------
    const polyLine* getArcOutline() const { return mArcOutline.get(); }
    polyLine* getArcOutline() { return mArcOutline.get(); }
    // Picks the seed when none is chosen yet (from the first vertex) and
    // re-seeds the generator with it.
    void seedRandom();
    // Settles the arc count and the arc length from the size mode.
    void computeNumArcs();
    // Regenerates the arc outline from the base outline.
    void rebuildArcs();
    // The reverse command: the arcs bulge to the other side.
    bool reverseDirection();
    // After a block placed a copy: it keeps its number of arcs.
    void afterBlockPlacement();

    // ---- overridden operations --------------------------------------------------
    void refreshDerivedData() override;
    void draw(drawingContext& ctx) override;
    void getExtent(drawingContext* ctx, BoundingBox3D& box) const override;
    int32_t find(FindInfoQuery& query) override;
    void beginEdit() override;
    void notifyChanged(EditBehavior* edit, bool quiet) override;
    // The polyline clean-up, then the arcs follow the new outline.
    void cleanUp(int32_t flags) override;

private:
    // One draw of the uniform distribution over [-1, 1).
    double drawUniform();

    int32_t mSizeMode = automaticSize;
    uint32_t mNumArcs = 15;
    double mArcLength = 0.0;
    double mLengthVariation = 0.4;
    double mMinBulge = 0.3;
    double mMaxBulge = 0.5;
    bool mInverted = false;
    uint32_t mSeed = 0;
    std::mt19937 mRandom{5489u};
    bool mEditing = false;
    bool mPickedArcs = true;
    std::unique_ptr<polyLine> mArcOutline;
};

void registerRevisionCloudTypes();
