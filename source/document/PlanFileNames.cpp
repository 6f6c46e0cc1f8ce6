#include "document/PlanFileNames.h"

#include "document/DocumentFileKinds.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "utility/FileNames.h"

namespace
{
// The question whether a name without a current extension is to get ".plan".
constexpr int32_t codeAddPlanExtension = 272030923;

char asciiUpper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

bool equalAsciiNoCase(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (asciiUpper(a[i]) != asciiUpper(b[i]))
            return false;
    }
    return true;
}

bool isLayoutFamily(const std::string& path)
{
    return isLayoutFile(path) || equalAsciiNoCase(getFileExtension(path), ".layout");
}

// The path with the current extension of its family.
std::string currentFormOf(const std::string& path)
{
    if (isPlanFile(path))
        return getFileFolder(path) + getFileTitle(path) + ".plan";
    if (isLayoutFamily(path))
        return getFileFolder(path) + getFileTitle(path) + ".layout";
    return path;
}
} // namespace

bool samePlanFile(const std::string& a, const std::string& b)
{
    return equalAsciiNoCase(currentFormOf(a), currentFormOf(b));
}

int32_t plan::forcePlanExtension(std::string& path)
{
    const std::string extension = getFileExtension(path);
    if (equalAsciiNoCase(extension, ".plan") || equalAsciiNoCase(extension, ".layout"))
        return 0;
    ButtonSet buttons;
    buttons.first = answerYes;
    buttons.second = answerNo;
    const MessageAnswer answer =
        MessagingSystem::instance().askCode(__FILE__, __LINE__, questionKind, codeAddPlanExtension, buttons);
    if (answer != answerYes)
        return 3;
    path = getFileFolder(path) + getFileTitle(path) + ".plan";
    return 1;
}
