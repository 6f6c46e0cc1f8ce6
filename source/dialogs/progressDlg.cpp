#include "dialogs/progressDlg.h"

#include <wx/app.h>
#include <wx/progdlg.h>
#include <wx/strconv.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/Document.h"
#include "objectmodel/baseIOStream.h"

namespace
{
// The user interface runs: a window may be shown.
bool interfaceRunning()
{
    // A console application (the tests) has no windows to show.
    wxAppConsole* app = wxAppConsole::GetInstance();
    return app != nullptr && dynamic_cast<wxApp*>(app) != nullptr && app->IsMainLoopRunning();
}

// Texts are kept in the single-byte code page; the window shows them.
wxString shown(const std::string& text)
{
    static wxCSConv codePage(wxFONTENCODING_CP1252);
    return wxString(text.c_str(), codePage);
}
}

void progressDlg::connect()
{
    static const bool connected = [] {
        // The file itself takes positions 0 to 100; the steps after the
        // read go on from there.
        baseIOStream::setProgressReporter([](progressDlg* sink, double percent) {
            if (sink != nullptr && std::isfinite(percent))
                sink->setPosition(static_cast<int32_t>(std::lround(std::clamp(percent, 0.0, 100.0))));
        });
        Document::setProgressHook([](progressDlg* sink, int32_t position) {
            if (sink != nullptr)
                sink->setPosition(position);
        });
        return true;
    }();
    (void)connected;
}

progressDlg::progressDlg(std::string title, int32_t rangeLow, int32_t rangeHigh, uint32_t showAfterMs,
                         std::string label)
    : mTitle(std::move(title)),
      mLabel(std::move(label)),
      mLow(std::min(rangeLow, rangeHigh)),
      mHigh(std::max(rangeLow, rangeHigh)),
      mShowAfterMs(showAfterMs),
      mStart(baseIOStream::tickCount()),
      mLastUpdate(mStart),
      mPosition(mLow)
{
    connect();
}

progressDlg::~progressDlg() = default;

bool progressDlg::isShown() const
{
    return mWindow != nullptr;
}

int32_t progressDlg::percentShown() const
{
    if (mHigh == mLow)
        return 100;
    return static_cast<int32_t>(std::lround(100.0 * (mPosition - mLow) / (mHigh - mLow)));
}

void progressDlg::setPosition(int32_t position)
{
    mPosition = std::clamp(position, mLow, mHigh);
    refresh(false);
}

void progressDlg::setPercent(double percent)
{
    if (!std::isfinite(percent))
        return;
    percent = std::clamp(percent, 0.0, 100.0);
    setPosition(mLow + static_cast<int32_t>(std::lround(percent * (mHigh - mLow) / 100.0)));
}

void progressDlg::refresh(bool force)
{
    const uint32_t now = baseIOStream::tickCount();
    if (!force && mEverUpdated && now - mLastUpdate < redrawIntervalMs)
        return;
    mEverUpdated = true;
    mLastUpdate = now;
    ++mUpdates;
    if (mWindow == nullptr) {
        if (now - mStart < mShowAfterMs || !interfaceRunning())
            return;
        mWindow = std::make_unique<wxProgressDialog>(shown(mTitle), shown(mLabel), 100, nullptr,
                                                     wxPD_APP_MODAL | wxPD_AUTO_HIDE);
    }
    mWindow->Update(percentShown());
}
