// SPDX-License-Identifier: MIT
// Test driver for the Windows program: a console program, run in the same Wine prefix, that
// finds Form1 and its error dialog and reads and sets them through the Windows API.
//
// It reads one command a line on standard input and answers each with one line of JSON
// (UTF-8) on standard output:
//
//   ping                  answers once the driver runs
//   wait-form MS          poll for Form1 (class TForm1, caption "Form1") for up to MS ms
//   form                  the frame: styles, window and client rectangles on screen, DPI
//   controls              every child: ID, class, text, rectangle in client coordinates,
//                         rectangle on screen, styles, visibility
//   zorder                the children's IDs from top to bottom (GW_HWNDNEXT)
//   focus                 the control with the keyboard focus (GetGUIThreadInfo)
//   icons                 the window's big and small icons and their sizes
//   text ID               one control's text
//   selection ID          an edit box's selection (EM_GETSEL)
//   limit ID              an edit box's length limit (EM_GETLIMITTEXT)
//   set-text ID TEXT      WM_SETTEXT; TEXT is the rest of the line, UTF-8
//   set-utf16 ID HEX...   WM_SETTEXT of UTF-16 code units given in hex, so also of unpaired
//                         surrogates, which no UTF-8 text can carry
//   click ID              posts BM_CLICK to a control of Form1
//   close                 posts WM_CLOSE to Form1
//   show SW               ShowWindowAsync(Form1, SW): SW_RESTORE (9), say
//   resize W H            resizes Form1's frame to W by H pixels
//   dpi-changed DPI L T R B  sends Form1 WM_DPICHANGED for DPI with that suggested rectangle
//   resources PATH        a program file's manifest and the sizes and depths of its icon
//   measure DPI TEXT      TEXT (the rest of the line, UTF-8) measured in the message font that
//                         Windows gives for DPI (SystemParametersInfoForDpi): the font's face,
//                         the text's width and the font's height
//   accessible ID         a control's name, description and role through Active
//                         Accessibility (AccessibleObjectFromWindow), with the HRESULTs
//   announced MS          the live-region changes (EVENT_OBJECT_LIVEREGIONCHANGED) that the
//                         program raised since the last such command, each with the name, role
//                         and parent of the object it names as read when it came (through
//                         AccessibleObjectFromEvent), and its live setting (through
//                         IAccessibleEx), after waiting up to MS ms for the first
//   uia                   what this system's UI Automation has: whether uiautomationcore
//                         exports UiaRaiseNotificationEvent, and whether IAccessibleEx can be
//                         asked of another process (a proxy for it is registered)
//   dialog MS             poll for up to MS ms for the error dialog: a visible top-level
//                         window of class #32770 owned by Form1; its title, texts, buttons,
//                         its owner and whether Form1 takes input meanwhile
//   dialog-click ID       posts BM_CLICK to the dialog's button ID
//   dialog-close HOW      closes the dialog: HOW is "wm-close" or "sc-close"
//   dialog-gone MS        waits up to MS ms for the dialog to go
//   quit                  ends the driver
//
// Messages that may have to wait for the program (a click that opens the modal dialog) are
// posted, never sent; reads are sent with a timeout.

#include <windows.h>

#include <oleacc.h>
#include <servprov.h>
#include <uiautomationcore.h>

#include "Exported.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

constexpr UINT ReadTimeoutMs = 5000;
constexpr DWORD PollIntervalMs = 50;

HWND Form = nullptr;
HWND Dialog = nullptr;
std::atomic<DWORD> FormProcess{0};

// -- text -----------------------------------------------------------------------------------

std::string ToUtf8(const std::wstring& text) {
    if (text.empty())
        return {};
    const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length,
                        nullptr, nullptr);
    return out;
}

std::wstring FromUtf8(const std::string& text) {
    if (text.empty())
        return {};
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), length);
    return out;
}

std::string Quoted(const std::string& utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (byte < 0x20) {
                char escape[8];
                std::snprintf(escape, sizeof escape, "\\u%04x", byte);
                out += escape;
            } else {
                out += c;
            }
        }
    }
    return out + "\"";
}

std::string Quoted(const std::wstring& text) {
    return Quoted(ToUtf8(text));
}

std::wstring WindowText(HWND window) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, ReadTimeoutMs,
                             &length))
        return {};
    std::wstring text(length + 1, L'\0');
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                        SMTO_ABORTIFHUNG, ReadTimeoutMs, &copied);
    text.resize(copied);
    return text;
}

std::wstring ClassName(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return name;
}

// -- JSON pieces ----------------------------------------------------------------------------

std::string Rect(const RECT& r) {
    std::ostringstream out;
    out << '[' << r.left << ',' << r.top << ',' << (r.right - r.left) << ',' << (r.bottom - r.top)
        << ']';
    return out.str();
}

RECT ScreenRect(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return r;
}

RECT RectInParent(HWND window, HWND parent) {
    RECT r = ScreenRect(window);
    MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

RECT ClientOnScreen(HWND window) {
    RECT r{};
    GetClientRect(window, &r);
    MapWindowPoints(window, HWND_DESKTOP, reinterpret_cast<POINT*>(&r), 2);
    return r;
}

std::string Styles(HWND window) {
    std::ostringstream out;
    out << "\"style\":" << static_cast<uint32_t>(GetWindowLongW(window, GWL_STYLE))
        << ",\"exstyle\":" << static_cast<uint32_t>(GetWindowLongW(window, GWL_EXSTYLE));
    return out.str();
}

std::string Child(HWND child, HWND parent) {
    std::ostringstream out;
    out << "{\"id\":" << GetDlgCtrlID(child) << ",\"class\":" << Quoted(ClassName(child))
        << ",\"text\":" << Quoted(WindowText(child))
        << ",\"rect\":" << Rect(RectInParent(child, parent))
        << ",\"screen\":" << Rect(ScreenRect(child)) << ',' << Styles(child)
        << ",\"visible\":" << (IsWindowVisible(child) ? "true" : "false");
    if (ClassName(child) == L"Static" &&
        (GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON) {
        DWORD_PTR icon = 0;
        SendMessageTimeoutW(child, STM_GETICON, 0, 0, SMTO_ABORTIFHUNG, ReadTimeoutMs, &icon);
        out << ",\"icon\":" << (icon ? "true" : "false");
    }
    out << '}';
    return out.str();
}

std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    return children;
}

std::string Error(const std::string& what) {
    return "{\"error\":" + Quoted(what) + "}";
}

UINT ScreenDpi() {
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    return static_cast<UINT>(dpi);
}

UINT WindowDpi(HWND window) {
    using GetDpiForWindowFn = UINT(WINAPI*)(HWND);
    static const auto getDpi = trajectory::win32::Exported<GetDpiForWindowFn>(
        GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    return getDpi ? getDpi(window) : 0;
}

// -- finding the windows ----------------------------------------------------------------------

template <class Probe> bool PollFor(DWORD timeoutMs, Probe probe) {
    const ULONGLONG deadline = GetTickCount64() + timeoutMs;
    for (;;) {
        if (probe())
            return true;
        if (GetTickCount64() >= deadline)
            return false;
        Sleep(PollIntervalMs);
    }
}

HWND FindForm() {
    HWND form = FindWindowW(L"TForm1", L"Form1");
    return form && IsWindowVisible(form) ? form : nullptr;
}

BOOL CALLBACK MatchDialog(HWND window, LPARAM found) {
    if (GetWindow(window, GW_OWNER) == Form && IsWindowVisible(window) &&
        ClassName(window) == L"#32770") {
        *reinterpret_cast<HWND*>(found) = window;
        return FALSE;
    }
    return TRUE;
}

HWND FindDialog() {
    if (!Form)
        return nullptr;
    HWND found = nullptr;
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// -- the commands ---------------------------------------------------------------------------

HWND Control(int id) {
    return Form ? GetDlgItem(Form, id) : nullptr;
}

std::string WaitForm(DWORD timeoutMs) {
    Dialog = nullptr;
    if (!PollFor(timeoutMs, [] { return (Form = FindForm()) != nullptr; }))
        return Error("no Form1");
    DWORD process = 0;
    GetWindowThreadProcessId(Form, &process);
    FormProcess = process;
    std::ostringstream out;
    out << "{\"pid\":" << process << '}';
    return out.str();
}

std::string DescribeForm() {
    std::ostringstream out;
    out << "{\"class\":" << Quoted(ClassName(Form)) << ",\"text\":" << Quoted(WindowText(Form))
        << ",\"window\":" << Rect(ScreenRect(Form)) << ",\"client\":" << Rect(ClientOnScreen(Form))
        << ',' << Styles(Form) << ",\"dpi\":" << WindowDpi(Form)
        << ",\"screen_dpi\":" << ScreenDpi() << '}';
    return out.str();
}

std::string DescribeControls() {
    std::string out = "[";
    for (HWND child : Children(Form)) {
        if (out.size() > 1)
            out += ',';
        out += Child(child, Form);
    }
    return out + "]";
}

std::string ZOrder() {
    std::string out = "[";
    for (HWND child : Children(Form)) {
        if (out.size() > 1)
            out += ',';
        out += std::to_string(GetDlgCtrlID(child));
    }
    return out + "]";
}

std::string Focus() {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    if (!GetGUIThreadInfo(GetWindowThreadProcessId(Form, nullptr), &info))
        return Error("GetGUIThreadInfo failed");
    std::ostringstream out;
    out << "{\"id\":" << (info.hwndFocus ? GetDlgCtrlID(info.hwndFocus) : 0)
        << ",\"class\":" << Quoted(info.hwndFocus ? ClassName(info.hwndFocus) : L"")
        << ",\"in_form\":" << (info.hwndFocus && IsChild(Form, info.hwndFocus) ? "true" : "false")
        << ",\"active_is_form\":" << (info.hwndActive == Form ? "true" : "false") << '}';
    return out.str();
}

std::string Icon(WPARAM which) {
    DWORD_PTR handle = 0;
    SendMessageTimeoutW(Form, WM_GETICON, which, 0, SMTO_ABORTIFHUNG, ReadTimeoutMs, &handle);
    if (!handle)
        return "null";
    ICONINFO info{};
    std::ostringstream out;
    out << "{\"handle\":true";
    if (GetIconInfo(reinterpret_cast<HICON>(handle), &info)) {
        BITMAP bitmap{};
        HBITMAP measured = info.hbmColor ? info.hbmColor : info.hbmMask;
        GetObjectW(measured, sizeof bitmap, &bitmap);
        out << ",\"width\":" << bitmap.bmWidth
            << ",\"height\":" << (info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2)
            << ",\"bits\":" << bitmap.bmBitsPixel;
        if (info.hbmColor)
            DeleteObject(info.hbmColor);
        if (info.hbmMask)
            DeleteObject(info.hbmMask);
    }
    out << '}';
    return out.str();
}

std::string Icons() {
    return "{\"big\":" + Icon(ICON_BIG) + ",\"small\":" + Icon(ICON_SMALL) + "}";
}

std::string Selection(HWND edit) {
    DWORD_PTR range = 0;
    if (!SendMessageTimeoutW(edit, EM_GETSEL, 0, 0, SMTO_ABORTIFHUNG, ReadTimeoutMs, &range))
        return Error("EM_GETSEL failed");
    std::ostringstream out;
    out << "{\"start\":" << LOWORD(range) << ",\"end\":" << HIWORD(range)
        << ",\"length\":" << WindowText(edit).size() << '}';
    return out.str();
}

std::string Limit(HWND edit) {
    DWORD_PTR limit = 0;
    if (!SendMessageTimeoutW(edit, EM_GETLIMITTEXT, 0, 0, SMTO_ABORTIFHUNG, ReadTimeoutMs, &limit))
        return Error("EM_GETLIMITTEXT failed");
    return "{\"limit\":" + std::to_string(limit) + "}";
}

std::string SetText(HWND control, const std::string& utf8) {
    const std::wstring text = FromUtf8(utf8);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                             SMTO_ABORTIFHUNG, ReadTimeoutMs, &result))
        return Error("WM_SETTEXT failed");
    return "{\"text\":" + Quoted(WindowText(control)) + "}";
}

std::string Accessible(HWND control) {
    IAccessible* object = nullptr;
    const HRESULT found =
        AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT), IID_IAccessible,
                                   reinterpret_cast<void**>(&object));
    if (FAILED(found) || object == nullptr)
        return Error("AccessibleObjectFromWindow failed");
    VARIANT self{};
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr, description = nullptr;
    const HRESULT named = object->get_accName(self, &name);
    const HRESULT described = object->get_accDescription(self, &description);
    VARIANT role{};
    const HRESULT roled = object->get_accRole(self, &role);
    std::ostringstream out;
    out << "{\"name\":" << Quoted(std::wstring(name != nullptr ? name : L""))
        << ",\"name_hr\":" << static_cast<long>(named)
        << ",\"description\":" << Quoted(std::wstring(description != nullptr ? description : L""))
        << ",\"description_hr\":" << static_cast<long>(described)
        << ",\"role\":" << (SUCCEEDED(roled) && role.vt == VT_I4 ? role.lVal : -1) << '}';
    SysFreeString(name);
    SysFreeString(description);
    object->Release();
    return out.str();
}

// -- what screen readers are told ------------------------------------------------------------

constexpr DWORD EventObjectLiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED

std::mutex AnnouncedLock;
std::vector<std::string> Announced; // JSON objects, in the order the events came

// The live setting that an accessible object gives UI Automation through IAccessibleEx (0 off,
// 1 polite, 2 assertive), or -1, with the HRESULT of the step that failed.
std::pair<long, HRESULT> LiveSetting(IAccessible* accessible) {
    constexpr PROPERTYID LiveSettingProperty = 30135; // UIA_LiveSettingPropertyId
    IServiceProvider* services = nullptr;
    HRESULT result =
        accessible->QueryInterface(IID_IServiceProvider, reinterpret_cast<void**>(&services));
    if (FAILED(result))
        return {-1, result};
    IRawElementProviderSimple* element = nullptr;
    result = services->QueryService(IID_IAccessibleEx, IID_IRawElementProviderSimple,
                                    reinterpret_cast<void**>(&element));
    services->Release();
    if (FAILED(result) || element == nullptr)
        return {-1, FAILED(result) ? result : E_NOINTERFACE};
    VARIANT value{};
    result = element->GetPropertyValue(LiveSettingProperty, &value);
    element->Release();
    return {SUCCEEDED(result) && value.vt == VT_I4 ? value.lVal : -1, result};
}

// Out of context, as a screen reader hears it: the event comes to the listening thread's
// message loop, and the object is read from the program at once, before a later change.
void CALLBACK LiveRegionChanged(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG child,
                                DWORD, DWORD) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    if (event != EventObjectLiveRegionChanged || process == 0 || process != FormProcess)
        return;
    IAccessible* accessible = nullptr;
    VARIANT which{};
    BSTR name = nullptr;
    VARIANT role{};
    HRESULT named = E_FAIL;
    std::pair<long, HRESULT> live{-1, E_FAIL};
    if (SUCCEEDED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                            static_cast<DWORD>(child), &accessible, &which)) &&
        accessible != nullptr) {
        named = accessible->get_accName(which, &name);
        accessible->get_accRole(which, &role);
        live = LiveSetting(accessible);
        accessible->Release();
    }
    const HWND parent = GetParent(window);
    std::ostringstream out;
    out << "{\"name\":" << Quoted(std::wstring(name != nullptr ? name : L""))
        << ",\"name_hr\":" << static_cast<long>(named)
        << ",\"role\":" << (role.vt == VT_I4 ? role.lVal : -1) << ",\"object\":" << object
        << ",\"child\":" << child << ",\"parent_id\":" << (parent ? GetDlgCtrlID(parent) : 0)
        << ",\"live\":" << live.first << ",\"live_hr\":" << static_cast<long>(live.second) << '}';
    SysFreeString(name);
    const std::lock_guard<std::mutex> lock(AnnouncedLock);
    Announced.push_back(out.str());
}

// A thread of its own hears the events for the driver's whole run, so that none waits for a
// command to be read.
void ListenToLiveRegions() {
    std::thread([] {
        CoInitialize(nullptr);
        SetWinEventHook(EventObjectLiveRegionChanged, EventObjectLiveRegionChanged, nullptr,
                        LiveRegionChanged, 0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNPROCESS);
        MSG message;
        while (GetMessageW(&message, nullptr, 0, 0) > 0)
            DispatchMessageW(&message);
    }).detach();
}

std::string TakeAnnounced(DWORD timeoutMs) {
    PollFor(timeoutMs, [] {
        const std::lock_guard<std::mutex> lock(AnnouncedLock);
        return !Announced.empty();
    });
    const std::lock_guard<std::mutex> lock(AnnouncedLock);
    std::string out = "[";
    for (const std::string& event : Announced) {
        if (out.size() > 1)
            out += ',';
        out += event;
    }
    Announced.clear();
    return out + "]";
}

std::string UiAutomation() {
    const HMODULE core = LoadLibraryW(L"uiautomationcore.dll");
    const bool notification =
        core != nullptr && GetProcAddress(core, "UiaRaiseNotificationEvent") != nullptr;
    HKEY proxy = nullptr;
    const bool marshalled =
        RegOpenKeyExW(HKEY_CLASSES_ROOT,
                      L"Interface\\{F8B80ADA-2C44-48D0-89BE-5FF23C9CD875}\\ProxyStubClsid32", 0,
                      KEY_READ, &proxy) == ERROR_SUCCESS;
    if (proxy != nullptr)
        RegCloseKey(proxy);
    return std::string("{\"notification_event\":") + (notification ? "true" : "false") +
           ",\"accessible_ex_between_processes\":" + (marshalled ? "true" : "false") + "}";
}

// What a label of the program takes for a text: the text's extent in the message font at that
// density, trailing blanks included, and the font's height. The font is made here from the
// system's description, never taken from the program, whose font handle is its own process's.
std::string Measure(UINT dpi, const std::wstring& text) {
    using ForDpiFn = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    static const auto forDpi = trajectory::win32::Exported<ForDpiFn>(
        GetModuleHandleW(L"user32.dll"), "SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!forDpi || !forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi))
        return Error("no message font for that density");
    const HFONT font = CreateFontIndirectW(&metrics.lfMessageFont);
    if (font == nullptr)
        return Error("CreateFontIndirectW failed");
    HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, font);
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.data(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW fontMetrics{};
    GetTextMetricsW(dc, &fontMetrics);
    wchar_t face[LF_FACESIZE] = {};
    GetTextFaceW(dc, LF_FACESIZE, face);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
    std::ostringstream out;
    out << "{\"face\":" << Quoted(std::wstring(face)) << ",\"size\":[" << extent.cx << ','
        << fontMetrics.tmHeight << "]}";
    return out.str();
}

// WM_DPICHANGED as Windows sends it when the window moves to a screen of another density: the
// suggested rectangle is written into the program's memory, where its lParam points.
std::string DpiChanged(UINT dpi, const RECT& suggested) {
    DWORD processId = 0;
    GetWindowThreadProcessId(Form, &processId);
    const HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_WRITE, FALSE, processId);
    if (process == nullptr)
        return Error("OpenProcess failed");
    void* remote = VirtualAllocEx(process, nullptr, sizeof suggested, MEM_COMMIT, PAGE_READWRITE);
    std::string reply = "{}";
    if (remote == nullptr ||
        WriteProcessMemory(process, remote, &suggested, sizeof suggested, nullptr) == FALSE) {
        reply = Error("cannot write the rectangle");
    } else {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(Form, 0x02E0 /* WM_DPICHANGED */, MAKEWPARAM(dpi, dpi),
                                 reinterpret_cast<LPARAM>(remote), SMTO_ABORTIFHUNG, ReadTimeoutMs,
                                 &result))
            reply = Error("WM_DPICHANGED was not answered");
    }
    if (remote != nullptr)
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    CloseHandle(process);
    return reply;
}

// A program file's manifest (resource 1 of RT_MANIFEST) and the images of its icon group 1:
// their sizes and bits per pixel.
std::string Resources(const std::wstring& path) {
    const HMODULE module = LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (module == nullptr)
        return Error("cannot load the program file");
    const auto bytes = [&](LPCWSTR name, LPCWSTR type) {
        const HRSRC found = FindResourceW(module, name, type);
        const HGLOBAL loaded = found ? LoadResource(module, found) : nullptr;
        const auto* data = loaded ? static_cast<const char*>(LockResource(loaded)) : nullptr;
        return data ? std::string(data, SizeofResource(module, found)) : std::string();
    };
    const std::string manifest = bytes(MAKEINTRESOURCEW(1), RT_MANIFEST);
    const std::string group = bytes(MAKEINTRESOURCEW(1), RT_GROUP_ICON);
    std::ostringstream out;
    out << "{\"manifest\":" << Quoted(manifest) << ",\"icons\":[";
    // GRPICONDIR: reserved, type, count (WORDs); then 14-byte entries: width, height (0 for
    // 256), colours, reserved (BYTEs), planes, bits per pixel (WORDs), size, ID.
    const std::size_t count = group.size() >= 6 ? static_cast<unsigned char>(group[4]) |
                                                      static_cast<unsigned char>(group[5]) << 8
                                                : 0;
    for (std::size_t i = 0; i < count && 6 + 14 * (i + 1) <= group.size(); ++i) {
        const char* entry = group.data() + 6 + 14 * i;
        const int width = static_cast<unsigned char>(entry[0]);
        const int height = static_cast<unsigned char>(entry[1]);
        const int bits = static_cast<unsigned char>(entry[6]) | static_cast<unsigned char>(entry[7])
                                                                    << 8;
        out << (i > 0 ? "," : "") << "[" << (width == 0 ? 256 : width) << ","
            << (height == 0 ? 256 : height) << "," << bits << "]";
    }
    out << "]}";
    FreeLibrary(module);
    return out.str();
}

std::string Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return PostMessageW(window, message, wParam, lParam) ? "{}" : Error("PostMessage failed");
}

std::string DescribeDialog(DWORD timeoutMs) {
    if (!PollFor(timeoutMs, [] { return (Dialog = FindDialog()) != nullptr; }))
        return Error("no dialog");
    DWORD_PTR defId = 0;
    SendMessageTimeoutW(Dialog, DM_GETDEFID, 0, 0, SMTO_ABORTIFHUNG, ReadTimeoutMs, &defId);
    // A task dialog under Wine is a dialog of ordinary controls; its content text may sit one
    // level down, so every descendant is listed in tab order.
    std::string controls = "[";
    for (HWND child = GetWindow(Dialog, GW_CHILD); child;
         child = GetNextWindow(child, GW_HWNDNEXT)) {
        std::vector<HWND> level{child};
        for (HWND inner : Children(child))
            level.push_back(inner);
        for (HWND control : level) {
            if (controls.size() > 1)
                controls += ',';
            controls += Child(control, Dialog);
        }
    }
    controls += "]";
    std::ostringstream out;
    out << "{\"title\":" << Quoted(WindowText(Dialog)) << ",\"window\":" << Rect(ScreenRect(Dialog))
        << ',' << Styles(Dialog)
        << ",\"foreground\":" << (GetForegroundWindow() == Dialog ? "true" : "false")
        << ",\"owner_is_form\":" << (GetWindow(Dialog, GW_OWNER) == Form ? "true" : "false")
        << ",\"form_enabled\":" << (IsWindowEnabled(Form) ? "true" : "false")
        << ",\"defid\":" << (HIWORD(defId) == DC_HASDEFID ? static_cast<int>(LOWORD(defId)) : 0)
        << ",\"controls\":" << controls << '}';
    return out.str();
}

std::string DialogGone(DWORD timeoutMs) {
    HWND dialog = Dialog;
    if (!PollFor(timeoutMs, [dialog] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }))
        return Error("dialog still open");
    Dialog = nullptr;
    return "{}";
}

std::string Run(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    if (command == "ping")
        return "{}";
    if (command == "resources") {
        std::string path;
        if (in.peek() == ' ')
            in.get();
        std::getline(in, path);
        return Resources(FromUtf8(path));
    }
    if (command == "measure") {
        int dpi = 96;
        in >> dpi;
        std::string text;
        if (in.peek() == ' ')
            in.get();
        std::getline(in, text);
        return Measure(static_cast<UINT>(dpi), FromUtf8(text));
    }
    if (command == "wait-form") {
        DWORD ms = 20000;
        in >> ms;
        return WaitForm(ms);
    }
    if (!Form || !IsWindow(Form))
        return Error("no Form1");
    if (command == "form")
        return DescribeForm();
    if (command == "controls")
        return DescribeControls();
    if (command == "zorder")
        return ZOrder();
    if (command == "focus")
        return Focus();
    if (command == "icons")
        return Icons();
    if (command == "close")
        return Post(Form, WM_CLOSE);
    if (command == "announced") {
        DWORD ms = 0;
        in >> ms;
        return TakeAnnounced(ms);
    }
    if (command == "uia")
        return UiAutomation();
    if (command == "accessible") {
        int id = 0;
        in >> id;
        return Accessible(GetDlgItem(Form, id));
    }
    if (command == "dpi-changed") {
        int dpi = 96;
        RECT suggested{};
        in >> dpi >> suggested.left >> suggested.top >> suggested.right >> suggested.bottom;
        return DpiChanged(static_cast<UINT>(dpi), suggested);
    }
    if (command == "resize") {
        int width = 0, height = 0;
        in >> width >> height;
        return SetWindowPos(Form, nullptr, 0, 0, width, height,
                            SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS)
                   ? "{}"
                   : Error("SetWindowPos failed");
    }
    if (command == "show") {
        int how = SW_SHOWNORMAL;
        in >> how;
        return ShowWindowAsync(Form, how) ? "{}" : Error("ShowWindowAsync failed");
    }
    if (command == "dialog") {
        DWORD ms = 10000;
        in >> ms;
        return DescribeDialog(ms);
    }
    if (command == "dialog-click" || command == "dialog-close" || command == "dialog-gone") {
        if (!Dialog)
            return Error("no dialog");
        if (command == "dialog-gone") {
            DWORD ms = 10000;
            in >> ms;
            return DialogGone(ms);
        }
        if (command == "dialog-close") {
            std::string how;
            in >> how;
            if (how == "wm-close")
                return Post(Dialog, WM_CLOSE);
            if (how == "sc-close")
                return Post(Dialog, WM_SYSCOMMAND, SC_CLOSE);
            return Error("dialog-close wm-close|sc-close");
        }
        int id = 0;
        in >> id;
        HWND button = GetDlgItem(Dialog, id);
        return button ? Post(button, BM_CLICK) : Error("no such button");
    }
    int id = 0;
    in >> id;
    HWND control = Control(id);
    if (!control)
        return Error("no control " + std::to_string(id));
    if (command == "text")
        return "{\"text\":" + Quoted(WindowText(control)) + "}";
    if (command == "selection")
        return Selection(control);
    if (command == "limit")
        return Limit(control);
    if (command == "click")
        return Post(control, BM_CLICK);
    if (command == "set-utf16") {
        std::wstring text;
        unsigned unit = 0;
        while (in >> std::hex >> unit)
            text += static_cast<wchar_t>(unit);
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()),
                                 SMTO_ABORTIFHUNG, ReadTimeoutMs, &result))
            return Error("WM_SETTEXT failed");
        return "{\"length\":" + std::to_string(WindowText(control).size()) + "}";
    }
    if (command == "set-text") {
        std::string text;
        if (in.peek() == ' ')
            in.get();
        std::getline(in, text);
        return SetText(control, text);
    }
    return Error("unknown command " + command);
}

void Reply(HANDLE out, const std::string& json) {
    const std::string line = json + "\n";
    DWORD written = 0;
    WriteFile(out, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    FlushFileBuffers(out);
}

void BecomeDpiAware() {
    // Coordinates are read in physical pixels, whatever the program's own DPI awareness.
    using SetContextFn = BOOL(WINAPI*)(DPI_AWARENESS_CONTEXT);
    const auto setContext = trajectory::win32::Exported<SetContextFn>(
        GetModuleHandleW(L"user32.dll"), "SetProcessDpiAwarenessContext");
    if (!setContext || !setContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2))
        SetProcessDPIAware();
}

} // namespace

int main() {
    CoInitialize(nullptr); // for Active Accessibility's objects from the program
    BecomeDpiAware();
    ListenToLiveRegions();
    HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line == "quit")
            break;
        if (line.empty())
            continue;
        Reply(out, Run(line));
    }
    return 0;
}
