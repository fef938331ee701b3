// SPDX-License-Identifier: MIT
// The diagnostic log: which file it names, how a record looks, where its trace is taken, and
// that a log that cannot be used changes nothing.
#include "DiagnosticLog.h"
#include "ErrorGuard.h"
#include "Errors.h"

#include <gtest/gtest.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/val.h>
#elif !defined(_WIN32)
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace trajectory {

// Outside the unnamed namespace, so that the test program exports their names to the trace.
[[gnu::noinline]] void RaiseDeepInside(const char* message) {
    throw EConvertError(message);
}

// Raises an error in a handler that the error guard runs, as the window does; the guard writes
// the record.
[[gnu::noinline]] void LogWhereCaught(const char* message) {
    TErrorGuard guard;
    guard.Run(
        TEvent::Press, [message] { RaiseDeepInside(message); },
        [](const TFault&) noexcept { return TDialogAnswer::Ok; }, [] {});
}

namespace {

TEST(DiagnosticLogPath, LastOptionElseTheEnvironment) {
    struct Case {
        std::vector<std::string> arguments;
        const char* environment;
        const char* path;
    } cases[] = {
        {{}, nullptr, ""},
        {{}, "/tmp/env.log", "/tmp/env.log"},
        {{"--debug-log=/tmp/a.log"}, "/tmp/env.log", "/tmp/a.log"},
        {{"--debug-log=a", "x", "--debug-log=b", "y"}, nullptr, "b"}, // the last one counts
        {{"--debug-log=a", "--debug-log="}, "/tmp/env.log", ""},      // an empty last one too
        {{"--debug-log", "/tmp/a.log"}, nullptr, ""},                 // no "=": not the option
        {{"-debug-log=a", "x--debug-log=b", "--Debug-log=c"}, "e", "e"},
        {{"--debug-log==a"}, nullptr, "=a"},
        {{std::string("--debug-log=\xd0\xbb\xd0\xbe\xd0\xb3")},
         nullptr,
         "\xd0\xbb\xd0\xbe\xd0\xb3"},
        {{}, "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(DiagnosticLogPath(c.arguments, c.environment), c.path);
    }
    EXPECT_EQ(DiagnosticLogVariable("trajectory"), "trajectory_debuglog");
    EXPECT_EQ(DiagnosticLogVariable("traj"), "traj_debuglog");
}

TEST(EscapeLogMessage, KeepsEveryByteOnOneLine) {
    struct Case {
        std::string message;
        std::string written;
    } cases[] = {
        {"\"20 m\" is an invalid float", "\"20 m\" is an invalid float"},
        {"", ""},
        {"a\nb\r\nc\td", "a\\nb\\r\\nc\\td"},
        {"back\\slash \\n", "back\\\\slash \\\\n"}, // a typed "\n" stays apart from a line break
        {std::string("zero\0byte", 9), "zero\\x00byte"},
        {"\x01\x1f\x7f", "\\x01\\x1F\\x7F"},
        {"\xd0\xb4\xd0\xb2\xd0\xb0 \xe2\x80\xa6 \xf0\x9f\x99\x82",
         "\xd0\xb4\xd0\xb2\xd0\xb0 \xe2\x80\xa6 \xf0\x9f\x99\x82"},
        {"\xc2\xa0", "\xc2\xa0"},                              // no-break space is text
        {"\xc2\x85\xc2\x9b", "\\xC2\\x85\\xC2\\x9B"},          // C1 controls are not
        {"\xff\xfe\x80", "\\xFF\\xFE\\x80"},                   // not UTF-8
        {"\xd0", "\\xD0"},                                     // cut short
        {"\xc0\xaf\xe0\x80\xaf", "\\xC0\\xAF\\xE0\\x80\\xAF"}, // overlong
        {"\xed\xa0\x80", "\\xED\\xA0\\x80"},                   // a surrogate
        {"\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},          // beyond U+10FFFF
        {"%s%n", "%s%n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_EQ(EscapeLogMessage(c.message), c.written);
    }
}

// A path from UTF-8, as the log takes it on every system.
std::filesystem::path Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

[[maybe_unused]] std::string ReadFile(const std::string& path) { // the log in a file
    std::ifstream file(Path(path), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

#if defined(__EMSCRIPTEN__)

// In a browser the log is the console, one message a record, whatever name it was asked by.
TEST(DiagnosticLogConsole, OneMessageARecordWithTheTraceOfItsRaise) {
    using emscripten::val;
    val console = val::global("console");
    const val log = console["log"];
    val records = val::array();
    const val collect =
        val::global("Function")
            .new_(std::string("records"), std::string("return (m) => { records.push(m); };"));
    console.set("log", collect(records));
    OpenDiagnosticLog({"--debug-log=console"}, nullptr);
    const bool opened = DiagnosticLogIsOpen();
    LogWhereCaught("\"1\n2\" is an invalid float");
    LogWhereCaught("Division by zero");
    CloseDiagnosticLog();
    console.set("log", log);
    EXPECT_EQ(OnRaise, nullptr);
    ASSERT_TRUE(opened);

    ASSERT_EQ(records["length"].as<int>(), 2);
    const std::vector<std::string> lines = Lines(records[0].as<std::string>());
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[0], "TApplication.HandleException \"1\\n2\" is an invalid float");
    std::string trace;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        EXPECT_EQ(lines[i].rfind("  #" + std::to_string(i - 1) + " 0x", 0), 0u) << lines[i];
        trace += lines[i] + "\n";
    }
    // Each frame names its function whole, though a name may hold parentheses of its own (a
    // parameter that is a pointer to a function).
    for (std::size_t i = 1; i < lines.size(); ++i) {
        int depth = 0;
        int lowest = 0;
        for (const char c : lines[i]) {
            depth += c == '(' ? 1 : c == ')' ? -1 : 0;
            lowest = std::min(lowest, depth);
        }
        EXPECT_TRUE(depth == 0 && lowest == 0) << lines[i];
    }
    // The trace begins where the error was raised: in the error's constructor, the base class's
    // and then EConvertError's, where the optimiser kept them apart, or else in the function that
    // raises it, into which it inlined them (and which it may have inlined into its own caller
    // in turn); it goes on to where the error was caught.
    std::size_t raised = 1;
    while (raised + 1 < lines.size() &&
           lines[raised].find("Exception::Exception") != std::string::npos) {
        ++raised;
    }
    EXPECT_TRUE(lines[raised].find("EConvertError") != std::string::npos ||
                lines[raised].find("RaiseDeepInside") != std::string::npos)
        << trace;
    std::size_t caught = raised + 1;
    while (caught < lines.size() && lines[caught].find("LogWhereCaught") == std::string::npos) {
        ++caught;
    }
    EXPECT_LT(caught, lines.size()) << trace;
    EXPECT_EQ(trace.find("CaptureFrames"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("TakeRaisedTrace"), std::string::npos) << trace;
    EXPECT_EQ(Lines(records[1].as<std::string>())[0],
              "TApplication.HandleException Division by zero");
}

TEST(DiagnosticLogConsole, OffUnlessAskedFor) {
    OpenDiagnosticLog({}, nullptr);
    EXPECT_FALSE(DiagnosticLogIsOpen());
    EXPECT_EQ(OnRaise, nullptr);
}

#else

// Each test gets its own folder and leaves the log closed.
class DiagnosticLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto folder = std::filesystem::temp_directory_path() /
                            ("trajectory-log-" + std::to_string(std::random_device()()));
        ASSERT_TRUE(std::filesystem::create_directory(folder));
        const std::u8string utf8 = folder.generic_u8string();
        Folder.assign(utf8.begin(), utf8.end());
    }
    void TearDown() override {
        CloseDiagnosticLog();
        EXPECT_EQ(OnRaise, nullptr);
        std::filesystem::remove_all(Path(Folder));
    }
    std::string Folder; // UTF-8, with "/" between names
};

TEST_F(DiagnosticLogTest, AppendsOneRecordPerErrorWithTheTraceOfItsRaise) {
    const std::string path =
        Folder + "/\xd0\xb6\xd1\x83\xd1\x80\xd0\xbd\xd0\xb0\xd0\xbb trajectory.log";
    { std::ofstream(Path(path), std::ios::binary) << "earlier line\n"; }
    EXPECT_EQ(OnRaise, nullptr);
    OpenDiagnosticLog({"--debug-log=" + path}, nullptr);
    ASSERT_TRUE(DiagnosticLogIsOpen());
    EXPECT_NE(OnRaise, nullptr);

    LogWhereCaught("\"1\n2\" is an invalid float");
    LogWhereCaught("Division by zero");

    const std::vector<std::string> lines = Lines(ReadFile(path));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "earlier line"); // appended, not replaced
    EXPECT_EQ(lines[1], "TApplication.HandleException \"1\\n2\" is an invalid float");
    // The trace follows, one indented frame a line, and begins where the error was raised.
    std::size_t next = 2;
    std::string trace;
    while (next < lines.size() && lines[next].rfind("  #", 0) == 0) {
        trace += lines[next++] + "\n";
    }
    ASSERT_LT(next, lines.size());
    EXPECT_EQ(lines[next], "TApplication.HandleException Division by zero");
    EXPECT_NE(trace.find("  #0 0x"), std::string::npos) << trace;
#ifdef _WIN32
    EXPECT_NE(trace.find(" shell_tests.exe+0x"), std::string::npos) << trace;
#else
    const std::size_t raised = trace.find("RaiseDeepInside");
    const std::size_t caught = trace.find("LogWhereCaught");
    EXPECT_NE(raised, std::string::npos) << trace;
    EXPECT_LT(raised, caught) << trace;
    EXPECT_EQ(trace.find("TakeRaisedTrace"), std::string::npos) << trace;
    EXPECT_EQ(trace.find("CaptureFrames"), std::string::npos) << trace;
#endif
}

TEST_F(DiagnosticLogTest, AnErrorFromElsewhereIsTracedWhereItIsCaught) {
    const std::string path = Folder + "/other.log";
    OpenDiagnosticLog({}, path.c_str()); // the environment variable's value
    LogWhereCaught("first");             // leaves a raise trace behind
    TErrorGuard guard;
    guard.Run(
        TEvent::Press, [] { throw std::runtime_error("not ours"); },
        [](const TFault&) noexcept { return TDialogAnswer::Ok; }, [] {});

    // An error whose trace is no longer the last one taken is traced where it is logged too.
    unsigned stale = 0;
    try {
        RaiseDeepInside("kept");
    } catch (const Exception& error) {
        stale = error.Trace();
    }
    EXPECT_NE(stale, 0u);
    LogWhereCaught("later"); // takes the next trace
    LogHandledException("stale", stale);

    const std::string text = ReadFile(path);
    for (const char* message : {"not ours", "stale"}) {
        SCOPED_TRACE(message);
        const std::string line = std::string("TApplication.HandleException ") + message + '\n';
        const std::size_t record = text.find(line);
        ASSERT_NE(record, std::string::npos) << text;
        std::string trace = text.substr(record + line.size());
        trace = trace.substr(0, trace.find("TApplication.HandleException"));
#ifndef _WIN32
        EXPECT_EQ(trace.find("RaiseDeepInside"), std::string::npos) << trace;
#endif
        EXPECT_EQ(trace.rfind("  #0 0x", 0), 0u) << trace;
    }
}

TEST_F(DiagnosticLogTest, OffUnlessAskedForAndWhenItCannotBeOpened) {
    const std::string missing = Folder + "/no such folder/trajectory.log";
    const std::string directory = Folder;
    const std::string unused = Folder + "/x.log";
    for (const auto& [arguments, environment] :
         std::vector<std::pair<std::vector<std::string>, const char*>>{
             {{}, nullptr},
             {{"--debug-log=" + missing}, nullptr},
             {{}, missing.c_str()},
             {{"--debug-log=" + directory}, nullptr},
             {{"--debug-log="}, unused.c_str()},
         }) {
        OpenDiagnosticLog(arguments, environment);
        EXPECT_FALSE(DiagnosticLogIsOpen());
        EXPECT_EQ(OnRaise, nullptr);
        LogWhereCaught("nothing is written");
    }
    EXPECT_FALSE(std::filesystem::exists(Path(Folder + "/no such folder")));
    EXPECT_FALSE(std::filesystem::exists(Path(unused)));
}

#ifndef _WIN32
TEST_F(DiagnosticLogTest, APipeWithoutReaderNeitherBlocksNorEndsTheProgram) {
    const std::string fifo = Folder + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    OpenDiagnosticLog({"--debug-log=" + fifo}, nullptr); // no reader: not opened, not waited on
    EXPECT_FALSE(DiagnosticLogIsOpen());

    // A reader that goes away after the log is open: the writes fail, SIGPIPE does not end us.
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    OpenDiagnosticLog({"--debug-log=" + fifo}, nullptr);
    ASSERT_TRUE(DiagnosticLogIsOpen());
    close(reader);
    LogWhereCaught("into a closed pipe");
    LogWhereCaught("and again");
    SUCCEED();
}

TEST_F(DiagnosticLogTest, AFullPipeDropsTheRecordInsteadOfWaiting) {
    const std::string fifo = Folder + "/pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    OpenDiagnosticLog({"--debug-log=" + fifo}, nullptr);
    ASSERT_TRUE(DiagnosticLogIsOpen());
    const std::string big(100'000, 'x'); // more than a pipe holds
    for (int i = 0; i < 20; ++i) {
        LogWhereCaught(big.c_str()); // returns although nobody reads
    }
    close(reader);
}
#endif

#endif // the log in a file

} // namespace
} // namespace trajectory
