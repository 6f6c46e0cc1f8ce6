#include "cad/cadPlan.h"

#include <cmath>
#include <stdexcept>

#include "app/ResourceStrings.h"
#include "app/StringTable.h"
#include "cad/CADObject.h"
#include "cad/CadPlanOwner.h"
#include "cad/picture.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/AngleX.h"
#include "geometry/Direction3.h"
#include "geometry/DraftUnits.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "geometry/Segment2D.h"
#include "layers/LayerObject.h"
#include "objectmodel/ObjectFactory.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/nullObject.h"

namespace
{
// The least a record of a list takes (its type id).
constexpr int64_t minRecordSize = 2;
// Bound on the objects of one list of a record.
constexpr size_t maxListObjects = 1u << 20;

void defaultReadPicture(cadPlan& sheet, baseIOStream& stream)
{
    sheet.mPicture->read(stream);
}

void defaultWritePicture(const cadPlan& sheet, baseIOStream& stream)
{
    sheet.mPicture->write(stream);
}

cadPlan::PictureBodyHooks& pictureHooks()
{
    static cadPlan::PictureBodyHooks hooks{&defaultReadPicture, &defaultWritePicture};
    return hooks;
}

void skip(baseIOStream& stream, int64_t n)
{
    stream.skip(n);
}

bool isUsable(const lobject* object)
{
    return object != nullptr && object->which() != -1 && !isSharedNullObject(object);
}

std::string sheetBaseName()
{
    if (const std::string* text = StringTable::program().find(cadPlan::nameStringId))
        return *text;
    return "Cross Section";
}
} // namespace

cadPlan::PictureBodyHooks cadPlan::setPictureBodyHooks(const PictureBodyHooks& hooks)
{
    const PictureBodyHooks previous = pictureHooks();
    pictureHooks() = hooks;
    return previous;
}

// ---- life cycle -------------------------------------------------------------------------------------

cadPlan::cadPlan(Document* document)
    : mPicture(std::make_unique<picture>(nullptr)), mViewTransform3D(std::make_unique<devTrans3>()),
      mDocument(document)
{
    if (document != nullptr) {
        const int32_t number = document->getNextSheetNumber();
        mName = sheetBaseName() + " " + std::to_string(number);
        document->setNextSheetNumber(number + 1);
    }
}

cadPlan::cadPlan(const cadPlan& other)
    : lobject(other), mPicture(std::make_unique<picture>(nullptr)),
      mViewTransform3D(std::make_unique<devTrans3>()), mLayerGroup(nullptr, other.mLayerGroup),
      mDocument(other.mDocument)
{
    copyFrom(other, true);
}

cadPlan::~cadPlan()
{
    deleteLists();
}

void cadPlan::deleteLists()
{
    for (lobject* object : mOwnedObjects)
        delete object;
    mOwnedObjects.clear();
    for (lobject* object : mLinkedObjects)
        delete object;
    mLinkedObjects.clear();
}

int16_t cadPlan::which() const
{
    return typeId;
}

std::unique_ptr<cadPlan> cadPlan::detachFromOwner()
{
    if (mOwner == nullptr)
        return nullptr;
    cadPlan* released = mOwner->releaseCadPlan(this);
    mOwner = nullptr;
    return std::unique_ptr<cadPlan>(released);
}

// ---- option bits and values -----------------------------------------------------------------------------

bool cadPlan::testOption(int32_t bit) const
{
    if (bit < 0)
        throw std::out_of_range("invalid bitset<N> position");
    return mOptionBits.test(static_cast<size_t>(bit));
}

void cadPlan::setOption(int32_t bit, bool value)
{
    if (bit < 0)
        throw std::out_of_range("invalid bitset<N> position");
    mOptionBits.set(static_cast<size_t>(bit), value);
}

void cadPlan::setOptionBits(const std::array<uint32_t, 4>& words)
{
    for (size_t i = 0; i < 4; ++i)
        mOptionBits.setWord(i, words[i]);
}

double cadPlan::getGenInfoLength() const
{
    return mGenInfoLength * draftGrid;
}

void cadPlan::setViewTransform(const devTrans& transform)
{
    mViewTransform = transform;
    *mViewTransform3D = devTrans3(transform);
    mTransformSet = 1;
}

void cadPlan::setViewTransform3D(const devTrans3& transform)
{
    *mViewTransform3D = transform;
    mViewTransform3D->toDevTrans(mViewTransform);
    mTransformSet = 1;
}

std::string cadPlan::cameraNameForKind(int32_t viewKind, bool perspective)
{
    switch (viewKind) {
    case 2:
        return perspective ? "Perspective Floor Overview Camera" : "Orthographic Floor Overview Camera";
    case 3:
        return perspective ? "Perspective Full Overview Camera" : "Orthographic Full Overview Camera";
    case 4:
        return "Wall Elevation Camera";
    case 6:
        return "Cross Section Camera";
    case 8:
        return "Floor Camera";
    case 9:
        return "Full Camera";
    default:
        return "Unknown Camera";
    }
}

// ---- copy -------------------------------------------------------------------------------------------------

void cadPlan::copyFrom(const cadPlan& other, bool asNew)
{
    if (&other == this)
        return;
    if (asNew) {
        mCadPlanId = -1;
        mOwner = nullptr;
        mOwnerObject = nullptr;
    }
    mFloorIndex = other.mFloorIndex;
    mOptionBits = other.mOptionBits;
    mSaved = other.mSaved;
    mHasClipDistance = other.mHasClipDistance;
    mClipDistance = other.mClipDistance;
    mRenderTechnique = other.mRenderTechnique;
    mUseBspSorting = other.mUseBspSorting;
    mUseBspPanels = other.mUseBspPanels;
    mGenInfoLength = other.mGenInfoLength;
    mGenInfoDouble = other.mGenInfoDouble;
    mGenInfoByte = other.mGenInfoByte;

    std::map<const lobject*, lobject*> copies;
    deleteLists();
    for (const lobject* object : other.mLinkedObjects) {
        lobject* copy = object != nullptr ? object->copy() : nullptr;
        mLinkedObjects.push_back(copy);
        copies[object] = copy;
    }
    for (const lobject* object : other.mOwnedObjects) {
        lobject* copy = object != nullptr ? object->copy() : nullptr;
        mOwnedObjects.push_back(copy);
        copies[object] = copy;
    }
    // The pictures' objects pair up slot by slot; then the dimension lines
    // take their references through the map.
    mPicture->copyContentFrom(*other.mPicture);
    const auto& source = other.mPicture->getCADList();
    const auto& copied = mPicture->getCADList();
    for (int32_t i = 0; i < source.count() && i < copied.count(); ++i) {
        if (source.at(i) != nullptr)
            copies[source.at(i)] = copied.at(i);
    }
    for (lobject* object : mOwnedObjects) {
        if (auto* dimension = dynamic_cast<dimenLine*>(object))
            dimension->remapReferences(copies);
    }

    mViewTransform = other.mViewTransform;
    *mViewTransform3D = *other.mViewTransform3D;
    mLayerGroup.assignFrom(other.mLayerGroup);
    mViewPoint = other.mViewPoint;
    mViewVector = other.mViewVector;
    mViewKind = other.mViewKind;
    mValue732 = other.mValue732;
    mValue736 = other.mValue736;
    mCalloutDefaultValue = other.mCalloutDefaultValue;
    mCalloutDefaultFlag = other.mCalloutDefaultFlag;
    mName = other.mName;
    mTransformSet = other.mTransformSet;
}

// ---- mirror ------------------------------------------------------------------------------------------------

void cadPlan::mirror(const Segment2D& line)
{
    const double x = line.start.x;
    const double y = line.start.y;
    const double dx = line.direction.x;
    const double dy = line.direction.y;
    // Reflection in the vertical plane through the line: normal (-dy, dx).
    const double nx = -dy;
    const double ny = dx;
    const double pointSide = (mViewPoint.x - x) * nx + (mViewPoint.y - y) * ny;
    mViewPoint.x -= 2.0 * pointSide * nx;
    mViewPoint.y -= 2.0 * pointSide * ny;
    const double vectorSide = mViewVector.x * nx + mViewVector.y * ny;
    mViewVector.x -= 2.0 * vectorSide * nx;
    mViewVector.y -= 2.0 * vectorSide * ny;

    if (mOwnerObject != nullptr)
        mOwnerObject->mirror(line);
    else if (hasLinkedDocument())
        QV_NOT_BUILT("viewScene::getCamera");

    const double length = std::hypot(mViewVector.x, mViewVector.y);
    const double qx = length > 0.0 ? mViewVector.x / length : 0.0;
    const double qy = length > 0.0 ? mViewVector.y / length : 1.0;
    const double s = -(qx * dx + qy * dy);
    const Segment2D sheetLine(Location(x * s, 0.0), Direction2D(0.0, 1.0, 1.0));
    for (lobject* object : mLinkedObjects) {
        if (object != nullptr)
            object->mirror(sheetLine);
    }
    for (lobject* object : mOwnedObjects) {
        if (object != nullptr)
            object->mirror(sheetLine);
    }
    for (lobject* object : mLinkedObjects) {
        if (object != nullptr)
            object->changed(2);
    }
    for (lobject* object : mOwnedObjects) {
        if (object != nullptr)
            object->changed(2);
    }
    // The picture's side list and its CAD objects are mirrored by the
    // drafting subsystem.
}

// ---- view ------------------------------------------------------------------------------------------------

plan* cadPlan::getPlan() const
{
    if (auto* floor = dynamic_cast<plan*>(mOwner))
        return floor;
    plan* p = mDocument != nullptr ? mDocument->getFloorPlan(1) : nullptr;
    if (p == nullptr)
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "p != NULL");
    return p;
}

void cadPlan::viewClosed()
{
    if (hasLinkedDocument())
        QV_NOT_BUILT("viewScene::setSheet");
    MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "viewPtr != NULL");
    if (mSaved != 0)
        QV_NOT_BUILT("cadPlan::makeCamera");
    // An unsaved sheet goes with its view.
    std::unique_ptr<cadPlan> self = detachFromOwner();
    if (!self)
        delete this;
}

void cadPlan::getSectionLine(const Segment2D& line, Segment2D& section, double& height, int16_t& floorIndex) const
{
    section = Segment2D();
    const double vx = mViewVector.x;
    const double vy = mViewVector.y;
    const double length = std::hypot(vx, vy);
    Direction2D r = length > 0.0 ? Direction2D(-vy / length, vx / length, 1.0) : Direction2D(0.0, 1.0, 1.0);
    const double degrees = AngleX::snappedAngleDegrees(r, 0.001);
    const double radians = degrees * std::acos(-1.0) / 180.0;
    double rx = std::cos(radians);
    double ry = std::sin(radians);
    if (line.direction.x < 0.0) {
        rx = -rx;
        ry = -ry;
    }
    const double s = line.start.x * line.direction.x + line.start.y * line.direction.y;
    Location start(s * rx, s * ry);
    const Location3 eye = mViewTransform3D->getEyePoint();
    const double h = std::hypot(eye.x - start.x, eye.y - start.y);
    start.x += h * ry;
    start.y += h * -rx;
    section = Segment2D(start, Direction2D(rx, ry, line.direction.length));
    height = line.start.y;
    if (hasLinkedDocument()) {
        (void)floorIndex;
        QV_NOT_BUILT("viewScene::getDocument");
    }
}

const ShapeSurface* cadPlan::getPlanWorkSurface() const
{
    QV_NOT_BUILT("cadPlan::getPlanWorkSurface");
}

// ---- record -------------------------------------------------------------------------------------------------

baseIOStream& cadPlan::write(baseIOStream& stream) const
{
    QV_NOT_BUILT("subDocument::write");
    (void)stream;
}

baseIOStream& cadPlan::read(baseIOStream& stream)
{
    QV_NOT_BUILT("subDocument::read");
    (void)stream;
}

void cadPlan::writeOwnFields(baseIOStream& stream) const
{
    stream.write4(mCadPlanId);
    stream.write2(mGenInfoLength);
    stream.write8(mGenInfoDouble);
    stream.write2(mSaved);
    stream.write1(mHasClipDistance);
    stream.write8(mClipDistance);
    stream.write4(mRenderTechnique);
    stream.write1(mUseBspSorting);
    stream.write1(mUseBspPanels);
    stream.write1(mGenInfoByte);
    stream.write4(mValue732);
    stream.write2(mValue736);
    mViewPoint.write(stream);
    mViewVector.write(stream);
    stream.write2(mFloorIndex);
    stream.write4(mViewKind);
    stream.write4(mCalloutDefaultValue);
    stream.write1(mCalloutDefaultFlag);
    stream.writeBytes(mOptionBits.bytes().data(), static_cast<uint32_t>(mOptionBits.byteCount));

    stream.write4(static_cast<int32_t>(mOwnedObjects.size()));
    for (const lobject* object : mOwnedObjects)
        writeObject(object, stream);
    stream.write4(static_cast<int32_t>(mLinkedObjects.size()));
    for (const lobject* object : mLinkedObjects)
        writeObject(object, stream);
    mLayerGroup.write(stream);
    pictureHooks().write(*this, stream);
    stream.writeString(mName);
    mViewTransform.write(stream);
    stream.write1(mTransformSet);
}

void cadPlan::readOwnFields(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();

    // 2 to 6.
    if (v >= 900) {
        stream.read4(mCadPlanId);
    } else {
        int16_t id = 0;
        stream.read2(id);
        mCadPlanId = id;
    }
    if (v < 300)
        skip(stream, 4);
    stream.read2(mGenInfoLength);
    if (v >= 1356) {
        stream.read8(mGenInfoDouble);
    } else {
        int16_t value = 0;
        stream.read2(value);
        mGenInfoDouble = value;
    }
    if (v < 300)
        skip(stream, 4);
    if (v < 900)
        skip(stream, 4);
    if (v >= 900 && v < 1063)
        skip(stream, 8);
    if (v < 300)
        skip(stream, 20);
    stream.read2(mSaved);
    if (v < 300)
        skip(stream, 4);

    // 7 to 11.
    if (v >= 1428)
        stream.read1(mHasClipDistance);
    if (v >= 1048) {
        stream.read8(mClipDistance);
    } else {
        int16_t value = 0;
        stream.read2(value);
        mClipDistance = value;
    }
    if (v < 1480) {
        mRenderTechnique = defaultRenderTechnique;
    } else {
        int32_t technique = 0;
        stream.read4(technique);
        mRenderTechnique = (technique == 1 || technique == 4 || technique == 6 || technique == 7) ? technique : 0;
    }
    if (v >= 1530) {
        stream.read1(mUseBspSorting);
        stream.read1(mUseBspPanels);
    }
    stream.read1(mGenInfoByte);
    if (v < 1308)
        mGenInfoByte = static_cast<uint8_t>(mGenInfoByte >> 1);
    if (v < 300)
        skip(stream, 1);

    // 12: the option word of older files.
    BitField<128> legacyBits;
    if (v < 324) {
        uint32_t word = 0;
        stream.read4(word);
        legacyBits.setWord(0, word);
    } else if (v < 921) {
        stream.readBytes(legacyBits.bytes().data(), static_cast<uint32_t>(legacyBits.byteCount));
    }

    // 13 to 16.
    if (v < 938) {
        mLegacyLayer = readLayerId(stream);
        (void)readLayerId(stream);
    }
    if (v < 300)
        skip(stream, 6);
    if (v < 1431) {
        // The dimension defaults of older files; the sub-document part
        // takes them.
        uint8_t line = 0;
        stream.read1(line);
        if (v < 335 && line >= 2 && line <= 254)
            line = static_cast<uint8_t>(line > 4 ? line + 2 : line + 1);
        legacyDimensions.lineValue = line;
        if (v < 332) {
            uint8_t index = 255;
            stream.read1(index);
            legacyDimensions.colour.setFromIndex(index, false);
        } else {
            legacyDimensions.colour.read(stream);
        }
        stream.read2(legacyDimensions.value);
        legacyDimensions.present = true;
    }
    if (v < 1063)
        skip(stream, 1);
    if (v < 332) {
        skip(stream, 1);
    } else if (v < 1063) {
        colorInfo dropped;
        dropped.read(stream);
    }
    if (v < 1063)
        skip(stream, 2);

    // 17 to 20.
    stream.read4(mValue732);
    if (v < 324) {
        // The floor's option bits, then the stored first word.
        if (const plan* floor = getPlan()) {
            if (const genPlanInfoOptionBits* bits = floor->getOptionBits())
                setOptionBits(bits->words());
        }
        uint32_t word = 0;
        stream.read4(word);
        mOptionBits.setWord(0, word);
    }
    stream.read2(mValue736);
    if (v < 1247) {
        // The single-precision point and the direction with its length.
        location3f_v11 point;
        point.read(stream);
        mViewPoint = Location3(point.x, point.y, point.z);
        Direction3 direction;
        direction.read(stream);
        mViewVector = direction.vector();
    } else {
        mViewPoint.read(stream);
        mViewVector.read(stream);
    }
    stream.read2(mFloorIndex);
    if (v >= 1406) {
        stream.read4(mViewKind);
    } else {
        int16_t kind = 0;
        stream.read2(kind);
        mViewKind = (kind < 2 || kind > 9) ? noViewKind : kind;
    }

    // 21 to 26.
    if (v < 185)
        mLegacyLayer = -55;
    if (v == 318) {
        int16_t value = 0;
        int16_t flag = 0;
        stream.read2(value);
        stream.read2(flag);
        mCalloutDefaultValue = value;
        mCalloutDefaultFlag = flag != 0 ? 1 : 0;
    } else if (v >= 320) {
        stream.read4(mCalloutDefaultValue);
        stream.read1(mCalloutDefaultFlag);
    }
    if (v >= 324)
        stream.readBytes(mOptionBits.bytes().data(), static_cast<uint32_t>(mOptionBits.byteCount));
    if (v < 1428)
        mHasClipDistance = mOptionBits.test(25) ? 1 : 0;
    if (v < 921) {
        for (size_t bit = 0; bit < 32; ++bit)
            mOptionBits.set(52 + bit, legacyBits.test(bit));
    }
    // The sub-document part brings its dimension defaults up to date from
    // the option bits for these files.
    legacyDimensions.updateFromOptions = v < 1436;

    // 27 and 28.
    if (v >= 485) {
        deleteLists();
        const size_t owned = stream.readCount(minRecordSize);
        if (owned > maxListObjects)
            throw baseIOStream::badData;
        for (size_t i = 0; i < owned; ++i) {
            lobject* object = readObject(stream);
            if (!isUsable(object))
                continue;
            if (object->which() != dimenLine::typeId) {
                MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "dobj != NULL");
                delete object;
                continue;
            }
            // Each dimension line goes to the front: the list comes back
            // in the reverse order of the record.
            mOwnedObjects.push_front(object);
        }
        const size_t linked = stream.readCount(minRecordSize);
        if (linked > maxListObjects)
            throw baseIOStream::badData;
        for (size_t i = 0; i < linked; ++i) {
            lobject* object = readObject(stream);
            if (!isUsable(object))
                continue;
            mLinkedObjects.push_back(object);
        }
        uint8_t present = 1;
        if (v < 928)
            stream.read1(present);
        if (present != 0)
            mLayerGroup.read(stream);
        present = 1;
        if (v < 917)
            stream.read1(present);
        if (present != 0)
            pictureHooks().read(*this, stream);
        if (v >= 998) {
            stream.readString(mName);
        }
    }
    if (v >= 1016) {
        mViewTransform.read(stream);
        stream.read1(mTransformSet);
    }
}
