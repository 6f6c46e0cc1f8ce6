// ScopedPropertyRestore: remembers a property of an owner (through its
// getter) when built and sets it back (through its setter) when the scope
// ends, also while an exception passes. The caller sets the new value
// itself after building the scope. The owner must outlive the scope.
//
// StreamContextScope uses it for the reading context of a stream: the
// plan, base plan, block, document and managed document that the objects
// being read belong to. Readers that descend into nested objects (a block's
// members) change them for the duration of the nested read.
#pragma once

#include <functional>

#include "error/Checks.h"
#include "objectmodel/baseIOStream.h"

template <class Owner, class T>
class ScopedPropertyRestore
{
public:
    // The getter and setter may belong to a base class of the owner: they
    // are called on that base part of the owner.
    template <class GetterBase, class SetterBase>
    ScopedPropertyRestore(Owner& owner, T (GetterBase::*getter)() const, void (SetterBase::*setter)(T))
        : mValue((static_cast<const GetterBase&>(owner).*getter)()),
          mRestore([&owner, setter, this] { (static_cast<SetterBase&>(owner).*setter)(mValue); })
    {
    }
    ScopedPropertyRestore(const ScopedPropertyRestore&) = delete;
    ScopedPropertyRestore& operator=(const ScopedPropertyRestore&) = delete;

    const T& getRemembered() const { return mValue; }

private:
    // Built before the restore call, destroyed after it.
    T mValue;
    ScopedCall mRestore;
};

// The five reading-context values of a stream, restored together when the
// scope ends (in the reverse order of the scopes: managed document first).
class StreamContextScope
{
public:
    explicit StreamContextScope(baseIOStream& stream)
        : mPlan(stream, &baseIOStream::getPlan, &baseIOStream::setPlan),
          mCurrentPlan(stream, &baseIOStream::getCurrentPlan, &baseIOStream::setCurrentPlan),
          mBlock(stream, &baseIOStream::getCadBlock, &baseIOStream::setCadBlock),
          mDocument(stream, &baseIOStream::getDocument, &baseIOStream::setDocument),
          mManagedDocument(stream, storedManagedDocument(stream))
    {
    }
    StreamContextScope(const StreamContextScope&) = delete;
    StreamContextScope& operator=(const StreamContextScope&) = delete;

private:
    ScopedPropertyRestore<baseIOStream, plan*> mPlan;
    ScopedPropertyRestore<baseIOStream, basePlan*> mCurrentPlan;
    ScopedPropertyRestore<baseIOStream, cadBlock*> mBlock;
    ScopedPropertyRestore<baseIOStream, Document*> mDocument;
    // The managed document as the stream keeps it: a stream with a
    // document keeps none of its own (getManagedDocument then answers the
    // document's, which must not be stored back as a separate value).
    static managedDocument* storedManagedDocument(const baseIOStream& stream)
    {
        return stream.getDocument() != nullptr ? nullptr : stream.getManagedDocument();
    }

    ScopedStreamManagedDocument mManagedDocument;
};
