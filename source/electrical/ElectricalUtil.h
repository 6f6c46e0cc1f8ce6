// ElectricalUtil: helpers of the electrical objects shared by their
// readers.
#pragma once

#include <list>

class Electrical;
class baseIOStream;
class plan;

namespace ElectricalUtil
{
// The electrical objects of a floor record of a file before version 1093:
// a count, then the objects, each tied to its wall and floor and linked
// into its ring. They are appended to objects.
void readCollection(baseIOStream& stream, plan& floor, std::list<Electrical*>& objects);
} // namespace ElectricalUtil
