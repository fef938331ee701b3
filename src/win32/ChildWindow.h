// SPDX-License-Identifier: MIT
// A child window that its parent destroys with itself, held by the one object that gives it its
// behaviour: the object is never copied, for two of them would answer for the same window.
#pragma once

#include <windows.h>

class TChildWindow {
public:
    TChildWindow() = default;
    TChildWindow(const TChildWindow&) = delete;
    TChildWindow& operator=(const TChildWindow&) = delete;

    HWND Handle = nullptr;

protected:
    ~TChildWindow() = default;
};
