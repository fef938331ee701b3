// SPDX-License-Identifier: MIT
// The Windows form made and unmade without a message loop: a form that cannot make its
// controls leaves no window behind.
#include "Application.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <system_error>
#include <vector>

namespace {

HHOOK Hook = nullptr;
int ChildrenLeft = 0; // how many more child windows may be made before the rest are refused

// Refuses the creation of every child window after the first ChildrenLeft, as a system out of
// window handles would.
LRESULT CALLBACK RefuseChildren(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        const auto* create = reinterpret_cast<const CBT_CREATEWNDW*>(lParam);
        if ((create->lpcs->style & WS_CHILD) != 0 && ChildrenLeft-- <= 0) {
            return 1;
        }
    }
    return CallNextHookEx(Hook, code, wParam, lParam);
}

BOOL CALLBACK Collect(HWND window, LPARAM found) {
    reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
    return TRUE;
}

std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&windows));
    return windows;
}

TEST(TForm1, AFormWhoseControlsCannotBeMadeLeavesNoWindow) {
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    TApplication application(instance, trajectory::ProgramEntry("win32_form_tests", {}));
    const std::vector<HWND> before = ThreadWindows();
    for (const int made : {0, 1, 7, 12, 13}) { // 13: all but Label8's announcement
        SCOPED_TRACE(made);
        ChildrenLeft = made;
        Hook = SetWindowsHookExW(WH_CBT, RefuseChildren, nullptr, GetCurrentThreadId());
        ASSERT_NE(Hook, nullptr);
        EXPECT_THROW(TForm1 form(instance), std::system_error);
        UnhookWindowsHookEx(Hook);
        EXPECT_EQ(FindWindowW(L"TForm1", nullptr), nullptr);
        EXPECT_EQ(ThreadWindows(), before);
        EXPECT_EQ(Form1, nullptr);
    }
    // Nothing refused: the whole form, and nothing of it after it.
    {
        TForm1 form(instance);
        EXPECT_EQ(Form1, &form);
        EXPECT_NE(FindWindowW(L"TForm1", nullptr), nullptr);
        EXPECT_NE(form.Label9.Handle, nullptr);
    }
    EXPECT_EQ(FindWindowW(L"TForm1", nullptr), nullptr);
    EXPECT_EQ(Form1, nullptr);
}

} // namespace
