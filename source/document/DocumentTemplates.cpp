// New documents from the template file, and the save a view asks for.
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "app/PrefMgr.h"
#include "app/ProgramFolders.h"
#include "document/Document.h"
#include "document/plan.h"
#include "error/MessageLog.h"
#include "error/NotBuilt.h"

namespace
{
// Preferences: metric units, and the template of each unit system.
constexpr int kPrefMetric = 6;
constexpr int kPrefPlanTemplate = 125;
constexpr int kPrefMetricTemplate = 128;
// Save and Save As.
constexpr int32_t kCommandSaveAs = 104;

bool regularFileExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

// The template file named by the preference: an absolute path as it is,
// else looked for in the user's and then the program's templates.
std::string resolveTemplate(const char* name)
{
    if (name == nullptr || *name == '\0')
        return std::string();
    const std::filesystem::path given(name);
    if (given.is_absolute())
        return regularFileExists(name) ? std::string(name) : std::string();
    for (const std::string& folder : {getUserTemplatesFolder(), getProgramTemplatesFolder()}) {
        if (folder.empty())
            continue;
        const std::string candidate = (std::filesystem::path(folder) / given).string();
        if (regularFileExists(candidate))
            return candidate;
    }
    return std::string();
}

std::shared_ptr<Document> readTemplate(const std::string& templatePath)
{
    auto document = std::make_shared<Document>();
    if (!document->openFile(templatePath, false))
        return nullptr;
    document->releaseFileLock();
    document->setPathName(std::string());
    document->setTemplatePath(templatePath);
    document->setModificationCount(0);
    return document;
}

std::shared_ptr<Document> makeFromDefaults()
{
    auto document = std::make_shared<Document>();
    document->makeDefaultGenInfo();
    document->setFloorPlan(1, new plan(document.get()));
    document->setModificationCount(0);
    return document;
}
} // namespace

bool newDocumentFromTemplate(std::shared_ptr<Document>& holder, int32_t /*flags*/)
{
    holder.reset();
    std::shared_ptr<Document> made;
    try {
        const int templatePref = PrefMgr::getBoolPref(kPrefMetric) ? kPrefMetricTemplate : kPrefPlanTemplate;
        const std::string templatePath = resolveTemplate(PrefMgr::instance().text(templatePref));
        if (!templatePath.empty()) {
            made = readTemplate(templatePath);
            if (!made)
                MessageLog::instance().append("Template " + templatePath +
                                              " could not be read; the defaults are used\n");
        }
        if (!made)
            made = makeFromDefaults();
    } catch (const NotBuiltError&) {
        // The caller names the missing part; no half-made document is left.
        throw;
    } catch (...) {
        return false;
    }
    holder = std::move(made);
    return true;
}

bool Document::saveForView(VadreView& /*view*/, int32_t command)
{
    const std::string path = getPathName();
    const int32_t modificationCount = mModificationCount;
    auto restore = [&] {
        setPathName(path);
        mModificationCount = modificationCount;
    };
    bool saved = false;
    try {
        saved = saveForClose(command == kCommandSaveAs);
    } catch (...) {
        restore();
        throw;
    }
    if (!saved)
        restore();
    return saved;
}
