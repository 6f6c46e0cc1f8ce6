// Legacy plan files: reading one floor of a plan saved by an earlier version
// as a record file (".pl1" for floor 1, ".pl2" ... for the further floors).
//
// A floor file opens with the plan record (kind 30): a header with the file
// version and the saved view, then the plan's body. Files before version
// 939 go on with one record per wall, opening, room, text, default set and
// so on, each dispatched by its record kind. The readers of those kinds
// belong to the subsystems of their objects, which register them here;
// until a kind has its reader, its records are skipped with a line in the
// message log, never misread.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "geometry/devTrans.h"
#include "geometry/transform.h"

class baseIOStream;
class pictIO;
class plan;
class lobject;
class Document;

// The header at the start of the plan record.
struct planFileHeader
{
    int16_t version = 0;
    // The device width of the plan view when the file was saved.
    double viewWidth = 0.0;
    // The view's forward transform.
    transform forward;
    // The view's y direction.
    double yDirection = -1.0;

    // Seeks to 12, reads the version and makes it the stream's version, then
    // the fields of that version.
    void read(baseIOStream& stream);

    // Gives the view transform the saved view: a plan stored without its y
    // axis mirrored is mirrored (and reported), the screen's y direction
    // is kept, the saved width is restored, and a view that fails the
    // sanity test is replaced by a default view.
    void applyToView(devTrans& view) const;
    void applyToView(devTrans& view, double screenYDirection) const;

    // The negated ratio of the screen's horizontal to vertical pixels per
    // inch, taken at start-up by the display layer; -1 (square pixels)
    // until it is set.
    static double getScreenYDirection();
    static void setScreenYDirection(double value);
};

class LegacyPlanReader;

// The reader of one legacy record kind: reads the record in the file's
// buffer (and, when it needs to, the records after it) and answers
// whether the floor's record loop goes on.
using LegacyRecordReader = std::function<bool(LegacyPlanReader& reader, pictIO& file, int16_t kind)>;

// The steps of a legacy floor read that belong to other subsystems: the
// reading of the wall vertex records, and the repairs after the record
// loop. Each is registered by its subsystem under its name.
using LegacyPlanStep = std::function<void(plan& floor, pictIO& file, int16_t floorNumber, bool loopEndedNormally)>;

class LegacyPlanRecords
{
public:
    // The kinds whose records the dispatch hands to a registered reader.
    static bool isReadableKind(int16_t kind);
    // Registers (or, with an empty reader, removes) the reader of a kind;
    // false when the kind is not one of the readable kinds.
    static bool registerReader(int16_t kind, LegacyRecordReader reader);
    static const LegacyRecordReader* findReader(int16_t kind);

    // The named steps: "vertex records" (the wall vertex records of files
    // before 939), "defaults before 300" (the default cabinet data record of
    // files before 300), "repairs" (everything after the record loop, in
    // registration order), "picture before 693" (the floor's picture from
    // its companion file).
    static void registerStep(const std::string& name, LegacyPlanStep step);
    static std::vector<const LegacyPlanStep*> findSteps(const std::string& name);

    // Removes every reader and step.
    static void clear();

    // Puts an empty registry in place for its lifetime and brings the
    // previous one back afterwards (tests).
    class ScopedEmptyRegistry
    {
    public:
        ScopedEmptyRegistry();
        ~ScopedEmptyRegistry();
        ScopedEmptyRegistry(const ScopedEmptyRegistry&) = delete;
        ScopedEmptyRegistry& operator=(const ScopedEmptyRegistry&) = delete;

    private:
        void* mSaved;
    };
};

// The state of reading one floor's records.
class LegacyPlanReader
{
public:
    LegacyPlanReader(plan& floor, int16_t floorNumber);

    plan& getPlan() const { return mPlan; }
    int16_t getFloorNumber() const { return mFloorNumber; }

    // Reads one record and acts by its kind. False ends the loop.
    bool dispatchPlanRecord(pictIO& file, bool firstCall);

    // The objects the following records attach to, set by the readers.
    lobject* currentWall = nullptr;
    lobject* currentBlock = nullptr;
    lobject* roomWaitingForLabel = nullptr;
    lobject* roomWaitingForParams = nullptr;
    lobject* currentPlatform = nullptr;
    lobject* currentRoofSection = nullptr;

    int32_t getUnknownKindCount() const { return mUnknownKinds; }
    void clearUnknownKindCount() { mUnknownKinds = 0; }
    // The last five kinds read, oldest first.
    const std::deque<int16_t>& getKindHistory() const { return mHistory; }
    // The kinds whose records were skipped because no reader was registered.
    const std::vector<int16_t>& getSkippedKinds() const { return mSkipped; }

private:
    bool handleUnknownKind(pictIO& file, int16_t kind);
    void skipUnread(pictIO& file, int16_t kind);

    plan& mPlan;
    int16_t mFloorNumber;
    int32_t mUnknownKinds = 0;
    std::deque<int16_t> mHistory;
    std::vector<int16_t> mSkipped;
};

// What reading a floor asks of its document. The document module
// registers these; until it has, reading a floor fails as "not built".
struct LegacyPlanDocumentAccess
{
    // Accepts the file version or reports why not.
    std::function<bool(Document* document, int32_t version)> acceptFileVersion;
    // Gives the document the view transform of the floor read.
    std::function<void(Document* document, const devTrans& view)> setViewTransform;
    // Installs the floor as the document's floor of that number (the
    // document takes it).
    std::function<void(Document* document, plan* floor, int16_t floorNumber)> installFloor;
    // The document has a floor 1.
    std::function<bool(Document* document)> hasFirstFloor;
};
// Answers the access registered before.
LegacyPlanDocumentAccess setLegacyPlanDocumentAccess(LegacyPlanDocumentAccess access);

// Reads one floor from the file: the plan record with its header and body
// and, for files before version 939, the records that follow. Answers the
// floor (installed in the document), or null after reporting why.
plan* readPlanFile(pictIO& file, Document* document, int16_t floorNumber);

// The records after the plan record (files before 939): true when the
// record loop ended normally. Nothing for later files.
bool readLegacyPlanRecords(plan& floor, pictIO& file, int16_t floorNumber);

// ---- open documents ------------------------------------------------------------------

class mdiWindow;

// An open document and the window of one of its views.
struct OpenDocument
{
    Document* document = nullptr;
    mdiWindow* window = nullptr;
};

// The open document whose file is path, with a window to bring up: among
// the views in use whose document's file is the same (samePlanFile), the
// first floor-plan view, or else the last such view; nothing when none is.
OpenDocument findOpenDocument(const std::string& path);
