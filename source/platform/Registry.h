// Our stand-in for the per-user part of the Windows registry. Keys are named
// by paths below a root ("HKEY_CURRENT_USER\Software\..."), values are typed
// REG_SZ or REG_BINARY and keep their bytes exactly. A hive keeps all keys of
// one root in one readable text file:
//
//     Quorvane Registry File 1
//     [HKEY_CURRENT_USER\Software\Tamberlin Inc\Quorvane\9.0]
//     "Master Path"="mmaster.mat"
//     "Autosave"=hex:05,00,00,00
//     ; end
//
// A REG_SZ value is written as a quoted text when its bytes are a text and
// one terminating zero, otherwise as hex(1):; bytes outside printable ASCII
// are written \xHH. The file is rewritten atomically (temporary file, then
// rename) when a key through which values changed is closed, so a value
// written by one process is read by the next.
//
// A damaged file (bad lines, a missing end line after a crash or a full
// disk) is read as far as it can be; the damage is written to the message
// log, and a copy of the file is kept beside it as "<file>.damaged" before
// anything is written over it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform
{
// The value types, numbered as the Windows registry numbers them.
enum class RegistryType : uint32_t
{
    none = 0,
    text = 1,   // REG_SZ
    binary = 3, // REG_BINARY
};

// What a query of one value found.
struct RegistryQuery
{
    // The value exists and its bytes were copied (it fitted the buffer).
    bool ok = false;
    // The value exists (also when it was too large for the buffer).
    bool exists = false;
    RegistryType type = RegistryType::none;
    // The value's size in bytes, also when it did not fit; 0 when missing.
    size_t size = 0;
};

class RegistryHive;

// An open key. Closing it (or destroying it) writes the hive's unsaved
// changes to its file.
class RegistryKey
{
public:
    ~RegistryKey();
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    // The key's full path, for example "HKEY_CURRENT_USER\Software".
    const std::string& path() const { return mPath; }

    // Creates the sub-key (and the keys between, when the name holds
    // backslashes) or opens it when it exists. Null when the name is empty
    // or the hive cannot be used.
    std::unique_ptr<RegistryKey> createSubKey(std::string_view name);
    // Opens an existing sub-key; null when it does not exist.
    std::unique_ptr<RegistryKey> openSubKey(std::string_view name) const;

    // Copies the value into the buffer. Fails (ok false) when the value is
    // missing or larger than capacity; the size is reported either way. A
    // null buffer asks for the size only (ok true when the value exists).
    RegistryQuery query(std::string_view name, void* buffer, size_t capacity) const;
    // The whole value; nullopt when it is missing.
    std::optional<std::vector<uint8_t>> read(std::string_view name, RegistryType* type = nullptr) const;
    // The value as a text: its bytes up to the first zero, whatever its type
    // (a REG_BINARY value written with its zero reads as text too).
    std::optional<std::string> readText(std::string_view name) const;

    // Sets the value; false when the hive cannot be used or the value is
    // larger than kMaxValueSize.
    bool setValue(std::string_view name, RegistryType type, const void* data, size_t size);
    // REG_SZ: the text's bytes and one terminating zero.
    bool setText(std::string_view name, std::string_view text);
    // Removes the value; false when it did not exist.
    bool deleteValue(std::string_view name);
    // The names of the key's values, sorted without regard to case.
    std::vector<std::string> valueNames() const;

    // Writes the hive's unsaved changes; the key stays usable. True when
    // nothing is left unsaved.
    bool close();

private:
    friend class RegistryHive;
    RegistryKey(std::shared_ptr<RegistryHive> hive, std::string path);

    std::shared_ptr<RegistryHive> mHive;
    std::string mPath;
};

class RegistryHive : public std::enable_shared_from_this<RegistryHive>
{
public:
    static constexpr size_t kMaxValueSize = 1u << 20;
    static constexpr uintmax_t kMaxFileSize = 64u << 20;
    static constexpr const char* kHeader = "Quorvane Registry File 1";
    static constexpr const char* kEndLine = "; end";

    // A hive kept in the file, whose keys all lie below the root name.
    static std::shared_ptr<RegistryHive> create(std::filesystem::path file,
                                                std::string rootName = "HKEY_CURRENT_USER");
    ~RegistryHive();
    RegistryHive(const RegistryHive&) = delete;
    RegistryHive& operator=(const RegistryHive&) = delete;

    const std::filesystem::path& file() const { return mFile; }
    const std::string& rootName() const { return mRootName; }

    // Opens the root key, first taking in what another process wrote to the
    // file since it was last read. Null when the file's folder cannot be
    // made or the file is not a regular file.
    std::unique_ptr<RegistryKey> openRoot();
    // Opens (creating when asked) a key given by its path below the root,
    // for example "Software\Tamberlin Inc".
    std::unique_ptr<RegistryKey> openPath(std::string_view path, bool create);

    // Writes the unsaved changes now: the file is read again, the changes
    // made here are applied over it and the result is written atomically.
    // True when nothing is left unsaved.
    bool flush();
    bool hasUnsavedChanges() const;
    // The last reading of the file found damage (see the file's comment).
    bool lastReadWasDamaged() const;
    // Where the damaged file was copied, empty when there was no damage.
    std::filesystem::path damagedCopy() const;

private:
    struct Value
    {
        std::string name;
        RegistryType type = RegistryType::none;
        std::vector<uint8_t> data;
    };
    struct Key
    {
        std::string path;
        std::map<std::string, Value> values; // by folded name
    };
    using KeyMap = std::map<std::string, Key>; // by folded path
    struct Change
    {
        enum Kind
        {
            createKey,
            setValue,
            deleteValue,
        } kind;
        std::string keyPath;
        Value value; // the name only for deleteValue
    };
    struct FileStamp
    {
        bool exists = false;
        uintmax_t size = 0;
        uintmax_t inode = 0; // every write makes a new file
        int64_t seconds = 0;
        int64_t nanoseconds = 0;
        bool operator==(const FileStamp& other) const = default;
    };

    RegistryHive(std::filesystem::path file, std::string rootName);

    friend class RegistryKey;
    bool usableLocked();
    void refreshLocked();
    KeyMap readFileLocked(bool report);
    void applyLocked(KeyMap& keys, const Change& change) const;
    std::string serialize(const KeyMap& keys) const;
    // 0, or the error number of the failed step.
    int writeFileLocked(const std::string& content);
    FileStamp stampLocked() const;
    void reportLocked(const std::string& text);
    bool flushLocked();

    Key* findKeyLocked(const std::string& path);
    const Key* findKeyLocked(const std::string& path) const;

    mutable std::mutex mMutex;
    std::filesystem::path mFile;
    std::string mRootName;
    KeyMap mView;         // the file's keys with this hive's changes applied
    std::vector<Change> mChanges; // not yet written
    bool mDirty = false;  // a value changed since the last write
    bool mRead = false;
    FileStamp mStamp;     // of the file as last read or written
    bool mDamaged = false;
    std::filesystem::path mDamagedCopy;
    std::optional<bool> mUsable;
};

// The current user's hive (HKEY_CURRENT_USER): the file "registry.reg" in
// $XDG_CONFIG_HOME/Tamberlin Inc/Quorvane/9.0/, the per-user configuration
// folder of the program.
std::shared_ptr<RegistryHive> currentUserHive();

// Case-insensitive (ASCII) folding used for key and value names.
std::string foldRegistryName(std::string_view name);
}
