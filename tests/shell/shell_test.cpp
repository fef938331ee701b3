// SPDX-License-Identifier: MIT
// The toolkit-free shell: the error dialog's text, the application's title, the program entry
// and the start-up order.
#include "DiagnosticLog.h"
#include "ErrorReport.h"
#include "ExpectedDialog.h"
#include "Language.h"
#include "NumberEntry.h"
#include "Press.h"
#include "RegionalFormat.h"
#include "Startup.h"
#include "Title.h"
#include "Unicode.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace trajectory {
namespace {

const std::string Trailer =
    std::string("\n\n") + expected::ClosingOk + "\n" + expected::ClosingCancel;

// What the dialog says of a message: one full stop added, then the closing text.
TEST(ErrorReport, AddsOneFullStopThenTheTwoFixedLines) {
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
        {"%s%s%d", "%s%s%d."},                 // a message is data, never a format
        {std::string("a\0b", 3), "a\u2400b."}, // a zero as its picture, never the string's end
        {"line\nbreak", "line\nbreak."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        const TErrorReport report = MakeErrorReport(Exception(c.message).Fault(), {}, {1000, 20},
                                                    [](std::u16string_view) { return 0; });
        EXPECT_EQ(Utf8FromUtf16(report.AccessibleText), c.shown + Trailer);
        EXPECT_EQ(Utf8FromUtf16(ClosingText()), Trailer);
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

TEST(ProgramEntry, TitleArgumentsAndTheLogVariableMadeOnce) {
    const TProgramEntry entry =
        ProgramEntry("C:\\Program Files\\traj\\calc.v2.exe", {"--debug-log=x", "y"});
    EXPECT_EQ(entry.Title, "calc.v2");
    EXPECT_EQ(entry.Arguments, (std::vector<std::string>{"--debug-log=x", "y"}));
    EXPECT_EQ(entry.LogVariable, "calc.v2_debuglog");
}

TEST(StartProgram, OpensTheLogAndSetsUpNumbersBeforeTheToolkitAndReturnsItsStatus) {
    std::fesetround(FE_UPWARD);
    FormatSettings = {'x', 'y'};
    bool ran = false;
    // A log in a folder that does not exist stays off; a page's log is the console.
    const TProgramEntry entry =
        ProgramEntry("/usr/bin/trajectory", {"--debug-log=/no-such-folder-here/x.log"});
    const int status = StartProgram(entry, nullptr, [&] {
        ran = true;
#if defined(__EMSCRIPTEN__)
        EXPECT_TRUE(DiagnosticLogIsOpen());
#else
        EXPECT_FALSE(DiagnosticLogIsOpen());
#endif
        EXPECT_EQ(std::fegetround(), FE_TONEAREST);
        EXPECT_EQ(FormatSettings, ReadRegionalFormat());
        return 7;
    });
    CloseDiagnosticLog();
    EXPECT_TRUE(ran);
    EXPECT_EQ(status, 7);
    FormatSettings = {};
}

// The press hands the label its text once, and a window that shows more of the press what it
// found: by the time of the append, also when an error stops it.
TEST(Press, HandsTheAppendWhatThePressFound) {
    struct Case {
        const char* edit1;
        const char* edit2;
        const char* edit3;
        std::string appended;
        const char* fault; // nullptr: no error
        TField field;      // of the fault
        int fieldsRead;
        int examined;
    } cases[] = {
        {"20", "30", "5", " 24 25 26 27 28 29 30 31 32 33 34 35 36 64 65 66", nullptr, TField::None,
         3, 91},
        {"1e155", "1e306", "1e307", "", "Floating point overflow", TField::None, 3, 90},
        {"20", "x", "5", "", "\"x\" is an invalid float", TField::Edit2, 1, 0},
        {"20", "30", "1e5000", "", "Floating point overflow", TField::Edit3, 2, 0},
        {"1e400", "30", "5", "", "Floating point overflow", TField::Edit1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.edit1);
        TPressFound found;
        int appends = 0;
        std::string appended;
        bool stoppedAtAppend = false;
        const auto press = [&] {
            ScanAndAppend(
                c.edit1, c.edit2, c.edit3,
                [&](const std::string& text) {
                    ++appends;
                    appended = text;
                    stoppedAtAppend = found.Stopped();
                },
                &found);
        };
        if (c.fault == nullptr) {
            press();
        } else {
            EXPECT_THROW(press(), Exception);
        }
        EXPECT_EQ(appends, 1);
        if (c.examined != 90) {
            EXPECT_EQ(appended, c.appended);
        }
        EXPECT_EQ(stoppedAtAppend, c.fault != nullptr);
        EXPECT_EQ(found.Fault().Message, c.fault == nullptr ? "" : c.fault);
        EXPECT_EQ(found.Fault().Field, c.field);
        EXPECT_EQ(found.Scan.FieldsRead, c.fieldsRead);
        EXPECT_EQ(found.Scan.Examined, c.examined);
        EXPECT_EQ(found.Scan.Appended.count(), c.examined == 90 ? 84U : c.appended.size() / 3);
    }
}

TEST(Press, AnnouncesWhatItAppendedOrThatNonePasses) {
    struct Case {
        const char* appended;
        bool stopped;
        const char* announced;
    } cases[] = {
        {" 24 25 26", false, "24 25 26"},
        {" 7", true, "7"}, // the angles before a fault are heard before its dialog
        {"", false, "No launch angle passes"},
        {"", true, ""}, // the dialog speaks for a press stopped before any angle
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.appended);
        EXPECT_EQ(PressAnnouncement(c.appended, c.stopped), c.announced);
    }
}

TEST(TextLanguage, CyrillicIsRussianLatinEnglishTheRestNone) {
    const std::pair<std::u16string_view, std::string_view> cases[] = {
        {u"\u0422\u0440\u0430\u043a\u0441\u0435\u043b\u044c", "ru"}, // the button
        {u"\u041d =    ", "ru"},                                     // the Cyrillic EN
        {u"Initial speed V0, in metres per second", "en"},
        {u"label8 24 25", "en"},
        {u"V0 \u043c/\u0441", "ru"}, // any Cyrillic letter makes it Russian
        {u" 24 25 26", ""},
        {u"", ""},
    };
    for (const auto& [text, language] : cases) {
        EXPECT_EQ(TextLanguage(text), language);
    }
}

} // namespace
} // namespace trajectory
