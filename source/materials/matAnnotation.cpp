#include "materials/matAnnotation.h"

#include <algorithm>
#include <cstring>

#include "error/MessagingSystem.h"
#include "objectmodel/pictIO.h"
#include "objectmodel/baseIOStream.h"

const std::vector<std::string>& matAnnotation::keys()
{
    static const std::vector<std::string> all = {"Product Code", "Price",         "Supplier",   "Manufacturer",
                                                 "Comment",      "Default Code", "Subcategory"};
    return all;
}

matAnnotation::matAnnotation()
{
    keys();
}

matAnnotation::~matAnnotation() = default;

int16_t matAnnotation::which() const
{
    return typeId;
}

baseIOStream& matAnnotation::write(baseIOStream& stream) const
{
    MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeAnnotationWrite);
    return stream;
}

baseIOStream& matAnnotation::read(baseIOStream& stream)
{
    lobject::read(stream);
    const int32_t v = stream.getVersion();
    if (v < 300)
        stream.skip(8);
    int32_t format = 0;
    stream.read4(format);
    mTextSize = 0;
    mValueA = mValueB = 0;
    if (format == 1 || format == 2) {
        stream.read4(mTextSize);
        stream.read4(mValueA);
        stream.read4(mValueB);
    }
    if (mTextSize < 0 || mTextSize > maxTextSize)
        throw baseIOStream::badData;
    mText.assign(static_cast<size_t>(mTextSize), 0);
    if (mTextSize > 0 && format == 1) {
        const int32_t got = stream.readCString(mText.data(), mTextSize);
        if (got > mTextSize)
            mText.back() = 0;
    }
    mAwaitingTextRecord = false;
    if (v >= 481 && mTextSize > 0) {
        if (dynamic_cast<pictIOStream*>(&stream) != nullptr) {
            // In a record file the text is the next record, read once this
            // record is done.
            mAwaitingTextRecord = true;
        } else {
            // Elsewhere the text record's body follows directly.
            matAnnotationText text(this);
            text.read(stream);
        }
    }
    mFormat = 2;
    return stream;
}

void matAnnotation::readTrailingRecords(pictIO& file)
{
    if (!mAwaitingTextRecord)
        return;
    mAwaitingTextRecord = false;
    readTextRecord(file);
}

void matAnnotation::readTextRecord(pictIO& file)
{
    int16_t length = 0;
    if (file.readRecord(length, false) == nullptr)
        return;
    if (file.currentRecordKind() != matAnnotationText::typeId) {
        // Not the annotation's text: left for the next reader.
        file.setPushBack(true);
        return;
    }
    matAnnotationText text(this);
    file.readObject(text);
}

const std::string matAnnotation::textView() const
{
    if (mText.empty())
        return {};
    const auto end = std::find(mText.begin(), mText.end(), '\0');
    return std::string(mText.begin(), end);
}

bool matAnnotation::getValue(const std::string& key, std::string& value) const
{
    if (mText.empty())
        return false;
    const std::string text = textView();
    size_t at = 0;
    while (at <= text.size()) {
        if (text.compare(at, key.size(), key) == 0 && at + key.size() < text.size() && text[at + key.size()] == ':') {
            const size_t start = at + key.size() + 1;
            const size_t end = text.find(';', start);
            value = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
            return true;
        }
        const size_t next = text.find(';', at);
        if (next == std::string::npos)
            return false;
        at = next + 1;
    }
    return false;
}

// ---- matAnnotationText ---------------------------------------------------------------

matAnnotationText::~matAnnotationText() = default;

int16_t matAnnotationText::which() const
{
    return typeId;
}

baseIOStream& matAnnotationText::write(baseIOStream& stream) const
{
    MessagingSystem::instance().assertCode(__FILE__, __LINE__, codeAnnotationTextWrite);
    return stream;
}

baseIOStream& matAnnotationText::read(baseIOStream& stream)
{
    if (stream.getVersion() >= 300) {
        lobject::read(stream);
        std::string text;
        stream.readString(text);
        if (mTarget != nullptr && mTarget->mTextSize > 0 && !mTarget->mText.empty()) {
            const size_t n = std::min(text.size(), mTarget->mText.size() - 1);
            std::memcpy(mTarget->mText.data(), text.data(), n);
            mTarget->mText[n] = 0;
        }
    } else if (mTarget != nullptr && !mTarget->mText.empty()) {
        stream.readBytes(mTarget->mText.data(), static_cast<uint32_t>(mTarget->mText.size()));
        mTarget->mText.back() = 0;
    }
    return stream;
}

