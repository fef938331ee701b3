// SPDX-License-Identifier: MIT
// The base of the program's windows: every message of a window reaches its object inside the
// application's guard, once, a press not while a report is open, and no message after the window
// is gone.
#include "Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr UINT PressMessage = WM_APP + 1;
constexpr UINT WindowMessage = WM_APP + 2;

// An application whose report records the fault and answers OK.
class TRecordingApplication final : public trajectory::TGuardedApplication {
public:
    std::vector<std::string> Reported;
    std::function<void()> WhileReporting;

private:
    trajectory::TDialogAnswer ShowReport(const trajectory::TFault& fault) override {
        Reported.push_back(fault.Message);
        if (WhileReporting) {
            WhileReporting();
        }
        return trajectory::TDialogAnswer::Ok;
    }
    void End() noexcept override {}
};

// A hidden window of a class of its own that records the messages it handles and throws on
// those it is told to.
class TProbe final : public trajectory::win32::TWindow {
public:
    explicit TProbe(trajectory::TGuardedApplication* application) : TWindow(application) {
        const HINSTANCE instance = GetModuleHandleW(nullptr);
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        if (GetClassInfoExW(instance, L"TProbe", &windowClass) == FALSE) {
            windowClass.lpfnWndProc = &TProbe::WindowProcedure;
            windowClass.hInstance = instance;
            windowClass.lpszClassName = L"TProbe";
            RegisterClassExW(&windowClass);
        }
        Create(0, L"TProbe", L"", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, instance);
    }
    ~TProbe() {
        if (Handle() != nullptr) {
            DestroyWindow(Handle());
        }
    }
    TProbe(const TProbe&) = delete;
    TProbe& operator=(const TProbe&) = delete;

    std::vector<UINT> Handled;
    UINT Throws = 0; // the message whose handler fails

private:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        Handled.push_back(message);
        if (message == Throws) {
            throw std::runtime_error("the handler failed");
        }
        return message == PressMessage || message == WindowMessage
                   ? 1
                   : DefWindowProcW(Handle(), message, wParam, lParam);
    }
    trajectory::TEvent EventOf(UINT message, WPARAM /*wParam*/) const noexcept override {
        return message == PressMessage ? trajectory::TEvent::Press : trajectory::TEvent::Window;
    }
};

bool HasHandled(const TProbe& probe, UINT message) {
    return std::find(probe.Handled.begin(), probe.Handled.end(), message) != probe.Handled.end();
}

TEST(TWindow, EveryMessageFromTheFirstReachesItsObject) {
    TRecordingApplication application;
    TProbe probe(&application);
    ASSERT_NE(probe.Handle(), nullptr);
    ASSERT_FALSE(probe.Handled.empty());
    EXPECT_EQ(probe.Handled.front(), static_cast<UINT>(WM_NCCREATE));
    for (const UINT message : {PressMessage, WindowMessage}) {
        EXPECT_EQ(SendMessageW(probe.Handle(), message, 0, 0), 1);
    }
    EXPECT_TRUE(application.Reported.empty());
}

TEST(TWindow, AFailedHandlerIsReportedOnceAndReturnsToWindows) {
    for (const UINT message : {PressMessage, WindowMessage}) {
        SCOPED_TRACE(message);
        TRecordingApplication application;
        TProbe probe(&application);
        probe.Throws = message;
        EXPECT_EQ(SendMessageW(probe.Handle(), message, 0, 0), 0);
        EXPECT_EQ(application.Reported, std::vector<std::string>{"the handler failed"});
    }
}

TEST(TWindow, WhileAReportIsOpenAPressIsRefusedAndWindowEventsRun) {
    TRecordingApplication application;
    TProbe probe(&application);
    probe.Throws = WM_APP + 3;
    LRESULT press = -1, window = -1;
    application.WhileReporting = [&] {
        probe.Handled.clear();
        press = SendMessageW(probe.Handle(), PressMessage, 0, 0);
        window = SendMessageW(probe.Handle(), WindowMessage, 0, 0);
    };
    SendMessageW(probe.Handle(), WM_APP + 3, 0, 0);
    EXPECT_EQ(press, 0);
    EXPECT_EQ(window, 1);
    EXPECT_FALSE(HasHandled(probe, PressMessage));
    EXPECT_TRUE(HasHandled(probe, WindowMessage));
    application.WhileReporting = nullptr;
    EXPECT_EQ(SendMessageW(probe.Handle(), PressMessage, 0, 0), 1);
}

TEST(TWindow, NoMessageReachesAnObjectWithoutItsApplication) {
    TProbe probe(nullptr);
    ASSERT_NE(probe.Handle(), nullptr);
    EXPECT_EQ(SendMessageW(probe.Handle(), WindowMessage, 0, 0), 0);
    EXPECT_TRUE(probe.Handled.empty());
}

TEST(TWindow, AGoneWindowLeavesItsObject) {
    TRecordingApplication application;
    TProbe probe(&application);
    const HWND window = probe.Handle();
    DestroyWindow(window);
    EXPECT_EQ(probe.Handle(), nullptr);
    ASSERT_FALSE(probe.Handled.empty());
    EXPECT_EQ(probe.Handled.back(), static_cast<UINT>(WM_NCDESTROY));
    EXPECT_EQ(IsWindow(window), FALSE);
}

} // namespace
