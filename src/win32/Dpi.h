// SPDX-License-Identifier: MIT
// Screen density. The layout is in pixels at 96 DPI; at other densities everything scales by
// DPI / 96. The per-monitor functions of newer Windows are looked up at run time, so that the
// program still starts where they are missing.
#pragma once

#include <windows.h>

namespace trajectory::win32 {

inline constexpr UINT BaseDpi = 96;

// value * dpi / 96, rounded to nearest.
int Scaled(int value, UINT dpi);

// The density of the monitor the window is on (GetDpiForWindow), or the screen's.
UINT DpiOf(HWND window);

// The font Windows uses for message text at that density (lfMessageFont).
LOGFONTW MessageFont(UINT dpi);

// The window rectangle whose client area is `client`, for the given styles and density.
RECT FrameFor(RECT client, DWORD style, DWORD exStyle, UINT dpi);

// GetSystemMetrics at that density.
int SystemMetric(int index, UINT dpi);

} // namespace trajectory::win32
