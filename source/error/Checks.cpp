#include "error/Checks.h"

#include <boost/format.hpp>

#include "error/MessagingSystem.h"
#include "error/MiniDumpWriter.h"

ArtException::ArtException(const char* file, int32_t line, int32_t code, const std::string& text, void* exceptionInfo)
    : mFile(file ? file : ""), mLine(line), mCode(code), mExceptionInfo(exceptionInfo), mText(text)
{
}

void ArtException::report() const
{
    std::string attachment;
    if (mCode != codeArtExceptionNoDump) {
        error::implementation::MiniDumpWriter writer;
        writer.writeDump(mExceptionInfo, mText);
        attachment = writer.path();
    }
    MessagingSystem::instance().postWithArgument(mFile, mLine, errorKind, mCode, std::nullopt, attachment, mText);
}

ConditionCheck::ConditionCheck(const bool* value, const char* expressionText, const char* fileName, int32_t lineNumber)
    : failed(value == nullptr || !*value), expression(expressionText), file(fileName), line(lineNumber)
{
}

NullPointerCheck::NullPointerCheck(const void* const* checked, const char* expressionText, const char* fileName,
                                   int32_t lineNumber)
    : pointer(checked),
      isNull(checked == nullptr || *checked == nullptr),
      expression(expressionText),
      file(fileName),
      line(lineNumber)
{
}

const void* NullPointerCheck::getOrThrow() const
{
    if (isNull)
        throwArtException(file, line, expression ? expression : "");
    return *pointer;
}

// A pointer is bad when it is null. (The address-range test of a 32-bit
// address space has no meaning here: every 64-bit heap address lies above
// 0x80000000.)
BadPointerCheck::BadPointerCheck(const void* const* checked, const char* expressionText, const char* fileName,
                                 int32_t lineNumber)
    : pointer(checked),
      isBad(checked == nullptr || *checked == nullptr),
      expression(expressionText),
      file(fileName),
      line(lineNumber)
{
}

void throwConditionFailed(const ConditionCheck& check)
{
    std::string sentence = (boost::format("Expression '%1%' failed in '%2%', line: %3%") %
                            (check.expression ? check.expression : "") % (check.file ? check.file : "") % check.line)
                               .str();
    if (!check.message.empty())
        sentence = check.message + "\n" + sentence;
    throw std::runtime_error(sentence);
}

void throwArtException(const char* file, int32_t line, const std::string& text)
{
    throw ArtException(file, line, codeNullPointer, text, nullptr);
}

void throwBadPointerException(const char* file, int32_t line, const std::string& text)
{
    throw ArtException(file, line, codeBadPointer, text, nullptr);
}
