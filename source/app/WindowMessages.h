// The message model of the program's windows. Window classes handle their
// input in one procedure per class that receives a message number and two
// parameters; the wxWidgets events are turned into these messages at the
// window's edge, so the procedure is the same whatever produced the input
// (an event, a synchronous send, a test).
#pragma once

#include <cstdint>
#include <exception>
#include <string>

using msgWParam = uint32_t;
using msgLParam = int32_t;
using msgResult = int32_t;

// Message numbers.
enum : uint32_t
{
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_CLOSE = 0x0010,
    WM_ERASEBKGND = 0x0014,
    WM_SETCURSOR = 0x0020,
    WM_GETMINMAXINFO = 0x0024,
    WM_WINDOWPOSCHANGING = 0x0046,
    WM_COPYDATA = 0x004A,
    WM_NOTIFY = 0x004E,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_SYSKEYDOWN = 0x0104,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_INITMENU = 0x0116,
    WM_MENUCHAR = 0x0120,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_XBUTTONDOWN = 0x020B,
    WM_XBUTTONUP = 0x020C,
    WM_XBUTTONDBLCLK = 0x020D,
    WM_SIZING = 0x0214,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
    WM_DROPFILES = 0x0233,
    WM_MOUSELEAVE = 0x02A3,
    WM_DEFERRED_UPDATE = 0x805F,
};

// Mouse key-state bits of wParam.
enum : uint32_t
{
    MK_LBUTTON = 0x0001,
    MK_RBUTTON = 0x0002,
    MK_SHIFT = 0x0004,
    MK_CONTROL = 0x0008,
    MK_MBUTTON = 0x0010,
    MK_XBUTTON1 = 0x0020,
    MK_XBUTTON2 = 0x0040,
};

// Virtual keys used by the windows.
enum : uint32_t
{
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_SHIFT = 0x10,
    VK_CONTROL = 0x11,
    VK_MENU = 0x12,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    VK_INSERT = 0x2D,
    VK_DELETE = 0x2E,
    VK_DIVIDE = 0x6F,
    VK_F1 = 0x70,
    VK_OEM_COMMA = 0xBC,
    VK_OEM_PERIOD = 0xBE,
    VK_OEM_2 = 0xBF,
};

// Scroll requests.
enum : uint32_t
{
    SB_LINEUP = 0,
    SB_LINELEFT = 0,
    SB_LINEDOWN = 1,
    SB_LINERIGHT = 1,
    SB_PAGEUP = 2,
    SB_PAGELEFT = 2,
    SB_PAGEDOWN = 3,
    SB_PAGERIGHT = 3,
    SB_THUMBPOSITION = 4,
    SB_THUMBTRACK = 5,
    SB_TOP = 6,
    SB_BOTTOM = 7,
    SB_ENDSCROLL = 8,
};

enum : uint32_t
{
    SC_MINIMIZE = 0xF020,
    SC_SCREENSAVE = 0xF140,
    HTCLIENT = 1,
};

constexpr uint16_t loWord(uint32_t value) { return static_cast<uint16_t>(value & 0xFFFF); }
constexpr uint16_t hiWord(uint32_t value) { return static_cast<uint16_t>((value >> 16) & 0xFFFF); }
// The words of an lParam as signed coordinates.
constexpr int getXParam(int32_t value) { return static_cast<int16_t>(static_cast<uint32_t>(value) & 0xFFFF); }
constexpr int getYParam(int32_t value) { return static_cast<int16_t>((static_cast<uint32_t>(value) >> 16) & 0xFFFF); }
constexpr int32_t makeLParam(int low, int high)
{
    return static_cast<int32_t>((static_cast<uint32_t>(static_cast<uint16_t>(low))) |
                                (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
constexpr uint32_t makeWParam(int low, int high) { return static_cast<uint32_t>(makeLParam(low, high)); }

// Milliseconds of a wrapping 32-bit tick counter, and of the local clock.
uint32_t tickCount32();
int64_t localMillis();

// Reports an exception caught by a window's handler: the program's own
// exception with its own message, any other as internal error 272000999
// naming the source.
void reportWindowException(std::exception_ptr error, const char* source, const char* file, int line);
#define QV_REPORT_WINDOW_EXCEPTION(source) ::reportWindowException(std::current_exception(), (source), __FILE__, __LINE__)
