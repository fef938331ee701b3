// SPDX-License-Identifier: MIT
// The diagnostic log in a browser: the page has no files, so the log is the browser's console,
// one console message a record. The stack is the JavaScript engine's, whose WebAssembly frames
// give the function's index and the code offset in the module.
#include "DiagnosticLogPlatform.h"

#include <emscripten/val.h>

#include <map>
#include <utility>
#include <vector>

namespace trajectory::diagnostic_log {
namespace {

using emscripten::val;

bool Opened = false;

// What the engine said of each code offset that a captured stack held: the function, when the
// module keeps its names, and its index.
std::map<std::uintptr_t, std::string> Functions;

} // namespace

// The page has one log, the console; the name it was asked for does not matter.
bool Open(const std::string& /*path*/) {
    Opened = !val::global("console").isUndefined();
    return Opened;
}

bool IsOpen() noexcept {
    return Opened;
}

void Close() noexcept {
    Opened = false;
}

void Write(std::string_view data) noexcept {
    try {
        if (!data.empty() && data.back() == '\n') {
            data.remove_suffix(1);
        }
        val::global("console").call<void>("log", std::string(data));
    } catch (...) {
        // The record is lost.
    }
}

// The optimiser inlines as it sees fit, whatever the source asks, so this function's own frames
// are found by name where the module keeps its names (the frames up to the last one of this
// function), and are counted otherwise.
int CaptureFrames(void** frames, int capacity, int skip) noexcept {
    try {
        if (capacity > MaxFrames) {
            capacity = MaxFrames;
        }
        val error = val::global("Error");
        const val limit = error["stackTraceLimit"];
        error.set("stackTraceLimit", MaxFrames + 32);
        const std::string stack = error.new_()["stack"].as<std::string>();
        error.set("stackTraceLimit", limit);
        if (Functions.size() > 4096) {
            Functions.clear();
        }
        // Lines "    at NAME (wasm://wasm/ID:wasm-function[N]:0xOFFSET)", or without a name
        // "    at wasm://wasm/ID:wasm-function[N]:0xOFFSET"; the script's own frames are left out.
        // A C++ name may hold " (" itself (a parameter that is a pointer to a function), so the
        // place's parenthesis is the last one before the function's index.
        std::vector<std::pair<std::uintptr_t, std::string>> found;
        std::size_t own = 0; // frames of this function, at the top
        for (std::size_t start = 0; start < stack.size();) {
            std::size_t end = stack.find('\n', start);
            if (end == std::string::npos) {
                end = stack.size();
            }
            const std::string_view line(stack.data() + start, end - start);
            start = end + 1;
            const std::size_t function = line.find("wasm-function[");
            const std::size_t offset = line.rfind(":0x");
            if (function == line.npos || offset == line.npos || offset < function) {
                continue;
            }
            const std::uintptr_t at = std::stoul(std::string(line.substr(offset + 3)), nullptr, 16);
            std::string name(line.substr(function, line.find(']', function) + 1 - function));
            if (const std::size_t by = line.find("at "), paren = line.rfind(" (", function);
                by != line.npos && paren != line.npos && paren > by + 3) {
                const std::string_view called = line.substr(by + 3, paren - by - 3);
                if (called.find("diagnostic_log::CaptureFrames") != called.npos) {
                    own = found.size() + 1;
                }
                name = std::string(called) + ' ' + name;
            }
            found.emplace_back(at, std::move(name));
        }
        std::size_t first = (own > 0 ? own : 1) + static_cast<std::size_t>(skip < 0 ? 0 : skip);
        int count = 0;
        for (; first < found.size() && count < capacity; ++first) {
            frames[count++] = reinterpret_cast<void*>(found[first].first);
            Functions[found[first].first] = std::move(found[first].second);
        }
        return count;
    } catch (...) {
        return 0;
    }
}

// "0xOFFSET trajectory.wasm+0xOFFSET NAME wasm-function[N]": the offset in the module's code,
// as the browser's developer tools show it.
std::string Frame(void* address) {
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::string line = Hex(at, 8) + " trajectory.wasm+" + Hex(at, 1);
    if (const auto known = Functions.find(at); known != Functions.end()) {
        line += ' ' + known->second;
    }
    return line;
}

} // namespace trajectory::diagnostic_log
