// The process-wide messaging system: every module reports failed
// assertions, errors, warnings and information, and asks questions, by
// message code through this one object.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/format.hpp>

#include "geometry/Segment2D.h"

struct MessageKind
{
    std::string name;
    int32_t severity = 0;
    int32_t rememberMode = 0;

    bool operator==(const MessageKind& other) const
    {
        return name == other.name && severity == other.severity && rememberMode == other.rememberMode;
    }
    bool operator!=(const MessageKind& other) const { return !(*this == other); }
};

extern const MessageKind errorKind;
extern const MessageKind warningKind;
extern const MessageKind informationKind;
extern const MessageKind questionKind;
extern const MessageKind questionSessionKind;
extern const MessageKind questionRememberKind;
extern const MessageKind errorChoiceKind;

using MessageAnswer = int32_t;
enum : MessageAnswer
{
    answerNone = 0,
    answerCancel = 1,
    answerOK = 2,
    answerYes = 3,
    answerNo = 4,
    answerAbort = 5,
    answerIgnore = 6,
    answerRetry = 7,
    answerDebug = 8,
};

// The button label of an answer (string table), empty for 0 or out of range.
std::string answerLabel(MessageAnswer answer);
// The answer whose label equals the text exactly, else 0.
MessageAnswer answerFromLabel(const std::string& text);

struct ButtonSet
{
    MessageAnswer first = answerOK;
    MessageAnswer second = answerNone;
    MessageAnswer third = answerNone;

    bool operator==(const ButtonSet& other) const
    {
        return first == other.first && second == other.second && third == other.third;
    }
    bool operator!=(const ButtonSet& other) const { return !(*this == other); }
};

extern const ButtonSet okButtons;
extern const ButtonSet okCancelButtons;
extern const ButtonSet yesNoButtons;
extern const ButtonSet yesNoCancelButtons;
extern const ButtonSet retryCancelButtons;
extern const ButtonSet abortRetryIgnoreButtons;
extern const ButtonSet abortDebugIgnoreButtons;

enum MessageMode : int32_t
{
    modeThrow = 0,
    modeLogOnly = 1,
    modeDialog = 2,
    modeNativeBox = 3,
    modeQuiet = 4,
    modeHold = 5,
};

// Message codes used by the messaging system itself.
enum : int32_t
{
    codeNone = -1,
    codeDebugTrace = 272000001,
    codeArtExceptionNoDump = 272000003,
    codeNullPointer = 272000004,
    codeBadPointer = 272000005,
    codePathTooLong = 272030122,
};

class MessageRecord
{
public:
    MessageRecord(std::string file, int32_t line, const MessageKind& kind, int32_t code,
                  const std::string& text, const ButtonSet& buttons, std::string attachment);

    void setLocation(const Segment2D& location);
    // The four-line text written to the session log.
    std::string logText() const;

    std::string mFile;
    int32_t mLine = 0;
    MessageKind mKind;
    int32_t mCode = codeNone;
    std::string mText;
    ButtonSet mButtons;
    bool mShown = false;
    bool mHasLocation = false;
    Segment2D mLocation;
    std::string mAttachment;
    int64_t mTime = 0;
};

class RememberedAnswers;

// The records the messaging system has handled, newest last. Only the most
// recent ones are kept, so a long session does not grow without end; indices
// count every record ever handled, so an index taken earlier (for example
// size() before an action) still names the same record while it is kept.
class MessageHistory
{
public:
    static constexpr size_t kKept = 4096;

    size_t size() const { return mDropped + mRecords.size(); }
    bool empty() const { return mRecords.empty(); }
    // The record with the given index; throws std::out_of_range for one no
    // longer kept or not yet handled.
    const MessageRecord& operator[](size_t index) const;
    const MessageRecord& back() const { return mRecords.back(); }
    size_t firstKept() const { return mDropped; }

    auto begin() const { return mRecords.begin(); }
    auto end() const { return mRecords.end(); }
    auto rbegin() const { return mRecords.rbegin(); }
    auto rend() const { return mRecords.rend(); }

    void push_back(const MessageRecord& record);

private:
    std::deque<MessageRecord> mRecords;
    size_t mDropped = 0;
};

class MessagingSystem
{
public:
    static MessagingSystem& instance();
    // The exit-time destruction (also for tests); a later use makes a new
    // instance.
    static void destroyInstance();

    bool reportAssertion(const char* file, int32_t line, int32_t code, const std::string& condition);
    void assertCode(const char* file, int32_t line, int32_t code);

    MessageAnswer ask(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                      const ButtonSet& buttons, const std::string& text);
    MessageAnswer askCode(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                          const ButtonSet& buttons);
    template <typename T>
    MessageAnswer askWithArgument(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                                  const ButtonSet& buttons, const T& argument)
    {
        return ask(file, line, kind, code, buttons, formatCatalogueText(code, {toArgumentText(argument)}));
    }

    void post(const char* file, int32_t line, const MessageKind& kind, int32_t code,
              const std::optional<Segment2D>& location, const std::string& attachment, const std::string& text);
    void reportCode(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                    const std::optional<Segment2D>& location = std::nullopt, const std::string& attachment = {});
    template <typename T>
    void postWithArgument(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                          const std::optional<Segment2D>& location, const std::string& attachment, const T& argument)
    {
        post(file, line, kind, code, location, attachment, formatCatalogueText(code, {toArgumentText(argument)}));
    }
    template <typename T1, typename T2>
    void postWithTwoArguments(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                              const std::optional<Segment2D>& location, const std::string& attachment,
                              const T1& first, const T2& second)
    {
        post(file, line, kind, code, location, attachment,
             formatCatalogueText(code, {toArgumentText(first), toArgumentText(second)}));
    }

    void flushQueued();
    // Drops the queued records without showing them.
    void discardQueued() { mQueue.clear(); }
    int32_t currentMode() const;
    size_t modeCount() const { return mModes.size(); }
    bool isShowing() const { return mShowing; }
    void resetRememberedAnswers();
    MessageAnswer show(MessageRecord& record);

    // True when any registered suppressor accepts the code.
    static bool isSuppressed(int32_t code);
    // The remembered-answer store of the kind's remember mode (1 session,
    // 2 file, anything else the store that keeps nothing), made on first use.
    RememberedAnswers& storeFor(const MessageKind& kind);
    // Saves and drops the stores; they are made (and the file read) again on
    // next use.
    void reloadRememberedAnswers();

    // Mode stack, used by ScopedMessageMode.
    void pushMode(int32_t mode);
    void popMode();

    const MessageHistory& history() const { return mHistory; }
    size_t queuedCount() const { return mQueue.size(); }

    // The catalogue text of a code used as a positional format ("%1%", "%2%")
    // with the given arguments; a text without places for them is kept as is.
    static std::string formatCatalogueText(int32_t code, const std::vector<std::string>& arguments);

    template <typename T>
    static std::string toArgumentText(const T& value)
    {
        return (boost::format("%1%") % value).str();
    }

    // The location of the record being handled, null otherwise.
    static const Segment2D* currentMessageLocation();

    // Draws (and, called again, takes away) the highlight of a message's
    // location in the open plan views of the active window. The views install
    // it; with none installed no view is open and nothing is drawn.
    using LocationHighlighter = std::function<void(const Segment2D& location)>;
    static LocationHighlighter setLocationHighlighter(LocationHighlighter highlighter);

    ~MessagingSystem();

private:
    MessagingSystem();
    MessageAnswer showDialog(MessageRecord& record);
    MessageAnswer showNativeBox(MessageRecord& record);
    bool isRepeat(const MessageRecord& record) const;
    std::optional<MessageAnswer> rememberedAnswer(const MessageRecord& record);
    MessageAnswer dispatch(MessageRecord& record);

    std::deque<int32_t> mModes;
    MessageHistory mHistory;
    std::list<MessageRecord> mQueue;
    bool mFlushing = false;
    bool mShowing = false;
    int32_t mShowDepth = 0;
    std::array<std::unique_ptr<RememberedAnswers>, 3> mStores;
};

class ScopedMessageMode
{
public:
    explicit ScopedMessageMode(int32_t mode);
    ~ScopedMessageMode();
    void pop();
    ScopedMessageMode(const ScopedMessageMode&) = delete;
    ScopedMessageMode& operator=(const ScopedMessageMode&) = delete;

private:
    bool mPopped = false;
};

// Posts code 272000001 with the value when preference 200 "Display Internal
// Errors" is on; does nothing otherwise.
void debugTrace(const char* file, int32_t line, uint32_t value);

// The assertion every module uses: reports the condition text with file and
// line, and breaks into an attached debugger when the user answers Debug.
#define QV_ASSERT(condition)                                                                       \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            if (::MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, #condition)) \
                ::breakIntoDebugger();                                                             \
        }                                                                                          \
    } while (0)

// An assertion with a message code: the catalogue text is the condition text.
#define QV_ASSERT_CODE(condition, code)                                    \
    do {                                                                   \
        if (!(condition))                                                  \
            ::MessagingSystem::instance().assertCode(__FILE__, __LINE__, (code)); \
    } while (0)

#define QV_DEBUG_TRACE(value) ::debugTrace(__FILE__, __LINE__, (value))

// Raises SIGTRAP only when a debugger is attached (platform layer).
void breakIntoDebugger();
