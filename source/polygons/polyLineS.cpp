#include "polygons/polyLineS.h"

#include <memory>

#include "objectmodel/pictIO.h"

#include <cfloat>
#include <cmath>
#include <typeinfo>

#include "cad/ArcGeometry.h"
#include "cad/FindInfo.h"
#include "cad/Line.h"
#include "cad/cirArc.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "extrusions/Slab.h"
#include "error/MessagingSystem.h"
#include "geometry/Location3.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/Visitor.h"
#include "objectmodel/baseIOStream.h"
#include "polygons/PolyLineSegmentIterator.h"
#include "polygons/SegmentGeometry.h"
#include "polygons/polyLineS2.h"

namespace
{

const bool polyLineSTypesRegistered = [] {
    registerPolyLineSTypes();
    return true;
}();

// Files before version 404 link legacy holes to the outline read before.
polyLineS* gLastLegacyLinked = nullptr;

// A chain is being read or written by its outer outline: the holes only
// handle their own has-hole byte and leave the next hole to the loop.
thread_local int gChainDepth = 0;
thread_local bool gNextHolePending = false;

struct ChainDepthScope
{
    ChainDepthScope() { ++gChainDepth; }
    ~ChainDepthScope() { --gChainDepth; }
    ChainDepthScope(const ChainDepthScope&) = delete;
    ChainDepthScope& operator=(const ChainDepthScope&) = delete;
};

polyLineS* nextWritten(polyLineS* from)
{
    while (from != nullptr && from->isSkippedOnWrite())
        from = from->getContained();
    return from;
}

void report(const char* file, int line, const char* condition)
{
    MessagingSystem::instance().reportAssertion(file, line, -1, condition);
}

} // namespace

void registerPolyLineSTypes()
{
    ObjectFactory::registerObjectType(polyLineS::typeId, &ObjectFactory::construct<polyLineS>);
}

// ---- construction -------------------------------------------------------------------------

polyLineS::polyLineS() : _container(this) {}

polyLineS::polyLineS(const polyLine& source) : polyLine(source, true), _container(this) {}

polyLineS::polyLineS(const polyLineS& source, bool withHoles, bool withSegments)
    : polyLine(source, withSegments), _container(this), flagByte(static_cast<uint8_t>(source.flagByte & 0x01))
{
    if (!withHoles || !source.isOutermost())
        return;
    polyLineS* last = this;
    try {
        for (const polyLineS* hole = source._contained; hole != nullptr; hole = hole->_contained) {
            auto* holeCopy = static_cast<polyLineS*>(hole->copy());
            // A copy of a hole is its own outline until it is linked.
            holeCopy->deleteContained();
            last->setContained(holeCopy, true);
            holeCopy->setContainer(this, true);
            last = holeCopy;
        }
    } catch (...) {
        deleteContained();
        throw;
    }
}

polyLineS::~polyLineS()
{
    // An old file's chain must never link to an outline that is gone.
    if (gLastLegacyLinked == this)
        gLastLegacyLinked = nullptr;
    if (isContained())
        removeFromContainer();
    else
        deleteContained();
}

void polyLineS::assign(const polyLineS& other)
{
    if (&other == this)
        return;
    // Copying segments deletes the old ones, and with them the holes of an
    // outline: keep the chain aside meanwhile.
    polyLineS* chain = _contained;
    _contained = nullptr;
    try {
        copySegmentsFrom(other);
    } catch (...) {
        _contained = chain;
        throw;
    }
    _contained = chain;
    flagByte = static_cast<uint8_t>((flagByte & ~0x01) | (other.flagByte & 0x01));
}

void polyLineS::setUserDefined(bool on)
{
    flagByte = static_cast<uint8_t>(on ? (flagByte | 0x01) : (flagByte & ~0x01));
}

// ---- identity -----------------------------------------------------------------------------

int16_t polyLineS::which() const
{
    return typeId;
}

int32_t polyLineS::getNameStringId() const
{
    return nameTextId;
}

int32_t polyLineS::getHelpTopicId() const
{
    return nameTextId;
}

QV_DEFINE_ACCEPT(polyLineS, polyLine)

lobject* polyLineS::copy() const
{
    return new polyLineS(*this, true, true);
}

polyLine* polyLineS::cloneWithoutSegments() const
{
    return new polyLineS(*this, false, false);
}

lobject* polyLineS::getParentPolyline() const
{
    if (isContained())
        return _container;
    return polyLine::getParentPolyline();
}

lobject* polyLineS::copyForPlan() const
{
    // An outermost outline's copy carries its holes; a hole's copy is an
    // outline of its own.
    std::unique_ptr<lobject> result(copy());
    if (auto* outline = dynamic_cast<polyLine*>(result.get()))
        outline->deleteSegmentOwnerData();
    return result.release();
}

lobject* polyLineS::copyForPlan(basePlan* target) const
{
    if (target == nullptr)
        return copy();
    // Floor plans and the other plans alike: the attached objects of the
    // segments refer to the plan copied from and stay behind.
    std::unique_ptr<lobject> copied(copyForPlan());
    Document* document = target->getDocPtr();
    auto* managed = dynamic_cast<CADObject*>(copied.get());
    if (managed != nullptr && hasManager() && document != nullptr &&
        &getManager() != static_cast<managedDocument*>(document))
        managed->setManager(*document);
    return copied.release();
}

lobject* polyLineS::makeOutlinePolyLine() const
{
    auto outline = std::make_unique<polyLineS2>(*this, true);
    if (outline->getSignedArea() < 0.0)
        outline->reverse(false);
    return outline.release();
}

Slab* polyLineS::getContainerSlab() const
{
    auto* temp = dynamic_cast<Slab*>(_container);
    if (temp == nullptr)
        report(__FILE__, __LINE__, "temp != NULL");
    return temp;
}

polyLineS2* polyLineS::getFirstHoleS2() const
{
    polyLineS* hole = getFirstHole();
    if (hole == nullptr)
        return nullptr;
    auto* temp = dynamic_cast<polyLineS2*>(hole);
    if (temp == nullptr)
        report(__FILE__, __LINE__, "temp != NULL");
    return temp;
}

// ---- the hole chain -----------------------------------------------------------------------

void polyLineS::setContained(polyLineS* outline, bool unchecked)
{
    if (outline == this) {
        report(__FILE__, __LINE__, "_contained != this");
        return;
    }
    if (!unchecked && outline != nullptr && typeid(*outline) != typeid(*this))
        report(__FILE__, __LINE__, "!_contained || typeid(*_contained) == typeid(*this)");
    _contained = outline;
    polyLine::invalidateCaches();
}

void polyLineS::setContainer(polyLineS* outline, bool unchecked)
{
    if (!unchecked && outline != nullptr && typeid(*outline) != typeid(*this))
        report(__FILE__, __LINE__, "typeid(_container) == typeid(*this)");
    _container = outline != nullptr ? outline : this;
    polyLine::invalidateCaches();
}

bool polyLineS::addContained(polyLineS* hole, bool atEnd)
{
    if (hole == nullptr || hole == this || isContained())
        return false;
    if (hole->isOutermost() && hole->_contained != nullptr)
        return false;
    if (hole->isContained()) {
        polyLineS* previous = hole->findPrevious();
        if (previous != nullptr)
            previous->_contained = hole->_contained;
        hole->_container->polyLine::invalidateCaches();
    }
    hole->_contained = nullptr;
    hole->polyLine::invalidateCaches();
    hole->setContainer(this, false);
    if (!atEnd) {
        hole->_contained = _contained;
        _contained = hole;
    } else {
        polyLineS* last = this;
        while (last->_contained != nullptr)
            last = last->_contained;
        last->_contained = hole;
    }
    polyLine::invalidateCaches();
    return true;
}

bool polyLineS::removeFromContainer()
{
    if (isOutermost())
        return false;
    for (polyLineS* p = _container; p != nullptr; p = p->_contained) {
        if (p->_contained == this) {
            p->_contained = _contained;
            _container->polyLine::invalidateCaches();
            _contained = nullptr;
            _container = this;
            polyLine::invalidateCaches();
            return true;
        }
    }
    MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind, static_cast<int32_t>(msgHoleNotInChain));
    _container = this;
    _contained = nullptr;
    polyLine::invalidateCaches();
    return false;
}

polyLineS* polyLineS::findPrevious() const
{
    if (isOutermost())
        return nullptr;
    for (polyLineS* p = _container; p != nullptr; p = p->_contained)
        if (p->_contained == this)
            return p;
    report(__FILE__, __LINE__, "c");
    return nullptr;
}

void polyLineS::deleteContained()
{
    // Iteratively, so a long chain cannot exhaust the stack.
    polyLineS* hole = _contained;
    _contained = nullptr;
    while (hole != nullptr) {
        polyLineS* next = hole->_contained;
        hole->_contained = nullptr;
        hole->_container = hole;
        delete hole;
        hole = next;
    }
    polyLine::invalidateCaches();
}

int32_t polyLineS::countHoles() const
{
    if (isContained())
        return 0;
    int32_t n = 0;
    for (const polyLineS* p = _contained; p != nullptr; p = p->_contained)
        ++n;
    return n;
}

polyLineS* polyLineS::nearestHole(const lobject& object) const
{
    const Location target = object.getPosition();
    double best = DBL_MAX;
    polyLineS* nearest = nullptr;
    for (polyLineS* p = getFirstHole(); p != nullptr; p = p->_contained) {
        const double d = p->getPosition().distance(target);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    return nearest;
}

void polyLineS::collectHoles(std::vector<polyLineS*>& out) const
{
    for (polyLineS* p = getFirstHole(); p != nullptr; p = p->_contained)
        out.push_back(p);
}

void polyLineS::collectContainer(std::vector<polyLineS*>& out) const
{
    if (isContained())
        out.push_back(_container);
}

polyLineS* polyLineS::convertHoleClass(polyLineS* hole)
{
    if (hole == nullptr || hole->_container != this)
        return nullptr;
    auto* replacement = dynamic_cast<polyLineS*>(cloneWithoutSegments());
    if (replacement == nullptr)
        return nullptr;
    replacement->deleteContained();
    replacement->_container = replacement;
    // The box data and segments of the hole.
    replacement->setStoredLayer(hole->getStoredLayer());
    replacement->flagByte = hole->flagByte;
    std::vector<Line*> taken;
    for (int32_t i = 0; i < hole->getSegmentCount(); ++i)
        if (Line* s = hole->segmentAt(i))
            taken.push_back(s);
    for (Line* s : taken)
        hole->detachSegment(s, false);
    for (Line* s : taken)
        replacement->appendSegment(s);
    replacement->setClosed(hole->isClosed());
    // Its place in the chain.
    polyLineS* previous = hole->findPrevious();
    replacement->_contained = hole->_contained;
    replacement->_container = this;
    if (previous != nullptr)
        previous->_contained = replacement;
    hole->_contained = nullptr;
    hole->_container = hole;
    // Its place in the picture.
    picture* owner = hole->getPicture();
    const int32_t sequence = hole->getSequence();
    if (owner != nullptr && sequence >= 0) {
        owner->removeCADObject(hole, false);
        if (owner->addCADObject(replacement, sequence, false) < 0)
            owner->addCADObject(replacement, -1, false);
    }
    delete hole;
    polyLine::invalidateCaches();
    return replacement;
}

void polyLineS::normalizeHoleChains(const std::vector<CADObject*>& objects)
{
    for (CADObject* object : objects) {
        auto* outline = dynamic_cast<polyLineS*>(object);
        if (outline == nullptr || !outline->isOutermost())
            continue;
        std::vector<polyLineS*> holes;
        outline->collectHoles(holes);
        for (polyLineS* hole : holes) {
            polyLineS* kept = hole;
            if (typeid(*hole) != typeid(*outline))
                kept = outline->convertHoleClass(hole);
            if (kept != nullptr && kept->getSignedArea() > 0.0)
                kept->reverse(false);
        }
    }
}

// ---- the outline's own operations ---------------------------------------------------------

void polyLineS::takeOver(polyLineS& other)
{
    if (&other == this)
        return;
    std::vector<std::pair<int32_t, Line*>> taken;
    for (int32_t i = 0; i < other.getSegmentCount(); ++i)
        if (Line* s = other.segmentAt(i))
            taken.emplace_back(i, s);
    for (auto& [index, s] : taken)
        other.detachSegment(s, true);
    for (auto& [index, s] : taken)
        if (insertSegment(s, index) < 0 && appendSegment(s) < 0)
            delete s;
    setClosed(other.isClosed());
    const bool otherWasOutermost = other.isOutermost();
    if (otherWasOutermost && _contained != nullptr)
        deleteContained();
    polyLineS* chain = other._contained;
    other._contained = nullptr;
    other.polyLine::invalidateCaches();
    if (otherWasOutermost) {
        setContained(chain, true);
        for (polyLineS* p = chain; p != nullptr; p = p->_contained)
            p->_container = this;
    } else {
        // A hole hands over its place behind it: this outline is no part of
        // that chain, so the rest of the chain stays with the other.
        other._contained = chain;
    }
    setStoredLayer(other.getStoredLayer());
}

namespace
{
std::vector<SegmentGeometry> curvesOf(const polyLine& p)
{
    std::vector<SegmentGeometry> out;
    for (int32_t i = 0; i < p.getSegmentCount(); ++i) {
        const Line* s = p.segmentAt(i);
        if (s == nullptr)
            continue;
        if (const auto* arc = dynamic_cast<const cirArc*>(s)) {
            const ArcGeometry& g = arc->getGeometry();
            out.push_back(SegmentGeometry::makeArc(s->getStart(), s->getEnd(), g.center, g.isCounterClockwise()));
        } else {
            out.push_back(SegmentGeometry::makeLine(s->getStart(), s->getEnd()));
        }
    }
    return out;
}
} // namespace

bool outlineBoundariesMeet(const polyLine& a, const polyLine& b)
{
    const std::vector<SegmentGeometry> ca = curvesOf(a);
    const std::vector<SegmentGeometry> cb = curvesOf(b);
    const double tol = kDcelPointTolerance;
    for (const SegmentGeometry& x : ca)
        for (const SegmentGeometry& y : cb) {
            if (!x.box().overlaps(y.box(), tol))
                continue;
            if (!x.intersect(y, tol).empty() || x.containsPoint(y.start(), tol) || y.containsPoint(x.start(), tol))
                return true;
        }
    return false;
}

bool outlinesIntersect(const polyLine& a, const polyLine& b)
{
    const Line* fa = a.getFirstEdge();
    const Line* fb = b.getFirstEdge();
    if (fa == nullptr || fb == nullptr)
        return false;
    if (outlineBoundariesMeet(a, b))
        return true;
    // No boundary contact: one lies inside the other or they are apart.
    return a.isPointInside(fb->getStart()) || b.isPointInside(fa->getStart());
}

bool polyLineS::hasOverlappingHoles() const
{
    if (!isUserDefined())
        return false;
    static const int16_t kinds[] = {46,  47,  48,  49,  50,  53,  95,  108, 109, 119, 196, 197, 202, 203,
                                    205, 209, 254, 255, 260, 261, 263, 269, 271, 277, 287, 290};
    bool listed = false;
    for (int16_t k : kinds)
        listed = listed || k == which();
    if (!listed)
        return false;
    std::vector<polyLineS*> holes;
    _container->collectHoles(holes);
    for (size_t i = 0; i < holes.size(); ++i)
        for (size_t j = i + 1; j < holes.size(); ++j)
            if (outlinesIntersect(*holes[i], *holes[j]))
                return true;
    return false;
}

int32_t polyLineS::cleanUpOutline()
{
    if (hasOverlappingHoles())
        MessagingSystem::instance().reportCode(__FILE__, __LINE__, warningKind, overlapMessageCode());
    return 0;
}

void polyLineS::cleanUp(int32_t flags)
{
    cleanUpOutline();
    polyLine::cleanUp(flags);
}

// ---- polyLine operations ------------------------------------------------------------------

bool polyLineS::isPointInArea(const Location& point) const
{
    if (!isPointInside(point))
        return false;
    for (const polyLineS* p = getFirstHole(); p != nullptr; p = p->_contained)
        if (p->isPointInside(point))
            return false;
    return true;
}

int32_t polyLineS::find(FindInfoQuery& query)
{
    int32_t found = polyLine::find(query);
    if (!isOutermost())
        return found;
    for (polyLineS* hole = _contained; hole != nullptr; hole = hole->_contained) {
        FindInfoResult answer(query.result.object);
        FindInfoQuery holeQuery(query.parameters, answer);
        if (hole->polyLine::find(holeQuery) == 0 || answer.distance == DBL_MAX)
            continue;
        if (found == 0 || std::fabs(answer.distance) < std::fabs(query.result.distance)) {
            query.result = answer;
            found = 1;
        }
    }
    return found;
}

void polyLineS::deleteSegments()
{
    polyLine::deleteSegments();
    if (isOutermost())
        deleteContained();
}

void polyLineS::invalidateCaches()
{
    if (isContained() && _container != nullptr)
        _container->polyLine::invalidateCaches();
    polyLine::invalidateCaches();
}

void polyLineS::stretch(double origin, double factor, double target)
{
    polyLine::stretch(origin, factor, target);
    if (isOutermost())
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            p->polyLine::stretch(origin, factor, target);
}

void polyLineS::deleteSegmentOwnerData()
{
    // Along the chain behind this outline, without recursion.
    for (polyLineS* p = this; p != nullptr; p = p->_contained)
        p->polyLine::deleteSegmentOwnerData();
}

void polyLineS::deleteOtherOwnerData(int32_t kind)
{
    for (polyLineS* p = this; p != nullptr; p = p->_contained)
        p->polyLine::deleteOtherOwnerData(kind);
}

void polyLineS::moveBy(const Location3& vector)
{
    polyLine::moveBy(vector);
    if (isOutermost())
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            p->moveHole(vector);
}

void polyLineS::offsetBy(const Direction2D& offset)
{
    // The own segments only: the holes are offset once, below (the
    // polyline's offset goes through the virtual move, which would move
    // the holes as well).
    polyLine::moveBy(Location3(offset.dx(), offset.dy(), 0.0));
    if (isOutermost())
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            p->offsetBy(offset);
}

void polyLineS::transformBy(const transform& t)
{
    polyLine::transformBy(t);
    if (isOutermost())
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            p->polyLine::transformBy(t);
}

void polyLineS::scaleBy(const Location& about, double xFactor, double yFactor)
{
    polyLine::scaleBy(about, xFactor, yFactor);
    if (isOutermost())
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            p->polyLine::scaleBy(about, xFactor, yFactor);
}

void polyLineS::mirror(const Segment2D& line)
{
    polyLine::mirror(line);
    if (isOutermost())
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            p->polyLine::mirror(line);
}

void polyLineS::setPicture(picture* owner, bool notify)
{
    polyLine::setPicture(owner, notify);
    if (isOutermost())
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            p->polyLine::setPicture(owner, notify);
}

void polyLineS::detachFromPicture(picture* owner, bool notify)
{
    if (isOutermost() && owner != nullptr)
        for (polyLineS* p = _contained; p != nullptr; p = p->_contained)
            if (p->getPicture() == owner && p->getSequence() >= 0)
                owner->removeCADObject(p, notify);
    polyLine::detachFromPicture(owner, notify);
}

// ---- the record ---------------------------------------------------------------------------

baseIOStream& polyLineS::read(baseIOStream& stream)
{
    polyLine::read(stream);
    // Before version 926 the flag is bit 0 of the box part's option word.
    readChainFields(stream, static_cast<uint8_t>(getLegacyOptionWord() & 0x01));
    const int32_t v = stream.getVersion();
    if (v <= 660 && (v <= 403 ? legacyValues[1] == 0 : isContained()))
        setFillStyle(0);
    return stream;
}

baseIOStream& polyLineS::write(baseIOStream& stream) const
{
    polyLine::write(stream);
    writeChainFields(stream);
    return stream;
}

void polyLineS::readChainFields(baseIOStream& stream, uint8_t legacyBoxFlags)
{
    const int32_t v = stream.getVersion();
    if (v <= 403) {
        stream.read4(legacyValues[0]);
        stream.read4(legacyValues[1]);
    }
    if (v < 900) {
        stream.skip(4);
    } else if (v <= 1238) {
        stream.skip(8);
    }
    if (v >= 926) {
        uint8_t b = 0;
        stream.read1(b);
        setUserDefined(b != 0);
    } else {
        setUserDefined((legacyBoxFlags & 0x01) != 0);
    }
    if (v >= 404) {
        uint8_t hasHole = 0;
        stream.read1(hasHole);
        if (gChainDepth > 0) {
            // A hole: the outer outline's loop reads the next hole.
            gNextHolePending = hasHole == 1;
            return;
        }
        ChainDepthScope scope;
        polyLineS* last = this;
        while (last->_contained != nullptr)
            last = last->_contained;
        int32_t count = 0;
        while (hasHole == 1) {
            if (++count > maxStoredHoles)
                throw baseIOStream::badData;
            int16_t type = 0;
            stream.read2(type);
            if (v <= 484 && type == 213)
                type = 255;
            lobject* object = createObjectByType(type, stream.getDocument());
            auto* hole = dynamic_cast<polyLineS*>(object);
            if (hole == nullptr) {
                QV_DEBUG_TRACE(traceHoleNotOutline);
                if (object != nullptr && !isSharedNullObject(object))
                    delete object;
                // The hole's record cannot be skipped without its reader.
                throw baseIOStream::badData;
            }
            last->setContained(hole, true);
            hole->setPicture(getPicture(), true);
            hole->_container = _container;
            hole->polyLine::invalidateCaches();
            gNextHolePending = false;
            hole->read(stream);
            hasHole = gNextHolePending ? 1 : 0;
            gNextHolePending = false;
            if (getSequence() < 0) {
                hole->setSequence(-1);
            } else if (hole->getSequence() >= 0) {
                const int32_t stored = hole->getSequence();
                hole->setSequence(-1);
                picture* owner = getPicture();
                if (owner == nullptr)
                    report(__FILE__, __LINE__, "getPicture() != NULL");
                else if (owner->addCADObject(hole, stored, true) < 0)
                    owner->addCADObject(hole, -1, true);
            }
            last = hole;
        }
    }
}

void polyLineS::writeChainFields(baseIOStream& stream) const
{
    stream.write1(static_cast<uint8_t>(isUserDefined() ? 1 : 0));
    polyLineS* hole = nextWritten(_contained);
    stream.write1(static_cast<uint8_t>(hole != nullptr ? 1 : 0));
    if (gChainDepth > 0)
        return; // a hole: the outer outline's loop writes the next hole
    ChainDepthScope scope;
    while (hole != nullptr) {
        if (which() != 52 && getPicture() != nullptr && getSequence() >= 0 && hole->getSequence() < 0)
            QV_DEBUG_TRACE(traceHoleWithoutSequence);
        if (typeid(*hole) != typeid(*this))
            report(__FILE__, __LINE__, "typeid(*contained) == typeid(*this)");
        stream.write2(hole->which());
        hole->write(stream);
        hole = nextWritten(hole->_contained);
    }
}

void polyLineS::readTrailingRecords(pictIO& file)
{
    polyLine::readTrailingRecords(file);
    if (file.getVersion() < 404)
        linkLegacyChain();
}

void polyLineS::resetLegacyChain()
{
    gLastLegacyLinked = nullptr;
}

void polyLineS::linkLegacyChain()
{
    if (legacyValues[1] == 0) {
        // Only an outline read just before into the same picture, at the
        // end of its chain, takes the hole: an outline left over from
        // another file must never come to own it.
        const bool linkable = gLastLegacyLinked != nullptr && gLastLegacyLinked != this &&
                              gLastLegacyLinked->getPicture() == getPicture() &&
                              gLastLegacyLinked->_contained == nullptr && _contained == nullptr;
        if (!linkable) {
            MessagingSystem::instance().reportCode(__FILE__, __LINE__, errorKind,
                                                   static_cast<int32_t>(msgLegacyHoleWithoutOutline));
        } else {
            gLastLegacyLinked->_contained = this;
            _container = gLastLegacyLinked->_container;
            _container->polyLine::invalidateCaches();
        }
    }
    gLastLegacyLinked = this;
}
