// One stable, shared copy of each distinct text for structures that keep
// plain C strings for the life of the process.
#pragma once

class StringPool
{
public:
    // The pooled copy of the text: equal texts give the same pointer, which
    // stays valid until exit-time destruction. Never free or write through
    // it. Not thread-safe: UI thread only. A null text is pooled as "".
    static const char* intern(const char* text);
};
