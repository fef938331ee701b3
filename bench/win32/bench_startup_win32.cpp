// SPDX-License-Identifier: MIT
// Start-up to the first painted window, and peak working set, of the Windows program against a
// bare Win32 window with the same thirteen controls, both started here in the same run and
// interleaved, so that the ratios mean something on a shared machine. Also the size of the
// program file and the DLLs it imports.
//
//   bench_startup_win32.exe PROGRAM.exe BASELINE.exe [REPETITIONS]
//
// A start ends when the process first waits for input with its queue empty (WaitForInputIdle):
// by then its window has been shown and every paint that showing it caused has been handled.
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The figures of one start: wall time up to the visible window, and the highest working set up to
// that moment.
struct TStart {
    double Milliseconds;
    double PeakKiB;
};

// Carries the process to look for into FindProcessWindow and the window out of it, as EnumWindows
// passes on only one parameter.
struct TFindWindow {
    DWORD ProcessId;
    HWND Found;
};

BOOL CALLBACK FindProcessWindow(HWND window, LPARAM lParam) {
    auto* find = reinterpret_cast<TFindWindow*>(lParam);
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    // Only a visible window without an owner counts, so hidden helper windows and owned pop-ups of
    // the same process are passed over. Returning FALSE stops the enumeration at the first match.
    if (processId == find->ProcessId && IsWindowVisible(window) != FALSE &&
        GetWindow(window, GW_OWNER) == nullptr) {
        find->Found = window;
        return FALSE;
    }
    return TRUE;
}

// Turns counter ticks into seconds: at 10,000,000 ticks a second, 25,000 ticks are 0.0025 s.
double Seconds(LONGLONG ticks) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(ticks) / static_cast<double>(frequency.QuadPart);
}

// Runs the program once: starts it, waits until it is idle and its window is found, reads its peak
// memory, then closes it. The result is filled in even when a later step failed, so it counts only
// if true is returned.
bool Start(const std::wstring& program, TStart& result) {
    // CreateProcessW may write to the command line, so it needs a buffer of its own. The quotes
    // keep a path with spaces together as one argument.
    std::wstring commandLine = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    LARGE_INTEGER before, after;
    QueryPerformanceCounter(&before);
    if (CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &process) == FALSE) {
        std::fprintf(stderr, "cannot start %ls (error %lu)\n", program.c_str(), GetLastError());
        return false;
    }
    // 0 means that the process became idle; a timeout or an error gives another value, and the
    // search for the window is then skipped.
    bool ok = WaitForInputIdle(process.hProcess, 60000) == 0;
    TFindWindow find{process.dwProcessId, nullptr};
    // Usually the first pass finds the window. If not, the search is repeated after a short sleep,
    // up to 60,000 times.
    for (int i = 0; ok && find.Found == nullptr && i < 60000; ++i) {
        EnumWindows(FindProcessWindow, reinterpret_cast<LPARAM>(&find));
        if (find.Found == nullptr) {
            Sleep(1);
        }
    }
    // The clock stops after the search, so the time includes it, for the program and the baseline
    // alike.
    QueryPerformanceCounter(&after);
    ok = ok && find.Found != nullptr;
    PROCESS_MEMORY_COUNTERS memory{};
    memory.cb = sizeof memory;
    // Read before the window is asked to close, so that nothing the shutdown allocates enters the
    // peak.
    ok = ok && GetProcessMemoryInfo(process.hProcess, &memory, sizeof memory) != FALSE;
    result = {Seconds(after.QuadPart - before.QuadPart) * 1000.0,
              static_cast<double>(memory.PeakWorkingSetSize) / 1024.0};
    if (find.Found != nullptr) {
        // Posted rather than sent, so that a program that no longer answers cannot hold up the
        // benchmark.
        PostMessageW(find.Found, WM_CLOSE, 0, 0);
    }
    // Also reached after a failure, so that no process is left to disturb the next start. One that
    // has not ended within ten seconds is terminated.
    if (WaitForSingleObject(process.hProcess, 10000) != WAIT_OBJECT_0) {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, 10000);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    if (!ok) {
        std::fprintf(stderr, "%ls: no window within a minute\n", program.c_str());
    }
    return ok;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0.0 : n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The names of the DLLs that the program file imports, read from its import directory.
std::vector<std::string> Imports(const std::vector<char>& file) {
    std::vector<std::string> names;
    // Gives a pointer into the file only when the whole range lies inside it, otherwise null.
    const auto at = [&](std::size_t offset, std::size_t size) {
        return offset + size <= file.size() ? file.data() + offset : nullptr;
    };
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(at(0, sizeof(IMAGE_DOS_HEADER)));
    if (dos == nullptr || dos->e_magic != IMAGE_DOS_SIGNATURE) {
        return names;
    }
    // The headers are read in their 32-bit form. A 64-bit image keeps its data directories at
    // another offset, so the import lookup below relies on a 32-bit program.
    const auto* nt = reinterpret_cast<const IMAGE_NT_HEADERS32*>(
        at(static_cast<std::size_t>(dos->e_lfanew), sizeof(IMAGE_NT_HEADERS32)));
    if (nt == nullptr || nt->Signature != IMAGE_NT_SIGNATURE) {
        return names;
    }
    // The section table follows the optional header, whose length is taken from the file header
    // and not from the structure's size.
    const auto* sections = reinterpret_cast<const IMAGE_SECTION_HEADER*>(
        reinterpret_cast<const char*>(&nt->OptionalHeader) + nt->FileHeader.SizeOfOptionalHeader);
    // Import entries hold addresses as loaded in memory, while the data here is laid out as on
    // disk. With a section loaded at 0x5000 and stored at 0x3200, address 0x5010 becomes offset
    // 0x3210. An address in no section gives the file size, which at() then turns into null.
    const auto offsetOf = [&](DWORD rva) -> std::size_t {
        for (WORD i = 0; i < nt->FileHeader.NumberOfSections; ++i) {
            const IMAGE_SECTION_HEADER& s = sections[i];
            if (rva >= s.VirtualAddress && rva < s.VirtualAddress + s.SizeOfRawData) {
                return rva - s.VirtualAddress + s.PointerToRawData;
            }
        }
        return file.size();
    };
    const DWORD importRva =
        nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    // Walks the descriptors, one for each DLL, until the one with no name that closes the table or
    // until the file ends.
    for (std::size_t offset = offsetOf(importRva);; offset += sizeof(IMAGE_IMPORT_DESCRIPTOR)) {
        const auto* entry = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(
            at(offset, sizeof(IMAGE_IMPORT_DESCRIPTOR)));
        if (entry == nullptr || entry->Name == 0) {
            break;
        }
        const std::size_t name = offsetOf(entry->Name);
        if (at(name, 1) == nullptr) {
            break;
        }
        // The length is bounded by the rest of the file, in case the name has no terminating zero.
        names.emplace_back(file.data() + name, strnlen(file.data() + name, file.size() - name));
    }
    return names;
}

// Binary mode keeps the bytes as they are, so that the offsets and the size hold. A file that
// cannot be opened gives an empty vector, for which Imports returns no names.
std::vector<char> ReadFile(const std::wstring& path) {
    std::ifstream in(path.c_str(), std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_startup_win32 PROGRAM.exe BASELINE.exe [REPETITIONS]\n");
        return 2;
    }
    const std::wstring program = argv[1], baseline = argv[2];
    // _wtoi gives 0 for text that is no number, so such an argument, like zero or a negative one,
    // means a single repetition.
    const int repetitions = argc > 3 ? std::max(1, _wtoi(argv[3])) : 9;
    std::vector<double> programTimes, baselineTimes, programPeaks, baselinePeaks;

    TStart start{};
    // One start of each first, unmeasured: Wine loads its DLLs into the file cache.
    if (!Start(baseline, start) || !Start(program, start)) {
        return 1;
    }
    for (int i = 0; i < repetitions; ++i) {
        // Interleaved, each going first every other time.
        for (int turn = 0; turn < 2; ++turn) {
            // Round 0 runs the program and then the baseline, round 1 the baseline and then the
            // program, so neither always gains from going second.
            const bool measureProgram = (turn == 0) == (i % 2 == 0);
            // A single failed start ends the whole run without figures, so the medians always rest
            // on the full number of repetitions.
            if (!Start(measureProgram ? program : baseline, start)) {
                return 1;
            }
            (measureProgram ? programTimes : baselineTimes).push_back(start.Milliseconds);
            (measureProgram ? programPeaks : baselinePeaks).push_back(start.PeakKiB);
        }
    }

    const double time = Median(programTimes), baseTime = Median(baselineTimes);
    const double peak = Median(programPeaks), basePeak = Median(baselinePeaks);
    constexpr double Target = 1.15;
    std::printf("medians of %d starts each, interleaved\n", repetitions);
    // Going over the target only marks the line: 240 ms against 200 ms prints a ratio of 1.200 and
    // OVER, and the exit status is still 0.
    std::printf("%-34s %10.1f ms   baseline %10.1f ms   ratio %.3f (target <= %.2f)%s\n",
                "start-up to first painted window", time, baseTime, time / baseTime, Target,
                time / baseTime <= Target ? "" : "  OVER");
    std::printf("%-34s %10.0f KiB  baseline %10.0f KiB  ratio %.3f (target <= %.2f)%s\n",
                "peak working set", peak, basePeak, peak / basePeak, Target,
                peak / basePeak <= Target ? "" : "  OVER");
    const std::vector<char> file = ReadFile(program);
    // A megabyte here is 1024 * 1024 bytes, so 1,572,864 bytes print as 1.50 MB. The size is
    // printed next to its target but not compared with it.
    std::printf("program file %zu bytes (%.2f MB, target < 2 MB); imports:", file.size(),
                static_cast<double>(file.size()) / (1024.0 * 1024.0));
    for (const std::string& name : Imports(file)) {
        std::printf(" %s", name.c_str());
    }
    std::printf("\n");
    return 0;
}
