// An empty base shared by the persistent objects: no data, no operations.
#pragma once

namespace Attrib
{
class AtrInterface
{
};
} // namespace Attrib
