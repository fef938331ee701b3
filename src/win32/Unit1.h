// SPDX-License-Identifier: MIT
// The calculator's window, on the Windows API.
#pragma once

#include <windows.h>

#include "Announcement.h"
#include "Owned.h"
#include "TLabel.h"
#include "Window.h"

class TForm1 final : public trajectory::win32::TWindow {
public:
    // Creates the window and its controls from the layout, placed for the window's density.
    explicit TForm1(HINSTANCE instance);
    ~TForm1();
    // Shows the window, with the keyboard focus in Edit1.
    void Show(int how);

    HWND Button1 = nullptr;
    HWND Edit1 = nullptr;
    HWND Edit2 = nullptr;
    HWND Edit3 = nullptr;
    TLabel Label1;
    TLabel Label2;
    TLabel Label3;
    TLabel Label4;
    TLabel Label5;
    TLabel Label6;
    TLabel Label7;
    TLabel Label8;
    TLabel Label9;
    // What each press found, told to screen readers apart from Label8's whole text.
    TAnnouncement Announcement;

    // The press of Button1: converts the three fields and appends every qualifying launch angle
    // to Label8, and announces them. Errors leave it as exceptions, with the angles found before
    // the fault shown and announced.
    void Button1Click(HWND Sender);

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    // A layout's event is a press; every other message is a window event.
    trajectory::TEvent EventOf(UINT message, WPARAM wParam) const noexcept override;

    LRESULT OnCommand(int id, int code, HWND control);
    LRESULT OnLabelColour(HDC dc);
    LRESULT OnDpiChanged(UINT dpi, const RECT& suggested);
    LRESULT OnActivate(bool active);
    LRESULT OnSize(UINT how);

    // Creates the controls in the layout's order, each at its place for the current density.
    void CreateControls(HINSTANCE instance);
    // Fonts, icons, positions and sizes for a new density.
    void Rescale();
    // The window's own icons at the current density, where the class's do not fit it.
    void SetIcons();
    // The label with that control ID, or nullptr.
    TLabel* LabelWithId(int id);

    UINT Dpi = 96;
    HWND Focused = nullptr; // the control that had the focus when the window was last active
    TFontHandle Font;
    TIconHandle LargeIcon;
    TIconHandle SmallIcon;
};

// The program's one window.
extern TForm1* Form1;
