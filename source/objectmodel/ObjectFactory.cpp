#include "objectmodel/ObjectFactory.h"
#include "polygons/polyLineS2.h"
#include "polygons/polyLineS.h"
#include "cad/CadTypes.h"
#include "cad/cadPlan.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>
#include <stdexcept>
#include <type_traits>

#include <boost/format.hpp>

#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "document/plan.h"
#include "document/userInfo.h"
#include "error/NotBuilt.h"
#include "geometry/DraftUnits.h"
#include "geometry/devTrans.h"
#include "geometry/devTrans3.h"
#include "geometry/transform3.h"
#include "images/Backdrop.h"
#include "materials/matDesc.h"
#include "objectmodel/Group.h"
#include "objectmodel/SmallPersistentClasses.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/lineStyle.h"
#include "objectmodel/nullObject.h"
#include "platform/Debugger.h"
#include "printing/pictframe.h"
#include "printing/printerSetupInfo.h"
#include "symbols/sym3DDxf.h"

namespace
{
constexpr uint16_t checkWord = 0xABCD;
// The first version whose guarded records carry the check word.
constexpr int32_t firstVersionWithCheckWord = 943;
// The first version whose guarded records on file streams carry a length.
constexpr int32_t firstVersionWithLength = 972;
// The type id of the records that hold no object.
constexpr int16_t nullObjectType = -1;
// The size of the length field, counted in the length.
constexpr int32_t lengthFieldSize = 4;
// The message of a record whose body did not fill it exactly.
constexpr int32_t codeRecordDamaged = 272030113;

// The type ids of the record format: the id, the class it creates and
// whether that class needs the document.
const std::vector<ObjectFactory::TypeInfo>& typeTable()
{
    static const std::vector<ObjectFactory::TypeInfo> table = [] {
        std::vector<ObjectFactory::TypeInfo> types = {
        {4, "WallVertex", false},
        {6, "Wall", false},
        {8, "cirWall_v11", false},
        {9, "door", false},
        {10, "nwindow", false},
        {11, "bayWindow", false},
        {12, "bowWindow", false},
        {13, "firePlaceO", false},
        {14, "pierO", false},
        {15, "cabinet", false},
        {16, "ArchitecturalBlock", false},
        {17, "firePlaceC", false},
        {21, "Electrical", false},
        {23, "room", false},
        {24, "dimenLine", false},
        {25, "textObj", false},
        {26, "textObj", false},
        {27, "callout", false},
        {28, "whatch", false},
        {29, "foundation", false},
        {30, "plan", true},
        {31, "Line", false},
        {32, "arcc_v11", false},
        {33, "CadRect", false},
        {34, "oval", false},
        {35, "circle", false},
        {36, "polyLine", false},
        {37, "northPoint", false},
        {38, "pictframe", false},
        {40, "cirArc", false},
        {41, "cadBlockInst", false},
        {42, "footPrint", false},
        {43, "camera", false},
        {44, "stairSection", false},
        {46, "stairSection", false},
        {47, "landing", false},
        {48, "polyLineS", false},
        {49, "polyLineS2", false},
        {50, "Roof", false},
        {52, "platForm", false},
        {53, "roofSec", false},
        {54, "platOpen", false},
        {55, "mullOpening", false},
        {57, "matDesc", false},
        {58, "matCategory", false},
        {59, "roomParam", false},
        {62, "cabFaceSpec", false},
        {63, "PolyLineSolid", false},
        {64, "dormerBox", false},
        {65, "dimenArc", false},
        {66, "BillBoard", false},
        {67, "specCallout", false},
        {68, "frameBox", false},
        {70, "plight", false},
        {72, "Backdrop", false},
        {74, "sunShadow", false},
        {75, "bmpBox", false},
        {76, "wallCorner", false},
        {79, "cadDetail", true},
        {80, "cadPlan", true},
        {82, "transform3", false},
        {84, "devTrans", false},
        {85, "devTrans3", false},
        {93, "moldingObject", false},
        {95, "TerrainSpace::Terrain", false},
        {96, "muntinData", false},
        {97, "cadBlock", false},
        {108, "ExtrusionPolyLine", false},
        {109, "CounterTop", false},
        {110, "schedule", false},
        {112, "PlotLineArray", false},
        {114, "baseSymbol", false},
        {115, "openSymbol", false},
        {116, "sym3DDxf", false},
        {118, "ponyWallDefaults", false},
        {119, "PolyLineSolid", false},
        {120, "plantImage", false},
        {121, "plantSymbol", false},
        {122, "MoldingProfile", false},
        {123, "SymbolObject", false},
        {125, "SymbolCabinet", false},
        {126, "MoldingSymbol", false},
        {196, "RegionObjectPolyline", false},
        {197, "PathObjectPolyline", false},
        {201, "TerrainSpace::ElevationPoint", false},
        {202, "TerrainGardenFeature", false},
        {203, "TerrainSpace::ElevationLine", false},
        {205, "TerrainSpace::TerrainFeature", false},
        {209, "TerrainSpace::Road", false},
        {210, "genPlanInfo", true},
        {211, "roofParms", true},
        {216, "platEd", false},
        {218, "fontObj", false},
        {220, "wPolyEdge", false},
        {221, "pattern", false},
        {225, "lineBox", false},
        {226, "landEdge", false},
        {227, "wallFrameSpec", false},
        {230, "trussInfo", false},
        {236, "muntinData", false},
        {246, "roomBox", false},
        {249, "frameBlocking", false},
        {250, "TerrainSpace::RoadEdge", false},
        {251, "roofSurf", false},
        {255, "TerrainSpace::RoadMarking", false},
        {258, "Group", false},
        {260, "TerrainSpace::Hill", false},
        {261, "TerrainSpace::FlatRegion", false},
        {262, "roofEd", false},
        {263, "Slab", false},
        {264, "printerSetupInfo", false},
        {265, "roofMaster", false},
        {266, "fontTable", false},
        {267, "ElectricalDefaultInfo", false},
        {268, "defCabData", false},
        {269, "Gutter", false},
        {271, "TerrainSpace::Break", false},
        {272, "rCurveData", false},
        {273, "curveRoofEdge", false},
        {274, "ExtrusionPolyLine3D", false},
        {276, "sprinklerObject", false},
        {277, "SprinklerLine", false},
        {278, "ElectricalCollection", false},
        {279, "treadEdge", false},
        {280, "trussPolyEdge", false},
        {281, "ShapeObject", false},
        {282, "userInfo", false},
        {283, "Box3DObject", false},
        {284, "CylinderObject", false},
        {285, "ConeObject", false},
        {286, "SphereObject", false},
        {287, "WallPolyLine", false},
        {288, "FreePlanObject", false},
        {289, "EllipseC", false},
        {290, "ElectricalConnection", false},
        {291, "EditAreaPolyline", false},
        {292, "CrossBox", false},
        {293, "lineStyle", false},
        {295, "MetaFileBox", false},
        {296, "TextBox", false},
        {297, "RevisionCloud", false},
        };
        std::sort(types.begin(), types.end(),
                  [](const ObjectFactory::TypeInfo& a, const ObjectFactory::TypeInfo& b) { return a.type < b.type; });
        return types;
    }();
    return table;
}

// The constructors registered so far, by position in the type table.
std::vector<ObjectFactory::Constructor>& constructors()
{
    static std::vector<ObjectFactory::Constructor> table(typeTable().size(), nullptr);
    return table;
}

bool& builtInTypesRegistered()
{
    static bool registered = false;
    return registered;
}

void ensureBuiltInTypes()
{
    if (builtInTypesRegistered())
        return;
    builtInTypesRegistered() = true;
    ObjectFactory::registerBuiltInTypes();
}

size_t indexOf(const ObjectFactory::TypeInfo* info)
{
    return static_cast<size_t>(info - typeTable().data());
}

void reportFailed(const char* file, int32_t line, const char* condition)
{
    if (MessagingSystem::instance().reportAssertion(file, line, -1, condition))
        breakIntoDebugger();
}

[[noreturn]] void noConstructor(const char* file, int32_t line, int16_t type)
{
    platform::debugOutput(
        (boost::format("%1% (%2%) : createObject(type =%3%) : No constructor.\n") % file % line % type).str());
    throw baseIOStream::badData;
}

// Reports a record whose body did not end at its length and puts the stream
// at the record's end.
void recoverToRecordEnd(baseIOStream& stream, int64_t recordEnd)
{
    MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeRecordDamaged);
    stream.seek(recordEnd);
}
} // namespace

// ---- the registration table ---------------------------------------------------------

namespace ObjectFactory
{
const std::vector<TypeInfo>& knownTypes()
{
    return typeTable();
}

const TypeInfo* findType(int16_t type)
{
    const std::vector<TypeInfo>& table = typeTable();
    auto found = std::lower_bound(table.begin(), table.end(), type,
                                  [](const TypeInfo& info, int16_t id) { return info.type < id; });
    if (found == table.end() || found->type != type)
        return nullptr;
    return &*found;
}

Constructor registerObjectType(int16_t type, Constructor constructor)
{
    ensureBuiltInTypes();
    const TypeInfo* info = findType(type);
    if (info == nullptr)
        throw std::invalid_argument((boost::format("Type id %1% is not a type of the object record.") % type).str());
    Constructor& slot = constructors()[indexOf(info)];
    const Constructor previous = slot;
    slot = constructor;
    return previous;
}

Constructor registeredConstructor(int16_t type)
{
    ensureBuiltInTypes();
    const TypeInfo* info = findType(type);
    return info != nullptr ? constructors()[indexOf(info)] : nullptr;
}

bool isRegistered(int16_t type)
{
    return registeredConstructor(type) != nullptr;
}

void registerBuiltInTypes()
{
    // Each subsystem's classes, from its own registration function.
    registerSmallPersistentClasses();
    registerObjectType(Group::typeId, &construct<Group>);
    registerObjectType(lineStyle::typeId, &construct<lineStyle>);

    // The transforms of the geometry module.
    registerObjectType(transform3::typeId, &construct<transform3>);
    registerObjectType(devTrans::typeId, &construct<devTrans>);
    registerObjectType(devTrans3::typeId, &construct<devTrans3>);

    registerMaterialTypes();
    registerPlanTypes();
    registerUserInfoType();
    registerPrinterSetupType();
    registerPictFrameType();
    registerCadTypes();
    registerCadPlanType();
    registerPolyLineSTypes();
    registerPolyLineS2Types();
    registerSymbolTypes();
    registerBackdropType();
}
} // namespace ObjectFactory

// ---- the factory -----------------------------------------------------------------------

lobject* createObjectByType(int16_t type, Document* document)
{
    ensureBuiltInTypes();
    const ObjectFactory::TypeInfo* info = ObjectFactory::findType(type);
    if (info == nullptr)
        noConstructor(__FILE__, __LINE__, type);
    const ObjectFactory::Constructor constructor = constructors()[indexOf(info)];
    if (constructor == nullptr)
        noConstructor(__FILE__, __LINE__, type);
    if (info->needsDocument && document == nullptr) {
        // Made without its document the object would fail later, far from
        // here: the record cannot be read in this context.
        platform::debugOutput((boost::format("%1% (%2%) : createObject(type =%3%) : No document.\n") % __FILE__ %
                               __LINE__ % type)
                                  .str());
        throw baseIOStream::badData;
    }
    try {
        return constructor(document);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

bool isSharedNullObject(const lobject* object)
{
    return object != nullptr && object == nullObject::shared();
}

void deleteReadObject(lobject* object)
{
    if (!isSharedNullObject(object))
        delete object;
}

void reportWrongObjectClass(const char* file, int32_t line)
{
    reportFailed(file, line, "tobj != NULL");
}

// ---- writing -------------------------------------------------------------------------------

void writeObject(const lobject& object, baseIOStream& stream, bool guarded)
{
    writeObject(&object, stream, guarded);
}

void writeObject(const lobject* object, baseIOStream& stream, bool guarded)
{
    if (stream.isUndoStream())
        guarded = false;

    const bool stored = object != nullptr && object->isStored();
    const uint16_t type = stored ? static_cast<uint16_t>(object->recordType()) : 0;
    if (stored && type == 0) {
        // A record of type 0 can never be read back, and an unknown type
        // makes the rest of the file unreadable: refuse it before anything
        // is written, so that the save fails instead of reporting success.
        reportFailed(__FILE__, __LINE__, "type != 0");
        throw baseIOStream::badData;
    }

    if (guarded)
        stream.write2(static_cast<uint16_t>(checkWord));
    if (!stored) {
        stream.write2(nullObjectType);
        return;
    }
    stream.write2(type);

    const bool framed = guarded && stream.isFileStream();
    int64_t lengthAt = 0;
    if (framed) {
        lengthAt = stream.tell();
        stream.write4(int32_t{0});
    }
    object->write(stream);
    if (framed) {
        const int64_t end = stream.tell();
        const int64_t length = end - lengthAt;
        if (length > INT32_MAX)
            throw baseIOStream::badData;
        stream.seek(lengthAt);
        stream.write4(static_cast<int32_t>(length));
        stream.seek(end);
    }
    // The hook may change the object's state (it follows the write).
    const_cast<lobject*>(object)->afterWrite(stream);
}

// ---- reading ---------------------------------------------------------------------------------

lobject* createObjectFromStream(baseIOStream& stream, bool guarded)
{
    const DraftUnitsScope units(metricUnits != 0);
    if (stream.isUndoStream())
        guarded = false;

    if (guarded && stream.getVersion() >= firstVersionWithCheckWord) {
        uint16_t word = 0;
        stream.read2(word);
        if (word != checkWord)
            throw baseIOStream::badData;
    }
    int16_t type = 0;
    stream.read2(type);
    if (type == nullObjectType)
        return nullObject::shared();

    lobject* object = createObjectByType(type, stream.getDocument());
    if (object == nullptr)
        throw baseIOStream::badData;
    if (object->isRegistered()) {
        try {
            object->reregister(stream.getCurrentPlan());
        } catch (...) {
            delete object;
            throw;
        }
    }
    return object;
}

void readObjectBody(baseIOStream& stream, lobject* object, bool guarded)
{
    QV_CHECK_NOT_NULL(object);
    const DraftUnitsScope units(metricUnits != 0);
    if (stream.isUndoStream())
        guarded = false;
    if (object->which() == nullObjectType)
        return;

    const bool framed = guarded && stream.isFileStream() && stream.getVersion() >= firstVersionWithLength;
    int64_t start = 0;
    int32_t length = 0;
    if (framed) {
        start = stream.tell();
        stream.read4(length);
        // The length counts its own four bytes and cannot reach past the
        // data.
        if (length < lengthFieldSize)
            throw baseIOStream::badData;
        stream.checkCount(static_cast<int64_t>(length) - lengthFieldSize);
    }
    const int64_t recordEnd = start + length;

    try {
        if (object->isRegistered())
            object->reregister(stream.getCurrentPlan());
        object->read(stream);
    } catch (baseIOStream::exception e) {
        if (framed && e != baseIOStream::abortRead) {
            try {
                recoverToRecordEnd(stream, recordEnd);
            } catch (baseIOStream::exception) {
                // The failure being passed on says more than this one.
            }
        }
        throw;
    }
    if (framed && stream.tell() != recordEnd)
        recoverToRecordEnd(stream, recordEnd);
    object->afterRead(stream);
}

lobject* readObject(baseIOStream& stream, bool guarded)
{
    if (stream.isUndoStream())
        guarded = false;
    lobject* object = createObjectFromStream(stream, guarded);
    if (object == nullptr)
        return nullptr;
    try {
        readObjectBody(stream, object, guarded);
    } catch (baseIOStream::exception e) {
        deleteReadObject(object);
        if (e == baseIOStream::abortRead)
            throw;
        return nullptr;
    } catch (const NotBuiltError&) {
        // A missing part of the program must not pass for damaged data.
        deleteReadObject(object);
        throw;
    } catch (...) {
        deleteReadObject(object);
        return nullptr;
    }
    return object;
}
