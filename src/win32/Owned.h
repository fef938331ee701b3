// SPDX-License-Identifier: MIT
// Owners of Windows handles: each frees its handle when it goes, exactly once.
#pragma once

#include <windows.h>

#include <utility>

template <class H, auto Free> class Owned {
public:
    explicit Owned(H h = nullptr) noexcept : Handle(h) {}
    ~Owned() {
        if (Handle != nullptr) {
            Free(Handle);
        }
    }
    Owned(Owned&& other) noexcept : Handle(std::exchange(other.Handle, nullptr)) {}
    Owned& operator=(Owned other) noexcept {
        std::swap(Handle, other.Handle);
        return *this;
    }
    H get() const noexcept { return Handle; }
    explicit operator bool() const noexcept { return Handle != nullptr; }

private:
    H Handle;
};

using TFontHandle = Owned<HFONT, DeleteObject>;
using TIconHandle = Owned<HICON, DestroyIcon>;

// A window's device context (the screen's for nullptr), for measuring text outside a paint.
class TWindowDC {
public:
    explicit TWindowDC(HWND window = nullptr) noexcept : Window(window), DC(GetDC(window)) {}
    ~TWindowDC() {
        if (DC != nullptr) {
            ReleaseDC(Window, DC);
        }
    }
    TWindowDC(const TWindowDC&) = delete;
    TWindowDC& operator=(const TWindowDC&) = delete;
    HDC get() const noexcept { return DC; }

private:
    HWND Window;
    HDC DC;
};

// Selects an object into a device context for as long as it lives.
class TSelected {
public:
    TSelected(HDC dc, HGDIOBJ object) noexcept : DC(dc), Previous(SelectObject(dc, object)) {}
    ~TSelected() { SelectObject(DC, Previous); }
    TSelected(const TSelected&) = delete;
    TSelected& operator=(const TSelected&) = delete;

private:
    HDC DC;
    HGDIOBJ Previous;
};
