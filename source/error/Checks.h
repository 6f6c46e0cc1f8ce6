// Check records that turn a failed precondition into an exception, the
// program's own exception ArtException, and small scope guards.
#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

class ArtException : public std::exception
{
public:
    ArtException(const char* file, int32_t line, int32_t code, const std::string& text,
                 void* exceptionInfo = nullptr);
    const char* what() const noexcept override { return mText.c_str(); }
    // Reports the exception through the messaging system as an error.
    void report() const;

    const char* mFile;
    int32_t mLine;
    int32_t mCode;
    void* mExceptionInfo;

private:
    std::string mText;
};

struct ConditionCheck
{
    ConditionCheck(const bool* value, const char* expression, const char* file, int32_t line);
    bool failed;
    std::string message;
    const char* expression;
    const char* file;
    int32_t line;
};

struct NullPointerCheck
{
    NullPointerCheck(const void* const* pointer, const char* expression, const char* file, int32_t line);
    const void* getOrThrow() const;
    const void* const* pointer;
    bool isNull;
    std::string message;
    const char* expression;
    const char* file;
    int32_t line;
};

struct BadPointerCheck
{
    BadPointerCheck(const void* const* pointer, const char* expression, const char* file, int32_t line);
    const void* const* pointer;
    bool isBad;
    std::string message;
    const char* expression;
    const char* file;
    int32_t line;
};

[[noreturn]] void throwConditionFailed(const ConditionCheck& check);
[[noreturn]] void throwArtException(const char* file, int32_t line, const std::string& text);
[[noreturn]] void throwBadPointerException(const char* file, int32_t line, const std::string& text);

// Throws std::runtime_error "Expression '<expr>' failed in '<file>', line: <n>".
#define QV_CHECK(condition)                                                        \
    do {                                                                           \
        const bool qvCheckValue_ = static_cast<bool>(condition);                   \
        ::ConditionCheck qvCheck_(&qvCheckValue_, #condition, __FILE__, __LINE__); \
        if (qvCheck_.failed)                                                       \
            ::throwConditionFailed(qvCheck_);                                      \
    } while (0)

// Throws ArtException 272000004 when the pointer is null.
#define QV_CHECK_NOT_NULL(pointer)                                                    \
    do {                                                                              \
        const void* qvPtr_ = static_cast<const void*>(pointer);                       \
        ::NullPointerCheck qvCheck_(&qvPtr_, #pointer, __FILE__, __LINE__);           \
        if (qvCheck_.isNull)                                                          \
            ::throwArtException(__FILE__, __LINE__, #pointer);                        \
    } while (0)

// Throws ArtException 272000005 when the pointer is bad (null).
#define QV_CHECK_GOOD_POINTER(pointer)                                               \
    do {                                                                             \
        const void* qvPtr_ = static_cast<const void*>(pointer);                      \
        ::BadPointerCheck qvCheck_(&qvPtr_, #pointer, __FILE__, __LINE__);           \
        if (qvCheck_.isBad)                                                          \
            ::throwBadPointerException(__FILE__, __LINE__, #pointer);                \
    } while (0)

class ScopedValueRestore
{
public:
    explicit ScopedValueRestore(int32_t* address) : mAddress(address), mValue(*address) {}
    ~ScopedValueRestore() { *mAddress = mValue; }
    ScopedValueRestore(const ScopedValueRestore&) = delete;
    ScopedValueRestore& operator=(const ScopedValueRestore&) = delete;

private:
    int32_t* mAddress;
    int32_t mValue;
};

class ScopedBoolRestore
{
public:
    explicit ScopedBoolRestore(bool* address) : mAddress(address), mValue(*address) {}
    ~ScopedBoolRestore() { *mAddress = mValue; }
    ScopedBoolRestore(const ScopedBoolRestore&) = delete;
    ScopedBoolRestore& operator=(const ScopedBoolRestore&) = delete;

private:
    bool* mAddress;
    bool mValue;
};

class ScopedCall
{
public:
    explicit ScopedCall(std::function<void()> call) : mCall(std::move(call)) {}
    ~ScopedCall()
    {
        if (mCall)
            mCall();
        mCall = nullptr;
    }
    ScopedCall(const ScopedCall&) = delete;
    ScopedCall& operator=(const ScopedCall&) = delete;

private:
    std::function<void()> mCall;
};
