// cadDetail: a CAD detail sheet of a floor (a sub-document with its own picture).
// Here: the class, its identity, its number, kind and floor; its drawing,
// record and behaviour belong to its own subsystem and are added with it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "objectmodel/lobject.h"

class CadPlanOwner;
class basePlan;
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
    // The number of the floor the detail belongs to (-1: none); the floor
    // gives it its number whenever it is renumbered.
    int16_t getFloorNumber() const { return mFloorNumber; }
    // Hands the detail over to another CAD-plan owner (the document takes
    // the details of its own kinds that older files kept on a floor).
    void moveToOwner(CadPlanOwner& owner);
    // The detail's name as a detail view's title shows it.
    std::string getName() const;
    // The detail a detail view's plan stands for; null for other plans.
    static cadDetail* detailOf(basePlan* plan);
    // The detail's CAD objects, then its linked objects, then its owned
    // objects.
    void forEachObject(const std::function<void(lobject&)>& operation);
    void setFloorNumber(int16_t number) { mFloorNumber = number; }

private:
    int32_t mDetailNumber = -1;
    int32_t mKind = 0;
    int16_t mFloorNumber = -1;
};
