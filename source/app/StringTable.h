// The program's string table: every user-visible text by its numeric id,
// kept in resources/strings.txt and read once, when the first text is asked
// for.
//
// The file is ASCII; each text is one line:
//
//     <id><TAB>"<text>"
//
// with the escapes \\ \" \n \r \t and \xHH (the byte HH, for the CP-1252
// characters above 127). Lines that start with '#' and empty lines are
// comments. Ids are positive and appear once; a text holds at most 2047
// characters (longer ones are cut).
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class StringTable
{
public:
    static constexpr size_t kMaxText = 2047;
    static constexpr uintmax_t kMaxFileSize = 8u << 20;
    static constexpr const char* kFileName = "strings.txt";

    StringTable() = default;

    // Reads a table from the file's text. Every line that cannot be used
    // (bad form, an id that is not positive, a repeated id) is described in
    // problems when it is given; the rest of the table is kept (the first
    // text of a repeated id wins).
    static StringTable parse(std::string_view content, std::vector<std::string>* problems = nullptr);
    // The same from a file; nullopt when it cannot be read at all.
    static std::optional<StringTable> loadFile(const std::filesystem::path& file,
                                               std::vector<std::string>* problems = nullptr);

    // The text of the id, null when the table has none.
    const std::string* find(int id) const;
    // Adds or replaces a text (cut to kMaxText characters).
    void set(int id, std::string_view text);
    size_t size() const { return mTexts.size(); }
    const std::map<int, std::string>& texts() const { return mTexts; }

    // The program's table: read once from programFile(). A file that is
    // missing or damaged is reported to the message log once; what could be
    // read is used.
    static const StringTable& program();
    // <resources folder>/strings.txt.
    static std::filesystem::path programFile();
    // Puts another table in place of the program's (tests and tools);
    // null goes back to the file. Returns the table that was in place.
    static std::shared_ptr<const StringTable> replaceProgramTable(std::shared_ptr<const StringTable> table);

private:
    std::map<int, std::string> mTexts;
};
