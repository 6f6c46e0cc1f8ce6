// cadDetail: a CAD detail sheet of a floor (a sub-document with its own picture).
// Only the class and its identity are here so far; its state, record and
// behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>

#include "objectmodel/lobject.h"

class Document;

class cadDetail : public lobject
{
public:
    static constexpr int16_t typeId = 79;

    // A detail of the document, ready for its read.
    explicit cadDetail(Document* document);
    ~cadDetail() override;

    int16_t which() const override;
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) const override;

    // The detail's number on its floor (-1 until it has one) and its kind
    // (6 and 9 are the document's own kinds).
    int32_t getDetailNumber() const { return mDetailNumber; }
    void setDetailNumber(int32_t number) { mDetailNumber = number; }
    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }

private:
    int32_t mDetailNumber = -1;
    int32_t mKind = 0;
};
