// The help manager: shows the program's help book (contents and index, or
// the topic of the current mode by its help context id).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

// What shows the help book. The program's viewer is a wxHtmlHelpController,
// made only when help is first shown.
class HelpViewer
{
public:
    virtual ~HelpViewer() = default;
    // True when a help window was opened.
    virtual bool showContents(const std::string& book) = 0;
    virtual bool showContext(const std::string& book, int32_t contextId) = 0;
    virtual void closeAll() = 0;
};

class HelpManager
{
public:
    static constexpr int kContentsCommand = 801;
    static constexpr int kCurrentModeCommand = 803;
    static constexpr int32_t kHelpFileMissing = 272003807;
    static constexpr int32_t kShowHelpId = 272003904;
    static constexpr int32_t kNoHelpForId = 272003905;
    static constexpr int kDisplayHelpIdPref = 10;

    static HelpManager& instance();

    void initialize();
    void shutdown();

    // <program folder>Manual/Pelloran Help.htb
    std::string getHelpFilePath() const;
    bool showContents();
    bool showContext(int32_t contextId);
    // 801 shows the contents, 803 the topic of the context id.
    void handleCommand(int commandId, int32_t contextId);

    int32_t currentContext() const { return mCurrentContext; }
    void setCurrentContext(int32_t contextId) { mCurrentContext = contextId; }
    bool isInitialized() const { return mInitialized; }
    bool wasShown() const { return mShown; }

    // Replaces the viewer (tests); null goes back to the program's own,
    // made on next use. Resets the shown flag.
    void setViewer(std::unique_ptr<HelpViewer> viewer);

private:
    HelpManager() = default;
    HelpViewer& viewer();

    std::string mHelpFileName = "Pelloran Help";
    std::string mManualFolder = "Manual/";
    bool mInitialized = false;
    bool mShown = false;
    int32_t mCurrentContext = 0;
    std::unique_ptr<HelpViewer> mViewer;
};
