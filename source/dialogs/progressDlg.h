// progressDlg: the progress of a long operation (reading a file). It keeps
// a position in its range and, once the operation has taken longer than its
// delay, shows a small window with its title, its label and a bar. The bar
// is redrawn at most every 250 milliseconds. Without a running user
// interface nothing is shown and only the position is kept.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class wxProgressDialog;

class progressDlg
{
public:
    static constexpr uint32_t redrawIntervalMs = 250;

    progressDlg(std::string title, int32_t rangeLow, int32_t rangeHigh, uint32_t showAfterMs, std::string label);
    ~progressDlg();
    progressDlg(const progressDlg&) = delete;
    progressDlg& operator=(const progressDlg&) = delete;

    // A position of the range (clamped to it).
    void setPosition(int32_t position);
    // A share of the range, 0 to 100 percent of rangeLow .. rangeHigh.
    void setPercent(double percent);

    int32_t position() const { return mPosition; }
    // The position as a percentage of the range (0 to 100).
    int32_t percentShown() const;
    const std::string& title() const { return mTitle; }
    const std::string& label() const { return mLabel; }
    // The window is on the screen.
    bool isShown() const;
    // How many times the bar was brought up to date.
    int32_t updateCount() const { return mUpdates; }

    // Routes the progress of file streams (the share of the file read
    // becomes positions 0 to 100) and of the steps after a read (positions
    // 100 to 125) into their sinks; done once, by the first dialog made.
    static void connect();

private:
    void refresh(bool force);

    std::string mTitle;
    std::string mLabel;
    int32_t mLow;
    int32_t mHigh;
    uint32_t mShowAfterMs;
    uint32_t mStart;
    uint32_t mLastUpdate;
    bool mEverUpdated = false;
    int32_t mPosition;
    int32_t mUpdates = 0;
    std::unique_ptr<wxProgressDialog> mWindow;
};
