// Free functions on the program's 8-bit strings (CP-1252): loading lists of
// texts from the string table, word wrapping, white-space and capitalisation
// clean-up, comparisons that sort numbers by value, path splitting,
// conversions between 8-bit and 16-bit strings, hex dumps and unique names.
//
// Where a function walks a text byte by byte it keeps double-byte characters
// together (isLeadByte). Stored texts use a single-byte code page, so no byte
// is a lead byte here; the walk stays byte-wise all the same.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace StrUtils
{
// The double-byte lead-byte test of the text code page. Always false: the
// program's texts are single-byte CP-1252.
constexpr bool isLeadByte(unsigned char) { return false; }

// ---- Loading and formatting texts ---------------------------------------

// Loads the text of one string id into dest, which has room for `room` bytes
// (the text is cut to room - 1 characters and zero-terminated); answers the
// number of characters stored (0 for a missing id).
using ResourceTextSource = std::function<int(int id, char* dest, int room)>;

// Loads consecutive string-table texts, starting at id, into buffer (limit
// bytes, first free byte at used) and splits them at the separator into
// count slots. A backslash makes the character after it ordinary (and stays
// in the text); carriage returns and newlines are dropped. id and used are
// advanced past what was loaded. Returns 0, or 1 when the buffer ran short.
int loadResourceStrings(int& id, int count, char** slots, char* buffer, int& used, int limit, char separator,
                        bool quiet);
// The same with another text source (the string table is the default).
int loadResourceStrings(int& id, int count, char** slots, char* buffer, int& used, int limit, char separator,
                        bool quiet, const ResourceTextSource& source);

// Replaces every backslash followed by 'n' by a newline.
void unescapeNewlines(std::string& text);

// Breaks lines longer than width at blanks (or inserts breaks), allowing a
// line to run slack characters beyond width to reach a blank or a break.
void wordWrap(std::string& text, int width, int slack);
std::string wordWrapped(const std::string& text, int width, int slack);

// Display text of a length in drafting units. The text lives in one static
// buffer, overwritten by the next call.
const char* formatLength(double value);
// The same text for an explicit number of subunits per drafting unit (16 is
// the imperial system, anything else metric).
std::string formatLengthText(double value, int divisions);

// Every byte as two upper-case hex digits, without separators.
std::string toHex(const void* data, size_t size);
std::string toHex(std::string_view bytes);
std::string toHex(const std::vector<uint8_t>& bytes);

// ---- Cleaning and changing texts ----------------------------------------

// Drops leading and trailing white space and keeps only the first character
// of each inner run; lower-cases A-Z when lower is true.
std::string normalizeSpaces(std::string_view text, bool lower);
// Capitalises words in place (see StrUtils.cpp); returns the new length.
int titleCase(char* text);
std::string titleCased(const std::string& text);
char toUpperAscii(char c);
// Every character of the text that occurs in set is written twice.
std::string doubleChars(std::string_view text, std::string_view set);
// The text without the characters that occur in set.
std::string eraseChars(std::string_view text, std::string_view set);
// When name is in names, replaces it by name_1, name_2, ... (the first not
// in names).
void makeUniqueName(std::string& name, const std::set<std::string>& names);
std::string makeUniqueName(const std::string& name, const std::set<std::string>& names);

// ---- Splitting and searching --------------------------------------------

// Index of the first (last) occurrence of c, -1 when absent, when text is
// null or when the index does not fit in 16 bits.
int16_t findChar(const char* text, char c);
int16_t findLastChar(const char* text, char c);

// Splits a path into drive ("C:"), directory (with its separators), title
// and extension (with its point). Both '\' and '/' separate. Every output
// that is not null is emptied first.
void splitPath(const char* path, std::string* drive, std::string* directory, std::string* title,
               std::string* extension);

// 'a,b' -> a NUL b NUL (commas become zero characters, one NUL appended).
std::string toMultiString(std::string_view text);
// The characters of a list ending in two zero characters, up to and
// including them (at least two characters). Null gives "".
std::string fromMultiString(const char* list);

// ---- Comparing -----------------------------------------------------------

// 0 when either text is empty; otherwise -1, 0 or 1 (bytes as unsigned, or
// ASCII letters folded when ignoreCase).
int compare(std::string_view a, std::string_view b, bool ignoreCase);
bool isAllDigits(std::string_view text);
int compareNumeric(const std::string& a, const std::string& b);
// Empty first, then texts of digits by value, then others without case.
int compareNatural(const std::string& a, const std::string& b);

// ---- Converting ----------------------------------------------------------

// One 16-bit unit per byte, the byte taken as signed (0x80 -> 0xFF80).
std::u16string widen(std::string_view text);
// The low 8 bits of each unit.
std::string narrow(std::u16string_view text);
// '0'-'9' -> 0-9, 'A'/'a' -> 10, 'B'/'b' -> 11, anything else -1.
int digitValue(char c);
// 0-9 -> '0'-'9', 10-30 -> 'A'-'U', anything else '0'.
char digitChar(int value);
}

// True for a pointer that cannot point at an object. Without a user/kernel
// split of the address space to test against, this is the null test.
bool isBadObjectPointer(const void* pointer);
