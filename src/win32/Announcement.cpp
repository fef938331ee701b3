// SPDX-License-Identifier: MIT
#include "Announcement.h"

#include "Accessible.h"
#include "Exported.h"

#include <oleauto.h>
#include <uiautomationcore.h>

#include <string>
#include <system_error>

namespace {

// Not in every SDK's headers: the values are the system's.
constexpr DWORD EventObjectLiveRegionChanged = 0x8019; // EVENT_OBJECT_LIVEREGIONCHANGED
constexpr int NotificationKindActionCompleted = 2;     // NotificationKind_ActionCompleted
// NotificationProcessing_MostRecent: spoken when the reader is free, and of several presses
// in a row only the last, as a polite live region is.
constexpr int NotificationProcessingMostRecent = 3;
constexpr wchar_t ActivityId[] = L"Press";

// UI Automation's notification event, from uiautomationcore and oleaut32 loaded the first time a
// press is announced (from the system folder), and nullptr where this Windows has none (before
// Windows 10 1709; Wine 8).
struct TUiAutomation {
    using HostProviderFromHwndFunction = HRESULT(WINAPI*)(HWND, IRawElementProviderSimple**);
    using RaiseNotificationEventFunction = HRESULT(WINAPI*)(IRawElementProviderSimple*, int, int,
                                                            BSTR, BSTR);
    using SysAllocStringLenFunction = BSTR(WINAPI*)(const OLECHAR*, UINT);
    using SysFreeStringFunction = void(WINAPI*)(BSTR);
    HostProviderFromHwndFunction HostProviderFromHwnd = nullptr;
    RaiseNotificationEventFunction RaiseNotificationEvent = nullptr;
    SysAllocStringLenFunction SysAllocStringLen = nullptr;
    SysFreeStringFunction SysFreeString = nullptr;

    bool Loaded() const noexcept {
        return HostProviderFromHwnd != nullptr && RaiseNotificationEvent != nullptr &&
               SysAllocStringLen != nullptr && SysFreeString != nullptr;
    }
};

const TUiAutomation& UiAutomation() {
    using trajectory::win32::Exported;
    using trajectory::win32::SystemLibrary;
    static const TUiAutomation functions = [] {
        TUiAutomation loaded;
        const HMODULE core = SystemLibrary(L"uiautomationcore.dll");
        loaded.HostProviderFromHwnd =
            Exported<TUiAutomation::HostProviderFromHwndFunction>(core, "UiaHostProviderFromHwnd");
        loaded.RaiseNotificationEvent = Exported<TUiAutomation::RaiseNotificationEventFunction>(
            core, "UiaRaiseNotificationEvent");
        if (loaded.HostProviderFromHwnd != nullptr && loaded.RaiseNotificationEvent != nullptr) {
            const HMODULE automation = SystemLibrary(L"oleaut32.dll");
            loaded.SysAllocStringLen =
                Exported<TUiAutomation::SysAllocStringLenFunction>(automation, "SysAllocStringLen");
            loaded.SysFreeString =
                Exported<TUiAutomation::SysFreeStringFunction>(automation, "SysFreeString");
        }
        return loaded;
    }();
    return functions;
}

// A BSTR that frees itself.
class TBstr {
public:
    TBstr(const TUiAutomation& automation, std::wstring_view text)
        : Automation(automation),
          Text(automation.SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    ~TBstr() {
        if (Text != nullptr) {
            Automation.SysFreeString(Text);
        }
    }
    TBstr(const TBstr&) = delete;
    TBstr& operator=(const TBstr&) = delete;
    BSTR get() const noexcept { return Text; }

private:
    const TUiAutomation& Automation;
    BSTR Text;
};

// Raises words as UI Automation's notification from the window; false where the system has no
// such event or refuses it.
bool RaiseNotification(HWND window, std::wstring_view words) {
    const TUiAutomation& automation = UiAutomation();
    if (!automation.Loaded()) {
        return false;
    }
    IRawElementProviderSimple* provider = nullptr;
    if (FAILED(automation.HostProviderFromHwnd(window, &provider)) || provider == nullptr) {
        return false;
    }
    const TBstr text(automation, words);
    const TBstr activity(automation, ActivityId);
    const bool raised = text.get() != nullptr && activity.get() != nullptr &&
                        SUCCEEDED(automation.RaiseNotificationEvent(
                            provider, NotificationKindActionCompleted,
                            NotificationProcessingMostRecent, text.get(), activity.get()));
    provider->Release();
    return raised;
}

} // namespace

void TAnnouncement::Create(HWND label, HINSTANCE instance) {
    Handle = CreateWindowExW(0, L"STATIC", L"",
                             WS_CHILD | WS_VISIBLE | WS_DISABLED | SS_LEFTNOWORDWRAP | SS_NOPREFIX,
                             0, 0, 0, 0, label, nullptr, instance, nullptr);
    if (Handle == nullptr) {
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");
    }
    trajectory::win32::GivePoliteLiveSetting(Handle);
}

void TAnnouncement::Announce(std::wstring_view words) {
    if (words.empty() || Handle == nullptr) {
        return;
    }
    // The text first: a reader that hears of the change reads it from the label.
    SetWindowTextW(Handle, std::wstring(words).c_str());
    if (!RaiseNotification(Handle, words)) {
        NotifyWinEvent(EventObjectLiveRegionChanged, Handle, OBJID_CLIENT, CHILDID_SELF);
    }
}
