// Object identity: IDs, the ID table with its ownership rules, translation
// after a read and after a copy, and references by identity.
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

#include "error/Checks.h"
#include "objectmodel/SmartID.h"
#include "objectmodel/baseIOStream.h"
#include "objectmodel/idManager.h"
#include "objectmodel/managedObject.h"
#include "objectmodel/simpleID.h"
#include "objectmodel/StreamTestSupport.h"
#include "utility/DiagnosticsCapture.h"

namespace
{
constexpr int32_t flag = static_cast<int32_t>(simpleID::newFlag);

// A managed object that counts its instances and holds one reference.
class Thing : public managedObject<>
{
public:
    explicit Thing(managedDocument* document = nullptr) : managedObject<>(document) { ++alive; }
    Thing(const Thing& other) : managedObject<>(other), ref(other.ref) { ++alive; }
    ~Thing() override { --alive; }

    baseIOStream& read(baseIOStream& stream) override
    {
        managedObject<>::read(stream);
        return ref.read(stream);
    }
    baseIOStream& write(baseIOStream& stream) const override
    {
        managedObject<>::write(stream);
        return ref.write(stream);
    }

    SmartID ref;
    static int alive;
};
int Thing::alive = 0;

// Another class, for typed lookups.
class Other : public managedObject<>
{
public:
    explicit Other(managedDocument* document = nullptr) : managedObject<>(document) {}
};

class IdentityTest : public ::testing::Test
{
protected:
    void SetUp() override { Thing::alive = 0; }
    void TearDown() override { EXPECT_EQ(Thing::alive, 0) << "objects leaked or deleted twice"; }

    qvtest::DiagnosticsCapture diagnostics;
};

std::vector<unsigned char> le32(std::initializer_list<int32_t> values)
{
    std::vector<unsigned char> out;
    for (int32_t v : values) {
        const uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    return out;
}

std::unique_ptr<memoryBufferIOStream> streamOver(const std::vector<unsigned char>& bytes)
{
    auto stream = std::make_unique<memoryBufferIOStream>();
    stream->assign(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return stream;
}
} // namespace

// ---- simpleID ----------------------------------------------------------------------------

TEST(SimpleIDTest, NewFlagIsIgnoredByComparisonsAndNullSortsLast)
{
    const simpleID five(5);
    EXPECT_EQ(five.flagged().getValue(), 5 | flag);
    EXPECT_TRUE(five.flagged().hasNewFlag());
    EXPECT_EQ(five.flagged(), five);
    EXPECT_TRUE(five.flagged().equalNoFlags(five));
    EXPECT_EQ(five.flagged().withoutFlag(), 5);
    EXPECT_FALSE(simpleID(5) == simpleID(6).flagged());

    const simpleID none;
    EXPECT_TRUE(none.isNull());
    EXPECT_EQ(none.withoutFlag(), -1);
    EXPECT_TRUE(none.flagged().isNull());
    EXPECT_FALSE(none.hasNewFlag());

    // Masked values compare as unsigned: every ID sorts before -1.
    EXPECT_TRUE(simpleID(2).flagged() < simpleID(3));
    EXPECT_FALSE(simpleID(3) < simpleID(2).flagged());
    EXPECT_TRUE(simpleID(simpleID::maxIndex).flagged() < none);
    EXPECT_TRUE(simpleID(0) < none);
    EXPECT_FALSE(none < simpleID(0));
}

TEST(SimpleIDTest, StreamFormIsFourBytesWithoutTheFlag)
{
    memoryBufferIOStream stream;
    simpleID(5).flagged().write(stream);
    simpleID().write(stream);
    EXPECT_EQ(stream.getData(), le32({5, -1}));
    stream.seek(0);
    simpleID a(9);
    simpleID b(9);
    a.read(stream);
    b.read(stream);
    EXPECT_EQ(a.getValue(), 5);
    EXPECT_TRUE(b.isNull());
}

TEST(SimpleIDTest, OptionalIdAssignmentFreesOrCopies)
{
    OptionalId present(simpleID(7));
    OptionalId absent;
    OptionalId target;
    target = present;
    ASSERT_TRUE(target.isPresent());
    EXPECT_EQ(target.get().getValue(), 7);
    target = absent;
    EXPECT_FALSE(target.isPresent());
    EXPECT_TRUE(target.get().isNull());

    memoryBufferIOStream stream;
    present.write(stream);
    absent.write(stream);
    EXPECT_EQ(stream.getData(), streamtest::bytes({1, 7, 0, 0, 0, 0}));
    stream.seek(0);
    OptionalId readBack;
    OptionalId kept(simpleID(3));
    readBack.read(stream);
    kept.read(stream);
    EXPECT_EQ(readBack.get().getValue(), 7);
    ASSERT_TRUE(kept.isPresent()) << "an absent value read leaves the holder as it was";
    EXPECT_EQ(kept.get().getValue(), 3);
}

// ---- allocation -----------------------------------------------------------------------------

TEST_F(IdentityTest, AllocationStartsAtOneAfterResetAndFillsLowestFreeSlots)
{
    managedDocument document;
    idManager& table = document.getIDManager();
    table.resetNextID();
    EXPECT_TRUE(table.isNewID(0)) << "0 is recorded as new";
    EXPECT_FALSE(table.findRaw(0)) << "and held by no object";

    auto a = std::make_unique<Thing>(&document);
    auto b = std::make_unique<Thing>(&document);
    EXPECT_EQ(a->getStoredID().getValue(), 1 | flag);
    EXPECT_EQ(b->getStoredID().getValue(), 2 | flag);
    EXPECT_EQ(table.findRaw(1).get(), a.get());

    a.reset(); // slot 1 is free again, but lies before the cursor
    auto c = std::make_unique<Thing>(&document);
    EXPECT_EQ(c->getStoredID().withoutFlag(), 3);

    table.resetNextID(); // 0 is taken as the dropped ID, so 1 comes next
    auto d = std::make_unique<Thing>(&document);
    EXPECT_EQ(d->getStoredID().withoutFlag(), 1);
    auto e = std::make_unique<Thing>(&document);
    EXPECT_EQ(e->getStoredID().withoutFlag(), 4) << "2 and 3 are taken";

    table.commitNewIDs();
    EXPECT_EQ(b->getStoredID().getValue(), 2) << "the commit clears the new flag";
    EXPECT_EQ(table.newIDCount(), 0u);
}

// ---- ownership ---------------------------------------------------------------------------------

TEST_F(IdentityTest, ObjectDeletedByItsOwnerIsNotDeletedAgainThroughItsEntry)
{
    managedDocument document;
    Thing* owned = new Thing(&document);
    const simpleID id = owned->getStoredID();
    delete owned; // by its owner; AddressSanitizer catches a second deletion
    EXPECT_FALSE(document.getIDManager().findRaw(id));
    EXPECT_FALSE(document.getIDManager().isDestroying(id));
}

TEST_F(IdentityTest, ErasingTheEntryOfAnObjectNothingElseOwnsDeletesIt)
{
    managedDocument document;
    idManager& table = document.getIDManager();
    const simpleID first = (new Thing(&document))->getStoredID();
    const simpleID second = (new Thing(&document))->getStoredID();
    EXPECT_EQ(Thing::alive, 2);
    table.erase(first);
    EXPECT_EQ(Thing::alive, 1);
    EXPECT_FALSE(table.exists(first));
    EXPECT_FALSE(table.isDestroying(first));
    table.eraseByOldID(second);
    EXPECT_EQ(Thing::alive, 0);
}

TEST_F(IdentityTest, UnregisterTakesTheEntryWithoutDeleting)
{
    managedDocument document;
    auto thing = std::make_unique<Thing>(&document);
    const simpleID id = thing->getStoredID();
    thing->unregister();
    EXPECT_EQ(Thing::alive, 1);
    EXPECT_FALSE(thing->hasManager());
    EXPECT_TRUE(thing->getStoredID().isNull());
    EXPECT_FALSE(document.getIDManager().findRaw(id));
}

TEST_F(IdentityTest, ClearDeletesWhatOnlyTheTableHoldsAndKeepsWhatIsHeld)
{
    managedDocument document;
    idManager& table = document.getIDManager();
    const simpleID loose = (new Thing(&document))->getStoredID();
    const simpleID held = (new Thing(&document))->getStoredID();
    managedObjectHandle handle = table.find(held);
    table.clear();
    EXPECT_EQ(Thing::alive, 1);
    EXPECT_FALSE(table.findRaw(loose));
    EXPECT_EQ(table.findRaw(held), handle);
    handle.reset();
    // Now only the table holds it: the document's end deletes it.
}

TEST_F(IdentityTest, DocumentEndDeletesTheObjectsOnlyItsTableHolds)
{
    {
        managedDocument document;
        new Thing(&document);
        Thing* withReference = new Thing(&document);
        withReference->ref.assign(*new Thing(&document));
        EXPECT_EQ(Thing::alive, 3);
    }
    EXPECT_EQ(Thing::alive, 0);
}

TEST_F(IdentityTest, ReleaseTargetDeletesATargetOnlyTheTableHolds)
{
    managedDocument document;
    Thing holder(&document);
    new Thing(&document);
    Thing* target = new Thing(&document);
    holder.ref.assign(*target);
    EXPECT_EQ(Thing::alive, 3);
    holder.ref.releaseTarget();
    EXPECT_EQ(Thing::alive, 2);
    EXPECT_TRUE(holder.ref.getTargetID().isNull());
}

TEST_F(IdentityTest, SetManagerMovesAnObjectToAnotherDocument)
{
    managedDocument from;
    managedDocument to;
    to.getIDManager().resetNextID();
    auto thing = std::make_unique<Thing>(&from);
    const simpleID oldID = thing->getStoredID();

    to.getIDManager().setCopyRemap(true);
    thing->setManager(to);
    EXPECT_EQ(Thing::alive, 1) << "moving keeps the object";
    EXPECT_FALSE(from.getIDManager().findRaw(oldID));
    EXPECT_EQ(&thing->getManager(), &to);
    EXPECT_EQ(thing->getStoredID().getValue(), 1 | flag);
    EXPECT_EQ(to.getIDManager().findRaw(thing->getStoredID()).get(), thing.get());
    EXPECT_EQ(to.getIDManager().mapOldToNew(oldID), thing->getStoredID()) << "recorded in copy-remap mode";
    to.getIDManager().endCopyRemap();
    EXPECT_FALSE(to.getIDManager().isCopyRemap());
}

TEST_F(IdentityTest, ChecksOfTheOwnerAndTheIDThrow)
{
    managedDocument document;
    managedDocument other;
    Thing thing(&document);
    EXPECT_THROW(thing.setIDAndOwner(thing.getStoredID(), other), std::runtime_error);
    EXPECT_THROW(thing.setIDAndOwner(simpleID(77), document), std::runtime_error);
    thing.setIDAndOwner(thing.getStoredID().unflagged(), document);
    EXPECT_FALSE(thing.getStoredID().hasNewFlag());

    Thing loose;
    EXPECT_FALSE(loose.hasManager());
    EXPECT_THROW(loose.getManager(), ArtException);
    EXPECT_EQ(diagnostics.assertions("moOwner != NULL"), 1u);
    EXPECT_EQ(thing.getOwnerDocument(), nullptr) << "a plain managed document is not a Document";
    EXPECT_EQ(diagnostics.assertions("owner != NULL"), 1u);
}

// ---- reading: translation between the file's numbers and the new IDs --------------------------

TEST_F(IdentityTest, ReadRemapTiesObjectsTogetherInTheFileNumberingUntilEndRead)
{
    // As written: A (7) refers to B (9) through its reference (8); B's
    // reference (10) is null.
    const auto bytes = le32({7, 8, 9, 9, 10, -1});
    auto stream = streamOver(bytes);
    managedDocument document;
    idManager& table = document.getIDManager();
    stream->setManagedDocument(&document);
    table.resetNextID();

    auto a = std::make_unique<Thing>();
    a->read(*stream);
    auto b = std::make_unique<Thing>();
    b->read(*stream);

    EXPECT_EQ(a->getStoredID().getValue(), 1) << "registered on reading, new flag dropped";
    EXPECT_EQ(b->getStoredID().getValue(), 3);
    EXPECT_EQ(a->getID().getValue(), 7) << "while reading, objects answer the file's numbers";
    EXPECT_EQ(b->getID().getValue(), 9);
    EXPECT_EQ(table.find(9).get(), b.get());
    EXPECT_EQ(a->ref.getTargetID().getValue(), 9) << "the target stays in the file's numbering";
    EXPECT_TRUE(table.isNewID(a->getStoredID()));

    table.endRead();
    EXPECT_EQ(a->ref.getTargetID(), b->getStoredID());
    EXPECT_EQ(a->ref.lockTarget().get(), b.get());
    EXPECT_EQ(a->getID().getValue(), 1);
    EXPECT_FALSE(table.find(9)) << "the file's numbers are gone";
    EXPECT_EQ(table.newIDCount(), 0u);
    EXPECT_FALSE(table.hasRemaps());

    // Written again, the objects carry their new numbers.
    memoryBufferIOStream out;
    a->write(out);
    EXPECT_EQ(out.getData(), le32({1, 2, 3}));
}

TEST_F(IdentityTest, FileNumbersEqualToTheNewIDsRecordNoTranslation)
{
    const auto bytes = le32({1, 2, 3, 3, 4, -1});
    auto stream = streamOver(bytes);
    managedDocument document;
    idManager& table = document.getIDManager();
    stream->setManagedDocument(&document);
    table.resetNextID();
    auto a = std::make_unique<Thing>();
    auto b = std::make_unique<Thing>();
    a->read(*stream);
    b->read(*stream);
    EXPECT_FALSE(table.hasRemaps());
    table.endRead();
    EXPECT_EQ(a->ref.lockTarget().get(), b.get());
    EXPECT_EQ(a->getStoredID().getValue(), 1);
}

TEST_F(IdentityTest, ObjectReadWithNullIDEndsUnregistered)
{
    managedDocument document;
    auto stream = streamOver(le32({-1, -1, -1}));
    stream->setManagedDocument(&document);
    Thing thing(&document);
    thing.read(*stream);
    EXPECT_FALSE(thing.hasManager());
    EXPECT_TRUE(thing.getStoredID().isNull());
    EXPECT_FALSE(thing.ref.hasManager());

    // Without a managed document on the stream an unregistered object stays so.
    auto bare = streamOver(le32({5, 6, 7}));
    Thing loose;
    loose.read(*bare);
    EXPECT_FALSE(loose.hasManager());
}

TEST_F(IdentityTest, ShortIDReadThrowsTheStreamException)
{
    auto stream = streamOver({1, 0});
    Thing thing;
    EXPECT_EQ(streamtest::thrownCode([&] { thing.read(*stream); }), baseIOStream::endOfData);
}

// ---- copying inside a document --------------------------------------------------------------------

TEST_F(IdentityTest, CopyRemapPointsCopiedReferencesAtTheCopies)
{
    managedDocument document;
    idManager& table = document.getIDManager();
    table.resetNextID();
    auto a = std::make_unique<Thing>(&document);
    auto b = std::make_unique<Thing>(&document);
    auto outside = std::make_unique<Thing>(&document);
    auto c = std::make_unique<Thing>(&document);
    a->ref.assign(*b);
    c->ref.assign(*outside);
    table.commitNewIDs();

    table.setCopyRemap(true);
    auto aCopy = std::make_unique<Thing>(*a);
    auto bCopy = std::make_unique<Thing>(*b);
    auto cCopy = std::make_unique<Thing>(*c);
    EXPECT_EQ(aCopy->ref.getTargetID(), b->getStoredID()) << "until the copy ends";
    EXPECT_EQ(aCopy->getID(), aCopy->getStoredID()) << "no translation while copying";
    table.endCopyRemap();

    EXPECT_NE(aCopy->getStoredID(), a->getStoredID());
    EXPECT_EQ(aCopy->ref.lockTarget().get(), bCopy.get());
    EXPECT_EQ(a->ref.lockTarget().get(), b.get()) << "the source is unchanged";
    EXPECT_EQ(cCopy->ref.lockTarget().get(), outside.get()) << "a target outside the copy stays";
    EXPECT_FALSE(table.isCopyRemap());
    EXPECT_FALSE(table.hasRemaps());
    EXPECT_FALSE(aCopy->getStoredID().hasNewFlag());
}

TEST_F(IdentityTest, CopyOfAnUnregisteredObjectStaysUnregistered)
{
    Thing loose;
    Thing copy(loose);
    EXPECT_FALSE(copy.hasManager());
}

TEST_F(IdentityTest, StartingACopyWithPendingTranslationsIsReported)
{
    managedDocument document;
    idManager& table = document.getIDManager();
    table.recordRemap(4, 5);
    table.setCopyRemap(true);
    EXPECT_EQ(diagnostics.assertions("idmIDReMap.empty()"), 1u);
    EXPECT_EQ(diagnostics.assertions("idmIDReverseMap.empty()"), 1u);
    table.endCopyRemap();
}

// ---- references ----------------------------------------------------------------------------------------

TEST_F(IdentityTest, SmartIDIsEightBytesAndRegistersWithItsTarget)
{
    managedDocument document;
    document.getIDManager().resetNextID();
    Thing target(&document);
    SmartID reference(target);
    EXPECT_TRUE(reference.hasManager());
    EXPECT_EQ(&reference.getManager(), &document);
    EXPECT_EQ(reference.getTargetID(), target.getStoredID());

    memoryBufferIOStream out;
    reference.write(out);
    EXPECT_EQ(out.getData(), le32({2, 1})) << "its own ID, then its target's";

    out.seek(0);
    SmartID readBack;
    readBack.read(out);
    EXPECT_EQ(out.tell(), 8);
    EXPECT_EQ(readBack.getTargetID().getValue(), 1);
}

TEST_F(IdentityTest, SmartIDAssignmentFollowsTheSource)
{
    managedDocument document;
    Thing first(&document);
    Thing second(&document);
    SmartID a(first);
    SmartID b(second);
    EXPECT_TRUE(a < b);
    EXPECT_FALSE(b < a);

    b = a;
    EXPECT_EQ(b.getTargetID(), first.getStoredID());
    EXPECT_TRUE(b.hasManager());

    SmartID unregistered;
    b = unregistered;
    EXPECT_FALSE(b.hasManager());
    EXPECT_TRUE(b.getTargetID().isNull());

    Thing loose;
    a.assign(loose);
    EXPECT_FALSE(a.hasManager());
    EXPECT_TRUE(a.isNull());

    a.set(second.getStoredID(), document);
    EXPECT_EQ(a.lockTarget().get(), &second);
    a.reset();
    EXPECT_FALSE(a.lockTarget());

    std::unique_ptr<SmartID> made(SmartID::newSmartID());
    EXPECT_TRUE(made->isNull());
    EXPECT_FALSE(made->hasManager());
}

TEST_F(IdentityTest, SmartIDPtrLocksOnlyToItsClass)
{
    managedDocument document;
    Thing thing(&document);
    Other other(&document);

    SmartIDPtr<Thing> typed(&thing);
    EXPECT_EQ(typed.getPointer(), &thing);
    EXPECT_EQ(typed.lock().get(), &thing);

    SmartIDPtr<Thing> wrong;
    wrong.set(other.getStoredID(), document);
    EXPECT_FALSE(wrong.lock()) << "the target is not a Thing";
    SmartIDPtr<Other> right;
    right.set(other.getStoredID(), document);
    EXPECT_EQ(right.lock().get(), &other);

    SmartIDPtr<Thing> none(nullptr);
    EXPECT_FALSE(none.hasManager());
    EXPECT_FALSE(none.lock());

    SmartIDPtr<Thing> copy(typed);
    EXPECT_EQ(copy.getPointer(), &thing);
    EXPECT_EQ(copy.lock().get(), &thing);
    EXPECT_NE(copy.getStoredID(), typed.getStoredID()) << "the copy has an identity of its own";
}

TEST_F(IdentityTest, ProxySmartIDListKeepsReferencesInOrderWithACheckedIndex)
{
    managedDocument document;
    std::vector<std::unique_ptr<Thing>> things;
    ProxySmartIDList list;
    EXPECT_TRUE(list.empty());
    for (int i = 0; i < 40; ++i) {
        things.push_back(std::make_unique<Thing>(&document));
        list.append(things.back().get());
    }
    const simpleID firstOwnID = list.at(0).getStoredID();
    size_t index = 0;
    for (const ProxySmartID& reference : list) {
        EXPECT_EQ(reference.lock().get(), things[index].get());
        ++index;
    }
    EXPECT_EQ(index, 40u);
    EXPECT_EQ(list.at(0).getStoredID(), firstOwnID) << "elements keep their registration as the list grows";
    try {
        (void)list.at(40);
        FAIL() << "no exception";
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Reading beyond end of list.");
    }
    list.clear();
}
