#include "materials/matList.h"

#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"

void matRecord::markStale()
{
    QV_NOT_BUILT("matRecord::markStale");
}

bool matRecord::hasPrimaryFlag() const
{
    QV_NOT_BUILT("matRecord::hasPrimaryFlag");
}

bool matRecord::hasListedFlag() const
{
    QV_NOT_BUILT("matRecord::hasListedFlag");
}

double matRecord::getQuantity() const
{
    QV_NOT_BUILT("matRecord::getQuantity");
}

void matRecord::setQuantity(double)
{
    QV_NOT_BUILT("matRecord::setQuantity");
}

void matRecord::setOwner(materialListComponentObj*)
{
    QV_NOT_BUILT("matRecord::setOwner");
}

std::vector<matRecord*> matRecord::getAccessories()
{
    QV_NOT_BUILT("matRecord::getAccessories");
}

std::string matRecord::getNormalizedText() const
{
    QV_NOT_BUILT("matRecord::getNormalizedText");
}

std::string matRecord::normalizeText(const std::string&)
{
    QV_NOT_BUILT("matRecord::normalizeText");
}

std::string matRecord::formatDescription(int32_t) const
{
    QV_NOT_BUILT("matRecord::formatDescription");
}

void matRecord::read(baseIOStream&)
{
    QV_NOT_BUILT("matRecord::read");
}

void matRecord::write(baseIOStream&) const
{
    QV_NOT_BUILT("matRecord::write");
}

matList::matList(const matList&)
{
    QV_NOT_BUILT("matList::matList");
}

basePlan* matList::getPlan() const
{
    QV_NOT_BUILT("matList::getPlan");
}

std::vector<matRecord*> matList::getRows(int32_t)
{
    QV_NOT_BUILT("matList::getRows");
}

void matList::addObjectRecord(const matRecord&, int32_t, double)
{
    QV_NOT_BUILT("matList::addObjectRecord");
}

void matList::addAll(const matList&)
{
    QV_NOT_BUILT("matList::addAll");
}

void matList::copyRowsFrom(const matList&, int32_t)
{
    QV_NOT_BUILT("matList::copyRowsFrom");
}

matExtra::matExtra() : mList(std::make_unique<matList>())
{
}

matExtra::matExtra(const matExtra& other) : mList(std::make_unique<matList>(*other.mList)), mByte(other.mByte)
{
}

matExtra::~matExtra() = default;

void matExtra::read(baseIOStream&)
{
    QV_NOT_BUILT("matExtra::read");
}

void matExtra::write(baseIOStream&) const
{
    QV_NOT_BUILT("matExtra::write");
}

std::string matSize::getSizeText(const privilegedObject::Strings&, const privilegedObject&)
{
    QV_NOT_BUILT("matSize::getSizeText");
}

bool matCache::acquire()
{
    QV_NOT_BUILT("matCache::acquire");
}

void matCache::release()
{
    QV_NOT_BUILT("matCache::release");
}

std::string matList::findUserColumnText(const std::string&) const
{
    QV_NOT_BUILT("matList::findUserColumnText");
}

void matExtra::attachToOwner(lobject* owner)
{
    if (owner == nullptr) {
        MessagingSystem::instance().reportAssertion(__FILE__, __LINE__, -1, "owner != NULL");
        return;
    }
    QV_NOT_BUILT("matExtra::attachToOwner");
}
