#include "polygons/RevisionCloud.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "geometry/Direction2D.h"
#include "geometry/DraftUnits.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"

namespace
{

const bool revisionCloudTypesRegistered = [] {
    registerRevisionCloudTypes();
    return true;
}();

constexpr uint32_t defaultToolSeed = 1;

// The sense flag of an arc that runs counter-clockwise from its start.
constexpr int16_t counterClockwise = 1;
constexpr int16_t clockwise = 0;

// Rounds to the nearest integer, ties to even, and keeps the result inside
// the unsigned range before it is converted.
uint32_t roundedCount(double value)
{
    const double r = std::nearbyint(value);
    if (!(r > 0.0))
        return 0;
    if (r >= 4294967295.0)
        return 4294967295u;
    return static_cast<uint32_t>(r);
}

} // namespace

void registerRevisionCloudTypes()
{
    ObjectFactory::registerObjectType(RevisionCloud::typeId, &ObjectFactory::construct<RevisionCloud>);
}

// ---- construction -------------------------------------------------------------------------

RevisionCloud::RevisionCloud()
    : mArcLength(5.0 * subunitsPerDraftInch), mArcOutline(std::make_unique<polyLine>())
{
}

RevisionCloud::RevisionCloud(const RevisionCloud& other)
    : polyLine(other, true), mSizeMode(other.mSizeMode), mNumArcs(other.mNumArcs), mArcLength(other.mArcLength),
      mLengthVariation(other.mLengthVariation), mMinBulge(other.mMinBulge), mMaxBulge(other.mMaxBulge),
      mInverted(other.mInverted), mSeed(other.mSeed == defaultToolSeed ? 0 : other.mSeed),
      mEditing(other.mEditing), mPickedArcs(other.mPickedArcs), mArcOutline(std::make_unique<polyLine>())
{
}

RevisionCloud::~RevisionCloud() = default;

RevisionCloud* RevisionCloud::makeDefault()
{
    auto cloud = std::make_unique<RevisionCloud>();
    const Location corners[4] = {{-10, -10}, {10, -10}, {10, 10}, {-10, 10}};
    for (int i = 0; i < 4; ++i) {
        auto side = std::make_unique<Line>(Segment2D(corners[i], corners[(i + 1) % 4]));
        if (cloud->appendSegment(side.get()) >= 0)
            side.release();
    }
    cloud->setClosed(true);
    cloud->orientPositive();
    cloud->mSeed = defaultToolSeed;
    return cloud.release();
}

// ---- identity -----------------------------------------------------------------------------

int16_t RevisionCloud::which() const
{
    return typeId;
}

int32_t RevisionCloud::getNameStringId() const
{
    return nameTextId;
}

int32_t RevisionCloud::getHelpTopicId() const
{
    return nameTextId;
}

QV_DEFINE_ACCEPT(RevisionCloud, polyLine)

lobject* RevisionCloud::copy() const
{
    return new RevisionCloud(*this);
}

polyLine* RevisionCloud::cloneWithoutSegments() const
{
    auto* made = new RevisionCloud(*this);
    made->polyLine::deleteSegments();
    return made;
}

// ---- the record ---------------------------------------------------------------------------

baseIOStream& RevisionCloud::read(baseIOStream& stream)
{
    polyLine::read(stream);
    readCloudFields(stream);
    return stream;
}

baseIOStream& RevisionCloud::write(baseIOStream& stream) const
{
    polyLine::write(stream);
    writeCloudFields(stream);
    return stream;
}

void RevisionCloud::readCloudFields(baseIOStream& stream)
{
    uint16_t mode = 0;
    uint32_t count = 0;
    stream.read2(mode);
    stream.read4(count);
    // The arcs are generated from the count at the next rebuild: a count no
    // drawing needs is a damaged record, refused like a bad mode.
    if (mode > fromArcCount || count > maxStoredArcs) {
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, static_cast<int32_t>(msgBadRecord));
        throw baseIOStream::badData;
    }
    double length = 0.0;
    double variation = 0.0;
    double smallest = 0.0;
    double largest = 0.0;
    uint8_t inverted = 0;
    uint32_t seed = 0;
    stream.read8(length);
    stream.read8(variation);
    stream.read8(smallest);
    stream.read8(largest);
    stream.read1(inverted);
    stream.read4(seed);
    mSizeMode = mode;
    mNumArcs = count;
    mArcLength = length;
    mLengthVariation = variation;
    mMinBulge = smallest;
    mMaxBulge = largest;
    mInverted = inverted != 0;
    mSeed = seed;
    mArcOutline->deleteSegments();
}

void RevisionCloud::writeCloudFields(baseIOStream& stream) const
{
    const bool known = mSizeMode >= automaticSize && mSizeMode <= fromArcCount;
    stream.write2(static_cast<uint16_t>(known ? mSizeMode : automaticSize));
    stream.write4(mNumArcs);
    stream.write8(mArcLength);
    stream.write8(mLengthVariation);
    stream.write8(mMinBulge);
    stream.write8(mMaxBulge);
    stream.write1(static_cast<uint8_t>(mInverted ? 1 : 0));
    stream.write4(mSeed);
}

// ---- the arcs -----------------------------------------------------------------------------

double RevisionCloud::drawUniform()
{
    // A 32-bit word scaled by 2^-32 is always below 1.
    const double u = static_cast<double>(mRandom()) * (1.0 / 4294967296.0);
    return -1.0 + u * 2.0;
}

void RevisionCloud::seedRandom()
{
    if (mSeed == 0) {
        const Line* first = getFirstEdge();
        const Location p = first != nullptr ? first->getStart() : getPosition();
        const double value = std::fabs(31.0 * p.y + 451.0 * p.x) + 2.0;
        // Truncated to 64 bits, of which the low 32 are kept; a value no
        // 64-bit integer holds (or not a number) keeps the floor of 2.
        int64_t whole = 2;
        if (std::isfinite(value) && value < 9.2e18)
            whole = static_cast<int64_t>(value);
        mSeed = static_cast<uint32_t>(static_cast<uint64_t>(whole) & 0xFFFFFFFFu);
    }
    mRandom.seed(mSeed);
}

void RevisionCloud::computeNumArcs()
{
    const double total = getTotalLength();
    if (mSizeMode == fromArcCount && mNumArcs >= kMinArcs) {
        mArcLength = total / mNumArcs;
        return;
    }
    if (mSizeMode == fromArcLength) {
        mNumArcs = mArcLength > 0.0 ? roundedCount(total / mArcLength + 0.5) : kMinArcs;
    } else {
        const Document* document = getDocument();
        const double f = document != nullptr && document->isLayout() ? 120.0 : 15.0;
        mNumArcs = roundedCount(std::sqrt(total) * f / subunitsPerDraftInch + 3.0);
        mArcLength = mNumArcs > 0 ? total / mNumArcs : 0.0;
    }
    mNumArcs = std::clamp(mNumArcs, kMinArcs, maxComputedArcs);
    const bool enough = mNumArcs >= kMinArcs;
    const ConditionCheck check(&enough, "mNumArcs >= kMinArcs", __FILE__, __LINE__);
    if (check.failed)
        throwConditionFailed(check);
}

void RevisionCloud::rebuildArcs()
{
    orientPositive();
    auto arcs = std::make_unique<polyLine>(*this, false);
    arcs->deleteSegments();
    mArcOutline = std::move(arcs);
    seedRandom();
    computeNumArcs();
    const double total = getTotalLength();
    if (!(total > 0.0) || !std::isfinite(total) || mNumArcs < kMinArcs)
        return;

    std::vector<double> weights;
    std::vector<double> bulges;
    weights.reserve(mNumArcs);
    bulges.reserve(mNumArcs);
    double sum = 0.0;
    for (uint32_t i = 0; i < mNumArcs; ++i) {
        const double r1 = drawUniform();
        const double w = std::pow(4.0, r1 * mLengthVariation) * mArcLength;
        const double r2 = drawUniform();
        bulges.push_back(mMinBulge + std::fabs(r2) * (mMaxBulge - mMinBulge));
        weights.push_back(w);
        sum += w;
    }
    const double scale = total / sum;
    Location previous = getFirstEdge() != nullptr ? getFirstEdge()->getStart() : pointAtLength(0.0, nullptr);
    double along = 0.0;
    for (uint32_t i = 0; i < mNumArcs; ++i) {
        along += scale * weights[i];
        const Location next = pointAtLength(along, nullptr);
        const Segment2D chord(previous, next);
        const double c = chord.length();
        Direction2D t(previous, next);
        if (!(c > 0.0))
            t = Direction2D(0.0, 1.0);
        const Location middle(previous.x + t.x * c / 2.0, previous.y + t.y * c / 2.0);
        // t turned by -90 degrees.
        double nx = t.y;
        double ny = -t.x;
        const double b = bulges[i];
        const double h = c * (1.0 / (4.0 * b + 0.001) - b);
        int16_t sense = clockwise;
        if (mInverted) {
            nx = -nx;
            ny = -ny;
            sense = counterClockwise;
        }
        auto arc = std::make_unique<cirArc>();
        arc->setFromChord(chord, Location(middle.x + nx * h, middle.y + ny * h), sense);
        if (mArcOutline->appendSegment(arc.get()) >= 0)
            arc.release();
        previous = next;
    }
    mArcOutline->setClosed(true);
    mArcOutline->setFlagA(5, true);
}

bool RevisionCloud::reverseDirection()
{
    mInverted = !mInverted;
    rebuildArcs();
    return true;
}

void RevisionCloud::afterBlockPlacement()
{
    mSizeMode = fromArcCount;
    rebuildArcs();
}

// ---- overridden operations ----------------------------------------------------------------

void RevisionCloud::refreshDerivedData()
{
    rebuildArcs();
}

void RevisionCloud::draw(drawingContext& ctx)
{
    if (mArcOutline->getSegmentCount() < static_cast<int32_t>(kMinArcs))
        rebuildArcs();
    mArcOutline->draw(ctx);
}

void RevisionCloud::getExtent(drawingContext* ctx, BoundingBox3D& box) const
{
    mArcOutline->getExtent(ctx, box);
}

int32_t RevisionCloud::find(FindInfoQuery& query)
{
    const int32_t mode = query.parameters.mode;
    const bool registered = getPicture() != nullptr && getSequence() >= 0;
    if (registered && !mEditing && mode != 1 && mode != 3 && mode != 4) {
        mPickedArcs = true;
        return mArcOutline->find(query);
    }
    mPickedArcs = false;
    return polyLine::find(query);
}

void RevisionCloud::beginEdit()
{
    polyLine::beginEdit();
    mEditing = true;
}

void RevisionCloud::notifyChanged(EditBehavior* edit, bool quiet)
{
    lobject::notifyChanged(edit, quiet);
    mEditing = false;
}

void RevisionCloud::cleanUp(int32_t flags)
{
    polyLine::cleanUp(flags);
    rebuildArcs();
}
