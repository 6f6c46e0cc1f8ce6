// The base of every document window inside the main frame. Input reaches
// the window as messages (see WindowMessages.h) through one procedure,
// which turns each message into a call of one of the window's virtual
// operations; derived windows override operations, not messages.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include <wx/defs.h>
#include <wx/frame.h>
#include <wx/aui/tabmdi.h>
#include <wx/bitmap.h>
#include <wx/timer.h>

#include "app/WindowMessages.h"
#include "app/coreWindow.h"

class VadreView;
class Document;
class basePlan;
class basePlanWindow;
class genTrans;
class drawingContext;
class doubleBufferContext;
class wxMenuBarWrapper;
class wxDC;
struct DoubleRect;

// The record of one mouse message.
class MouseEventInfo
{
public:
    MouseEventInfo() = default;
    // Reads the screen position of the cursor from the GUI library.
    MouseEventInfo(msgWParam wParam, msgLParam lParam, int button);
    // The same with a given screen position (no cursor query).
    MouseEventInfo(msgWParam wParam, msgLParam lParam, int button, wxPoint screen);

    wxPoint clientPoint() const { return wxPoint(x, y); }
    wxPoint screenPoint() const { return wxPoint(screenX, screenY); }

    msgWParam wParam = 0;
    msgLParam lParam = 0;
    int x = 0;
    int y = 0;
    int screenX = 0;
    int screenY = 0;
    bool control = false;
    bool left = false;
    bool middle = false;
    bool right = false;
    bool shift = false;
    bool x1 = false;
    bool x2 = false;
    int button = 0;
};

// Vetoes every close request of a window while it lives.
class CloseVetoer : public wxEvtHandler
{
public:
    CloseVetoer() = default;

private:
    void onClose(wxCloseEvent& event);
    wxDECLARE_EVENT_TABLE();
};

class ScopedCloseVeto
{
public:
    explicit ScopedCloseVeto(wxWindow* window);
    ~ScopedCloseVeto();
    ScopedCloseVeto(const ScopedCloseVeto&) = delete;
    ScopedCloseVeto& operator=(const ScopedCloseVeto&) = delete;

private:
    wxWindow* mWindow;
    CloseVetoer* mVetoer;
};

// True, after telling the user (272012035), when all ten views are live.
bool isWindowLimitReached();

// Icon kinds of document windows.
constexpr int kWindowKindFloorPlan = 6001;

class mdiWindow : public wxAuiMDIChildFrame, public coreWindow
{
public:
    // The view is the first free one of the table; the caller checked
    // isWindowLimitReached first. The native window is made by create().
    mdiWindow(basePlan* planObject, std::shared_ptr<Document> document, const genTrans* transform,
              int kindFlags);
    ~mdiWindow() override;

    // The window procedure.
    msgResult MSWWindowProc(uint32_t message, msgWParam wParam, msgLParam lParam);

    // ---- virtual operations, in the order of the window base ---------------------------
    virtual void activate();
    virtual void ensureSheetSetup() {}
    virtual bool create(int kind, const std::string& title);
    virtual bool updateMenuBar(wxMenuBarWrapper* menuBar);
    virtual void invalidate3D() {}
    virtual bool is3DWindow() const { return false; }
    virtual bool isPlain3DWindow() const { return false; }
    virtual bool isRenderedWindow() const { return false; }
    virtual bool blocksScreenSaver() const { return false; }
    virtual bool isSpecialWindow() const { return false; }
    virtual bool useBitmapDrawCache() const;
    virtual void setViewShifted(bool) {}
    virtual void scrollBy(int dx, int dy);
    virtual void redrawWithFeedback() {}
    virtual void renderHook() {}
    virtual void onFrameSized() {}
    virtual void onFrameMoved() {}
    virtual void onFrameMinimized() {}
    virtual void onCreate();
    virtual void onDestroy() {}
    virtual void onResize(int, int) {}
    virtual void onEnterSizeMove();
    virtual void onExitSizeMove();
    virtual msgResult onSizing(msgWParam edge, const WinRect& proposed);
    virtual bool canClose();
    virtual void onSetFocus();
    virtual void onSetCursor() {}
    virtual void onDoubleClick(const MouseEventInfo& info);
    virtual void onDoubleClickUp(const MouseEventInfo& info);
    virtual bool onButtonDown(const MouseEventInfo& info);
    virtual bool onLeftDown(const MouseEventInfo&) { return false; }
    virtual bool onRightDown(const MouseEventInfo&) { return false; }
    virtual bool onMiddleDown(const MouseEventInfo&) { return false; }
    virtual bool onX1Down(const MouseEventInfo&) { return false; }
    virtual bool onX2Down(const MouseEventInfo&) { return false; }
    virtual bool onButtonUp(const MouseEventInfo& info);
    virtual bool onLeftUp(const MouseEventInfo&) { return false; }
    virtual bool onRightUp(const MouseEventInfo&) { return false; }
    virtual bool onMiddleUp(const MouseEventInfo&) { return false; }
    virtual bool onX1Up(const MouseEventInfo&) { return false; }
    virtual bool onX2Up(const MouseEventInfo&) { return false; }
    virtual bool onMouseMove(const MouseEventInfo& info);
    virtual void onMouseLeave() {}
    virtual bool onMouseWheel(int keys, int delta, int x, int y);
    virtual msgResult onKeyDown(msgWParam key, msgLParam keyData);
    virtual msgResult onKeyUp(msgWParam, msgLParam) { return 1; }
    virtual void beforePaint() {}
    virtual void afterPaint() {}
    virtual void draw(drawingContext& context, const WinRect& updateRect);
    virtual void onScroll(msgWParam, msgLParam, uint32_t) {}
    virtual void onTimer(int) {}
    virtual void onActivate(bool active);
    virtual msgResult onSysCommand(msgWParam, msgLParam) { return 1; }
    virtual void updateFrameState() {}
    virtual void planWindowHook() {}
    virtual msgResult onCommand(int id, msgWParam wParam, msgLParam lParam);
    virtual msgResult onMessage(uint32_t, msgWParam, msgLParam) { return 1; }
    virtual void onNotify(msgWParam, msgLParam) {}
    virtual msgResult onEraseBackground() { return 1; }
    virtual bool keepAfterCreate() { return true; }
    virtual void afterCreate() {}
    virtual msgResult planWindowHook1(int) { return 0; }
    virtual msgResult beginClose();
    virtual void planWindowHook2() {}
    virtual void onMouseChord(int) {}
    // The plan window answers itself; other windows null.
    virtual basePlanWindow* asBasePlanWindow() { return nullptr; }

    // A document window is a wxFrame that the notebook holds as a child; the
    // frame's own Refresh (GTK) repaints the whole window and drops the
    // rectangle. A document window repaints only the rectangle asked for.
    void Refresh(bool eraseBackground = true, const wxRect* rect = nullptr) override;

    // ---- coreWindow -----------------------------------------------------------------
    int invalidate() override;
    int invalidateRect(const WinRect& rect, bool erase) override;
    int getWindowKind() const override { return kWindowKindDocument; }
    const wxEventTable* getEventTable() const override { return GetEventTable(); }

    // ---- plain operations ---------------------------------------------------------
    VadreView& getView() const { return *mView; }
    basePlan* getPlan() const { return mPlan; }
    bool isOpen() const { return mIsOpen; }
    bool isSizing() const { return mSizing; }
    bool isPainting() const { return mPainting; }
    bool updateMenus();
    void refreshFrameState();
    bool updatePrintPreviewItem();
    static VadreView* findFreeView();
    int getViewIndex() const;
    WinRect getVisibleClientRect() const;
    bool createdMaximised() const { return mCreatedMaximised; }
    const MouseEventInfo& lastPress() const { return *mLastPress; }
    wxPoint lastPressPoint() const { return mLastPressPoint; }
    wxPoint lastReleasePoint() const { return mLastReleasePoint; }
    bool isDoubleClickPending() const { return mDoubleClickPending; }

    // Timers delivering WM_TIMER with their id.
    bool setTimer(int id, int periodMs);
    void killTimer(int id);
    bool hasTimer(int id) const { return mTimers.count(id) != 0; }

    // ---- painting and the image cache ------------------------------------------------
    // The window's picture lives in its back buffer (drawing/WindowBackBuffer.h),
    // which is also its image cache: a paint renders the out-of-date part of
    // the update area into the buffer through draw() and copies the area to
    // the screen; drawing outside the paint event goes into the same buffer.
    // invalidate() and invalidateRect() mark the buffer out of date.
    void flushPendingUpdate();
    bool isFullyHidden() const;
    bool isImageCacheValid() const;
    void buildImageCache(double drawSeconds, doubleBufferContext* bufferContext, const DoubleRect& rect);
    void drawImageCache(drawingContext& context);
    bool isImageStale() const { return mImageStale; }
    // The picture changed: the back buffer is out of date everywhere.
    void setImageStale();
    bool isUpdatePending() const { return mUpdatePending; }
    const WinRect& pendingUpdate() const { return mPendingUpdate; }
    // Merges a rectangle into the pending update.
    void addPendingUpdate(const WinRect& rect);
    // The paint of one update rectangle (the paint handler's body); without
    // a device the drawing goes to a context that only keeps account.
    void paintRect(const WinRect& updateRect, wxDC* dc);
    // The sizing message with the proposed window rectangle.
    msgResult sendSizing(msgWParam edge, const WinRect& proposed);
    double lastImageBuildSeconds() const { return mLastImageBuildTime; }

    // The process-wide procedure depth and chord flag.
    static int16_t nestingDepth();
    static bool chordFlag();
    static void setChordFlag(bool on);
    // The last wheel time (local milliseconds).
    int64_t lastWheelTime() const { return mLastWheelTime; }

    // Asked by canClose for an open window whose view has a document: may
    // ask to save; false keeps the window. Set by the document commands.
    using CloseQuery = std::function<bool(VadreView& view)>;
    static void setCloseQuery(CloseQuery query);

protected:
    // The mouse buttons held now (MK_ bits).
    virtual uint32_t heldMouseButtons() const;
    // The local clock in milliseconds (the wheel/scroll rule).
    virtual int64_t now() const { return localMillis(); }
    void setStatusText(const std::string& text);

private:
    msgResult dispatch(uint32_t message, msgWParam wParam, msgLParam lParam);
    void focusAfterPress();
    void bindInput();
    void onClose(wxCloseEvent& event);
    void onPaint(wxPaintEvent& event);
    void onSizeEvent(wxSizeEvent& event);
    void onMoveEvent(wxMoveEvent& event);
    void onActivateEvent(wxActivateEvent& event);
    void onCloseCommand(wxCommandEvent& event);
    void onPageCommand(wxCommandEvent& event);
    void onSaveCommand(wxCommandEvent& event);
    void onPrintPreviewCommand(wxCommandEvent& event);
    // Page setup: the paper dialog on the plan's sheet and printer set-up;
    // true when the user confirmed it.
    bool runPageSetup();
    msgResult fromMouse(wxMouseEvent& event, uint32_t message);
    // Draws the window's picture of a client area onto a DC (the back
    // buffer's renderer).
    void renderPicture(wxDC& dc, const WinRect& area);

    int mKindFlags = 0;
    bool mSizing = false;
    bool mPainting = false;
    VadreView* mView = nullptr;
    basePlan* mPlan = nullptr;
    WinRect mPendingUpdate;
    bool mUpdatePending = false;
    bool mCreatedMaximised = false;
    bool mIsOpen = true;
    bool mImageStale = true;
    double mLastImageBuildTime = 0.0;
    bool mDoubleClickPending = false;
    wxPoint mLastReleasePoint;
    wxPoint mLastPressPoint;
    int64_t mLastWheelTime = 0;
    std::unique_ptr<MouseEventInfo> mLastPress;
    std::map<int, std::unique_ptr<wxTimer>> mTimers;
    bool mCreated = false;
    WinRect mSizingProposal;

    wxDECLARE_EVENT_TABLE();
};
