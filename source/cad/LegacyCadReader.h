// The reader of the drafting records of old plan files (version 484 and
// older), which keep each CAD object as a record of its own in the plan's
// record file.
#pragma once

class CADObject;
class picture;
class pictIO;

// Reads the next record: false at the end of the records (no record, the
// end-of-block record, a kind the reader does not know), true otherwise
// with object set to the object made (null for a record that was skipped
// or dropped). Objects are attached to the picture before they are read.
bool readLegacyCadRecord(pictIO& recordFile, CADObject*& object, picture* owner);
