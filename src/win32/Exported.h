// SPDX-License-Identifier: MIT
// Functions looked up at run time: those of newer Windows than the program's oldest, and those
// of a library that only some runs need.
#pragma once

#include <windows.h>

#include <string>

namespace trajectory::win32 {

// The function `name` that `module` exports, as a Function (a function pointer type), or nullptr
// where the module or the function is missing.
template <class Function> Function Exported(HMODULE module, const char* name) noexcept {
    if (module == nullptr) {
        return nullptr;
    }
    // Through void (*)(), which converts to any function pointer type without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// The system library `name` ("uxtheme.dll"), the one already loaded or else loaded from the
// system folder only, never from the program's or the current folder; nullptr where it is
// missing. A library once loaded stays loaded for the rest of the run.
inline HMODULE SystemLibrary(const wchar_t* name) {
    if (const HMODULE loaded = GetModuleHandleW(name); loaded != nullptr) {
        return loaded;
    }
    const HMODULE module = LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (module != nullptr || GetLastError() != ERROR_INVALID_PARAMETER) {
        return module;
    }
    // A Windows without the search flags: load it by its full path in the system folder.
    wchar_t folder[MAX_PATH];
    const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return nullptr;
    }
    return LoadLibraryW((std::wstring(folder, length) + L"\\" + name).c_str());
}

} // namespace trajectory::win32
