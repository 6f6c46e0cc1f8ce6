// The mix-in every window of the program carries beside its wxWidgets window
// class: a small virtual interface (invalidation, coordinates, capture,
// context menus, kind code, accelerators) and plain helpers on the window.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include <wx/gdicmn.h>

class wxWindow;
class wxMenu;
class wxBitmap;
class wxEvtHandler;
struct wxEventTable;
class AcceleratorTable;

// A client or screen rectangle: left, top, right, bottom; right and bottom
// exclusive.
struct WinRect
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    int32_t width() const { return right - left; }
    int32_t height() const { return bottom - top; }
    bool isEmpty() const { return left >= right || top >= bottom; }
    bool operator==(const WinRect&) const = default;
};

// Window kind codes answered by coreWindow::getWindowKind.
enum : int
{
    kWindowKindDialog = 140,
    kWindowKindOther = 141,
    kWindowKindDocument = 143,
    kWindowKindViewWindow = 144,
};

class coreWindow
{
public:
    coreWindow();
    virtual ~coreWindow();

    coreWindow(const coreWindow&) = delete;
    coreWindow& operator=(const coreWindow&) = delete;

    // ---- virtual interface --------------------------------------------------------
    // The window's event table (null when it has none).
    virtual const wxEventTable* getEventTable() const { return nullptr; }
    // Copies the set and installs it on the window as its accelerator table.
    virtual void setAccelerators(const AcceleratorTable& table);
    virtual void setFocus();
    // Both answer 0 when the window has no native window (yet or any more).
    virtual int invalidate();
    virtual int invalidateRect(const WinRect& rect, bool erase);
    virtual void clientToScreen(wxPoint& point) const;
    virtual void screenToClient(wxPoint& point) const;
    // New pictures of the client area (the caller owns them); null without a
    // native window or for an empty rectangle.
    virtual std::unique_ptr<wxBitmap> captureRect(const WinRect& rect);
    virtual std::unique_ptr<wxBitmap> captureClient(bool update);
    virtual bool popupContextMenu(const wxPoint& clientPoint, bool force);
    virtual int getWindowKind() const { return kWindowKindOther; }

    // ---- plain operations ---------------------------------------------------------
    wxWindow* asWxWindow() const;
    void* getNativeHandle() const;
    bool hasNativeWindow() const { return getNativeHandle() != nullptr; }

    int setWindowText(const std::string& text);
    void setText(const char* text);
    std::string getWindowText() const;

    // False without a native window or for an empty client rectangle.
    bool getClientRect(WinRect* rect) const;
    WinRect getClientRectOrEmpty() const;
    WinRect getWindowRect() const;
    WinRect clientToScreenRect(const WinRect& rect) const;
    WinRect screenToClientRect(const WinRect& rect) const;
    static wxRect toWxRect(const WinRect& rect);

    void move(int x, int y);
    void raise();

    // True when the window's event tables (and their bases) have a menu
    // command entry covering the id.
    bool hasEventTableEntry(int commandId) const;
    static bool eventTableHasCommand(const wxEventTable* table, int commandId);

    // True when another visible window lies above this one and overlaps it
    // (isOverlapped) or covers it whole (isCoveredAbove).
    bool isOverlapped() const;
    bool isCoveredAbove() const;

    bool popupMenu(wxMenu* menu, const wxPoint& clientPoint, bool force);

    // Message boxes by the program's kinds: 0 OK, 1 OK/Cancel, 2 Yes/No,
    // 3 Yes/No/Cancel; other values are used as the style. Answers wxID_*.
    int messageBox(const char* text, const char* caption, int kind, bool error);
    int messageBoxString(const std::string& text, const std::string& caption, int kind, bool error);
    // The style a kind maps to (tested on its own).
    static long messageBoxStyle(int kind, bool error);

    // Sends a menu command with that id to the window's event handlers.
    bool sendCommand(int commandId);

    const AcceleratorTable& accelerators() const { return *mAccelerators; }

protected:
    std::unique_ptr<AcceleratorTable> mAccelerators;
};

// Set while a document window paints: message boxes asked for meanwhile are
// logged instead of shown (a modal box inside a paint would recurse).
void setWindowPaintInProgress(bool painting);
