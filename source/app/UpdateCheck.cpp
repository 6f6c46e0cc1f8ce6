#include "app/UpdateCheck.h"

#include <chrono>
#include <cstdlib>

#include <wx/utils.h>

#include "app/PrefMgr.h"
#include "app/ResourceStrings.h"
#include "error/MessagingSystem.h"
#include "platform/HttpClient.h"

namespace updates
{
namespace
{
int64_t currentTime()
{
    if (links().now)
        return links().now();
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

double daysSince(int64_t then)
{
    return static_cast<double>(currentTime() - then) / 86400.0;
}

bool updatesEnabled()
{
    return PrefMgr::instance().integer(kFrequencyPref) > 0;
}

std::string trimmed(const std::string& text)
{
    const size_t end = text.find_last_not_of(" \t\r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

void openPage(const std::string& url)
{
    if (links().openPage)
        links().openPage(url);
    else
        wxLaunchDefaultBrowser(wxString(url));
}
}

Links& links()
{
    static Links theLinks;
    return theLinks;
}

bool isUpdateCheckDue()
{
    PrefMgr& prefs = PrefMgr::instance();
    const int32_t interval = prefs.integer(kFrequencyPref);
    if (interval <= 0)
        return false;
    if (daysSince(prefs.time(kLastUpdateCheckPref)) > static_cast<double>(interval)) {
        prefs.time(kLastUpdateCheckPref) = currentTime();
        return true;
    }
    return false;
}

bool isUpgradeCheckDue()
{
    PrefMgr& prefs = PrefMgr::instance();
    if (daysSince(prefs.time(kLastUpgradeCheckPref)) > kUpgradeIntervalDays) {
        prefs.time(kLastUpgradeCheckPref) = currentTime();
        return true;
    }
    return false;
}

std::string queryAddress(bool upgrade)
{
    std::string base = getResString(kBaseAddressString);
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + (upgrade ? "/cgi-bin/upgrades?" : "/cgi-bin/updates?") + "9+262+" + platform::percentEncode(kBuildDate);
}

std::string queryUpdateServer(bool upgrade)
{
    const std::string address = queryAddress(upgrade);
    const std::string host = platform::urlHost(address);
    if (!platform::isHttpsUrl(address) || host.empty())
        return {};
    std::unique_ptr<platform::HttpClient> client =
        links().makeClient ? links().makeClient() : platform::HttpClient::create();
    if (!client)
        return {};
    platform::HttpOptions options;
    options.agent = kAgentName;
    const platform::HttpReply reply = client->get(address, options);
    if (!reply.ok)
        return {};
    const std::string page = trimmed(reply.body);
    if (page.size() > kMaxPageAddress || !platform::isHttpsUrl(page) || platform::urlHost(page) != host)
        return {};
    return page;
}

void checkForUpdates()
{
    if (!updatesEnabled() || !isUpdateCheckDue())
        return;
    const std::string page = queryUpdateServer(false);
    if (page.empty())
        return;
    const MessageAnswer answer =
        MessagingSystem::instance().askCode("AppMgr", 3289, questionKind, kUpdateQuestion, yesNoButtons);
    if (answer != answerYes)
        return;
    openPage(page);
    // The new check time must survive the early end.
    if (PrefMgr::instance().isLoaded())
        PrefMgr::instance().save();
    if (links().endProcess)
        links().endProcess(0);
    else
        std::_Exit(0);
}

void checkForUpgrades()
{
    if (!updatesEnabled() || !isUpgradeCheckDue())
        return;
    const std::string page = queryUpdateServer(true);
    if (page.empty())
        return;
    const MessageAnswer answer =
        MessagingSystem::instance().askCode("AppMgr", 3305, questionKind, kUpgradeQuestion, yesNoButtons);
    if (answer == answerYes)
        openPage(page);
}
}
