#include "app/mdiWindow.h"

#include <algorithm>
#include <chrono>

#include <wx/artprov.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/utils.h>

#include "app/AcceleratorManager.h"
#include "app/MenuManager.h"
#include "app/PrefMgr.h"
#include "app/frameWindow.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/plan.h"
#include "printing/printerSetupInfo.h"
#include "printing/selectPaperDlg.h"
#include "printing/sheetSetup.h"
#include "drawing/WindowBackBuffer.h"
#include "drawing/doubleBufferContext.h"
#include "drawing/windContext.h"
#include "error/Checks.h"
#include "error/MessagingSystem.h"
#include "error/NotBuilt.h"
#include "geometry/ArtUtil.h"
#include "geometry/DoubleRect.h"
#include "geometry/devTrans.h"
#include "geometry/genTrans.h"
#include "platform/GdiDevice.h"
#include "views/VadreView.h"

namespace
{
constexpr const char* kSource = "MdiWind";
constexpr int kPrefUseBitmapDrawCache = 157;
constexpr int kClipMargin = 20;
// Scroll messages this soon after a wheel message are dropped.
constexpr int64_t kWheelScrollQuietMs = 100;
constexpr int kScrollRange = 1000;

int16_t gNestingDepth = 0;
bool gChordFlag = false;
// Whether new document windows open maximised (follows the active one).
bool gOpenMaximised = false;

mdiWindow::CloseQuery& closeQuery()
{
    static mdiWindow::CloseQuery query;
    return query;
}

uint32_t mouseStateBits(const wxMouseState& state)
{
    uint32_t bits = 0;
    if (state.LeftIsDown())
        bits |= MK_LBUTTON;
    if (state.RightIsDown())
        bits |= MK_RBUTTON;
    if (state.MiddleIsDown())
        bits |= MK_MBUTTON;
    if (state.Aux1IsDown())
        bits |= MK_XBUTTON1;
    if (state.Aux2IsDown())
        bits |= MK_XBUTTON2;
    return bits;
}

constexpr uint32_t kButtonBits = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;

int countBits(uint32_t bits)
{
    int n = 0;
    for (; bits; bits &= bits - 1)
        ++n;
    return n;
}

// The virtual key of a wxWidgets key code.
uint32_t virtualKeyOf(int key)
{
    switch (key) {
    case WXK_UP: return VK_UP;
    case WXK_DOWN: return VK_DOWN;
    case WXK_LEFT: return VK_LEFT;
    case WXK_RIGHT: return VK_RIGHT;
    case WXK_PAGEUP: return VK_PRIOR;
    case WXK_PAGEDOWN: return VK_NEXT;
    case WXK_HOME: return VK_HOME;
    case WXK_END: return VK_END;
    case WXK_INSERT: return VK_INSERT;
    case WXK_DELETE: return VK_DELETE;
    case WXK_SHIFT: return VK_SHIFT;
    case WXK_CONTROL: return VK_CONTROL;
    case WXK_ALT: return VK_MENU;
    case WXK_NUMPAD_ENTER: return VK_RETURN;
    case ',': return VK_OEM_COMMA;
    case '.': return VK_OEM_PERIOD;
    case '/': return VK_OEM_2;
    default: break;
    }
    if (key >= WXK_F1 && key <= WXK_F24)
        return VK_F1 + static_cast<uint32_t>(key - WXK_F1);
    if (key >= 'a' && key <= 'z')
        return static_cast<uint32_t>(key - 'a' + 'A');
    return key >= 0 && key < 256 ? static_cast<uint32_t>(key) : 0;
}

WinRect unite(const WinRect& a, const WinRect& b)
{
    return WinRect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
                   std::max(a.bottom, b.bottom)};
}

// Restores a flag when a scope ends.
class FlagRestore
{
public:
    FlagRestore(bool& flag, bool value) : mFlag(flag), mOld(flag) { mFlag = value; }
    ~FlagRestore() { mFlag = mOld; }
    FlagRestore(const FlagRestore&) = delete;
    FlagRestore& operator=(const FlagRestore&) = delete;

private:
    bool& mFlag;
    bool mOld;
};
} // namespace

// ---- MouseEventInfo ------------------------------------------------------------------------

MouseEventInfo::MouseEventInfo(msgWParam w, msgLParam l, int buttonNumber)
    : MouseEventInfo(w, l, buttonNumber, wxGetMousePosition())
{
}

MouseEventInfo::MouseEventInfo(msgWParam w, msgLParam l, int buttonNumber, wxPoint screen)
    : wParam(w), lParam(l), x(getXParam(l)), y(getYParam(l)), screenX(screen.x), screenY(screen.y),
      control((w & MK_CONTROL) != 0), left((w & MK_LBUTTON) != 0), middle((w & MK_MBUTTON) != 0),
      right((w & MK_RBUTTON) != 0), shift((w & MK_SHIFT) != 0), x1((w & MK_XBUTTON1) != 0),
      x2((w & MK_XBUTTON2) != 0), button(buttonNumber)
{
}

// ---- close veto ------------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(CloseVetoer, wxEvtHandler)
    EVT_CLOSE(CloseVetoer::onClose)
wxEND_EVENT_TABLE()

void CloseVetoer::onClose(wxCloseEvent& event)
{
    if (event.CanVeto())
        event.Veto();
    else
        event.Skip();
}

ScopedCloseVeto::ScopedCloseVeto(wxWindow* window) : mWindow(window), mVetoer(new CloseVetoer())
{
    mWindow->PushEventHandler(mVetoer);
}

ScopedCloseVeto::~ScopedCloseVeto()
{
    mWindow->RemoveEventHandler(mVetoer);
    delete mVetoer;
}

// ---- the window limit ------------------------------------------------------------------------

bool isWindowLimitReached()
{
    int live = 0;
    for (int i = 0; i < kViewCount && getView(i).isWindowValid(); ++i)
        ++live;
    if (live < kViewCount)
        return false;
    MessagingSystem::instance().reportCode(__FILE__, __LINE__, informationKind, 272012035);
    return true;
}

// ---- mdiWindow ----------------------------------------------------------------------------------

wxBEGIN_EVENT_TABLE(mdiWindow, wxAuiMDIChildFrame)
    EVT_SIZE(mdiWindow::onSizeEvent)
    EVT_MOVE(mdiWindow::onMoveEvent)
    EVT_CLOSE(mdiWindow::onClose)
    EVT_PAINT(mdiWindow::onPaint)
    EVT_ACTIVATE(mdiWindow::onActivateEvent)
    EVT_MENU(115, mdiWindow::onCloseCommand)
    EVT_MENU(20054, mdiWindow::onPageCommand)
    EVT_MENU(20069, mdiWindow::onPageCommand)
    EVT_MENU(20070, mdiWindow::onPageCommand)
    EVT_MENU(20118, mdiWindow::onPageCommand)
    EVT_MENU(20105, mdiWindow::onPrintPreviewCommand)
    EVT_MENU(105, mdiWindow::onSaveCommand)
    EVT_MENU(104, mdiWindow::onSaveCommand)
wxEND_EVENT_TABLE()

mdiWindow::mdiWindow(basePlan* planObject, std::shared_ptr<Document> document, const genTrans* transform,
                     int kindFlags)
    : mKindFlags(kindFlags), mPlan(planObject), mLastPress(std::make_unique<MouseEventInfo>())
{
    mView = findFreeView();
    mView->reset();
    mView->setPlan(planObject);
    if (document) {
        mView->setDocument(std::move(document));
    }
    if (transform != nullptr)
        mView->setConversion(*transform);
    mView->setWindow(nullptr);
    mView->clearCachedHandle();
}

mdiWindow::~mdiWindow()
{
    // The renderer draws through this window's operations: it goes first.
    WindowBackBuffer::release(this);
    mTimers.clear();
    if (mView != nullptr && mView->getWindow() == this) {
        mView->setWindow(nullptr);
        mView->clearCachedHandle();
    }
    if (gFrameWindow != nullptr)
        gFrameWindow->removeChild(this);
}

VadreView* mdiWindow::findFreeView()
{
    for (int i = 0; i < kViewCount; ++i) {
        if (!::getView(i).isWindowValid())
            return &::getView(i);
    }
    return &::getView(0);
}

int mdiWindow::getViewIndex() const { return mView ? mView->index() : -1; }

int16_t mdiWindow::nestingDepth() { return gNestingDepth; }
bool mdiWindow::chordFlag() { return gChordFlag; }
void mdiWindow::setChordFlag(bool on) { gChordFlag = on; }
void mdiWindow::setCloseQuery(CloseQuery query) { closeQuery() = std::move(query); }

uint32_t mdiWindow::heldMouseButtons() const { return mouseStateBits(wxGetMouseState()); }

void mdiWindow::setStatusText(const std::string& text)
{
    if (gFrameWindow != nullptr)
        gFrameWindow->showStatusText(wxString::From8BitData(text.c_str()));
}

// ---- creation -------------------------------------------------------------------------------------

bool mdiWindow::create(int kind, const std::string& title)
{
    QV_CHECK_NOT_NULL(gFrameWindow);
    wxSize size = wxDefaultSize;
    if (mdiWindow* active = gFrameWindow->getActiveChild()) {
        mCreatedMaximised = active->IsMaximized();
        if (!active->IsMaximized() && !active->IsIconized())
            size = active->GetSize();
    } else {
        mCreatedMaximised = gOpenMaximised;
    }
    long style = wxCAPTION | wxSYSTEM_MENU | wxMINIMIZE_BOX | wxMAXIMIZE_BOX | wxCLOSE_BOX | wxRESIZE_BORDER |
                 wxCLIP_CHILDREN;
    if (!(mKindFlags & 2))
        style |= wxHSCROLL | wxVSCROLL;
    if (!wxAuiMDIChildFrame::Create(gFrameWindow, wxID_ANY, wxString::From8BitData(title.c_str()),
                                    wxDefaultPosition, size, style))
        return false;
    mCreated = true;
    // The window's picture lives in its back buffer; the renderer draws the
    // out-of-date parts of it (see paintRect).
    WindowBackBuffer::setRenderer(this, [this](wxDC& dc, const wxRect& area) {
        renderPicture(dc, WinRect{area.x, area.y, area.GetRight() + 1, area.GetBottom() + 1});
    });
    bindInput();
    gFrameWindow->addChild(this);
    if (mCreatedMaximised)
        Maximize(true);

    // The icon by window kind.
    const wxArtID art = kind == 6005                       ? wxART_FOLDER
                        : (kind >= 6007 && kind <= 6009) ? wxART_REPORT_VIEW
                                                         : wxART_NORMAL_FILE;
    SetIcon(wxArtProvider::GetIcon(art, wxART_FRAME_ICON));

    onCreate();
    if (!mIsOpen)
        return true;

    const wxSize client = GetClientSize();
    if (client.x > 0 && client.y > 0 && mView->getTransform().getXDev() > 1.0) {
        devTrans copy = mView->getTransform();
        copy.setDeviceSize(client.x, client.y);
        mView->setConversion2D(copy);
    }
    // The notebook pages of the frame are made without scroll bars; a
    // window that has them starts in their middle.
    if (!(mKindFlags & 2) && HasScrollbar(wxHORIZONTAL) && HasScrollbar(wxVERTICAL)) {
        SetScrollbar(wxHORIZONTAL, kScrollRange / 2, 0, kScrollRange);
        SetScrollbar(wxVERTICAL, kScrollRange / 2, 0, kScrollRange);
    }
    Show();
    gFrameWindow->updateWindowList();
    updateWindowCycleCommands();
    return true;
}

void mdiWindow::onCreate()
{
    SetBackgroundColour(*wxWHITE);
    if (gFrameWindow != nullptr) {
        mdiWindow* active = gFrameWindow->getActiveChild();
        if (active != nullptr && active != this && active->isOpen()) {
            mView->mLinkedView = active->getViewIndex();
            active->getView().mLinkedView = getViewIndex();
        }
    }
    mView->setWindow(this);
    mView->setPlan(mPlan);
    mView->mReferenceFloor = -1;
    mView->mReferenceDisplay = false;
    mView->mType = 0;
    mView->mWindowNumber = kWindowNumberUnassigned;
    afterCreate();
    if (!keepAfterCreate())
        MSWWindowProc(WM_CLOSE, 0, 0);
}

// ---- input adapter ------------------------------------------------------------------------------

msgResult mdiWindow::fromMouse(wxMouseEvent& event, uint32_t message)
{
    msgWParam w = 0;
    if (event.LeftIsDown())
        w |= MK_LBUTTON;
    if (event.RightIsDown())
        w |= MK_RBUTTON;
    if (event.MiddleIsDown())
        w |= MK_MBUTTON;
    if (event.Aux1IsDown())
        w |= MK_XBUTTON1;
    if (event.Aux2IsDown())
        w |= MK_XBUTTON2;
    if (event.ShiftDown())
        w |= MK_SHIFT;
    if (event.ControlDown())
        w |= MK_CONTROL;
    if (message == WM_XBUTTONDOWN || message == WM_XBUTTONUP || message == WM_XBUTTONDBLCLK) {
        const int which = event.GetButton() == wxMOUSE_BTN_AUX1 ? 1 : event.GetButton() == wxMOUSE_BTN_AUX2 ? 2 : 0;
        w |= static_cast<uint32_t>(which) << 16;
    }
    return MSWWindowProc(message, w, makeLParam(event.GetX(), event.GetY()));
}

void mdiWindow::bindInput()
{
    auto mouse = [this](uint32_t message) {
        return [this, message](wxMouseEvent& event) {
            if (fromMouse(event, message) != 0)
                event.Skip();
        };
    };
    Bind(wxEVT_LEFT_DOWN, mouse(WM_LBUTTONDOWN));
    Bind(wxEVT_LEFT_UP, mouse(WM_LBUTTONUP));
    Bind(wxEVT_LEFT_DCLICK, mouse(WM_LBUTTONDBLCLK));
    Bind(wxEVT_RIGHT_DOWN, mouse(WM_RBUTTONDOWN));
    Bind(wxEVT_RIGHT_UP, mouse(WM_RBUTTONUP));
    Bind(wxEVT_RIGHT_DCLICK, mouse(WM_RBUTTONDBLCLK));
    Bind(wxEVT_MIDDLE_DOWN, mouse(WM_MBUTTONDOWN));
    Bind(wxEVT_MIDDLE_UP, mouse(WM_MBUTTONUP));
    Bind(wxEVT_MIDDLE_DCLICK, mouse(WM_MBUTTONDBLCLK));
    Bind(wxEVT_AUX1_DOWN, mouse(WM_XBUTTONDOWN));
    Bind(wxEVT_AUX1_UP, mouse(WM_XBUTTONUP));
    Bind(wxEVT_AUX2_DOWN, mouse(WM_XBUTTONDOWN));
    Bind(wxEVT_AUX2_UP, mouse(WM_XBUTTONUP));
    Bind(wxEVT_MOTION, mouse(WM_MOUSEMOVE));
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent& event) {
        if (MSWWindowProc(WM_MOUSELEAVE, 0, 0) != 0)
            event.Skip();
    });
    Bind(wxEVT_MOUSEWHEEL, [this](wxMouseEvent& event) {
        msgWParam keys = 0;
        if (event.ShiftDown())
            keys |= MK_SHIFT;
        if (event.ControlDown())
            keys |= MK_CONTROL;
        const int delta = event.GetWheelDelta() > 0 ? event.GetWheelRotation() * 120 / event.GetWheelDelta() : 0;
        const msgWParam w = keys | (static_cast<uint32_t>(static_cast<uint16_t>(delta)) << 16);
        if (MSWWindowProc(WM_MOUSEWHEEL, w, makeLParam(event.GetX(), event.GetY())) != 0)
            event.Skip();
    });
    Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& event) {
        const uint32_t key = virtualKeyOf(event.GetKeyCode());
        if (key == 0 || MSWWindowProc(WM_KEYDOWN, key, 1) != 0)
            event.Skip();
    });
    Bind(wxEVT_KEY_UP, [this](wxKeyEvent& event) {
        const uint32_t key = virtualKeyOf(event.GetKeyCode());
        if (key == 0 || MSWWindowProc(WM_KEYUP, key, static_cast<msgLParam>(0xC0000001u)) != 0)
            event.Skip();
    });
    Bind(wxEVT_SET_FOCUS, [this](wxFocusEvent& event) {
        MSWWindowProc(WM_SETFOCUS, 0, 0);
        event.Skip();
    });
    auto scroll = [this](uint32_t request) {
        return [this, request](wxScrollWinEvent& event) {
            const uint32_t message = event.GetOrientation() == wxHORIZONTAL ? WM_HSCROLL : WM_VSCROLL;
            const msgWParam w = request | (static_cast<uint32_t>(event.GetPosition() & 0xFFFF) << 16);
            if (MSWWindowProc(message, w, 0) != 0)
                event.Skip();
        };
    };
    Bind(wxEVT_SCROLLWIN_LINEUP, scroll(SB_LINEUP));
    Bind(wxEVT_SCROLLWIN_LINEDOWN, scroll(SB_LINEDOWN));
    Bind(wxEVT_SCROLLWIN_PAGEUP, scroll(SB_PAGEUP));
    Bind(wxEVT_SCROLLWIN_PAGEDOWN, scroll(SB_PAGEDOWN));
    Bind(wxEVT_SCROLLWIN_THUMBTRACK, scroll(SB_THUMBTRACK));
    Bind(wxEVT_SCROLLWIN_THUMBRELEASE, scroll(SB_THUMBPOSITION));
    Bind(wxEVT_SCROLLWIN_TOP, scroll(SB_TOP));
    Bind(wxEVT_SCROLLWIN_BOTTOM, scroll(SB_BOTTOM));
}

// ---- the window procedure ---------------------------------------------------------------------

msgResult mdiWindow::MSWWindowProc(uint32_t message, msgWParam wParam, msgLParam lParam)
{
    ++gNestingDepth;
    msgResult result = 0;
    bool swallowed = false;
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_XBUTTONDOWN: {
        const uint32_t held = heldMouseButtons() & kButtonBits;
        if (held != 0 && countBits(held) != 1)
            swallowed = true;
        else
            gChordFlag = false;
        break;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
    case WM_XBUTTONUP: {
        const uint32_t held = heldMouseButtons() & kButtonBits;
        if (held != 0) {
            try {
                onMouseChord(0);
            } catch (...) {
                QV_REPORT_WINDOW_EXCEPTION(kSource);
            }
        } else if (gChordFlag) {
            gChordFlag = false;
            swallowed = true;
        }
        break;
    }
    default: break;
    }
    if (!swallowed) {
        try {
            result = dispatch(message, wParam, lParam);
        } catch (...) {
            QV_REPORT_WINDOW_EXCEPTION(kSource);
        }
    }
    --gNestingDepth;
    if (gNestingDepth == 0)
        MessagingSystem::instance().flushQueued();
    return result;
}

void mdiWindow::focusAfterPress()
{
    if (wxWindow::FindFocus() != this)
        setFocus();
}

msgResult mdiWindow::dispatch(uint32_t message, msgWParam wParam, msgLParam lParam)
{
    auto record = [&](int button) { return MouseEventInfo(wParam, lParam, button); };
    switch (message) {
    case WM_DESTROY: onDestroy(); return 0;
    case WM_SETFOCUS: onSetFocus(); return 1;
    case WM_ERASEBKGND: return onEraseBackground() == 0 ? 0 : 1;
    case WM_SETCURSOR:
        if (loWord(static_cast<uint32_t>(lParam)) == HTCLIENT) {
            onSetCursor();
            return 1;
        }
        return 1;
    case WM_WINDOWPOSCHANGING:
    case WM_SYSKEYDOWN: return 1;
    case WM_NOTIFY: onNotify(wParam, lParam); return 0;
    case WM_KEYDOWN: return onKeyDown(wParam, lParam) == 0 ? 0 : 1;
    case WM_KEYUP: return onKeyUp(wParam, lParam) == 0 ? 0 : 1;
    case WM_COMMAND: {
        const int id = static_cast<int16_t>(loWord(wParam));
        const msgResult handled = onCommand(id, wParam, lParam);
        if (handled != 0)
            return handled;
        if (hasEventTableEntry(id)) {
            wxCommandEvent event(wxEVT_MENU, id);
            event.SetEventObject(this);
            GetEventHandler()->ProcessEvent(event);
            return 1;
        }
        return 0;
    }
    case WM_SYSCOMMAND: return static_cast<int16_t>(onSysCommand(wParam, lParam)) == 0 ? 0 : 1;
    case WM_TIMER: onTimer(static_cast<int>(wParam)); return 0;
    case WM_HSCROLL:
    case WM_VSCROLL:
        if (now() - mLastWheelTime > kWheelScrollQuietMs)
            onScroll(wParam, lParam, message);
        return 0;
    case WM_MENUCHAR: return 0x0000FFFF;
    case WM_MOUSEMOVE: onMouseMove(record(0)); return 0;
    case WM_LBUTTONDOWN:
        mDoubleClickPending = false;
        onButtonDown(record(1));
        focusAfterPress();
        return 0;
    case WM_LBUTTONUP:
        if (mDoubleClickPending) {
            mDoubleClickPending = false;
            onDoubleClickUp(record(1));
        } else {
            onButtonUp(record(1));
        }
        return 0;
    case WM_LBUTTONDBLCLK: onDoubleClick(record(1)); return 0;
    case WM_RBUTTONDOWN:
        onButtonDown(record(2));
        focusAfterPress();
        return 0;
    case WM_RBUTTONUP: onButtonUp(record(2)); return 0;
    case WM_MBUTTONDOWN:
        onButtonDown(record(3));
        focusAfterPress();
        return 0;
    case WM_MBUTTONUP: onButtonUp(record(3)); return 0;
    case WM_XBUTTONDOWN: {
        const uint16_t which = hiWord(wParam);
        if (which == 1 || which == 2)
            onButtonDown(record(which == 1 ? 4 : 5));
        focusAfterPress();
        return 0;
    }
    case WM_XBUTTONUP: {
        const uint16_t which = hiWord(wParam);
        if (which == 1 || which == 2)
            onButtonUp(record(which == 1 ? 4 : 5));
        return 0;
    }
    case WM_MOUSEWHEEL: {
        const bool more = onMouseWheel(loWord(wParam), hiWord(wParam), getXParam(lParam), getYParam(lParam));
        mLastWheelTime = now();
        return more ? 1 : 0;
    }
    case WM_SIZING: return onSizing(wParam, mSizingProposal) == 0 ? 0 : 1;
    case WM_ENTERSIZEMOVE: onEnterSizeMove(); return 0;
    case WM_EXITSIZEMOVE: onExitSizeMove(); return 0;
    case WM_MOUSELEAVE: onMouseLeave(); return 0;
    case WM_CLOSE: {
        Close(false);
        return 0;
    }
    default: return onMessage(message, wParam, lParam) == 0 ? 0 : 1;
    }
}

// ---- base operations ------------------------------------------------------------------------------

void mdiWindow::activate()
{
    wxWindow* client = gFrameWindow ? gFrameWindow->getClientWindow() : nullptr;
    if (client == nullptr) {
        Activate();
        return;
    }
    client->Freeze();
    try {
        Activate();
    } catch (...) {
        client->Thaw();
        throw;
    }
    client->Thaw();
    gFrameWindow->Update();
}

bool mdiWindow::updateMenuBar(wxMenuBarWrapper*) { return true; }

bool mdiWindow::useBitmapDrawCache() const { return PrefMgr::getBoolPref(kPrefUseBitmapDrawCache) != 0; }

void mdiWindow::scrollBy(int dx, int dy)
{
    if (!mIsOpen)
        return;
    mView->saveZoom();
    const devTrans& conversion = mView->getTransform();
    mView->zoomToRect(DoubleRect(-dx, -dy, conversion.getXDev() - dx, conversion.getYDev() - dy));
    setViewShifted(true);
    // The picture moved under the whole client area: it is drawn again from
    // the back buffer, not scrolled on the screen.
    invalidate();
}

void mdiWindow::onEnterSizeMove() { mSizing = true; }

void mdiWindow::onExitSizeMove()
{
    mSizing = false;
    setStatusText(" ");
}

msgResult mdiWindow::onSizing(msgWParam, const WinRect& proposed)
{
    WinRect client;
    if (!mSizing || !getClientRect(&client))
        return 0;
    const WinRect window = getWindowRect();
    const int borderX = window.width() - client.width();
    const int borderY = window.height() - client.height();
    if (borderX <= 0 || borderY <= 0)
        return 0;
    const int width = proposed.width() - borderX;
    const int height = proposed.height() - borderY;
    setStatusText(std::to_string(width) + " x " + std::to_string(height));
    return 0;
}

bool mdiWindow::canClose()
{
    if (!mIsOpen)
        return true;
    if (!mView->getDocPtr())
        return true;
    if (closeQuery())
        return closeQuery()(*mView);
    // Without a main frame nobody can be asked: the window may go.
    return gFrameWindow == nullptr || gFrameWindow->closeViewQuery(*mView);
}

void mdiWindow::onSetFocus() { updateFrameState(); }

void mdiWindow::onDoubleClick(const MouseEventInfo&) { mDoubleClickPending = true; }

void mdiWindow::onDoubleClickUp(const MouseEventInfo&)
{
    if (gNestingDepth >= 2)
        QV_DEBUG_TRACE(314001141);
}

bool mdiWindow::onButtonDown(const MouseEventInfo& info)
{
    *mLastPress = info;
    if (gFrameWindow != nullptr)
        gFrameWindow->recordInputTime();
    if (!mIsOpen || !mView->isWindowValid())
        return false;
    if (gFrameWindow != nullptr && gFrameWindow->getActiveChild() != this)
        activate();
    mLastPressPoint = wxPoint(info.x, info.y);
    switch (info.button) {
    case 1: return onLeftDown(info);
    case 2: return onRightDown(info);
    case 3: return onMiddleDown(info);
    case 4: return onX1Down(info);
    case 5: return onX2Down(info);
    default: return false;
    }
}

bool mdiWindow::onButtonUp(const MouseEventInfo& info)
{
    if ((heldMouseButtons() & kButtonBits) != 0)
        return true;
    if (!mIsOpen || !mView->isWindowValid())
        return false;
    mLastReleasePoint = wxPoint(info.x, info.y);
    bool result = false;
    switch (info.button) {
    case 1: result = onLeftUp(info); break;
    case 2: result = onRightUp(info); break;
    case 3: result = onMiddleUp(info); break;
    case 4: result = onX1Up(info); break;
    case 5: result = onX2Up(info); break;
    default: result = false; break;
    }
    if (mView->getType() == vwPLAN)
        MessagingSystem::instance().flushQueued();
    return result;
}

bool mdiWindow::onMouseMove(const MouseEventInfo&) { return gNestingDepth < 2; }

bool mdiWindow::onMouseWheel(int, int, int, int) { return false; }

msgResult mdiWindow::onKeyDown(msgWParam key, msgLParam)
{
    if (gFrameWindow != nullptr)
        gFrameWindow->recordInputTime();
    if (!mIsOpen || !mView->isDrawingView())
        return 1;
    uint32_t message = 0;
    uint32_t request = 0;
    switch (key) {
    case VK_UP: message = WM_VSCROLL; request = SB_LINEUP; break;
    case VK_DOWN: message = WM_VSCROLL; request = SB_LINEDOWN; break;
    case VK_LEFT: message = WM_HSCROLL; request = SB_LINELEFT; break;
    case VK_RIGHT: message = WM_HSCROLL; request = SB_LINERIGHT; break;
    case VK_PRIOR: message = WM_VSCROLL; request = SB_PAGEUP; break;
    case VK_NEXT: message = WM_VSCROLL; request = SB_PAGEDOWN; break;
    default: return 1;
    }
    MSWWindowProc(message, request, 0);
    return 0;
}

void mdiWindow::draw(drawingContext&, const WinRect&) {}

void mdiWindow::onActivate(bool active)
{
    if (active)
        setFocus();
}

msgResult mdiWindow::onCommand(int, msgWParam, msgLParam) { return 0; }

msgResult mdiWindow::beginClose()
{
    mView->reset();
    mIsOpen = false;
    return 0;
}

bool mdiWindow::updateMenus()
{
    wxMenuBarWrapper* bar = gFrameWindow ? gFrameWindow->getMenuBar() : nullptr;
    if (bar == nullptr)
        return true;
    return updateMenuBar(bar);
}

void mdiWindow::refreshFrameState()
{
    if (!mIsOpen)
        return;
    mView->activateView(mView->getLiveState());
    updateFrameState();
}

bool mdiWindow::updatePrintPreviewItem()
{
    wxMenuBarWrapper* bar = gFrameWindow ? gFrameWindow->getMenuBar() : nullptr;
    if (mPlan == nullptr || bar == nullptr)
        return false;
    bar->checkItem(20105, mView->isPrintPreview());
    if (is3DWindow() && !isPlain3DWindow())
        bar->enableItem(20105, false);
    return true;
}

WinRect mdiWindow::getVisibleClientRect() const
{
    wxWindow* client = gFrameWindow ? gFrameWindow->getClientWindow() : nullptr;
    QV_CHECK_NOT_NULL(client);
    const wxRect mine(ClientToScreen(wxPoint(0, 0)), GetClientSize());
    const wxRect theirs(client->ClientToScreen(wxPoint(0, 0)), client->GetClientSize());
    const wxRect both = mine.Intersect(theirs);
    if (both.IsEmpty())
        return WinRect{};
    const wxPoint origin = ScreenToClient(both.GetTopLeft());
    return WinRect{origin.x, origin.y, origin.x + both.width, origin.y + both.height};
}

// ---- timers ----------------------------------------------------------------------------------------------

bool mdiWindow::setTimer(int id, int periodMs)
{
    if (!hasNativeWindow() || periodMs <= 0)
        return false;
    auto timer = std::make_unique<wxTimer>(this, id);
    if (!timer->Start(periodMs))
        return false;
    if (mTimers.empty()) {
        Bind(wxEVT_TIMER, [this](wxTimerEvent& event) { MSWWindowProc(WM_TIMER, event.GetId(), 0); });
    }
    mTimers[id] = std::move(timer);
    return true;
}

void mdiWindow::killTimer(int id) { mTimers.erase(id); }

// ---- events --------------------------------------------------------------------------------------------

void mdiWindow::onSizeEvent(wxSizeEvent& event)
{
    mImageStale = true;
    const wxSize client = GetClientSize();
    try {
        onResize(client.x, client.y);
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
    }
    if (gFrameWindow != nullptr) {
        if (mdiWindow* active = gFrameWindow->getActiveChild())
            gOpenMaximised = active->IsMaximized();
    }
    event.Skip();
}

void mdiWindow::onMoveEvent(wxMoveEvent& event)
{
    mImageStale = true;
    event.Skip();
}

void mdiWindow::onActivateEvent(wxActivateEvent& event)
{
    try {
        QV_CHECK_NOT_NULL(gFrameWindow);
        if (mIsOpen && mView->isWindowValid())
            onActivate(event.GetActive());
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
    }
    event.Skip();
}

void mdiWindow::onCloseCommand(wxCommandEvent&) { Close(false); }

void mdiWindow::onClose(wxCloseEvent& event)
{
    ScopedCloseVeto veto(this);
    bool allowed = false;
    try {
        allowed = canClose();
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
        allowed = false;
    }
    if (!allowed) {
        if (event.CanVeto())
            event.Veto();
        return;
    }
    if (!mIsOpen) {
        event.Skip();
        return;
    }
    ScopedRedrawLock lock;
    if (mView->mLinkedView >= 0 && mView->mLinkedView < kViewCount) {
        ::getView(mView->mLinkedView).mLinkedView = -1;
        mView->mLinkedView = -1;
    }
    mTimers.clear();
    Destroy();
    if (gFrameWindow != nullptr)
        gFrameWindow->removeChild(this);
    try {
        beginClose();
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
    }
    mIsOpen = false;
    updateWindowCycleCommands();
    if (gFrameWindow != nullptr && gFrameWindow->children().empty() && !gFrameWindow->isClosing()) {
        if (wxMenuBarWrapper* startup = MenuManager::instance().getMenuBar(kMenuInit))
            gFrameWindow->setMenuBar(startup);
        gFrameWindow->setAccelerators(AcceleratorManager::instance().getTable("Startup"));
    }
}

void mdiWindow::onPageCommand(wxCommandEvent& event)
{
    try {
        if (mPlan == nullptr)
            return;
        switch (event.GetId()) {
        case 20054: runPageSetup(); break;
        case 20069:
        case 20070: {
            plan* floor = mPlan->getPlan();
            if (floor == nullptr)
                return;
            if (!mPlan->getSheetSetup().isScaled() && !runPageSetup())
                return;
            if (event.GetId() == 20069)
                floor->scaleToFit(mView);
            else
                floor->centerSheet(mView);
            mImageStale = true;
            invalidate();
            if (Document* document = mView->getDocPtr())
                document->markModifiedAndPostUndo();
            break;
        }
        case 20118: {
            // The stored printer set-up lets go of its device records.
            printerSetupInfo& printer = mPlan->getPrinterSetupInfo();
            printer.setDevMode({});
            printer.setDevNames({});
            if (Document* document = mView->getDocPtr())
                document->markModifiedAndPostUndo();
            break;
        }
        default: break;
        }
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
    }
}

bool mdiWindow::runPageSetup()
{
    if (mPlan == nullptr)
        return false;
    // The dialog works on copies; they are taken over only when confirmed.
    sheetSetup sheet = mPlan->getSheetSetup();
    printerSetupInfo printer = mPlan->getPrinterSetupInfo();
    selectPaperDlg dialog(mView, sheet, printer);
    if (dialog.runModal() <= 0)
        return false;
    mPlan->getSheetSetup() = sheet;
    mPlan->getPrinterSetupInfo().assign(printer);
    mImageStale = true;
    invalidate();
    if (Document* document = mView->getDocPtr())
        document->markModifiedAndPostUndo();
    return true;
}

void mdiWindow::onPrintPreviewCommand(wxCommandEvent&)
{
    if (mPlan == nullptr)
        return;
    try {
        mPlan->resetCache();
        mView->mPrintPreview = !mView->mPrintPreview;
        mImageStale = true;
        invalidate();
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
    }
}

void mdiWindow::onSaveCommand(wxCommandEvent& event)
{
    try {
        if (gFrameWindow != nullptr)
            gFrameWindow->saveDocumentOfView(*mView, event.GetId());
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
    }
}

// ---- painting -----------------------------------------------------------------------------------------

void mdiWindow::Refresh(bool eraseBackground, const wxRect* rect)
{
    wxWindow::Refresh(eraseBackground, rect);
}

int mdiWindow::invalidate()
{
    mImageStale = true;
    WindowBackBuffer::invalidate(this, nullptr);
    return coreWindow::invalidate();
}

int mdiWindow::invalidateRect(const WinRect& rect, bool erase)
{
    mImageStale = true;
    const wxRect area(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    WindowBackBuffer::invalidate(this, &area);
    return coreWindow::invalidateRect(rect, erase);
}

void mdiWindow::addPendingUpdate(const WinRect& rect)
{
    mPendingUpdate = mUpdatePending ? unite(mPendingUpdate, rect) : rect;
    mUpdatePending = true;
}

void mdiWindow::flushPendingUpdate()
{
    if (!mUpdatePending || mPainting || redrawLockCount() > 0)
        return;
    mUpdatePending = false;
    // The area could not be shown when it was asked for: it is painted now.
    // What of it is out of date was marked so when it changed; the rest is
    // copied from the back buffer as it is (drawing made outside a paint
    // event included).
    coreWindow::invalidateRect(mPendingUpdate, false);
}

bool mdiWindow::isFullyHidden() const
{
    // Document windows are pages of the frame's notebook: a page that is
    // not the one shown is covered entirely.
    return isCoveredAbove();
}

bool mdiWindow::isImageCacheValid() const { return !mImageStale && WindowBackBuffer::holdsWholePicture(this); }

void mdiWindow::setImageStale()
{
    mImageStale = true;
    WindowBackBuffer::invalidate(this, nullptr);
}

void mdiWindow::onPaint(wxPaintEvent&)
{
    wxPaintDC dc(this);
    const wxRect box = GetUpdateRegion().GetBox();
    paintRect(WinRect{box.x, box.y, box.x + box.width, box.y + box.height}, &dc);
}

void mdiWindow::renderPicture(wxDC& dc, const WinRect& area)
{
    if (!mIsOpen || !mView->isWindowValid())
        return;
    try {
        windContext context(mView, windContext::makeHolder(&dc, false));
        context.setClipBounds(DoubleRect(area.left - kClipMargin, area.top - kClipMargin, area.right + kClipMargin,
                                         area.bottom + kClipMargin));
        draw(context, area);
    } catch (...) {
        QV_REPORT_WINDOW_EXCEPTION(kSource);
    }
}

msgResult mdiWindow::sendSizing(msgWParam edge, const WinRect& proposed)
{
    mSizingProposal = proposed;
    return MSWWindowProc(WM_SIZING, edge, 0);
}

void mdiWindow::paintRect(const WinRect& updateRect, wxDC* dc)
{
    if (mPainting || isFullyHidden()) {
        addPendingUpdate(updateRect);
        return;
    }
    {
        FlagRestore painting(mPainting, true);
        setWindowPaintInProgress(true);
        const bool viewInUse = mView->isWindowValid();
        if (mIsOpen && viewInUse && redrawLockCount() == 0) {
            try {
                beforePaint();
            } catch (...) {
                QV_REPORT_WINDOW_EXCEPTION(kSource);
            }
        }
        if (mIsOpen && viewInUse) {
            const wxRect area(updateRect.left, updateRect.top, updateRect.right - updateRect.left,
                              updateRect.bottom - updateRect.top);
            if (redrawLockCount() > 0) {
                // The buffer's picture as it was; the area is drawn again
                // once the lock ends.
                if (dc != nullptr)
                    WindowBackBuffer::blitTo(this, *dc);
                addPendingUpdate(updateRect);
            } else if (dc != nullptr) {
                // One picture path: the out-of-date part of the area is
                // rendered into the back buffer, then the area is copied.
                if (!WindowBackBuffer::paint(this, *dc, area))
                    renderPicture(*dc, updateRect);
                else if (WindowBackBuffer::holdsWholePicture(this))
                    mImageStale = false;
            } else {
                try {
                    windContext context(mView, windContext::makeBookkeepingHolder());
                    context.setClipBounds(DoubleRect(updateRect.left - kClipMargin, updateRect.top - kClipMargin,
                                                     updateRect.right + kClipMargin,
                                                     updateRect.bottom + kClipMargin));
                    draw(context, updateRect);
                } catch (...) {
                    QV_REPORT_WINDOW_EXCEPTION(kSource);
                }
            }
        }
        setWindowPaintInProgress(false);
    }
    if (mUpdatePending && redrawLockCount() == 0)
        flushPendingUpdate();
    if (mIsOpen && mView->isWindowValid() && redrawLockCount() == 0) {
        try {
            afterPaint();
        } catch (...) {
            QV_REPORT_WINDOW_EXCEPTION(kSource);
        }
    }
}

void mdiWindow::buildImageCache(double drawSeconds, doubleBufferContext* bufferContext, const DoubleRect& rect)
{
    if (!useBitmapDrawCache())
        return;
    if (isOverlapped()) {
        mImageStale = true;
        return;
    }
    if (drawSeconds / 2.0 <= mLastImageBuildTime)
        return;
    const auto start = std::chrono::steady_clock::now();
    // The image cache is the window's back buffer: a double buffer that
    // drew a part of the picture hands its pixels on to it.
    if (bufferContext != nullptr && bufferContext->isValid()) {
        gdi::GdiDevice* device = bufferContext->getHDC();
        wxDC* source = device ? device->getWxDC() : nullptr;
        const IntRect area = VadreView::roundOut(rect);
        if (source != nullptr && area.right > area.left && area.bottom > area.top) {
            if (std::unique_ptr<wxDC> target = WindowBackBuffer::makeBufferDC(this))
                target->Blit(area.left, area.top, area.right - area.left, area.bottom - area.top, source, 0, 0,
                             wxCOPY, false);
        }
    } else if (WindowBackBuffer::forWindow(this) != nullptr) {
        // Completes the picture in the buffer.
        WindowBackBuffer::makeBufferDC(this);
    }
    mImageStale = !WindowBackBuffer::holdsWholePicture(this);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    mLastImageBuildTime = std::max(mLastImageBuildTime, seconds);
}

void mdiWindow::drawImageCache(drawingContext& context)
{
    auto* windowContext = dynamic_cast<windContext*>(&context);
    gdi::GdiDevice* device = windowContext ? windowContext->getHDC() : nullptr;
    wxDC* dc = device ? device->getWxDC() : nullptr;
    if (dc != nullptr)
        WindowBackBuffer::blitTo(this, *dc);
}
