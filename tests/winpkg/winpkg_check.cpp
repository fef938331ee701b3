// SPDX-License-Identifier: MIT
// What the package tests ask of Windows itself, run under Wine:
//   winpkg_check run PROGRAM     starts PROGRAM from its own folder, waits for its window of
//                                class TForm1 titled "Form1", closes it and expects exit status 0
//   winpkg_check shortcut LINK   prints the target, working folder and icon of a .lnk file
// Prints what it found in UTF-8 on standard output; exits 0 when everything was as expected.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdio>
#include <string>
#include <utility>

namespace {

template <class H, auto Free> class Owned {
public:
    explicit Owned(H h = nullptr) noexcept : h_(h) {}
    ~Owned() {
        if (h_)
            Free(h_);
    }
    Owned(Owned&& o) noexcept : h_(std::exchange(o.h_, nullptr)) {}
    Owned& operator=(Owned o) noexcept {
        std::swap(h_, o.h_);
        return *this;
    }
    H get() const noexcept { return h_; }

private:
    H h_;
};

using OwnedHandle = Owned<HANDLE, CloseHandle>;
using OwnedArgv = Owned<LPWSTR*, LocalFree>;

template <class I> class ComPtr {
public:
    ComPtr() = default;
    ~ComPtr() {
        if (p_)
            p_->Release();
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    I* operator->() const noexcept { return p_; }
    I** put() noexcept { return &p_; }
    void** put_void() noexcept { return reinterpret_cast<void**>(&p_); }

private:
    I* p_ = nullptr;
};

class ComApartment {
public:
    ComApartment() : ok_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() {
        if (ok_)
            CoUninitialize();
    }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool ok_;
};

void Print(const std::wstring& line) {
    std::wstring text = line + L"\n";
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fflush(stdout);
}

// Bounds for waiting on a shared, slow machine; no result depends on how long anything took.
constexpr DWORD WindowWaitMs = 120000;
constexpr DWORD ExitWaitMs = 60000;

struct WindowSearch {
    DWORD ProcessId;
    HWND Found;
};

BOOL CALLBACK MatchForm1(HWND window, LPARAM param) {
    auto& search = *reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t className[64] = {};
    wchar_t caption[64] = {};
    GetClassNameW(window, className, 64);
    GetWindowTextW(window, caption, 64);
    if (owner == search.ProcessId && IsWindowVisible(window) &&
        std::wstring(className) == L"TForm1" && std::wstring(caption) == L"Form1") {
        search.Found = window;
        return FALSE;
    }
    return TRUE;
}

int RunProgram(const std::wstring& program) {
    std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        folder.c_str(), &startup, &info)) {
        Print(L"cannot start " + program + L": error " + std::to_wstring(GetLastError()));
        return 1;
    }
    OwnedHandle process(info.hProcess);
    OwnedHandle thread(info.hThread);

    WindowSearch search{info.dwProcessId, nullptr};
    for (DWORD waited = 0; !search.Found && waited < WindowWaitMs; waited += 50) {
        if (WaitForSingleObject(process.get(), 50) == WAIT_OBJECT_0)
            break;
        EnumWindows(MatchForm1, reinterpret_cast<LPARAM>(&search));
    }
    if (!search.Found) {
        Print(L"no visible window of class TForm1 titled Form1");
        TerminateProcess(process.get(), 1);
        return 1;
    }
    Print(L"window TForm1 \"Form1\"");

    PostMessageW(search.Found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.get(), ExitWaitMs) != WAIT_OBJECT_0) {
        Print(L"still running after its window was closed");
        TerminateProcess(process.get(), 1);
        return 1;
    }
    DWORD status = 1;
    GetExitCodeProcess(process.get(), &status);
    Print(L"exit " + std::to_wstring(status));
    return status == 0 ? 0 : 1;
}

int ShowShortcut(const std::wstring& link) {
    ComApartment apartment;
    ComPtr<IShellLinkW> shellLink;
    ComPtr<IPersistFile> file;
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shellLink.put_void())) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, file.put_void())) ||
        FAILED(file->Load(link.c_str(), STGM_READ))) {
        Print(L"cannot read " + link);
        return 1;
    }
    wchar_t target[MAX_PATH] = {};
    wchar_t folder[MAX_PATH] = {};
    wchar_t icon[MAX_PATH] = {};
    int iconIndex = 0;
    shellLink->GetPath(target, MAX_PATH, nullptr, 0);
    shellLink->GetWorkingDirectory(folder, MAX_PATH);
    shellLink->GetIconLocation(icon, MAX_PATH, &iconIndex);
    Print(L"target=" + std::wstring(target));
    Print(L"folder=" + std::wstring(folder));
    Print(L"icon=" + std::wstring(icon) + L"," + std::to_wstring(iconIndex));
    return 0;
}

} // namespace

int wmain() {
    int count = 0;
    OwnedArgv argv(CommandLineToArgvW(GetCommandLineW(), &count));
    if (argv.get() && count == 3 && std::wstring(argv.get()[1]) == L"run")
        return RunProgram(argv.get()[2]);
    if (argv.get() && count == 3 && std::wstring(argv.get()[1]) == L"shortcut")
        return ShowShortcut(argv.get()[2]);
    Print(L"usage: winpkg_check run PROGRAM | shortcut LINK");
    return 2;
}
