#include "error/MiniDumpWriter.h"

#include "platform/ProcessDump.h"

namespace error::implementation
{
void MiniDumpWriter::writeDump(const void* /*exceptionInfo*/, const std::string& description)
{
    mPath.clear();
    try {
        mPath = platform::writeProcessDump(description);
    }
    catch (...) {
        // A report that cannot be written is no reason to fail the message.
        mPath.clear();
    }
}
}
