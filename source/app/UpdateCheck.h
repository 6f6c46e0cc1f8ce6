// The update and upgrade checks: ask the maker's web server whether a newer
// build exists and, when it names a web page, offer to open it.
//
// The checks contact the network only when the user has chosen an update
// interval (preference "Check for Updates Frequency" > 0). They fetch one
// short text over HTTPS; they never download or run anything, and they open
// a page only when it is an https address on the maker's own host.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace platform
{
class HttpClient;
}

namespace updates
{
constexpr int kFrequencyPref = 194;
constexpr int kLastUpdateCheckPref = 195;
constexpr int kLastUpgradeCheckPref = 196;
constexpr int kBaseAddressString = 6555;
constexpr int32_t kUpdateQuestion = 272032255;
constexpr int32_t kUpgradeQuestion = 272032281;
constexpr double kUpgradeIntervalDays = 7.0;
constexpr const char* kAgentName = "TOLMENIX";
constexpr const char* kBuildDate = "Oct 15 2009";
constexpr size_t kMaxPageAddress = 2048;

struct Links
{
    // The HTTP layer; unset, the program's own client.
    std::function<std::unique_ptr<platform::HttpClient>()> makeClient;
    // The current time in seconds since 1970; unset, the system clock.
    std::function<int64_t()> now;
    // Opens a web page in the user's browser.
    std::function<void(const std::string& url)> openPage;
    // Ends the process (after the preferences were saved).
    std::function<void(int exitCode)> endProcess;
};
Links& links();

bool isUpdateCheckDue();
bool isUpgradeCheckDue();
// The query address: <base>/cgi-bin/updates?9+262+Oct%2015%202009 (upgrades
// for an upgrade query).
std::string queryAddress(bool upgrade);
// The page the server names, or "" (no connection, failure, an answer that
// is not an https address on the maker's host).
std::string queryUpdateServer(bool upgrade);
// Start-up step; ends the process when the user opens the update page.
void checkForUpdates();
// First step of the main loop.
void checkForUpgrades();
}
