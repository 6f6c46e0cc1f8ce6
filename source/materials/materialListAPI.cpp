#include "materials/materialListAPI.h"

materialListAPI::~materialListAPI() = default;

bool materialListAPI::hasMaterialListComponent() const
{
    return false;
}

std::string materialListAPI::getDescriptionText(int) const
{
    return {};
}

void materialListAPI::clearMaterialListCache()
{
}
