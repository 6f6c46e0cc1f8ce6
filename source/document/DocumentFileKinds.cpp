#include "document/DocumentFileKinds.h"

#include <array>

#include "document/Document.h"
#include "utility/FileNames.h"

namespace
{
std::array<std::set<std::string>, kFileKindCount>& kindSets()
{
    static std::array<std::set<std::string>, kFileKindCount> sets;
    return sets;
}

void fillOnce(FileKind kind, std::initializer_list<const char*> extensions)
{
    std::set<std::string>& set = kindSets()[static_cast<size_t>(kind)];
    if (!set.empty())
        return;
    for (const char* extension : extensions)
        set.insert(extension);
}

void fillOlderPlans()
{
    std::set<std::string>& set = kindSets()[static_cast<size_t>(FileKind::OlderPlan)];
    if (!set.empty())
        return;
    static const char* const families[] = {".pl", ".pb", ".vq", ".vr"};
    static const char lastCharacters[] = "0123456789ab";
    for (const char* family : families)
        for (size_t i = 0; i + 1 < sizeof(lastCharacters); ++i)
            set.insert(std::string(family) + lastCharacters[i]);
}

bool holds(FileKind kind, const std::string& extension)
{
    return kindSets()[static_cast<size_t>(kind)].count(extension) != 0;
}
} // namespace

void initFileKindTable()
{
    fillOnce(FileKind::Plan, {".plan"});
    fillOnce(FileKind::Metafile, {".emf", ".wmf"});
    fillOlderPlans();
    fillOnce(FileKind::Picture, {".jpg", ".png", ".thm", ".bmp", ".gif", ".tif", ".pcx"});
    fillOnce(FileKind::Model3D, {".obj", ".3ds", ".skp"});
    fillOnce(FileKind::LibraryDatabase, {".vxlib", ".vxlibz"});
}

const std::set<std::string>& getFileKindExtensions(int kind)
{
    initFileKindTable();
    if (kind < 1 || kind >= kFileKindCount)
        kind = 0;
    return kindSets()[static_cast<size_t>(kind)];
}

std::string lowerFileExtension(std::string_view path)
{
    std::string extension = getFileExtension(path);
    for (char& c : extension)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return extension;
}

FileKind getFileKind(std::string_view path)
{
    initFileKindTable();
    const std::string extension = lowerFileExtension(path);
    if (extension.empty())
        return FileKind::Unknown;
    static const FileKind order[] = {FileKind::Plan,    FileKind::OlderPlan, FileKind::Layout,
                                     FileKind::OlderLayout, FileKind::Picture, FileKind::Spare,
                                     FileKind::Metafile, FileKind::Model3D, FileKind::LibraryDatabase};
    for (FileKind kind : order)
        if (holds(kind, extension))
            return kind;
    return FileKind::Unknown;
}

bool isPlanFile(std::string_view path)
{
    initFileKindTable();
    const std::string extension = lowerFileExtension(path);
    return holds(FileKind::OlderPlan, extension) || holds(FileKind::Plan, extension);
}

bool isLayoutFile(std::string_view path)
{
    initFileKindTable();
    const std::string extension = lowerFileExtension(path);
    return holds(FileKind::OlderLayout, extension) || holds(FileKind::Layout, extension);
}

bool Document::isCompanionThumbnail(const std::string& candidate, const std::string& documentPath, int kind)
{
    if (getFileExtension(candidate) != ".jpg")
        return false;
    const std::string title = getFileTitle(candidate);
    const std::string documentTitle = getFileTitle(documentPath);
    if (title == documentTitle)
        return true;
    return static_cast<int>(getFileKind(title)) == kind && !documentTitle.empty() &&
           findNoCase(title, documentTitle) == 0;
}
