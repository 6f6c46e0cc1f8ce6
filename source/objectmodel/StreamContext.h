// StreamContext: the objects a nested read or write needs to know about,
// kept by streams and by record files alike (all pointers borrowed): the
// document, the managed document of identities, the floor plan, the plan
// that holds the objects being read and the CAD block being read.
#pragma once

class Document;
class managedDocument;
class plan;
class basePlan;
class cadBlock;

class StreamContext
{
public:
    Document* getDocument() const { return mDocument; }
    void setDocument(Document* document) { mDocument = document; }
    managedDocument* getManagedDocument() const { return mManagedDocument; }
    void setManagedDocument(managedDocument* document) { mManagedDocument = document; }
    plan* getPlan() const { return mPlan; }
    void setPlan(plan* floorPlan) { mPlan = floorPlan; }
    basePlan* getCurrentPlan() const { return mCurrentPlan; }
    void setCurrentPlan(basePlan* current) { mCurrentPlan = current; }
    cadBlock* getCadBlock() const { return mCadBlock; }
    void setCadBlock(cadBlock* block) { mCadBlock = block; }

protected:
    Document* mDocument = nullptr;
    managedDocument* mManagedDocument = nullptr;
    plan* mPlan = nullptr;
    basePlan* mCurrentPlan = nullptr;
    cadBlock* mCadBlock = nullptr;
};
