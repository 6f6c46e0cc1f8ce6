// Conversions of model doubles into the narrow integers of drawing, fonts,
// dialogs and older file fields; a few string helpers; the redraw-lock and
// drafting-unit scopes; the date-and-time text of the message log.
//
// The conversions never fail: a value outside the target range is clamped
// to the nearest representable value and a diagnostic trace (314004325) is
// emitted, which shows only while "Display Internal Errors" is on.
#pragma once

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace ArtUtil
{
// Round half away from zero (2.5 -> 3, -2.5 -> -3), clamped to the type.
int32_t roundToInt(double x);
int16_t roundToShort(double x);
// Truncate towards zero, clamped to the type.
int16_t truncateToShort(double x);
// Add 0.5 and truncate (round half up), clamped to 0..255.
uint8_t roundToByte(double x);
// The value at float precision; magnitudes below the smallest normal float
// or above the largest float become that bound with the sign of x. 0 stays.
float toFloat(double x);

// Appends pointer to array (count entries used, room for capacity) unless it
// is null, already present or the array is full. True when it did NOT add.
template <typename T>
bool addUniquePointer(T* pointer, T** array, int16_t& count, int capacity)
{
    if (pointer == nullptr || count < 0 || count >= capacity)
        return true;
    for (int i = 0; i < count; ++i) {
        if (array[i] == pointer)
            return true;
    }
    array[count] = pointer;
    ++count;
    return false;
}

// Lower-case copy (A-Z only; the "C" locale).
std::string toLower(const std::string& text);
// Upper-case copy (a-z only).
std::string toUpper(const std::string& text);

// Removes the decimal digits at the end of text and answers their value;
// answers 1 when there are none, when text is empty or when the value is 0.
// Values beyond the int range answer INT_MAX.
int splitTrailingNumber(std::string& text);

// A name not in names (which holds upper-case names), compared by its upper
// case: the name itself, else the name with its trailing number raised by
// one (Room -> Room2 -> Room3, Room5 -> Room6).
std::string makeUniqueName(const std::string& name, const std::set<std::string>& names);

// The pieces of text between separators, empty inner pieces included; a
// final empty piece is left out.
void splitString(const std::string& text, char separator, std::vector<std::string>& pieces);

// Local time as "M/D/YYYY H:MM:SS AM" (no leading zeros in month, day and
// hour; 12-hour clock).
std::string formatDateTime(int64_t time);
}

// ---- Redraw lock ------------------------------------------------------------
//
// The application's redraw-lock counter: while it is above zero windows
// defer their redraws; when it comes back to zero the handler installed by
// the window layer redraws the windows whose update was deferred.

// 0 increments the counter; 1 decrements it (never below zero) and runs the
// deferred redraws when it reaches zero.
void setRedrawLock(int action);
int redrawLockCount();
// Installs the deferred-redraw handler (none: nothing to redraw).
void setDeferredRedrawHandler(std::function<void()> handler);

class ScopedRedrawLock
{
public:
    ScopedRedrawLock();
    ~ScopedRedrawLock();
    ScopedRedrawLock(const ScopedRedrawLock&) = delete;
    ScopedRedrawLock& operator=(const ScopedRedrawLock&) = delete;
};

// ---- Drafting-unit scope -------------------------------------------------------

// Switches the drafting units to a document's system for a scope and back to
// the system in force before. Takes the document's metric option.
class MetricUnitsScope
{
public:
    explicit MetricUnitsScope(bool documentMetric);
    ~MetricUnitsScope();
    MetricUnitsScope(const MetricUnitsScope&) = delete;
    MetricUnitsScope& operator=(const MetricUnitsScope&) = delete;

private:
    int16_t mPrevious;
};
