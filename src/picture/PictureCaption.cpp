// SPDX-License-Identifier: MIT
#include "PictureCaption.h"

#include "PictureAxes.h"
#include "PictureText.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace trajectory::picture {

namespace {

// A message as the caption quotes it: at most 80 bytes, cut between characters, with an ellipsis
// where it was cut (a field's text can be megabytes long).
std::string Shortened(std::string_view message) {
    // Counts the message's own bytes; the ellipsis comes on top of them.
    constexpr std::size_t Most = 80;
    if (message.size() <= Most) {
        return std::string(message);
    }
    std::size_t end = Most;
    // In UTF-8 the bytes after a character's first have the form 10xxxxxx. If the first byte to be
    // dropped is one, the cut would split a character, so it moves back to that character's start:
    // with a three-byte character at bytes 79 to 81, end goes from 80 to 79 and the character is
    // dropped whole.
    while (end > 0 && (static_cast<unsigned char>(message[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(message.substr(0, end)) + "…";
}

// Joins neighbouring angles into runs: with 30, 31, 32 and 45 set, the text has two parts, 30 to
// 32 with a dash between, then 45 alone. It is empty when no angle is set.
std::string Runs(const TScanRecord& scan) {
    std::string text;
    for (std::int32_t a = 0; a <= 90; ++a) {
        if (!scan.Appended.test(static_cast<std::size_t>(a))) {
            continue;
        }
        std::int32_t b = a;
        // The bound is tested first, so that the angle after 90 is never asked for.
        while (b < 90 && scan.Appended.test(static_cast<std::size_t>(b + 1))) {
            ++b;
        }
        text += (text.empty() ? "" : ", ") + Degrees(a) + (b > a ? "–" + Degrees(b) : "");
        // Continues after the run; the loop's own step then passes to b + 1, which is not set or
        // is past 90.
        a = b;
    }
    return text;
}

} // namespace

std::string CaptionOf(const TPressFound& press, char decimal, explain::TLanguage language) {
    using explain::TText;
    const TScanRecord& scan = press.Scan;
    const std::string fault = press.Stopped() ? Shortened(press.Fault().Message) : std::string();
    // The fields are read in the order V0, S, H, so the number read is also the index of the first
    // one missing. The scan's numbers are not used in this case.
    if (scan.FieldsRead < 3) {
        const char* const fields[] = {"V0", "S", "H"};
        return explain::Fill(explain::Text(TText::PictureNotRead, language),
                             {fields[scan.FieldsRead], fault});
    }
    const auto count = static_cast<std::int32_t>(scan.Appended.count());
    const TText pattern = count == 0   ? TText::PictureCaptionNone
                          : count == 1 ? TText::PictureCaptionOne
                                       : TText::PictureCaptionMany;
    const std::string runs = Runs(scan);
    // The fourth value depends on the count: for a single angle the angle itself, otherwise how
    // many there are.
    std::string caption = explain::Fill(explain::Text(pattern, language),
                                        {NumberText(scan.S, decimal), NumberText(scan.H, decimal),
                                         NumberText(scan.V0, decimal),
                                         count == 1 ? runs : std::to_string(count), runs});
    if (press.Stopped()) {
        // An Examined of at most 90 is still an angle of the scan and selects the text for a stop
        // at an angle; past 90 the other text is used.
        caption += explain::Fill(
            explain::Text(scan.Examined <= 90 ? TText::PictureStoppedAt : TText::PictureStopped,
                          language),
            {std::to_string(scan.Examined), fault});
    }
    return caption;
}

void WrittenNotes(TMarkup& svg, const TScanRecord& scan, std::string_view caption,
                  std::string_view convention, char decimal, explain::TLanguage language,
                  double top) {
    constexpr double Left = 12;
    constexpr double Line = 16;
    constexpr std::size_t Characters = 88; // of 12 pixels' text, within the file's width
    constexpr std::size_t CaptionLines = 5;
    svg << "<g id=\"PictureNotes\" fill=\"" << Ink << "\" font-size=\"12\">";
    double y = top + Line;
    // Holds y by reference, so each call writes one line and moves the next one down by 16 pixels.
    // The order of the calls is the order on the picture.
    struct TLine {
        TMarkup& Svg;
        double& Y;
        [[gnu::noinline]] void operator()(std::string_view text) const {
            Svg << "<tspan x=\"" << Pixels{Left} << "\" y=\"" << Pixels{Y} << "\">"
                << XmlEscaped(text) << "</tspan>";
            Y += Line;
        }
    };
    const TLine line{svg, y};
    if (scan.FieldsRead > 0) {
        // The fields read: as many parts of the sentence that names all three, each with its
        // number.
        const std::string_view all = explain::Text(explain::TText::PictureFields, language);
        const double values[] = {scan.V0, scan.S, scan.H};
        std::string fields;
        std::size_t from = 0;
        for (int i = 0; i < scan.FieldsRead; ++i) {
            // Cuts the sentence after each ", " and gives the third part the rest. Every
            // language's text therefore needs two such separators before its last field, and the
            // fields in the order of values.
            const std::size_t to = i == 2 ? all.size() : all.find(", ", from) + 2;
            const std::string number = NumberText(values[i], decimal);
            // The number is passed three times so that the part's placeholder finds it, whichever
            // of the three it is.
            fields += explain::Fill(all.substr(from, to - from), {number, number, number});
            from = to;
        }
        // With one or two fields read, the last part still ends in its separator.
        if (fields.ends_with(", ")) {
            fields.resize(fields.size() - 2);
        }
        svg << "<text>";
        line(fields);
        svg << "</text>";
    }
    svg << "<text id=\"PictureNotesCaption\">";
    const std::vector<std::string_view> lines = WrappedLines(caption, Characters);
    for (std::size_t i = 0; i < lines.size() && i < CaptionLines; ++i) {
        line(lines[i]);
        // Goes in before the 8 characters of "</tspan>", so it must come right after line() has
        // written them, with nothing in between.
        if (i + 1 == CaptionLines && lines.size() > CaptionLines) {
            // The line cut short: its ellipsis inside its tspan.
            svg.Text.insert(svg.Text.size() - 8, "…");
        }
    }
    // Closes the caption's text first, so that the convention isn't read as part of the caption.
    svg << "</text><text>";
    line(convention);
    svg << "</text></g>";
}

} // namespace trajectory::picture
