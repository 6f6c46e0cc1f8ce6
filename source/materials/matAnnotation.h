// The annotation text that old plan files attached to materials-list
// entries: pairs "key:value" separated by ";". Annotations are only read,
// never written.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "objectmodel/lobject.h"

class pictIO;

inline constexpr int32_t codeAnnotationWrite = 314008014;
inline constexpr int32_t codeAnnotationTextWrite = 314008015;

class matAnnotation : public lobject
{
public:
    static constexpr int16_t typeId = 73;
    // Bound of the text buffer a record may ask for.
    static constexpr int32_t maxTextSize = 1 << 20;

    matAnnotation();
    ~matAnnotation() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;
    // Reads the text record that follows the annotation in a record file.
    void readTextRecord(pictIO& file);
    void readTrailingRecords(pictIO& file) override;

    bool getValue(const std::string& key, std::string& value) const;
    bool hasText() const { return !mText.empty(); }
    const std::string textView() const;

    // The keys in use.
    static const std::vector<std::string>& keys();

    std::vector<char> mText;
    int32_t mFormat = 2;
    int32_t mTextSize = 0;
    int32_t mValueA = 0;
    int32_t mValueB = 0;

private:
    // Read from a record file: the text record is the next record.
    bool mAwaitingTextRecord = false;
};

// The record that carries an annotation's text.
class matAnnotationText : public lobject
{
public:
    static constexpr int16_t typeId = 229;

    explicit matAnnotationText(matAnnotation* target = nullptr) : mTarget(target) {}
    void setTarget(matAnnotation* target) { mTarget = target; }
    ~matAnnotationText() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

private:
    matAnnotation* mTarget;
};
