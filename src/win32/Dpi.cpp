// SPDX-License-Identifier: MIT
#include "Dpi.h"

#include "Exported.h"
#include "Owned.h"

namespace trajectory::win32 {

namespace {

// The function `name` of user32, or nullptr where this Windows has none. Looked up at each use:
// the program asks rarely (at start and when the density changes), and keeps no state for it.
template <class Function> Function User32(const char* name) {
    // user32 is already loaded in a program with windows, so its handle is enough; it adds no
    // reference and needs no release.
    return Exported<Function>(GetModuleHandleW(L"user32.dll"), name);
}

UINT ScreenDpi() {
    // The density of the whole screen; without a device context or a usable answer it is 96, never
    // 0, so callers may divide by it.
    const TWindowDC screen;
    const int dpi = screen.get() != nullptr ? GetDeviceCaps(screen.get(), LOGPIXELSX) : 0;
    return dpi > 0 ? static_cast<UINT>(dpi) : BaseDpi;
}

} // namespace

int Scaled(int value, UINT dpi) {
    // MulDiv multiplies in 64 bits, so the product cannot overflow: 11 at 120 DPI is 1320 / 96 =
    // 13.75, giving 14.
    return MulDiv(value, static_cast<int>(dpi), static_cast<int>(BaseDpi));
}

UINT DpiOf(HWND window) {
    using GetDpiForWindowFunction = UINT(WINAPI*)(HWND);
    const auto getDpiForWindow = User32<GetDpiForWindowFunction>("GetDpiForWindow");
    if (getDpiForWindow != nullptr && window != nullptr) {
        // Zero means that the window handle was not valid; the screen's density then serves, as it
        // does for a null window.
        if (const UINT dpi = getDpiForWindow(window); dpi != 0) {
            return dpi;
        }
    }
    return ScreenDpi();
}

LOGFONTW MessageFont(UINT dpi) {
    using SystemParametersInfoForDpiFunction = BOOL(WINAPI*)(UINT, UINT, PVOID, UINT, UINT);
    const auto forDpi = User32<SystemParametersInfoForDpiFunction>("SystemParametersInfoForDpi");
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (forDpi != nullptr &&
        forDpi(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0, dpi) != FALSE) {
        return metrics.lfMessageFont;
    }
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0) != FALSE) {
        // Given for the screen's density: bring it to the window's.
        LOGFONTW font = metrics.lfMessageFont;
        // The height is normally negative, and the sign survives: -12 on a 96 DPI screen becomes
        // -18 for a window at 144.
        font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
        return font;
    }
    LOGFONTW font{};
    // Reached when Windows gives no metrics at all. A negative height asks for the characters'
    // height without internal leading: 11 at 144 DPI is 16.5, so -17.
    font.lfHeight = -Scaled(11, dpi);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = DEFAULT_CHARSET;
    lstrcpynW(font.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    return font;
}

RECT FrameFor(RECT client, DWORD style, DWORD exStyle, UINT dpi) {
    using AdjustWindowRectExForDpiFunction = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
    const auto forDpi = User32<AdjustWindowRectExForDpiFunction>("AdjustWindowRectExForDpi");
    RECT frame = client;
    if (forDpi == nullptr || forDpi(&frame, style, FALSE, exStyle, dpi) == FALSE) {
        // Starts again from the client area, in case the failed call changed frame. FALSE in both
        // calls means a window without a menu.
        frame = client;
        AdjustWindowRectEx(&frame, style, FALSE, exStyle);
    }
    return frame;
}

int SystemMetric(int index, UINT dpi) {
    using GetSystemMetricsForDpiFunction = int(WINAPI*)(int, UINT);
    const auto forDpi = User32<GetSystemMetricsForDpiFunction>("GetSystemMetricsForDpi");
    if (forDpi != nullptr) {
        return forDpi(index, dpi);
    }
    // The older function answers for the screen's density: 17 on a 96 DPI screen becomes 21 at
    // 120.
    return MulDiv(GetSystemMetrics(index), static_cast<int>(dpi), static_cast<int>(ScreenDpi()));
}

} // namespace trajectory::win32
