// The preferences store: the program's 232 named preference values and its
// recent-files list, kept in the current user's registry under
// "Software\Tamberlin Inc\Quorvane\9.0" (platform/Registry.h).
//
// Every preference has a number (0 to 231), a registry value name and a
// kind. Scalar preferences live in value cells that every typed access first
// sizes to its width (1, 2, 4 or 8 bytes); a cell that was never loaded or
// set reads as zero. Texts, records, colours, times and objects are held by
// the store from its creation and keep their address for the whole run, so
// callers may keep a pointer and change the value in place; the next save
// writes it.
//
// Object preferences (fonts, column layouts, printer and sheet setups, ...)
// are defined by the subsystems that own their classes. Until a subsystem
// registers its class (registerObjectHandler), the store keeps the stored
// bytes of such a preference unchanged and writes them back at each save;
// asking for the object itself then fails as "not built".
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/rgbColor.h"

class baseIOStream;

namespace platform
{
class RegistryHive;
class RegistryKey;
}

// A rectangle of the screen, in pixels.
struct PrefScreenRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
};

class PrefMgr
{
public:
    static constexpr int kCount = 232;
    static constexpr int kRecentFileCount = 100;
    // The stream version of the structured values this program writes.
    static constexpr int32_t kStreamVersion = 1537;
    // The largest structured value, version included.
    static constexpr size_t kStreamBufferSize = 16300;
    // Buffers of the text and folder preferences and of recent files.
    static constexpr size_t kTextCapacity = 512;
    static constexpr size_t kFolderCapacity = 260;
    // Diagnostic traces: the key is not open; a stored value has another
    // size than its kind reads.
    static constexpr uint32_t kTraceNoKey = 314002874;
    static constexpr uint32_t kTraceSizeMismatch = 314002350;

    enum class Kind : uint8_t
    {
        notStored, // named, neither loaded nor saved (#80, #167)
        boolean,
        integer,
        shortInt,
        real,
        text,
        folder,
        record,
        color,
        font,
        columns,
        layout,
        printer,
        sheet,
        designer,
        polygon,
        time,
        copies,
        exportOptions,
    };

    // Words of the placement record (#7 "Window Placement Flags").
    enum PlacementWord
    {
        placementLeft = 0,
        placementTop = 1,
        placementWidth = 2,
        placementHeight = 3,
        placementMaximized = 4,
        placementFlag = 5,
        placementTimeLow = 20,
        placementTimeHigh = 21,
        placementWordCount = 22,
    };

    // The process-wide store over the current user's registry. It is made
    // on first use and lives until the process ends; every preference reads
    // as zero until start-up loads it.
    static PrefMgr& instance();

    // A store over the given registry. A second store over the same file
    // reads what the first one saved, as the next run of the program does.
    explicit PrefMgr(std::shared_ptr<platform::RegistryHive> hive);
    ~PrefMgr();
    PrefMgr(const PrefMgr&) = delete;
    PrefMgr& operator=(const PrefMgr&) = delete;

    // ---- the table -----------------------------------------------------------
    // The index when 0 <= index < 232, else throws std::out_of_range("Out of range.").
    static int checkIndex(int index);
    // The registry value name of the number (checked).
    static const char* valueName(int index);
    static Kind kindOf(int index);
    // The class name of an object kind ("fontObj", ...); "" for other kinds.
    static const char* className(Kind kind);
    // The size of a record preference, 0 for other kinds.
    static size_t recordSize(int index);

    // ---- access through the process-wide store --------------------------------
    // A writable reference to the one byte of a flag preference. A flag cell
    // of another width is first made one byte: an empty cell gets a zero
    // byte, a longer one keeps 1 when any of its bytes is set, else 0. A cell
    // of another kind is not changed: the assertion is reported and the
    // reference is to a copy of its truth value.
    static uint8_t& getBoolPref(int index);
    // A writable reference to the four bytes of an integer preference (a
    // flag cell is widened without changing its value). Another kind: the
    // assertion is reported and the reference is to a copy of its value.
    static int32_t& getIntPref(int index);
    static int16_t& getShortPref(int index);
    static double& getDoublePref(int index);
    static void setBoolPref(int index, bool value);
    static void setIntPref(int index, int32_t value);
    static void setShortPref(int index, int16_t value);
    static void setDoublePref(int index, double value);

    // ---- access to this store ---------------------------------------------------
    uint8_t& flag(int index);
    int32_t& integer(int index);
    int16_t& shortValue(int index);
    double& real(int index);
    // The width of the value cell in bytes (0 when never accessed).
    size_t cellSize(int index) const;

    // Text and folder preferences: the text (pooled, valid until exit), null
    // before a load. setText refuses (false, after an assertion) a text that
    // a load could not read back (kTextCapacity or kFolderCapacity bytes
    // with its zero) and a preference of another kind.
    const char* text(int index) const;
    bool setText(int index, const std::string& text);

    // Record preferences: the record's bytes (recordSize(index) of them).
    std::span<uint8_t> record(int index);
    // One 32-bit word of the placement record.
    int32_t& placementWord(int word);
    // Colour and time preferences.
    rgbColor& color(int index);
    int64_t& time(int index);

    // Object preferences: the held object, made from its class's default at
    // the first load after its class was registered. Throws the "not built"
    // error (naming the class) while the class is not registered.
    void* object(int index);
    // The stored bytes of an object preference kept for a class that is not
    // registered (the stream version first); null when none were stored.
    const std::vector<uint8_t>* storedObjectBytes(int index) const;

    // The recent-files list: 100 entries, null for an empty one.
    const char* recentFile(int index) const;
    // An empty path empties the entry; false for an index outside 0 to 99
    // or a path that a load could not read back (511 characters and more).
    bool setRecentFile(int index, const std::string& path);
    void clearRecentFiles();

    // ---- whole store ---------------------------------------------------------------
    // Reads every preference with its default from the registry.
    void load();
    // Writes every preference and the recent files. False when nothing could
    // be stored (no key, the file could not be written) or the store was
    // never loaded (a save before a load would overwrite the user's values
    // with zeros; it stores nothing).
    bool save();
    bool isLoaded() const { return mLoaded; }

    // ---- registry primitives (the key is open only during load and save) ------------
    bool openRegistryKey();
    void closeRegistryKey();
    bool isKeyOpen() const { return mKey != nullptr; }
    // How often the last load or save issued the trace kTraceNoKey or
    // kTraceSizeMismatch (values that could not be read or written as
    // their kind asks).
    int traceCount(uint32_t value) const;
    // The text of the value, or the default when the key is closed, the value
    // is missing or it needs more than capacity bytes with its zero.
    std::string readTextValue(int index, const std::string& defaultText, size_t capacity);
    std::string readText(int index, const std::string& defaultText);
    // Copies the default into the target, then reads at most length bytes of
    // the value over it; true when the value was read.
    bool readBinaryValue(int index, void* target, const void* defaultValue, size_t length);
    bool writeBinaryValue(int index, const void* data, size_t length);
    bool writeTextValue(int index, const std::string& text);
    bool deleteValue(int index);
    void readRecentFiles();
    void writeRecentFiles();
    // The default of #131: the first "Samples/*.db" of the program folder.
    static std::string findSamplePlanDatabase();
    // The default of #146: the documents folder, "/", the display name
    // "Quorvane 9.0", resource string 10218 and "/".
    static std::string defaultUserSettingsFolder();
    // The default of #6: whether the user's locale measures in metric units.
    static bool localeUsesMetric();

    // ---- object classes of other subsystems ------------------------------------------
    // What a subsystem registers for one object kind. The object is handed
    // over as void*; each handler knows its own class.
    struct ObjectHandler
    {
        // Makes the default object for the preference (the store is passed
        // so that defaults can follow other preferences, e.g. #6 "Metric").
        std::function<std::shared_ptr<void>(PrefMgr& store, int index)> create;
        // Sets the object back to its default.
        std::function<void(void* object, PrefMgr& store, int index)> reset;
        // Reads the object from the stream (positioned after the version;
        // getVersion() is the stored version). May throw.
        std::function<void(void* object, baseIOStream& in)> read;
        // Writes the object's stream form.
        std::function<void(const void* object, baseIOStream& out)> write;
        // Optional, for fonts: the face name when that face is not installed
        // on this system, else "". The faces missing after a load are shown
        // in one message.
        std::function<std::string(const void* object)> missingName;
    };
    // Registers the class of an object kind (fonts, columns, layout, printer,
    // sheet, designer, polygon, copies, export options). Later loads make and
    // read objects of it; a store already loaded makes them at its next load.
    static void registerObjectHandler(Kind kind, ObjectHandler handler);
    static void unregisterObjectHandler(Kind kind);

    // ---- links to other subsystems ----------------------------------------------------
    // Loading hands some values on, and saving asks the main frame and the
    // menu manager; each link is set by the subsystem that provides it when
    // it starts. An unset link is skipped.
    struct Links
    {
        // #6 loaded: switch the drafting units (metric or imperial); set to
        // setMetricUnits (geometry/DraftUnits.h) from the start.
        std::function<void(bool metric)> metricLoaded;
        // #8 loaded: the process-wide background colour.
        std::function<void(const rgbColor&)> backgroundColorLoaded;
        // #77 and #133 loaded: the cursor and cross-hair state.
        std::function<void(const rgbColor&)> movingColorLoaded;
        std::function<void(int32_t)> handleSizeLoaded;
        // #164 loaded: the click tolerance of edit handles.
        std::function<void(int32_t)> clickToleranceLoaded;
        // #28 to #32 loaded: the application's snap settings, in the order
        // #30, #28, #29, #31, #32.
        std::function<void(const int32_t (&words)[5])> snapSettingsLoaded;
        // #44 loaded: its low 16 bits are the current CAD state.
        std::function<void(int16_t)> cadStateLoaded;
        // #203 loaded: the current arc-creation mode.
        std::function<void(int32_t)> arcCreationModeLoaded;
        // #145 loaded: show icons in menus.
        std::function<void(bool)> menuIconsLoaded;
        // The virtual screen (all displays); nullopt when there is none.
        std::function<std::optional<PrefScreenRect>()> virtualScreen;
        // The main frame's window state at a save.
        enum class FrameState
        {
            none,
            minimized,
            maximized,
            normal,
        };
        std::function<FrameState()> mainFrameState;
        // Save: the menu manager copies its recent files into the store.
        std::function<void(PrefMgr&)> collectRecentFiles;
        // The message dialog (caption, text), for the fonts that a load
        // found missing; unset, the message goes through the messaging
        // system.
        std::function<void(const std::string& caption, const std::string& text)> showMessage;
    };
    static Links& links();

    // The default of a bool, int, short or double preference (other kinds 0).
    int32_t defaultInt(int index) const;

private:
    struct Cell
    {
        union {
            uint8_t u8;
            int16_t i16;
            int32_t i32;
            double f64;
            uint8_t bytes[8];
        };
        uint8_t size = 0;
        Cell() : f64(0.0) {}
    };
    struct Held;

    Cell& sizedCell(int index, uint8_t width);
    void trace(uint32_t value);
    Held& held(int index);
    void loadOne(int index);
    void loadScalar(int index, int32_t defaultValue);
    void loadColor(int index);
    void loadTime(int index);
    void loadObject(int index);
    void loadPlacement();
    void reportMissingFonts();
    void saveOne(int index);
    void saveStream(int index, const std::function<void(baseIOStream&)>& writer);
    std::string textDefault(int index) const;
    const char* pool(const std::string& text);

    std::shared_ptr<platform::RegistryHive> mHive;
    std::unique_ptr<platform::RegistryKey> mKey;
    Cell mCells[kCount];
    const char* mTexts[kCount] = {};
    std::unique_ptr<Held> mHeld[kCount];
    const char* mRecentFiles[kRecentFileCount] = {};
    int32_t mPlacementFlag = 1;
    bool mLoaded = false;
    bool mSaveStored = true;
    int32_t mDefault213 = 0;
    int mTraceCounts[2] = {0, 0};
    std::vector<std::string> mMissingFonts;
};

// The path held by a text or folder preference, "" when it holds none
// (146 "User Settings Folder" ends in a separator).
std::string getPreferencePath(int index);
