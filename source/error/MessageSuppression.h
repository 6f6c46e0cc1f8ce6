// Keeping messages off the screen: suppressors (scope objects that drop the
// messages of chosen codes before they are logged) and remembered answers
// (given back without showing the message, for the session or across
// sessions through "Dialogs Suppressed.int").
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "error/MessagingSystem.h"

namespace error::implementation
{
// Registers itself in the process-wide set of suppressors for its lifetime.
class MessageSuppressor
{
public:
    MessageSuppressor();
    virtual bool isSuppressed(int32_t code) const = 0;
    virtual ~MessageSuppressor();
    MessageSuppressor(const MessageSuppressor&) = delete;
    MessageSuppressor& operator=(const MessageSuppressor&) = delete;
};

// Suppresses exactly one code.
class SpecificMessageSuppressor : public MessageSuppressor
{
public:
    explicit SpecificMessageSuppressor(int32_t code) : mCode(code) {}
    bool isSuppressed(int32_t code) const override { return code == mCode; }

private:
    int32_t mCode;
};

// Suppresses the code only when the flag given to it is set.
class SuppressErrorOptional
{
public:
    SuppressErrorOptional(int32_t code, bool suppress);

private:
    std::optional<SpecificMessageSuppressor> mSuppressor;
};

// True when any registered suppressor accepts the code.
bool anySuppressorAccepts(int32_t code);
}

// One store of remembered answers.
class RememberedAnswers
{
public:
    // Mode 0 keeps nothing, 1 keeps answers for the session, 2 keeps them in
    // the file "Dialogs Suppressed.int" of the folder. The folder defaults
    // to the user settings folder (preference 146), or the folder set with
    // setFolderOverride; it is created when missing.
    explicit RememberedAnswers(int32_t mode);
    RememberedAnswers(int32_t mode, std::string folder);
    ~RememberedAnswers();
    RememberedAnswers(const RememberedAnswers&) = delete;
    RememberedAnswers& operator=(const RememberedAnswers&) = delete;

    int32_t mode() const { return mMode; }
    const std::string& folder() const { return mFolder; }
    std::string filePath() const { return mFolder + "Dialogs Suppressed.int"; }

    // The remembered answer of the record's key, if any.
    std::optional<MessageAnswer> find(const MessageRecord& record) const;
    // Keeps the answer unless the mode is 0 or the key is already present;
    // the file store writes its file at once.
    void add(const MessageRecord& record, MessageAnswer answer);
    // Forgets every answer (the file store rewrites its file, empty).
    void clear();
    size_t size() const { return mEntries.size(); }

    void load();
    void save() const;

    // The folder of the file for stores made from now on; "" restores the
    // user settings folder.
    static void setFolderOverride(const std::string& folder);

    // The key of an entry: the code; for code -1 also the file and line.
    struct Key
    {
        int32_t code;
        std::string file;
        int32_t line;
        bool operator<(const Key& other) const;
    };

private:
    static Key keyOf(const MessageRecord& record);

    int32_t mMode = 0;
    std::string mFolder;
    std::map<Key, std::pair<MessageRecord, MessageAnswer>> mEntries;
};
