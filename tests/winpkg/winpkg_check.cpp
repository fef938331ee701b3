// SPDX-License-Identifier: MIT
// What the package tests ask of Windows itself, run under Wine:
//   winpkg_check run PROGRAM     starts PROGRAM from its own folder, waits for its window of
//                                class TForm1 titled "Form1", closes it and expects exit status 0
//   winpkg_check shortcut LINK   prints the target, working folder and icon of a .lnk file
//   winpkg_check version FILE    prints the VERSIONINFO of an .exe and the sizes of its icon
//   winpkg_check manifest FILE   prints the application manifest of an .exe
// Prints what it found in UTF-8 on standard output; exits 0 when everything was as expected.
#include <windows.h>

#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include "Owned.h"

#include <cstdio>
#include <cwchar>
#include <string>
#include <utility>

namespace {

using OwnedHandle = Owned<HANDLE, CloseHandle>;
using OwnedArgv = Owned<LPWSTR*, LocalFree>;

// Owns at most one COM reference. Copying is deleted because two holders would each call Release
// for the same reference.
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
    // Gives a COM call the address to write a new pointer into. Use it only while the holder is
    // empty: a pointer already held would be overwritten without its Release.
    I** put() noexcept { return &p_; }
    void** put_void() noexcept { return reinterpret_cast<void**>(&p_); }

private:
    I* p_ = nullptr;
};

// Must outlive each interface pointer used under it. ShowShortcut declares it before its ComPtr
// locals, so they are destroyed first and Release runs while COM is still up.
class ComApartment {
public:
    // S_FALSE, meaning COM was already initialised on this thread, also passes SUCCEEDED and also
    // needs its own CoUninitialize. After a failure there is nothing to undo.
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

// Converts in two passes: the first asks for the byte count, the second fills a buffer of that
// size. The explicit length leaves the terminating null out, and the added newline means the
// length is never zero, which WideCharToMultiByte would reject.
void Print(const std::wstring& line) {
    std::wstring text = line + L"\n";
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    // Flushed line by line, so what was found so far is visible while a long wait is still
    // running.
    std::fflush(stdout);
}

// Bounds for waiting on a shared, slow machine; no result depends on how long anything took.
constexpr DWORD WindowWaitMs = 120000;
constexpr DWORD ExitWaitMs = 60000;

// Carried through EnumWindows as its LPARAM: ProcessId goes in, and Found stays null until
// MatchForm1 sees the right window.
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
    // The process id is compared as well as class and caption, so a window left by another run of
    // the same program does not count.
    if (owner == search.ProcessId && IsWindowVisible(window) &&
        std::wstring(className) == L"TForm1" && std::wstring(caption) == L"Form1") {
        search.Found = window;
        // FALSE ends the enumeration, so the first match is kept.
        return FALSE;
    }
    return TRUE;
}

int RunProgram(const std::wstring& program) {
    // C:\app\x.exe gives C:\app. The path must contain a backslash, since otherwise the whole
    // string would be taken as the folder.
    std::wstring folder = program.substr(0, program.find_last_of(L'\\'));
    // The quotes keep a path with spaces together as the child's first argument. The string is a
    // non-const local because CreateProcessW may write into the command line buffer.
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
    // The wait on the process doubles as the pause between looks: it returns early if the program
    // exits, which ends the search at once. At 50 ms a step, 120000 ms allows 2400 looks; time
    // spent enumerating is not counted.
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

    // Posted rather than sent, so a window that does not respond cannot block here; the timed wait
    // below decides instead.
    PostMessageW(search.Found, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(process.get(), ExitWaitMs) != WAIT_OBJECT_0) {
        Print(L"still running after its window was closed");
        TerminateProcess(process.get(), 1);
        return 1;
    }
    // Starts as a failure, so the result is not 0 if the exit code cannot be read.
    DWORD status = 1;
    GetExitCodeProcess(process.get(), &status);
    Print(L"exit " + std::to_wstring(status));
    return status == 0 ? 0 : 1;
}

int ShowShortcut(const std::wstring& link) {
    ComApartment apartment;
    ComPtr<IShellLinkW> shellLink;
    ComPtr<IPersistFile> file;
    // The order matters: || stops at the first failure, so each pointer is used only after the
    // call that fills it has succeeded.
    if (FAILED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                shellLink.put_void())) ||
        FAILED(shellLink->QueryInterface(IID_IPersistFile, file.put_void())) ||
        FAILED(file->Load(link.c_str(), STGM_READ))) {
        Print(L"cannot read " + link);
        return 1;
    }
    // Zeroed buffers let a field the link does not set print as an empty value after its equals
    // sign.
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

// Builds a path such as \StringFileInfo\040904b0\ProductName and copies the text out, as value
// points into the block. A missing string and an empty one both come back empty.
std::wstring VersionString(const void* block, const wchar_t* translation, const wchar_t* name) {
    std::wstring path = std::wstring(L"\\StringFileInfo\\") + translation + L"\\" + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, path.c_str(), &value, &length) || length == 0)
        return L"";
    return static_cast<const wchar_t*>(value);
}

using OwnedModule = Owned<HMODULE, FreeLibrary>;

// Stores the first name and stops. The name may be an integer id in pointer form, so it is passed
// on to FindResourceW unchanged and never read as text.
BOOL CALLBACK TakeFirstName(HMODULE, LPCWSTR, LPWSTR name, LONG_PTR param) {
    *reinterpret_cast<LPWSTR*>(param) = name;
    return FALSE;
}

// The images of a file's first icon, as "16x16x32 32x32x32 ...", from its icon group resource.
std::wstring IconSizes(const std::wstring& file) {
    // Mapped as data, so the file's resources can be read without running its code.
    OwnedModule module(LoadLibraryExW(file.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    LPWSTR group = nullptr;
    if (!module.get())
        return L"";
    EnumResourceNamesW(module.get(), MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */, TakeFirstName,
                       reinterpret_cast<LONG_PTR>(&group));
    HRSRC found = group ? FindResourceW(module.get(), group, MAKEINTRESOURCEW(14)) : nullptr;
    const auto* data =
        found ? static_cast<const BYTE*>(LockResource(LoadResource(module.get(), found))) : nullptr;
    if (!data)
        return L"";
    // GRPICONDIR: reserved, type, count (WORDs), then 14-byte entries: width, height, colours,
    // reserved (BYTEs), planes, bit count (WORDs), size (DWORD), id (WORD).
    WORD count = *reinterpret_cast<const WORD*>(data + 4);
    std::wstring sizes;
    for (WORD i = 0; i < count; ++i) {
        // The header takes 6 bytes, so entry 0 starts at offset 6 and entry 1 at 20.
        const BYTE* entry = data + 6 + 14 * i;
        // A byte cannot hold 256, so the format stores it as 0: width 0, height 0 and 32 bits
        // print as 256x256x32.
        int width = entry[0] ? entry[0] : 256;
        int height = entry[1] ? entry[1] : 256;
        WORD bits = *reinterpret_cast<const WORD*>(entry + 6);
        sizes += (i ? L" " : L"") + std::to_wstring(width) + L"x" + std::to_wstring(height) + L"x" +
                 std::to_wstring(bits);
    }
    return sizes;
}

int ShowManifest(const std::wstring& file) {
    OwnedModule module(LoadLibraryExW(file.c_str(), nullptr,
                                      LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    HRSRC found = module.get() ? FindResourceW(module.get(), MAKEINTRESOURCEW(1),
                                               MAKEINTRESOURCEW(24) /* RT_MANIFEST */)
                               : nullptr;
    const void* data = found ? LockResource(LoadResource(module.get(), found)) : nullptr;
    if (!data) {
        Print(L"no manifest in " + file);
        return 1;
    }
    // Written as raw bytes, not through Print, because the manifest is already encoded text. It
    // has no terminator to rely on, so the length comes from the resource.
    std::fwrite(data, 1, SizeofResource(module.get(), found), stdout);
    std::fflush(stdout);
    return 0;
}

int ShowVersion(const std::wstring& file) {
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeW(file.c_str(), &ignored);
    std::string block(size, '\0');
    if (size == 0 || !GetFileVersionInfoW(file.c_str(), 0, size, block.data())) {
        Print(L"no VERSIONINFO in " + file);
        return 1;
    }
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\", &value, &length) ||
        length < sizeof(VS_FIXEDFILEINFO)) {
        Print(L"no fixed file version in " + file);
        return 1;
    }
    const auto& fixed = *static_cast<const VS_FIXEDFILEINFO*>(value);
    // Each DWORD packs two parts, high word first: MS 0x00010002 and LS 0x00030004 print as
    // 1.2.3.4.
    Print(L"FileVersion=" + std::to_wstring(HIWORD(fixed.dwFileVersionMS)) + L"." +
          std::to_wstring(LOWORD(fixed.dwFileVersionMS)) + L"." +
          std::to_wstring(HIWORD(fixed.dwFileVersionLS)) + L"." +
          std::to_wstring(LOWORD(fixed.dwFileVersionLS)));

    struct Translation {
        WORD Language;
        WORD CodePage;
    };
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", &value, &length) ||
        length < sizeof(Translation)) {
        Print(L"no translation in " + file);
        return 1;
    }
    const auto& first = *static_cast<const Translation*>(value);
    wchar_t translation[16] = {};
    // The string table is named by eight hex digits, language then code page: 0x0409 and 0x04B0
    // give 040904b0. Only the first pair in the list is used.
    swprintf(translation, 16, L"%04x%04x", first.Language, first.CodePage);
    for (const wchar_t* name : {L"ProductName", L"ProductVersion", L"CompanyName"})
        Print(std::wstring(name) + L"=" + VersionString(block.data(), translation, name));

    // A file without an icon prints an empty value and still returns 0, so the caller has to
    // compare the printed text.
    Print(L"icon=" + IconSizes(file));
    return 0;
}

} // namespace

int wmain() {
    int count = 0;
    OwnedArgv argv(CommandLineToArgvW(GetCommandLineW(), &count));
    // The count includes the program's own name, so 3 means a command and one operand. It is
    // tested before argv[1] is read.
    if (argv.get() && count == 3 && std::wstring(argv.get()[1]) == L"run")
        return RunProgram(argv.get()[2]);
    if (argv.get() && count == 3 && std::wstring(argv.get()[1]) == L"shortcut")
        return ShowShortcut(argv.get()[2]);
    if (argv.get() && count == 3 && std::wstring(argv.get()[1]) == L"version")
        return ShowVersion(argv.get()[2]);
    if (argv.get() && count == 3 && std::wstring(argv.get()[1]) == L"manifest")
        return ShowManifest(argv.get()[2]);
    Print(L"usage: winpkg_check run PROGRAM | shortcut LINK | version FILE | manifest FILE");
    // Differs from the 1 that a failed check returns, so a wrong call can be told from a wrong
    // result.
    return 2;
}
