// SPDX-License-Identifier: MIT
// The toolkit-free shell: the error dialog's text, the application's title, the start-up order.
#include "ErrorText.h"
#include "Startup.h"
#include "Title.h"
#include "NumberEntry.h"
#include "RegionalFormat.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>

namespace trajectory {
namespace {

const std::string Trailer =
    "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";

TEST(ErrorDialogText, AddsOneFullStopThenTheTwoFixedLines) {
    struct Case {
        std::string message;
        std::string shown;
    } cases[] = {
        {"Division by zero", "Division by zero."},
        {"\"\" is an invalid float", "\"\" is an invalid float."},
        {"Already ends.", "Already ends."}, // no second full stop
        {"", ""},                           // nothing to end: no full stop either
        {"dots...", "dots..."},
        {"ends in a blank ", "ends in a blank ."},
        {"%s%s%d", "%s%s%d."}, // a message is data, never a format
        {std::string("a\0b", 3), std::string("a\0b.", 4)},
        {"line\nbreak", "line\nbreak."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(ErrorDialogText(c.message), c.shown + Trailer);
    }
}

TEST(ApplicationTitle, IsTheFileNameWithoutFolderAndExtension) {
    struct Case {
        const char* path;
        const char* title;
    } cases[] = {
        {"/usr/bin/trajectory", "trajectory"},
        {"trajectory", "trajectory"},
        {"./traj.bin", "traj"},
        {"/opt/a.b/c.d.e", "c.d"}, // a dot in a folder is no extension
        {"C:\\Program Files\\trajectory\\trajectory.exe", "trajectory"},
        {"C:/mixed\\sep/траектория.exe", "траектория"},
        {"/home/u/.traj", ".traj"}, // a leading dot belongs to the name
        {"/home/u/traj.", "traj"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ApplicationTitle(c.path), c.title);
    }
}

TEST(RunProgram, SetsUpNumbersBeforeTheToolkitAndReturnsItsStatus) {
    std::fesetround(FE_UPWARD);
    FormatSettings = {'x', 'y'};
    bool ran = false;
    const int status = RunProgram([&] {
        ran = true;
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(FormatSettings, ReadRegionalFormat());
        return 7;
    });
    EXPECT_TRUE(ran);
    EXPECT_EQ(status, 7);
    FormatSettings = {};
}

} // namespace
} // namespace trajectory
