// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include "Accessible.h"
#include "Application.h"
#include "Connections.h"
#include "Dpi.h"
#include "Press.h"
#include "Text.h"
#include "Unit1Layout.h"
#include "resource.h"

#include <array>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

TForm1* Form1 = nullptr;

namespace {

namespace layout = trajectory::layout;
using trajectory::win32::Scaled;

constexpr wchar_t ClassName[] = L"TForm1";
constexpr DWORD Style = WS_OVERLAPPEDWINDOW; // caption, system menu, sizing frame, min and max
constexpr DWORD ExStyle = 0;

// The handlers that the layout's connections may name, and each connection's handler.
constexpr trajectory::THandler<void (TForm1::*)(HWND Sender)> Handlers[] = {
    {"Button1Click", &TForm1::Button1Click},
};
static_assert(trajectory::EveryConnectionHasItsHandler(layout::Connections, Handlers),
              "the layout names a handler that TForm1 does not have (Handlers)");
constexpr auto Bound = trajectory::HandlersOf(layout::Connections, Handlers);

// The notification of a WM_COMMAND that is the event.
constexpr int NotificationOf(layout::TEvent event) {
    switch (event) {
    case layout::TEvent::Clicked:
        return BN_CLICKED;
    }
    return -1;
}

// The layout's connection that a message is the event of, or -1: a WM_COMMAND from the sender
// with the event's notification.
int ConnectionOf(UINT message, WPARAM wParam) {
    if (message != WM_COMMAND) {
        return -1;
    }
    for (std::size_t i = 0; i < layout::Connections.size(); ++i) {
        const layout::TConnection& connection = layout::Connections[i];
        if (connection.SenderId == LOWORD(wParam) &&
            NotificationOf(connection.Event) == HIWORD(wParam)) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

[[noreturn]] void Fail(const char* what) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(), what);
}

void Register(HINSTANCE instance, WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(instance, ClassName, &windowClass) != FALSE) {
        return;
    }
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    // The icons at the system's density; a window on a screen of another density gets its own.
    windowClass.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_TRAJECTORY),
                                                      IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                                      GetSystemMetrics(SM_CYICON), LR_SHARED));
    windowClass.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_TRAJECTORY),
                                                        IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                        GetSystemMetrics(SM_CYSMICON), LR_SHARED));
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = ClassName;
    if (RegisterClassExW(&windowClass) == 0) {
        Fail("RegisterClassExW");
    }
}

// The window's rectangle: the client area at its place and size for the density, and the frame
// around it.
RECT Frame(UINT dpi) {
    const int left = Scaled(layout::Form.Left, dpi), top = Scaled(layout::Form.Top, dpi);
    const RECT client{left, top, left + Scaled(layout::Form.Width, dpi),
                      top + Scaled(layout::Form.Height, dpi)};
    return trajectory::win32::FrameFor(client, Style, ExStyle, dpi);
}

TFontHandle ControlFont(UINT dpi) {
    const LOGFONTW description = trajectory::win32::MessageFont(dpi);
    TFontHandle font(CreateFontIndirectW(&description));
    if (!font) {
        Fail("CreateFontIndirectW");
    }
    return font;
}

// The height of an edit box: its font's and its borders', 21 for the 8-point message font at
// 96 DPI.
int EditHeight(HDC dc, UINT dpi) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight + Scaled(8, dpi);
}

// Where a control goes at the given density; a label takes the extent of its text.
RECT Placement(const layout::TControl& control, UINT dpi, int editHeight, SIZE labelExtent) {
    const int left = Scaled(control.Left, dpi), top = Scaled(control.Top, dpi);
    switch (control.Kind) {
    case layout::TControlKind::Label:
        return {left, top, left + labelExtent.cx, top + labelExtent.cy};
    case layout::TControlKind::Edit:
        return {left, top, left + Scaled(control.Width, dpi), top + editHeight};
    case layout::TControlKind::Button:
        break;
    }
    return {left, top, left + Scaled(control.Width, dpi), top + Scaled(control.Height, dpi)};
}

TIconHandle ProgramIcon(HINSTANCE instance, int size) {
    return TIconHandle(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_TRAJECTORY),
                                                     IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

} // namespace

TForm1::TForm1(HINSTANCE instance) : TWindow(Application) {
    Register(instance, &TForm1::WindowProcedure);
    // Made for the system's density; a window that comes up on a screen of another density is
    // placed again for it.
    const UINT systemDpi = trajectory::win32::DpiOf(nullptr);
    RECT frame = Frame(systemDpi);
    if (Create(ExStyle, ClassName, layout::Form.Caption, Style, frame, nullptr, instance) ==
        nullptr) {
        Fail("CreateWindowExW");
    }
    Form1 = this;
    try {
        Dpi = trajectory::win32::DpiOf(Handle());
        if (Dpi != systemDpi) {
            frame = Frame(Dpi);
            SetWindowPos(Handle(), nullptr, frame.left, frame.top, frame.right - frame.left,
                         frame.bottom - frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
            SetIcons();
        }
        CreateControls(instance);
    } catch (...) {
        // No destructor runs for a form that was never made: the half-made window goes with
        // it, so that its procedure never finds this object again.
        DestroyWindow(Handle());
        Form1 = nullptr;
        throw;
    }
    Focused = Edit1;
}

TForm1::~TForm1() {
    if (Handle() != nullptr) {
        DestroyWindow(Handle());
    }
    if (Form1 == this) {
        Form1 = nullptr;
    }
}

void TForm1::Show(int how) {
    ShowWindow(Handle(), how);
    UpdateWindow(Handle());
    // Started minimised, the window gets the focus when it is restored (OnSize).
    if (IsIconic(Handle()) == FALSE) {
        SetFocus(Edit1);
    }
}

void TForm1::CreateControls(HINSTANCE instance) {
    Font = ControlFont(Dpi);
    const TWindowDC dc(Handle());
    const TSelected selected(dc.get(), Font.get());
    const int editHeight = EditHeight(dc.get(), Dpi);

    HWND controls[std::size(layout::Controls)] = {};
    SIZE extents[std::size(layout::Controls)] = {};
    for (std::size_t i = 0; i < std::size(layout::Controls); ++i) {
        const layout::TControl& control = layout::Controls[i];
        const wchar_t* windowClass = L"STATIC";
        DWORD style = WS_CHILD | WS_VISIBLE;
        DWORD exStyle = 0;
        switch (control.Kind) {
        case layout::TControlKind::Label:
            style |= SS_LEFTNOWORDWRAP | SS_NOPREFIX;
            extents[i] = TLabel::Extent(dc.get(), control.Text);
            break;
        case layout::TControlKind::Edit:
            windowClass = L"EDIT";
            style |= WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL;
            exStyle |= WS_EX_CLIENTEDGE;
            break;
        case layout::TControlKind::Button:
            windowClass = L"BUTTON";
            style |= WS_TABSTOP | BS_PUSHBUTTON; // never the default button
            break;
        }
        const RECT place = Placement(control, Dpi, editHeight, extents[i]);
        controls[i] = CreateWindowExW(
            exStyle, windowClass, control.Text, style, place.left, place.top,
            place.right - place.left, place.bottom - place.top, Handle(),
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(control.Id)), instance, nullptr);
        if (controls[i] == nullptr) {
            Fail("CreateWindowExW");
        }
        SendMessageW(controls[i], WM_SETFONT, reinterpret_cast<WPARAM>(Font.get()), FALSE);
        if (*control.AccessibleName != L'\0' || *control.AccessibleDescription != L'\0') {
            trajectory::win32::GiveAccessibleTexts(controls[i], control.AccessibleName,
                                                   control.AccessibleDescription);
        }
        if (control.Kind == layout::TControlKind::Edit) {
            SendMessageW(controls[i], EM_SETLIMITTEXT, 0, 0); // no limit
        }
    }
    namespace ids = layout::ids;
    Button1 = GetDlgItem(Handle(), ids::Button1);
    Edit1 = GetDlgItem(Handle(), ids::Edit1);
    Edit2 = GetDlgItem(Handle(), ids::Edit2);
    Edit3 = GetDlgItem(Handle(), ids::Edit3);
    Label1.Attach(GetDlgItem(Handle(), ids::Label1));
    Label2.Attach(GetDlgItem(Handle(), ids::Label2));
    Label3.Attach(GetDlgItem(Handle(), ids::Label3));
    Label4.Attach(GetDlgItem(Handle(), ids::Label4));
    Label5.Attach(GetDlgItem(Handle(), ids::Label5));
    Label6.Attach(GetDlgItem(Handle(), ids::Label6));
    Label7.Attach(GetDlgItem(Handle(), ids::Label7));
    Label8.Attach(GetDlgItem(Handle(), ids::Label8));
    Label9.Attach(GetDlgItem(Handle(), ids::Label9));
    Announcement.Create(Label8.Handle, instance);
    for (std::size_t i = 0; i < std::size(layout::Controls); ++i) {
        if (TLabel* label = LabelWithId(layout::Controls[i].Id)) {
            label->Measured(extents[i]);
        }
    }

    // The layout's Z order: Windows puts each new window below its earlier siblings, and Tab
    // follows that order.
    HWND above = HWND_TOP;
    for (const int index : layout::ZOrder) {
        const HWND control = controls[static_cast<std::size_t>(index)];
        SetWindowPos(control, above, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        above = control;
    }
}

TLabel* TForm1::LabelWithId(int id) {
    for (TLabel* label :
         {&Label1, &Label2, &Label3, &Label4, &Label5, &Label6, &Label7, &Label8, &Label9}) {
        if (label->Handle != nullptr && GetDlgCtrlID(label->Handle) == id) {
            return label;
        }
    }
    return nullptr;
}

void TForm1::Rescale() {
    TFontHandle font = ControlFont(Dpi);
    {
        const TWindowDC dc(Handle());
        const TSelected selected(dc.get(), font.get());
        const int editHeight = EditHeight(dc.get(), Dpi);
        for (const layout::TControl& control : layout::Controls) {
            const HWND handle = GetDlgItem(Handle(), control.Id);
            SIZE extent{};
            if (TLabel* label = LabelWithId(control.Id)) {
                extent = TLabel::Extent(dc.get(), trajectory::win32::WindowText(handle));
                label->Measured(extent);
            }
            SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), FALSE);
            const RECT place = Placement(control, Dpi, editHeight, extent);
            SetWindowPos(handle, nullptr, place.left, place.top, place.right - place.left,
                         place.bottom - place.top, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
    Font = std::move(font); // the controls have let go of the old one
    SetIcons();
    InvalidateRect(Handle(), nullptr, TRUE);
}

void TForm1::SetIcons() {
    const HINSTANCE instance = Application->Instance();
    TIconHandle large = ProgramIcon(instance, trajectory::win32::SystemMetric(SM_CXICON, Dpi));
    TIconHandle small = ProgramIcon(instance, trajectory::win32::SystemMetric(SM_CXSMICON, Dpi));
    SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large.get()));
    SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    LargeIcon = std::move(large); // the window has let go of the old ones
    SmallIcon = std::move(small);
}

void TForm1::Button1Click(HWND /*Sender*/) {
    using trajectory::win32::Utf8FromWide;
    using trajectory::win32::WindowText;
    const std::string edit1 = Utf8FromWide(WindowText(Edit1));
    const std::string edit2 = Utf8FromWide(WindowText(Edit2));
    const std::string edit3 = Utf8FromWide(WindowText(Edit3));

    trajectory::TPressFound found;
    trajectory::ScanAndAppend(
        edit1, edit2, edit3,
        [this, &found](const std::string& appended) {
            Label8.AppendText(trajectory::win32::WideFromUtf8(appended));
            Announcement.Announce(trajectory::win32::WideFromUtf8(
                trajectory::PressAnnouncement(appended, found.Stopped())));
        },
        &found);
}

trajectory::TEvent TForm1::EventOf(UINT message, WPARAM wParam) const noexcept {
    // A layout's event is a press, which the guard refuses while a report is open.
    return ConnectionOf(message, wParam) >= 0 ? trajectory::TEvent::Press
                                              : trajectory::TEvent::Window;
}

LRESULT TForm1::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_COMMAND:
        return OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    case WM_CTLCOLORSTATIC:
        return OnLabelColour(reinterpret_cast<HDC>(wParam));
    case WM_DPICHANGED:
        return OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
    case WM_ACTIVATE:
        return OnActivate(LOWORD(wParam) != WA_INACTIVE);
    case WM_SIZE:
        return OnSize(static_cast<UINT>(wParam));
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(Handle(), message, wParam, lParam);
}

LRESULT TForm1::OnCommand(int id, int code, HWND control) {
    // Only the layout's events, each the press that the guard let through. IDOK and IDCANCEL,
    // which Enter and Escape send, belong to no control.
    const int connection = ConnectionOf(WM_COMMAND, MAKEWPARAM(id, code));
    if (connection >= 0) {
        (this->*Bound[static_cast<std::size_t>(connection)])(control);
    }
    return 0;
}

LRESULT TForm1::OnLabelColour(HDC dc) {
    // No background: the text alone, over whatever lies beneath.
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<LRESULT>(GetStockObject(HOLLOW_BRUSH));
}

LRESULT TForm1::OnDpiChanged(UINT dpi, const RECT& suggested) {
    Dpi = dpi;
    SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
                 suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Rescale();
    return 0;
}

LRESULT TForm1::OnActivate(bool active) {
    // A top-level window that is no dialog keeps no focus of its own: give it back.
    if (!active) {
        const HWND focus = GetFocus();
        if (focus != nullptr && IsChild(Handle(), focus) != FALSE) {
            Focused = focus;
        }
    } else if (Focused != nullptr && IsIconic(Handle()) == FALSE) {
        SetFocus(Focused); // not into a control that no one sees
    }
    return 0;
}

LRESULT TForm1::OnSize(UINT how) {
    // Restored from a minimised start, or after being minimised while active: the focus goes
    // back to where it was, at first Edit1.
    if ((how == SIZE_RESTORED || how == SIZE_MAXIMIZED) && GetActiveWindow() == Handle() &&
        (GetFocus() == nullptr || GetFocus() == Handle()) && Focused != nullptr) {
        SetFocus(Focused);
    }
    return 0;
}
