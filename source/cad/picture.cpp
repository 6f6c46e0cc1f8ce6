#include "cad/picture.h"


#include <algorithm>
#include <cmath>
#include <limits>
#include <map>

#include "cad/FindInfo.h"
#include "cad/LegacyCadReader.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "drawing/drawingContext.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "geometry/BoundingBox3D.h"
#include "geometry/DraftUnits.h"
#include "geometry/NumberText.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/nullObject.h"
#include "objectmodel/pictIO.h"
#include "polygons/polyLine.h"
#include "printing/pictframe.h"
#include "geometry/devTrans.h"

#include <wx/app.h>
#include <wx/gdicmn.h>

namespace
{
// The objects that belong to a picture but have no slot in its list.
std::map<const picture*, std::vector<CADObject*>>& pendingRegistry()
{
    static std::map<const picture*, std::vector<CADObject*>> registry;
    return registry;
}

// The outline type ids that the pick search treats as areas.
bool isOutlineType(int16_t type)
{
    static constexpr int16_t types[] = {36,  42,  46,  47,  48,  49,  50,  53,  56,  95,  108,
                                        109, 119, 196, 197, 202, 203, 205, 209, 254, 255, 260,
                                        261, 263, 269, 271, 273, 277, 287, 290, 297};
    return std::find(std::begin(types), std::end(types), type) != std::end(types);
}

// Screen pixels per model inch at the scale of the views' transform; 1
// until a view sets it.
double gPictureScale = 1.0;

double screenPixelsPerInch()
{
    const wxAppConsole* app = wxAppConsole::GetInstance();
    if (app == nullptr || !app->IsGUI())
        return 96.0;
    const wxSize ppi = wxGetDisplayPPI();
    return ppi.y > 0 ? ppi.y : 96.0;
}
} // namespace

// ---- picture scale ------------------------------------------------------------------------

void picture::setPictureScale(const devTrans& conversion)
{
    const double scale = conversion.getAbsScale();
    if (scale == 0.0 || !std::isfinite(scale)) {
        QV_DEBUG_TRACE(msgNoPickScale);
        return;
    }
    gPictureScale = screenPixelsPerInch() / scale;
}

double picture::getPictureScale()
{
    return gPictureScale;
}

// ---- construction -------------------------------------------------------------------------

picture::picture(basePlan* owner) : mOwner(owner)
{
    setDefaults();
}

picture::picture(const picture& other) : BoxInterface(other), LayerOwner(), mOwner(other.mOwner)
{
    copyContentFrom(other);
}

picture::~picture()
{
    deleteListedObjects();
    // The pending objects belong to the picture as well: they go with it.
    auto found = pendingRegistry().find(this);
    if (found != pendingRegistry().end()) {
        std::vector<CADObject*> pending = std::move(found->second);
        pendingRegistry().erase(found);
        for (CADObject* object : pending) {
            if (object == nullptr || object->getPicture() != this)
                continue;
            object->setPicture(nullptr, false);
            delete object;
        }
    }
}

int16_t picture::which() const
{
    return typeId;
}

lobject* picture::copy() const
{
    return new picture(*this);
}

basePlan* picture::getBasePlanPtr() const
{
    return dynamic_cast<plan*>(mOwner) != nullptr ? mOwner : nullptr;
}

const layerGroup* picture::getLayerGroup() const
{
    const Document* document = mOwner != nullptr ? mOwner->getDocPtr() : nullptr;
    return document != nullptr ? document->getLayerGroup() : nullptr;
}

layerGroup* picture::getLayerGroup()
{
    Document* document = mOwner != nullptr ? mOwner->getDocPtr() : nullptr;
    return document != nullptr ? document->getLayerGroup() : nullptr;
}

LengthFormat picture::makeDefaultLengthFormat() const
{
    if (metricUnits != 0)
        return displayLengthFormat(0);
    LengthFormat format = displayLengthFormat(1);
    format.primaryUnit.assign(1, '\'');
    format.secondaryUnit = (mOptions & 2) != 0 ? std::string() : std::string("\"");
    format.twoUnits = (mOptions & 2) == 0;
    format.denominator = 16;
    return format;
}

void picture::setDefaults()
{
    mCurrentPoint = nullptr;
    mNorthAngle = defaultNorthAngle;
    mLabelTextSize = static_cast<int16_t>(4 * draftInch);
    mOptions = 0;
    mLengthFormat = makeDefaultLengthFormat();
    validateSheetFrame();
}

std::string picture::formatLength(double length) const
{
    return mLengthFormat.format(length);
}

void picture::deleteListedObjects()
{
    // Each object leaves the list before it is deleted, so that its
    // destructor does not come back to the list.
    const int32_t slots = static_cast<int32_t>(mCadList.getPtrVector().size());
    for (int32_t index = slots - 1; index >= 0; --index) {
        CADObject* object = mCadList.at(index);
        if (object == nullptr)
            continue;
        mCadList.setAt(index, nullptr);
        object->setSequence(-1);
        object->setPicture(nullptr, false);
        delete object;
    }
    mCadList.clear();
    mPoints.clear();
    mCurrentPoint = nullptr;
}

void picture::clear(bool keepSettings)
{
    deleteListedObjects();
    if (!keepSettings)
        setDefaults();
}

void picture::copyContentFrom(const picture& source)
{
    if (&source == this)
        return;
    deleteListedObjects();
    const int32_t slots = static_cast<int32_t>(source.mCadList.getPtrVector().size());
    for (int32_t index = 0; index < slots; ++index) {
        CADObject* original = source.mCadList.at(index);
        if (original == nullptr)
            continue;
        lobject* copied = original->copy();
        auto* object = dynamic_cast<CADObject*>(copied);
        if (object == nullptr) {
            delete copied;
            continue;
        }
        object->setSequence(-1);
        const int32_t slot = mCadList.add(object);
        object->setSequence(slot);
        object->setPicture(this, true);
    }
    mCurrentPoint = source.mCurrentPoint;
    mNorthAngle = source.mNorthAngle;
    mLabelTextSize = source.mLabelTextSize;
    mOptions = source.mOptions;
    mSheetFrameIndex = source.mSheetFrameIndex;
    mLengthFormat = source.mLengthFormat;
}

// ---- the CAD list -------------------------------------------------------------------------

int32_t picture::countObjects() const
{
    int32_t count = 0;
    for (CADObject* object : mCadList.getPtrVector()) {
        if (object != nullptr)
            ++count;
    }
    return count;
}

void picture::renumberCompacted()
{
    mCadList.compact();
    const int32_t slots = static_cast<int32_t>(mCadList.getPtrVector().size());
    for (int32_t index = 0; index < slots; ++index) {
        if (CADObject* object = mCadList.at(index))
            object->setSequence(index);
    }
}

int32_t picture::insertAt(CADObject* object, int32_t index)
{
    if (object == nullptr || object->getSequence() != -1 || index < 0)
        return -1;
    if (mCadList.at(index) == nullptr) {
        if (index >= maxSlots)
            return -1;
        mCadList.setAt(index, object);
        object->setSequence(index);
        return index;
    }
    mCadList.insertBefore(index, object);
    renumberCompacted();
    return index;
}

int32_t picture::detachAt(int32_t index)
{
    if (index < 0 || index >= static_cast<int32_t>(mCadList.getPtrVector().size()))
        return -1;
    if (CADObject* object = mCadList.at(index)) {
        object->setSequence(-1);
        mCadList.setAt(index, nullptr);
    }
    return index;
}

int32_t picture::detach(CADObject* object)
{
    if (object == nullptr)
        return -1;
    const int32_t sequence = object->getSequence();
    CADObject* held = mCadList.at(sequence);
    if (held != nullptr && held != object)
        return -1;
    return detachAt(sequence);
}

void picture::setSize(int32_t n)
{
    if (n < 0)
        n = 0;
    const int32_t slots = static_cast<int32_t>(mCadList.getPtrVector().size());
    for (int32_t index = slots - 1; index >= n; --index) {
        CADObject* object = mCadList.at(index);
        if (object == nullptr)
            continue;
        mCadList.setAt(index, nullptr);
        object->setSequence(-1);
        object->setPicture(nullptr, false);
        delete object;
    }
    mCadList.resize(n);
}

int32_t picture::addCADObject(CADObject* object, int32_t index, bool notify)
{
    if (object == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "obj != NULL");
        return -1;
    }
    if (index >= 0) {
        insertAt(object, index);
    } else if (object->getSequence() == -1) {
        const int32_t slot = mCadList.getFirstFree();
        if (slot >= maxSlots)
            return -1;
        mCadList.setAt(slot, object);
        object->setSequence(slot);
    }
    return object->attachToPicture(this, notify);
}

void picture::addCADObject(lobject* object)
{
    auto* cad = dynamic_cast<CADObject*>(object);
    if (cad == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "obj != NULL");
        return;
    }
    addCADObject(cad, -1, true);
}

int32_t picture::removeCADObject(CADObject* object, bool notify)
{
    if (object == nullptr)
        return -1;
    const int32_t sequence = object->getSequence();
    int32_t index = -1;
    if (sequence >= 0 && mCadList.at(sequence) == object)
        index = detachAt(sequence);
    else
        index = detach(object);
    object->detachFromPicture(this, notify);
    return index;
}

void picture::removeCADObjectAt(int32_t index)
{
    CADObject* object = mCadList.at(index);
    if (object == nullptr)
        return;
    removeCADObject(object, true);
    delete object;
}

void picture::relistOutlineSegments()
{
    // Segments of closed outlines with holes that are waiting without a
    // place are listed in the CAD list themselves.
    std::vector<Line*> waiting;
    for (CADObject* object : mCadList.getPtrVector()) {
        polyLine* outline = object != nullptr ? object->asPolyLine() : nullptr;
        if (outline == nullptr || !outline->isPolyLineS())
            continue;
        for (int32_t index = 0; index < outline->getSegmentCount(); ++index) {
            Line* segment = outline->segmentAt(index);
            if (segment != nullptr && segment->getSequence() == -1)
                waiting.push_back(segment);
        }
    }
    for (Line* segment : waiting) {
        removePending(this, segment);
        addCADObject(segment, -1, true);
    }
}

// ---- pending registry ---------------------------------------------------------------------

int32_t picture::registerPending(picture* owner, CADObject* object)
{
    if (object == nullptr || owner == nullptr)
        return 0;
    object->setSequence(-1);
    object->setPicture(owner, true);
    std::vector<CADObject*>& pending = pendingRegistry()[owner];
    const auto previous = static_cast<int32_t>(pending.size());
    pending.push_back(object);
    return previous;
}

void picture::removePending(picture* owner, CADObject* object)
{
    auto found = pendingRegistry().find(owner);
    if (found == pendingRegistry().end())
        return;
    std::replace(found->second.begin(), found->second.end(), object, static_cast<CADObject*>(nullptr));
}

size_t picture::pendingCount(const picture* owner)
{
    auto found = pendingRegistry().find(owner);
    if (found == pendingRegistry().end())
        return 0;
    return static_cast<size_t>(std::count_if(found->second.begin(), found->second.end(),
                                             [](const CADObject* object) { return object != nullptr; }));
}

void picture::flushPending(picture* owner)
{
    if (owner == nullptr)
        return;
    auto found = pendingRegistry().find(owner);
    if (found != pendingRegistry().end()) {
        std::vector<CADObject*> pending = std::move(found->second);
        pendingRegistry().erase(found);
        SparsePtrArray<CADObject*>& list = owner->mCadList;
        int32_t next = static_cast<int32_t>(list.getPtrVector().size());
        for (CADObject* object : pending) {
            if (object == nullptr)
                continue;
            const int32_t sequence = object->getSequence();
            if (sequence >= 0 && list.at(sequence) == object)
                continue;
            object->setSequence(-1);
            while (list.at(next) != nullptr)
                ++next;
            if (next >= maxSlots)
                break;
            list.setAt(next, object);
            object->setSequence(next);
        }
    }
    owner->validateSheetFrame();
}

void picture::putAsidePendingContent()
{
    const int32_t slots = static_cast<int32_t>(mCadList.getPtrVector().size());
    std::vector<CADObject*> aside;
    for (int32_t index = 0; index < slots; ++index) {
        CADObject* object = mCadList.at(index);
        if (object == nullptr)
            continue;
        object->setSequence(-1);
        aside.push_back(object);
    }
    mCadList.clear();
    for (CADObject* object : aside) {
        if (object->which() == sheetFrameType) {
            object->setPicture(nullptr, false);
            delete object;
        } else {
            registerPending(this, object);
        }
    }
    mSheetFrameIndex = -1;
}

// ---- sheet frame --------------------------------------------------------------------------

pictframe* picture::getSheetFrame()
{
    auto* frame = dynamic_cast<pictframe*>(mCadList.at(mSheetFrameIndex));
    if (frame == nullptr) {
        validateSheetFrame();
        frame = dynamic_cast<pictframe*>(mCadList.at(mSheetFrameIndex));
    }
    if (frame == nullptr)
        throw ArtException(__FILE__, __LINE__, 272000002, "The sheet frame is missing.");
    return frame;
}

void picture::ensureSheetFrame()
{
    validateSheetFrame();
    if (dynamic_cast<pictframe*>(mCadList.at(mSheetFrameIndex)) != nullptr)
        return;
    auto frame = std::make_unique<pictframe>();
    frame->setBoxAxis(Segment2D(Location(0.0, 0.0), Direction2D(0.0, -1.0, 1.0)));
    frame->setWidth(0.0);
    pictframe* made = frame.get();
    addCADObject(made, -1, true);
    (void)frame.release();
    mSheetFrameIndex = made->getSequence();
    if (mSheetFrameIndex < 0)
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "pSheetFrameID >= 0");
}

pictframe* picture::getOrCreateSheetFrame()
{
    validateSheetFrame();
    if (auto* frame = dynamic_cast<pictframe*>(mCadList.at(mSheetFrameIndex)))
        return frame;
    ensureSheetFrame();
    return dynamic_cast<pictframe*>(mCadList.at(mSheetFrameIndex));
}

void picture::copySheetFrameFrom(const pictframe& frame)
{
    pictframe* own = getOrCreateSheetFrame();
    if (own != nullptr && own != &frame)
        own->copyFrom(frame);
}

const pictframe& picture::getFrame()
{
    pictframe* frame = getOrCreateSheetFrame();
    if (frame == nullptr)
        throw ArtException(__FILE__, __LINE__, 272000002, "The sheet frame is missing.");
    return *frame;
}

void picture::setFrame(const pictframe& frame)
{
    copySheetFrameFrom(frame);
}

void picture::validateSheetFrame()
{
    CADObject* current = mCadList.at(mSheetFrameIndex);
    if (current != nullptr && current->which() == sheetFrameType)
        return;
    const int32_t slots = static_cast<int32_t>(mCadList.getPtrVector().size());
    for (int32_t index = 0; index < slots; ++index) {
        CADObject* object = mCadList.at(index);
        if (object == nullptr || object->which() != sheetFrameType)
            continue;
        if (mCadList.at(object->getSequence()) != object)
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1,
                                                        "pf == getCADList().at(pf->getSequence())");
        mSheetFrameIndex = object->getSequence();
        return;
    }
}

// ---- drawing order ------------------------------------------------------------------------

void picture::collectByEditCategory(drawingContext& ctx, int32_t category, std::vector<lobject*>& objects) const
{
    for (CADObject* object : mCadList.getPtrVector()) {
        if (object == nullptr || object->getEditCategory() != category)
            continue;
        if (!object->isVisibleIn(ctx) || !planAcceptsObject(mOwner, *object, true))
            continue;
        objects.push_back(object);
    }
}

void picture::collectByCategoryGroup(drawingContext& ctx, bool skipPoints, bool subSymbols, int32_t group,
                                     std::vector<lobject*>& objects) const
{
    auto categories = [&](int32_t first, int32_t last) {
        for (int32_t category = first; category <= last; ++category)
            collectByEditCategory(ctx, category, objects);
    };
    switch (group) {
    case 0:
        categories(1, 3);
        break;
    case 1:
        categories(4, 10);
        break;
    case 2:
        if (mOwner != nullptr) {
            for (lobject* object : mOwner->getOwnedList()) {
                if (object == nullptr)
                    continue;
                const bool shown = subSymbols ? ctx.isLayerDisplayed(object->getLayer()) : object->isVisibleIn(ctx);
                if (shown)
                    objects.push_back(object);
            }
            for (lobject* object : mOwner->getLinkedObjectList()) {
                if (object != nullptr && object->isVisibleIn(ctx) && planAcceptsObject(mOwner, *object, true))
                    objects.push_back(object);
            }
        }
        categories(11, 13);
        // The CAD points of the picture come last; the point markers are
        // kept with their own class.
        (void)skipPoints;
        break;
    default:
        collectByCategoryGroup(ctx, skipPoints, subSymbols, 0, objects);
        collectByCategoryGroup(ctx, skipPoints, subSymbols, 1, objects);
        collectByCategoryGroup(ctx, skipPoints, subSymbols, 2, objects);
        break;
    }
}

void picture::drawInCategoryOrder(drawingContext& ctx, int32_t group) const
{
    std::vector<lobject*> objects;
    objects.reserve(mCadList.getPtrVector().size() + mPoints.size() +
                    (mOwner != nullptr ? mOwner->getOwnedList().size() + mOwner->getLinkedObjectList().size() : 0));
    collectByCategoryGroup(ctx, false, ctx.skipsSubSymbols(), group, objects);
    drawObjects(ctx, objects);
}

void picture::drawObjects(drawingContext& ctx, const std::vector<lobject*>& objects)
{
    for (lobject* object : objects)
        object->drawPlain(ctx);
}

long roundToLong(double value, bool report)
{
    constexpr double largest = static_cast<double>(std::numeric_limits<long>::max());
    constexpr double smallest = static_cast<double>(std::numeric_limits<long>::min());
    const double rounded = value >= 0.0 ? std::floor(value + 0.5) : std::ceil(value - 0.5);
    if (std::isnan(rounded) || rounded >= largest || rounded < smallest) {
        if (report)
            MessagingSystem::instance().assertCode(__FILE__, __LINE__, 314004325);
        if (std::isnan(rounded))
            return 0;
        return rounded >= largest ? std::numeric_limits<long>::max() : std::numeric_limits<long>::min();
    }
    return static_cast<long>(rounded);
}

// ---- extent and picking -------------------------------------------------------------------

void picture::getExtent(drawingContext* ctx, BoundingBox3D& box) const
{
    for (CADObject* object : mCadList.getPtrVector()) {
        if (object == nullptr)
            continue;
        if (!LayerOwner::isLayerDisplayed(object->getLayer()))
            continue;
        object->getExtent(ctx, box);
    }
}

std::vector<FindInfoResult>& picture::findInCadList(FindInfoParameters& parameters)
{
    FindInfoParameters copy = parameters;
    for (CADObject* object : mCadList.getPtrVector()) {
        if (object != nullptr)
            copy.consider(object);
    }
    return parameters.getResults();
}

int32_t picture::pickNearest(FindInfoParameters& parameters, FindInfoResult& result)
{
    const double tolerance = Line::getPickTolerance();
    result = FindInfoResult();
    result.distance = tolerance;
    result.hitCode = 3;
    if (parameters.layers == nullptr)
        parameters.layers = getLayerSet();

    std::vector<FindInfoResult>& candidates = findInCadList(parameters);
    if (!parameters.includeLocked) {
        std::erase_if(candidates, [](const FindInfoResult& entry) {
            const auto* cad = dynamic_cast<const CADObject*>(entry.object);
            if (cad == nullptr || !cad->getFlag5())
                return false;
            const int16_t type = cad->which();
            return type != 31 && type != 40;
        });
    }

    auto atTolerance = [tolerance](const FindInfoResult& entry) {
        return std::fabs(entry.distance - tolerance) < 0.0001;
    };
    auto onDefaultLayer = [](const FindInfoResult& entry) {
        return entry.object != nullptr && entry.object->getLayer() == 0;
    };
    auto insideOutline = [](const FindInfoResult& entry) {
        return entry.object != nullptr && isOutlineType(entry.object->which()) && entry.distance < 0.0;
    };
    auto outsideOutline = [](const FindInfoResult& entry) {
        return entry.object != nullptr && isOutlineType(entry.object->which()) && entry.distance > 0.0;
    };

    const size_t count = candidates.size();
    for (size_t i = 0; i < count; ++i) {
        const bool iDefault = onDefaultLayer(candidates[i]);
        const bool iInside = insideOutline(candidates[i]);
        const bool iAtTolerance = atTolerance(candidates[i]);
        if (iDefault && !iInside)
            continue;
        bool ended = false;
        for (size_t j = i + 1; j < count; ++j) {
            const bool jAtTolerance = atTolerance(candidates[j]);
            if (iAtTolerance && !jAtTolerance) {
                std::swap(candidates[i], candidates[j]);
                continue;
            }
            if (!iAtTolerance && jAtTolerance)
                continue;
            const bool jDefault = onDefaultLayer(candidates[j]);
            if ((jDefault && !iDefault) || (outsideOutline(candidates[j]) && iInside && (jDefault || !iDefault))) {
                std::swap(candidates[i], candidates[j]);
                ended = true;
                break;
            }
        }
        if (!ended)
            break;
    }

    if (candidates.empty())
        return 0;
    result = candidates.front();
    candidates.erase(candidates.begin());
    return 1;
}

// ---- the record ---------------------------------------------------------------------------

baseIOStream& picture::write(baseIOStream& stream) const
{
    stream.write2(formatVersion);
    BoxInterface::write(stream);
    stream.write4(static_cast<int32_t>(mCadList.getPtrVector().size()));
    stream.write4(-1);
    stream.write4(mSheetFrameIndex);
    stream.write4(mNorthAngle);
    stream.write2(mLabelTextSize);
    stream.write2(static_cast<int16_t>(mOptions));
    mLengthFormat.write(stream);
    const int32_t numItems = countObjects();
    stream.write4(numItems);
    int32_t i = 0;
    for (CADObject* object : mCadList.getPtrVector()) {
        if (object == nullptr)
            continue;
        writeObject(object, stream, true);
        ++i;
    }
    if (numItems != i)
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "numItems == i");
    return stream;
}

void picture::placeReadObject(CADObject* object)
{
    const int32_t recorded = object->getSequence();
    object->setSequence(-1);
    // An object without a recorded index waits for a free slot.
    if (recorded < 0) {
        registerPending(this, object);
        return;
    }
    // A recorded index far beyond the objects of the record would make the
    // list enormous: such an object waits with the pending ones.
    if (recorded < maxSlots && mCadList.at(recorded) == nullptr)
        addCADObject(object, recorded, true);
    else
        registerPending(this, object);
}

void picture::readObjects(baseIOStream& stream, int32_t version)
{
    int32_t count = 0;
    stream.read4(count);
    if (count < 0 || count > maxSlots)
        throw baseIOStream::badData;
    const size_t items = stream.checkCount(count, 2);
    for (size_t item = 0; item < items; ++item) {
        lobject* created = createObjectFromStream(stream, true);
        if (created == nullptr)
            throw baseIOStream::badData;
        if (isSharedNullObject(created) || created->which() == -1) {
            deleteReadObject(created);
            continue;
        }
        auto* object = dynamic_cast<CADObject*>(created);
        if (object == nullptr) {
            // Not a drafting object: its body is read and dropped.
            try {
                readObjectBody(stream, created, true);
            } catch (baseIOStream::exception e) {
                delete created;
                if (e == baseIOStream::abortRead)
                    throw;
                continue;
            } catch (...) {
                delete created;
                throw;
            }
            delete created;
            continue;
        }
        object->setPicture(this, true);
        try {
            readObjectBody(stream, object, true);
        } catch (baseIOStream::exception e) {
            object->setSequence(-1);
            object->setPicture(nullptr, true);
            delete object;
            if (e == baseIOStream::abortRead || !stream.isFileStream())
                throw;
            continue;
        } catch (...) {
            object->setSequence(-1);
            object->setPicture(nullptr, true);
            delete object;
            throw;
        }
        placeReadObject(object);
    }
    relistOutlineSegments();
    (void)version;
}

void picture::readLegacyObjects(pictIO& recordFile)
{
    if (recordFile.getVersion() > 484)
        return;
    mCadList.count();
    // The records end with the end-of-block record; a damaged file that
    // never ends them is stopped at the most objects a picture holds.
    for (int32_t read = 0; read < maxSlots; ++read) {
        CADObject* object = nullptr;
        if (!readLegacyCadRecord(recordFile, object, this))
            break;
        if (object == nullptr)
            continue;
        object->setPicture(this, true);
        placeReadObject(object);
    }
    relistOutlineSegments();
}

baseIOStream& picture::read(baseIOStream& stream)
{
    putAsidePendingContent();

    int32_t v = stream.getVersion();
    if (v == -1 || v > 234) {
        int16_t version = 0;
        stream.read2(version);
        if (v == -1) {
            stream.setVersion(version);
            v = version;
        } else if (version != v) {
            MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "s.getVersion() == version");
        }
    }
    int32_t slots = 0;
    if (v < 300) {
        stream.skip(4);
        int16_t count = 0;
        stream.read2(count);
        slots = count;
        stream.skip(142);
    }
    BoxInterface::read(stream);
    if (v >= 300) {
        if (v >= 543) {
            stream.read4(slots);
        } else {
            int16_t count = 0;
            stream.read2(count);
            slots = count;
        }
    }
    mCadList.clear();
    if (slots < 0 || slots > maxSlots)
        throw baseIOStream::badData;
    if (v < 420)
        stream.skip(8);
    if (v < 300)
        stream.skip(50);
    if (v >= 900) {
        int32_t dropped = 0;
        stream.read4(dropped);
    } else {
        int16_t dropped = 0;
        stream.read2(dropped);
    }
    stream.read4(mSheetFrameIndex);
    if (v < 999)
        --mSheetFrameIndex;
    if (v < 300)
        stream.skip(98);
    stream.read4(mNorthAngle);
    if (v < 420)
        stream.skip(2);
    stream.read2(mLabelTextSize);
    int16_t options = 0;
    stream.read2(options);
    mOptions = static_cast<uint16_t>(options);
    if (v >= 1520) {
        mLengthFormat.read(stream);
        if (v < 1535)
            mLengthFormat.twoUnits = true;
    } else {
        mLengthFormat = makeDefaultLengthFormat();
    }
    if (v < 1268)
        stream.skip(2);
    if (v < 420)
        stream.skip(2);
    if (v < 300)
        stream.skip(8);
    if (v >= 160 && v < 300)
        stream.skip(4);
    if (v > 484)
        readObjects(stream, v);
    validateSheetFrame();
    return stream;
}

bool picture::isDimensionShown(drawingContext& ctx, const dimenLine& dimension) const
{
    return dimension.isShownInView(ctx.getPlan()) && mOwner != nullptr && mOwner->acceptsObject(dimension, false);
}
