#include "error/MessagingSystem.h"

#include <cstdlib>
#include <ctime>
#include <stdexcept>

#include "app/AppFolders.h"
#include "app/VersionTexts.h"
#include "app/PrefMgr.h"
#include "error/Checks.h"
#include "error/MessageCatalog.h"
#include "error/MessageDialog.h"
#include "error/MessageLog.h"
#include "error/MessageSuppression.h"
#include "error/MessagingText.h"
#include "error/MiniDumpWriter.h"
#include "platform/Debugger.h"
#include "platform/NativeMessageBox.h"
#include "utility/StrUtils.h"

const MessageKind errorKind{"Error", 0, 0};
const MessageKind warningKind{"Warning", 1, 1};
const MessageKind informationKind{"Information", 2, 2};
const MessageKind questionKind{"Question", 3, 0};
const MessageKind questionSessionKind{"Question", 3, 1};
const MessageKind questionRememberKind{"Question", 3, 2};
const MessageKind errorChoiceKind{"Error", 4, 0};

const ButtonSet okButtons{answerOK, answerNone, answerNone};
const ButtonSet okCancelButtons{answerCancel, answerOK, answerNone};
const ButtonSet yesNoButtons{answerNo, answerYes, answerNone};
const ButtonSet yesNoCancelButtons{answerCancel, answerNo, answerYes};
const ButtonSet retryCancelButtons{answerCancel, answerRetry, answerNone};
const ButtonSet abortRetryIgnoreButtons{answerIgnore, answerRetry, answerAbort};
const ButtonSet abortDebugIgnoreButtons{answerIgnore, answerDebug, answerAbort};

namespace
{
// Deeper nesting than this means a report is being made from inside the
// handling of a report again and again: it only goes to the debugger output.
constexpr int32_t kMaxShowDepth = 8;

int labelId(MessageAnswer answer)
{
    switch (answer) {
    case answerCancel: return 8987;
    case answerOK: return 8988;
    case answerYes: return 8989;
    case answerNo: return 8990;
    case answerAbort: return 8991;
    case answerIgnore: return 8992;
    case answerRetry: return 8993;
    case answerDebug: return 8949;
    default: return 0;
    }
}

const Segment2D* gCurrentLocation = nullptr;

MessagingSystem::LocationHighlighter& highlighter()
{
    static MessagingSystem::LocationHighlighter function;
    return function;
}

void drawLocationHighlight(const Segment2D& location)
{
    if (const MessagingSystem::LocationHighlighter& draw = highlighter())
        draw(location);
}

MessagingSystem* gInstance = nullptr;
bool gExitHandlerRegistered = false;

void destroyInstanceAtExit()
{
    gExitHandlerRegistered = false;
    MessagingSystem::destroyInstance();
}

platform::MessageBoxIcon iconFor(const MessageKind& kind)
{
    if (kind == errorKind)
        return platform::MessageBoxIcon::error;
    if (kind == warningKind)
        return platform::MessageBoxIcon::warning;
    if (kind == informationKind)
        return platform::MessageBoxIcon::information;
    if (kind == questionKind || kind == questionSessionKind || kind == questionRememberKind)
        return platform::MessageBoxIcon::question;
    return platform::MessageBoxIcon::none;
}

platform::MessageBoxButtons boxButtonsFor(const ButtonSet& buttons)
{
    if (buttons == okCancelButtons)
        return platform::MessageBoxButtons::okCancel;
    if (buttons == yesNoButtons)
        return platform::MessageBoxButtons::yesNo;
    if (buttons == yesNoCancelButtons)
        return platform::MessageBoxButtons::yesNoCancel;
    if (buttons == retryCancelButtons)
        return platform::MessageBoxButtons::retryCancel;
    if (buttons == abortRetryIgnoreButtons)
        return platform::MessageBoxButtons::abortRetryIgnore;
    return platform::MessageBoxButtons::ok;
}

MessageAnswer answerFromBox(int32_t result)
{
    switch (result) {
    case platform::boxResultOK: return answerOK;
    case platform::boxResultCancel: return answerCancel;
    case platform::boxResultAbort: return answerAbort;
    case platform::boxResultRetry: return answerRetry;
    case platform::boxResultIgnore: return answerIgnore;
    case platform::boxResultYes: return answerYes;
    case platform::boxResultNo: return answerNo;
    default: return answerNone;
    }
}

// Clears the current message location and takes the highlight away when the
// record's handling ends, also by an exception.
class LocationScope
{
public:
    explicit LocationScope(const MessageRecord& record) : mRecord(record)
    {
        if (!mRecord.mHasLocation)
            return;
        gCurrentLocation = &mRecord.mLocation;
        mActive = true;
        drawLocationHighlight(mRecord.mLocation);
    }
    ~LocationScope()
    {
        if (!mActive)
            return;
        try {
            drawLocationHighlight(mRecord.mLocation);
        }
        catch (...) {
        }
        gCurrentLocation = nullptr;
    }
    LocationScope(const LocationScope&) = delete;
    LocationScope& operator=(const LocationScope&) = delete;

private:
    const MessageRecord& mRecord;
    bool mActive = false;
};
}

std::string answerLabel(MessageAnswer answer)
{
    int id = labelId(answer);
    return id == 0 ? std::string() : error::implementation::programText(id);
}

MessageAnswer answerFromLabel(const std::string& text)
{
    for (MessageAnswer answer = answerCancel; answer <= answerDebug; ++answer) {
        if (answerLabel(answer) == text)
            return answer;
    }
    return answerNone;
}

// ---------------------------------------------------------------------------
// MessageRecord

MessageRecord::MessageRecord(std::string file, int32_t line, const MessageKind& kind, int32_t code,
                             const std::string& text, const ButtonSet& buttons, std::string attachment)
    : mFile(std::move(file)),
      mLine(line),
      mKind(kind),
      mCode(code),
      mText(StrUtils::wordWrapped(text, 80, 1)),
      mButtons(buttons),
      mAttachment(std::move(attachment)),
      mTime(static_cast<int64_t>(std::time(nullptr)))
{
    if (mKind.severity == 0 && mAttachment.empty()) {
        error::implementation::MiniDumpWriter writer;
        writer.writeDump(nullptr, logText());
        mAttachment = writer.path();
    }
}

void MessageRecord::setLocation(const Segment2D& location)
{
    mLocation = location;
    mHasLocation = true;
}

std::string MessageRecord::logText() const
{
    std::string build = getFullVersionString();
    try {
        boost::format format("%3%(%4%): %1% #%5%\n\"%2%\"\n%6%\n%7%%8%\n");
        format % mKind.name % mText % mFile % mLine % mCode % formatStamp(mTime)
            % error::implementation::programText(8995) % build;
        return format.str();
    }
    catch (const std::exception&) {
        return mFile + "(" + std::to_string(mLine) + "): " + mKind.name + " #" + std::to_string(mCode) + "\n\"" +
               mText + "\"\n";
    }
}

// ---------------------------------------------------------------------------
// MessagingSystem

MessagingSystem::MessagingSystem() = default;

MessagingSystem::~MessagingSystem()
{
    // The file store writes its file as it goes; dropping the stores saves
    // once more.
    for (auto& store : mStores)
        store.reset();
}

MessagingSystem& MessagingSystem::instance()
{
    if (!gInstance) {
        gInstance = new MessagingSystem();
        if (!gExitHandlerRegistered) {
            gExitHandlerRegistered = true;
            std::atexit(destroyInstanceAtExit);
        }
    }
    return *gInstance;
}

void MessagingSystem::destroyInstance()
{
    MessagingSystem* instance = gInstance;
    gInstance = nullptr;
    delete instance;
}

int32_t MessagingSystem::currentMode() const
{
    return mModes.empty() ? modeNativeBox : mModes.back();
}

void MessagingSystem::pushMode(int32_t mode)
{
    mModes.push_back(mode);
}

void MessagingSystem::popMode()
{
    if (!mModes.empty())
        mModes.pop_back();
}

bool MessagingSystem::isSuppressed(int32_t code)
{
    return error::implementation::anySuppressorAccepts(code);
}

RememberedAnswers& MessagingSystem::storeFor(const MessageKind& kind)
{
    size_t index = kind.rememberMode == 1 ? 1 : kind.rememberMode == 2 ? 2 : 0;
    if (!mStores[index])
        mStores[index] = std::make_unique<RememberedAnswers>(static_cast<int32_t>(index));
    return *mStores[index];
}

void MessagingSystem::reloadRememberedAnswers()
{
    for (auto& store : mStores)
        store.reset();
}

void MessagingSystem::resetRememberedAnswers()
{
    for (const MessageKind* kind :
         {&errorKind, &warningKind, &informationKind, &questionKind, &questionSessionKind, &questionRememberKind})
        storeFor(*kind).clear();
}

const Segment2D* MessagingSystem::currentMessageLocation()
{
    return gCurrentLocation;
}

MessagingSystem::LocationHighlighter MessagingSystem::setLocationHighlighter(LocationHighlighter function)
{
    LocationHighlighter previous = std::move(highlighter());
    highlighter() = std::move(function);
    return previous;
}

std::string MessagingSystem::formatCatalogueText(int32_t code, const std::vector<std::string>& arguments)
{
    std::string text = getMessageText(code);
    try {
        boost::format format(text);
        format.exceptions(boost::io::all_error_bits & ~(boost::io::too_many_args_bit | boost::io::too_few_args_bit));
        for (const std::string& argument : arguments)
            format % argument;
        return format.str();
    }
    catch (const std::exception&) {
        // A text that is no valid format is shown as it stands.
        return text;
    }
}

bool MessagingSystem::reportAssertion(const char* file, int32_t line, int32_t code, const std::string& condition)
{
    MessageRecord record(file ? file : "", line, errorKind, code, "Assertion failed:  " + condition,
                         abortDebugIgnoreButtons, "");
    MessageAnswer answer = show(record);
    if (answer == answerAbort)
        platform::abortProcess();
    return answer == answerDebug;
}

void MessagingSystem::assertCode(const char* file, int32_t line, int32_t code)
{
    if (reportAssertion(file, line, code, getMessageText(code)))
        breakIntoDebugger();
}

MessageAnswer MessagingSystem::ask(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                                   const ButtonSet& buttons, const std::string& text)
{
    MessageRecord record(file ? file : "", line, kind, code, text, buttons, "");
    return show(record);
}

MessageAnswer MessagingSystem::askCode(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                                       const ButtonSet& buttons)
{
    return ask(file, line, kind, code, buttons, getMessageText(code));
}

void MessagingSystem::post(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                           const std::optional<Segment2D>& location, const std::string& attachment,
                           const std::string& text)
{
    const bool queue = !mModes.empty() && (mModes.back() == modeDialog || mModes.back() == modeHold);
    if (isSuppressed(code))
        return;
    MessageRecord record(file ? file : "", line, kind, code, text, okButtons, attachment);
    if (location)
        record.setLocation(*location);
    if (!queue) {
        show(record);
        return;
    }
    // Posts made while the queue is being shown are dropped.
    if (!mFlushing)
        mQueue.push_back(std::move(record));
}

void MessagingSystem::reportCode(const char* file, int32_t line, const MessageKind& kind, int32_t code,
                                 const std::optional<Segment2D>& location, const std::string& attachment)
{
    post(file, line, kind, code, location, attachment, getMessageText(code));
}

void MessagingSystem::flushQueued()
{
    if (mShowing)
        return;
    if (mModes.empty() || mModes.back() != modeDialog)
        return;
    if (mFlushing)
        return;
    ScopedBoolRestore flushing(&mFlushing);
    mFlushing = true;
    while (!mQueue.empty()) {
        MessageRecord record = std::move(mQueue.front());
        mQueue.pop_front();
        show(record);
    }
}

const MessageRecord& MessageHistory::operator[](size_t index) const
{
    if (index < mDropped || index - mDropped >= mRecords.size())
        throw std::out_of_range("message history index");
    return mRecords[index - mDropped];
}

void MessageHistory::push_back(const MessageRecord& record)
{
    mRecords.push_back(record);
    while (mRecords.size() > kKept) {
        mRecords.pop_front();
        ++mDropped;
    }
}

bool MessagingSystem::isRepeat(const MessageRecord& record) const
{
    if (record.mButtons != okButtons)
        return false;
    for (auto entry = mHistory.rbegin(); entry != mHistory.rend(); ++entry) {
        if (!entry->mShown)
            continue;
        if (record.mTime - entry->mTime > 2)
            return false;
        if (entry->mKind == record.mKind && entry->mCode == record.mCode && entry->mFile == record.mFile &&
            entry->mLine == record.mLine && entry->mText == record.mText)
            return true;
    }
    return false;
}

std::optional<MessageAnswer> MessagingSystem::rememberedAnswer(const MessageRecord& record)
{
    try {
        RememberedAnswers& store = storeFor(record.mKind);
        if (store.mode() == 0)
            return std::nullopt;
        std::optional<MessageAnswer> answer = store.find(record);
        if (answer && *answer != answerNone)
            return answer;
    }
    catch (const std::exception&) {
        // A store that cannot be had remembers nothing.
    }
    return std::nullopt;
}

MessageAnswer MessagingSystem::showDialog(MessageRecord& record)
{
    if (std::optional<MessageAnswer> remembered = rememberedAnswer(record))
        return *remembered;
    ScopedBoolRestore showing(&mShowing);
    mShowing = true;
    error::implementation::MessageDialogResult result = error::implementation::runMessageDialog(record);
    record.mShown = true;
    if (result.remember)
        storeFor(record.mKind).add(record, result.answer);
    return result.answer;
}

MessageAnswer MessagingSystem::showNativeBox(MessageRecord& record)
{
    if (std::optional<MessageAnswer> remembered = rememberedAnswer(record))
        return *remembered;
    ScopedBoolRestore showing(&mShowing);
    mShowing = true;
    int32_t result = platform::showNativeMessageBox(record.mText, record.mKind.name, iconFor(record.mKind),
                                                    boxButtonsFor(record.mButtons), record.mButtons.first);
    record.mShown = true;
    return answerFromBox(result);
}

MessageAnswer MessagingSystem::dispatch(MessageRecord& record)
{
    switch (currentMode()) {
    case modeThrow:
        if (record.mKind.severity != informationKind.severity)
            throw std::logic_error(record.logText());
        return answerNone;
    case modeDialog:
        return showDialog(record);
    case modeNativeBox:
        return showNativeBox(record);
    default:
        // Modes 1, 4, 5 and unknown modes: the log is all.
        return answerNone;
    }
}

MessageAnswer MessagingSystem::show(MessageRecord& record)
{
    if (isSuppressed(record.mCode))
        return answerNone;

    const std::string text = record.logText();
    platform::debugOutput(text + "\n");
    if (mShowDepth >= kMaxShowDepth)
        return answerNone;
    ScopedValueRestore depth(&mShowDepth);
    ++mShowDepth;

    MessageLog& log = MessageLog::instance();
    log.append(text);
    log.append('\n');

    if (isRepeat(record)) {
        mHistory.push_back(record);
        return answerNone;
    }

    MessageAnswer answer = answerNone;
    {
        LocationScope location(record);
        answer = dispatch(record);
        mHistory.push_back(record);
    }
    return answer;
}

// ---------------------------------------------------------------------------

ScopedMessageMode::ScopedMessageMode(int32_t mode)
{
    MessagingSystem::instance().pushMode(mode);
}

ScopedMessageMode::~ScopedMessageMode()
{
    pop();
}

void ScopedMessageMode::pop()
{
    if (mPopped)
        return;
    mPopped = true;
    MessagingSystem::instance().popMode();
}

void debugTrace(const char* file, int32_t line, uint32_t value)
{
    if (!PrefMgr::getBoolPref(200))
        return;
    MessagingSystem::instance().postWithArgument(file, line, warningKind, codeDebugTrace, std::nullopt, "", value);
}
