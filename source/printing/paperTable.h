// paperTable: the program's list of paper sizes, loaded once at start-up
// from "sheetSizes.sheet" (or the built-in sizes when the file cannot be
// read) and written back by the paper-size editor.
//
// File: a 32-bit version word (written as 1537), a 32-bit count, then each
// paper as width and height (doubles), the metric byte and the name (a
// 32-bit length L, then L bytes and a zero byte).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "printing/paperSize.h"

class baseIOStream;

class paperTable
{
public:
    static constexpr const char* fileName = "sheetSizes.sheet";
    static constexpr int32_t fileVersion = 1537;
    // The message of a paper file that cannot be written.
    static constexpr int32_t codeCannotWrite = 272015536;

    // The process-wide table (empty until load runs).
    static paperTable& instance();

    // Fills the table from the file; when the file cannot be opened, or is
    // damaged (a count or name beyond its bytes, a short record), the
    // built-in sizes are appended instead. Answers true when the file was
    // read.
    bool load(const std::string& path);
    // The count and the papers (no version word).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    // Whether the file can be opened for writing (reported when not).
    bool canSave(const std::string& path) const;
    // Writes the version word and the table; reported when the file cannot
    // be written.
    bool save(const std::string& path) const;

    std::vector<paperSize>& papers() { return mPapers; }
    const std::vector<paperSize>& papers() const { return mPapers; }
    // Appends the eleven built-in sizes (Letter first, ARCH D last).
    void appendBuiltIns();

private:
    std::vector<paperSize> mPapers;
};

// The paper of a new sheet setup: ARCH D (24 x 36 in) in imperial plans,
// ISO A1 (594 x 841 mm) in metric ones.
paperSize defaultPaperSize(bool metric);
