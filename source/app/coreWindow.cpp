#include "app/coreWindow.h"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/menu.h>
#include <wx/msgdlg.h>
#include <wx/toplevel.h>
#include <wx/utils.h>
#include <wx/window.h>

#include "app/AcceleratorManager.h"
#include "app/PrefMgr.h"
#include "error/MessagingSystem.h"

namespace
{
// Preference "Use Contextual Menus".
constexpr int kPrefContextMenus = 53;

// Switches the busy cursor off for a scope and puts it back.
class BusyCursorPause
{
public:
    BusyCursorPause() : mWasBusy(wxIsBusy())
    {
        if (mWasBusy)
            wxEndBusyCursor();
    }
    ~BusyCursorPause()
    {
        if (mWasBusy)
            wxBeginBusyCursor();
    }

private:
    bool mWasBusy;
};

// Whether a message box may be shown now (no window is inside its paint);
// set by the document windows.
bool& paintInProgressFlag()
{
    static bool flag = false;
    return flag;
}
} // namespace

coreWindow::coreWindow() : mAccelerators(std::make_unique<AcceleratorTable>()) {}

coreWindow::~coreWindow() = default;

wxWindow* coreWindow::asWxWindow() const
{
    auto* window = dynamic_cast<wxWindow*>(const_cast<coreWindow*>(this));
    if (window == nullptr)
        QV_ASSERT(window != NULL);
    return window;
}

void* coreWindow::getNativeHandle() const
{
    wxWindow* window = dynamic_cast<wxWindow*>(const_cast<coreWindow*>(this));
    if (window == nullptr || window->IsBeingDeleted())
        return nullptr;
    return reinterpret_cast<void*>(window->GetHandle());
}

void coreWindow::setAccelerators(const AcceleratorTable& table)
{
    if (&table != mAccelerators.get())
        *mAccelerators = table;
    if (wxWindow* window = asWxWindow()) {
        wxAcceleratorTable native = mAccelerators->toWx();
        window->SetAcceleratorTable(native);
    }
}

void coreWindow::setFocus()
{
    if (wxWindow* window = asWxWindow())
        window->SetFocus();
}

int coreWindow::invalidate()
{
    if (!hasNativeWindow())
        return 0;
    asWxWindow()->Refresh(false);
    return 1;
}

int coreWindow::invalidateRect(const WinRect& rect, bool erase)
{
    if (!hasNativeWindow())
        return 0;
    wxRect area = toWxRect(rect);
    asWxWindow()->RefreshRect(area, erase);
    return 1;
}

void coreWindow::clientToScreen(wxPoint& point) const
{
    if (wxWindow* window = asWxWindow())
        point = window->ClientToScreen(point);
}

void coreWindow::screenToClient(wxPoint& point) const
{
    if (wxWindow* window = asWxWindow())
        point = window->ScreenToClient(point);
}

std::unique_ptr<wxBitmap> coreWindow::captureRect(const WinRect& rect)
{
    BusyCursorPause pause;
    wxWindow* window = asWxWindow();
    if (window == nullptr || !hasNativeWindow() || rect.isEmpty())
        return nullptr;
    window->Update();
    auto bitmap = std::make_unique<wxBitmap>(rect.width(), rect.height());
    {
        wxMemoryDC memory(*bitmap);
        wxClientDC client(window);
        memory.Blit(0, 0, rect.width(), rect.height(), &client, rect.left, rect.top, wxCOPY, false);
    }
    return bitmap;
}

std::unique_ptr<wxBitmap> coreWindow::captureClient(bool update)
{
    BusyCursorPause pause;
    wxWindow* window = asWxWindow();
    if (window == nullptr || !hasNativeWindow())
        return nullptr;
    if (update)
        window->Update();
    const wxSize size = window->GetClientSize();
    if (size.x <= 0 || size.y <= 0)
        return nullptr;
    auto bitmap = std::make_unique<wxBitmap>(size.x, size.y);
    {
        wxMemoryDC memory(*bitmap);
        wxClientDC client(window);
        memory.Blit(0, 0, size.x, size.y, &client, 0, 0, wxCOPY, false);
    }
    return bitmap;
}

bool coreWindow::popupContextMenu(const wxPoint&, bool) { return false; }

int coreWindow::setWindowText(const std::string& text)
{
    if (!hasNativeWindow())
        return 0;
    asWxWindow()->SetLabel(wxString::From8BitData(text.c_str()));
    return 1;
}

void coreWindow::setText(const char* text) { setWindowText(text ? std::string(text) : std::string()); }

std::string coreWindow::getWindowText() const
{
    if (!hasNativeWindow())
        return {};
    const wxCharBuffer bytes = asWxWindow()->GetLabel().To8BitData();
    return bytes.data() ? std::string(bytes.data()) : std::string();
}

bool coreWindow::getClientRect(WinRect* rect) const
{
    if (!hasNativeWindow())
        return false;
    if (rect == nullptr) {
        QV_ASSERT(rect != NULL);
        return false;
    }
    const wxSize size = asWxWindow()->GetClientSize();
    *rect = WinRect{0, 0, size.x, size.y};
    return !rect->isEmpty();
}

WinRect coreWindow::getClientRectOrEmpty() const
{
    WinRect rect;
    if (!getClientRect(&rect))
        rect = WinRect{};
    return rect;
}

WinRect coreWindow::getWindowRect() const
{
    wxWindow* window = asWxWindow();
    if (window == nullptr)
        return {};
    const wxRect r = window->GetRect();
    return WinRect{r.x, r.y, r.x + r.width, r.y + r.height};
}

WinRect coreWindow::clientToScreenRect(const WinRect& rect) const
{
    wxPoint a(rect.left, rect.top);
    wxPoint b(rect.right, rect.bottom);
    clientToScreen(a);
    clientToScreen(b);
    return WinRect{a.x, a.y, b.x, b.y};
}

WinRect coreWindow::screenToClientRect(const WinRect& rect) const
{
    wxPoint a(rect.left, rect.top);
    wxPoint b(rect.right, rect.bottom);
    screenToClient(a);
    screenToClient(b);
    return WinRect{a.x, a.y, b.x, b.y};
}

wxRect coreWindow::toWxRect(const WinRect& rect)
{
    return wxRect(rect.left, rect.top, rect.right - rect.left, std::abs(rect.bottom - rect.top));
}

void coreWindow::move(int x, int y)
{
    if (wxWindow* window = asWxWindow())
        window->Move(x, y);
}

void coreWindow::raise()
{
    wxWindow* window = asWxWindow();
    if (window == nullptr || !hasNativeWindow())
        return;
    if (auto* top = dynamic_cast<wxTopLevelWindow*>(window)) {
        if (!top->IsMaximized())
            top->Restore();
    }
    window->Raise();
}

bool coreWindow::eventTableHasCommand(const wxEventTable* table, int commandId)
{
    // Bounded walk: a table chain is short; a corrupt chain must not loop.
    for (int depth = 0; table != nullptr && depth < 64; ++depth, table = table->baseTable) {
        const wxEventTableEntry* entries = table->entries;
        for (int i = 0; entries != nullptr && entries[i].m_fn != nullptr && i < 100000; ++i) {
            const wxEventTableEntry& entry = entries[i];
            if (entry.m_eventType != wxEVT_MENU)
                continue;
            if (entry.m_lastId == wxID_ANY || entry.m_lastId == -1) {
                if (entry.m_id == commandId)
                    return true;
            } else if (commandId >= entry.m_id && commandId <= entry.m_lastId) {
                return true;
            }
        }
    }
    return false;
}

bool coreWindow::hasEventTableEntry(int commandId) const { return eventTableHasCommand(getEventTable(), commandId); }

bool coreWindow::isOverlapped() const
{
    // There is no sibling z-order to read on this platform; windows of the
    // program inside the frame never overlap (each is a page of the frame's
    // notebook), so only a document window that is not the shown page is
    // hidden, and that is answered by isCoveredAbove.
    return false;
}

bool coreWindow::isCoveredAbove() const
{
    wxWindow* window = asWxWindow();
    if (window == nullptr)
        return false;
    return !window->IsShownOnScreen();
}

bool coreWindow::popupMenu(wxMenu* menu, const wxPoint& clientPoint, bool force)
{
    if (menu == nullptr)
        return false;
    if (!force && PrefMgr::getIntPref(kPrefContextMenus) == 0)
        return false;
    wxWindow* window = asWxWindow();
    if (window == nullptr)
        return false;
    wxSetCursor(wxCursor(wxCURSOR_ARROW));
    try {
        window->PopupMenu(menu, clientPoint);
    } catch (...) {
        wxSetCursor(wxNullCursor);
        throw;
    }
    wxSetCursor(wxNullCursor);
    return true;
}

long coreWindow::messageBoxStyle(int kind, bool error)
{
    switch (kind) {
    case 0: return wxOK | (error ? wxICON_ERROR : wxICON_WARNING);
    case 1: return wxOK | wxCANCEL | (error ? wxICON_ERROR : wxICON_WARNING);
    case 2: return wxYES_NO | wxICON_QUESTION;
    case 3: return wxYES_NO | wxCANCEL | wxICON_QUESTION;
    default: return kind;
    }
}

void setWindowPaintInProgress(bool painting) { paintInProgressFlag() = painting; }

int coreWindow::messageBox(const char* text, const char* caption, int kind, bool error)
{
    const std::string body = text ? text : "";
    if (paintInProgressFlag()) {
        MessagingSystem::instance().postWithArgument(__FILE__, __LINE__, warningKind, 272032143, std::nullopt, {},
                                                     body);
        return wxID_CANCEL;
    }
    wxWindow* owner = asWxWindow();
    wxMessageDialog dialog(owner, wxString::From8BitData(body.c_str()),
                           wxString::From8BitData(caption ? caption : ""), messageBoxStyle(kind, error));
    const int answer = dialog.ShowModal();
    return answer;
}

int coreWindow::messageBoxString(const std::string& text, const std::string& caption, int kind, bool error)
{
    return messageBox(text.c_str(), caption.c_str(), kind, error);
}

bool coreWindow::sendCommand(int commandId)
{
    wxWindow* window = asWxWindow();
    if (window == nullptr)
        return false;
    wxCommandEvent event(wxEVT_MENU, commandId);
    event.SetEventObject(window);
    return window->GetEventHandler()->ProcessEvent(event);
}
