// SPDX-License-Identifier: MIT
#include "Texts.h"

#include <array>
#include <cstddef>

namespace trajectory::explain {

namespace {

// Keeps a constant table of texts in two languages, picks the language from a reader's list of
// tags, and puts values into the numbered places of a text. The value of a TText is itself the
// index of its row, which holds only while rows and enum stand in the same order, so a check at
// compile time ties them together. ChooseLanguage gives the language that Text needs, and a text
// with numbered places then goes through Fill. The functions share nothing but the constant table
// and keep no state between calls.
struct TRow {
    // Read by InOrder alone: Text finds a row by its position and does not look at this.
    TText Id;
    std::string_view English;
    // Both languages use the same numbers for the same values, but may place them in another
    // order: PictureCaptionMany opens with {4} in English and with {1} in Russian. InOrder
    // compares Id only, so a change of numbers in one language must be carried to the other by
    // hand.
    std::string_view Russian;
};

// One row a text, in the order of TText. Units follow each language's own (m/s, м/с); a degree
// sign stands after its number without a space in both.
constexpr TRow Rows[] = {
    {TText::TableCaption,
     "At V0 = {1} m/s, S = {2} m, H = {3} m: each angle that passes and the nearest that do "
     "not; metres and seconds; g = {4} m/s², angles converted with π = {5}, as the calculator "
     "does.",
     "При V0 = {1} м/с, S = {2} м, H = {3} м: проходящие углы и ближайшие непроходящие; метры и "
     "секунды; g = {4} м/с², углы переведены в радианы с π = {5}, как в калькуляторе."},
    {TText::TableAngle, "Angle, °", "Угол, °"},
    {TText::TableResult, "At S", "У S"},
    {TText::TableHeightAtS, "Height at S, m", "Высота у S, м"},
    {TText::TableAboveGround, "Above the ground, m", "Над землёй, м"},
    {TText::TableBelowH, "Below H, m", "Ниже H, м"},
    {TText::TableTimeToS, "Time to S, s", "Время до S, с"},
    {TText::TableApexHeight, "Apex height, m", "Высота вершины, м"},
    {TText::TableApexDistance, "Apex distance, m", "Вершина на расстоянии, м"},
    {TText::TableFlightTime, "Time of flight, s", "Время полёта, с"},
    {TText::TableLanding, "Lands at, m", "Падает на, м"},
    {TText::TablePasses, "passes", "проходит"},
    {TText::TableBelowGround, "below the ground at S", "ниже земли у S"},
    {TText::TableAtGround, "at the ground at S", "на уровне земли у S"},
    {TText::TableAboveH, "above H at S", "выше H у S"},
    {TText::TableAtH, "at H at S", "на высоте H у S"},
    {TText::TableSpoken,
     "{1}°, {2}: height at S {3} m, margin to H {4} m; reaches S in {5} s; apex {6} m high at "
     "{7} m; flight {8} s; lands at {9} m.",
     "{1}°, {2}: высота у S {3} м, запас до H {4} м; достигает S за {5} с; вершина высотой {6} м "
     "на расстоянии {7} м; полёт {8} с; падает на {9} м."},
    {TText::TableCopy, "Copy the table", "Копировать таблицу"},
    {TText::TableCopied, "The table is copied: paste it into a spreadsheet.",
     "Таблица скопирована: вставьте её в электронную таблицу."},
    {TText::TableSave, "Save the table as CSV", "Сохранить таблицу как CSV"},
    {TText::KeysHint,
     "F6 and Shift+F6 move between the form, the picture and the table; in the picture and the "
     "table the arrow keys, Home and End choose an angle.",
     "F6 и Shift+F6 переходят между формой, рисунком и таблицей; на рисунке и в таблице угол "
     "выбирают клавиши со стрелками, Home и End."},
    {TText::Interval, "between {1}° and {2}°", "от {1}° до {2}°"},
    {TText::IntervalJoin, " and ", " и "},
    {TText::RunJoin, ", ", ", "},
    {TText::RunDash, "–", "–"},
    {TText::Passes, "Passes {1}; whole degrees {2}.", "Проходят углы {1}; целые градусы: {2}."},
    {TText::PassesAt, "Whole degrees that pass: {1}.", "Проходят целые градусы: {1}."},
    {TText::BetweenDegrees, "Angles {1} pass, but no whole degree does.",
     "Проходят углы {1}, но среди них нет ни одного целого градуса."},
    {TText::TooSlow,
     "No throw at V0 = {1} m/s reaches S = {2} m above the ground; some whole degree passes "
     "from V0 = {3} m/s (at {4}°).",
     "При V0 = {1} м/с ни один бросок не долетает до S = {2} м над землёй; целый угол проходит "
     "начиная с V0 = {3} м/с (при {4}°)."},
    {TText::TooSlowNarrow,
     "No throw at V0 = {1} m/s reaches S = {2} m above the ground; some whole degree passes "
     "only for V0 between {3} and {4} m/s (at {5}°).",
     "При V0 = {1} м/с ни один бросок не долетает до S = {2} м над землёй; целый угол проходит "
     "только при V0 от {3} до {4} м/с (при {5}°)."},
    {TText::NotThrown, "At V0 = 0 m/s the body is not thrown, so no angle passes.",
     "При V0 = 0 м/с тело не брошено, поэтому ни один угол не проходит."},
    {TText::AtZeroDistance,
     "At S = 0 m every throw is at height 0, not above the ground, so no angle passes.",
     "При S = 0 м любой бросок находится на высоте 0, а не над землёй, поэтому ни один угол не "
     "проходит."},
    {TText::BehindLaunch,
     "S = {1} m lies behind the point of launch, where no angle from 0° to 90° throws, so no "
     "angle passes.",
     "S = {1} м лежит позади точки броска, куда не летит ни один угол от 0° до 90°, поэтому ни "
     "один угол не проходит."},
    {TText::NoGap, "With H = {1} m no height is above 0 and below H, so no angle passes.",
     "При H = {1} м нет высоты выше 0 и ниже H, поэтому ни один угол не проходит."},
    {TText::Stopped,
     "The press stopped at {1}° with an overflow, before the whole degrees that would pass.",
     "Расчёт остановился на {1}° из-за переполнения, не дойдя до целых градусов, которые "
     "проходят."},
    {TText::NotRead, "No angle was tried: not every field could be read as a number.",
     "Углы не перебирались: не все поля удалось прочитать как числа."},
    {TText::PictureCaptionNone,
     "No angle passes the gap at S = {1} m, above 0 and below H = {2} m, at V0 = {3} m/s.",
     "Ни один угол не проходит промежуток при S = {1} м выше 0 и ниже H = {2} м при "
     "V0 = {3} м/с."},
    {TText::PictureCaptionOne,
     "1 angle passes the gap at S = {1} m, above 0 and below H = {2} m, at V0 = {3} m/s: {4}.",
     "Промежуток при S = {1} м выше 0 и ниже H = {2} м при V0 = {3} м/с проходит один угол: "
     "{4}."},
    {TText::PictureCaptionMany,
     "{4} angles pass the gap at S = {1} m, above 0 and below H = {2} m, at V0 = {3} m/s: {5}.",
     "Промежуток при S = {1} м выше 0 и ниже H = {2} м при V0 = {3} м/с проходят углы "
     "({4}): {5}."},
    {TText::PictureStoppedAt, " The press stopped at {1}°: {2}.",
     " Расчёт остановился на {1}°: {2}."},
    {TText::PictureStopped, " The press stopped: {2}.", " Расчёт остановился: {2}."},
    {TText::PictureNotRead, "No paths: the press stopped at {1}: {2}.",
     "Траекторий нет: расчёт остановился на поле {1}: {2}."},
    {TText::PicturePath, "{1}°: height {2} m at S = {3} m; lands at {4} m",
     "{1}°: высота {2} м при S = {3} м; падает на {4} м"},
    {TText::PictureMiss, "{1}°, does not pass: height {2} m at S = {3} m; lands at {4} m",
     "{1}°, не проходит: высота {2} м при S = {3} м; падает на {4} м"},
    {TText::PictureGap, "S = {1} m: the gap above 0 and below H = {2} m",
     "S = {1} м: промежуток выше 0 и ниже H = {2} м"},
    {TText::PictureConvention,
     "g = {1} m/s²; angles converted with π = {2}, as the calculator does.",
     "g = {1} м/с²; углы переведены в радианы с π = {2}, как в калькуляторе."},
    {TText::PictureFields, "V0 = {1} m/s, S = {2} m, H = {3} m",
     "V0 = {1} м/с, S = {2} м, H = {3} м"},
    {TText::PictureDistance, "distance, m", "расстояние, м"},
    {TText::PictureHeight, "height, m", "высота, м"},
    {TText::PictureInset, "The gap at S magnified {1} times", "Промежуток у S, увеличение ×{1}"},
    {TText::PictureHint, "Point at a path, or tap it, to read its figures.",
     "Наведите указатель на траекторию или коснитесь её, чтобы прочитать её числа."},
    {TText::PictureNoneChosen, "No angle chosen", "Угол не выбран"},
    {TText::PictureSave, "Save the picture as SVG", "Сохранить рисунок как SVG"},
    {TText::PictureSameScale, "Same scale on both axes", "Одинаковый масштаб по обеим осям"},
    {TText::PictureName, "Picture of the throws", "Рисунок бросков"},
};

// Walks the table at compile time, so a misplaced row stops the build instead of showing a wrong
// text.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < std::size(Rows); ++i) {
        // A row left out or doubled shifts all rows after it. Without the row of TableAngle (value
        // 1), Rows[1] would hold TableResult (value 2), and 2 differs from 1.
        if (static_cast<std::size_t>(Rows[i].Id) != i) {
            return false;
        }
    }
    // The loop can't notice rows missing at the very end, since those before them still match; the
    // count does. PictureName stands for the last enumerator here, so a text added after it has to
    // take its place in this line.
    return std::size(Rows) == static_cast<std::size_t>(TText::PictureName) + 1;
}
static_assert(InOrder(), "one row for every text, in the order of TText");

// Changes A to Z only and leaves every other byte as it is, so the result does not depend on the
// locale.
char Lower(char c) noexcept {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The primary language subtag of a tag, compared without case: "ru-RU" is "ru".
bool IsLanguage(std::string_view tag, std::string_view language) noexcept {
    // Without a separator this is npos, and substr then takes the whole tag, so a bare "ru" works
    // like "ru-RU" or "ru_RU". An empty tag gives an empty subtag, which matches neither language.
    const std::size_t end = tag.find_first_of("-_");
    const std::string_view primary = tag.substr(0, end);
    // Equal lengths keep "rus" from matching "ru" by its beginning, and keep language[i] within
    // bounds in the loop below.
    if (primary.size() != language.size()) {
        return false;
    }
    for (std::size_t i = 0; i < primary.size(); ++i) {
        // Only the tag's side is lowered, so the language passed in must already be in lower case.
        if (Lower(primary[i]) != language[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

TLanguage ChooseLanguage(std::span<const std::string_view> preferred) noexcept {
    // The reader's order decides, not the order of the two tests: "de", "ru-RU", "en" passes over
    // "de" and stops at Russian, while "en-GB", "ru" stops at English.
    for (const std::string_view tag : preferred) {
        if (IsLanguage(tag, "ru")) {
            return TLanguage::Russian;
        }
        if (IsLanguage(tag, "en")) {
            return TLanguage::English;
        }
    }
    // Reached for an empty list too.
    return TLanguage::English;
}

std::string_view LanguageTag(TLanguage language) noexcept {
    return language == TLanguage::Russian ? "ru" : "en";
}

// The view points into a string literal, so it stays valid for the whole run and the caller need
// not copy it.
std::string_view Text(TText text, TLanguage language) noexcept {
    // No range check is made: text must be one of the enumerators, each of which has its row by
    // the static_assert above.
    const TRow& row = Rows[static_cast<std::size_t>(text)];
    return language == TLanguage::Russian ? row.Russian : row.English;
}

// Goes over the pattern once, copying bytes and swapping in values: "between {1}° and {2}°" with
// "30" and "60" becomes "between 30° and 60°". Inserted values are not scanned again, so a "{2}"
// inside a value stays as it is. A value that the pattern doesn't mention is ignored, as the first
// is in PictureStopped, which uses only {2}.
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values) {
    std::string text;
    std::size_t size = pattern.size();
    for (const std::string_view value : values) {
        size += value.size();
    }
    // Enough for one allocation when each number occurs at most once in the pattern; with repeats
    // the string may simply grow further.
    text.reserve(size);
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        // The length is tested before pattern[i + 2] is read, so a brace near the end is safe to
        // look at. A place is exactly one digit from 1 to 9 between braces: "{0}" and "{10}" are
        // copied as ordinary text, and a pattern can take nine values at most, as many as
        // TableSpoken uses.
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            // Places count from 1 and values from 0, so {1} gives index 0.
            const auto n = static_cast<std::size_t>(pattern[i + 1] - '1');
            // With too few values the place falls through to the plain copy and stays visible in
            // the result: {3} with two values gives n = 2, which is not below 2.
            if (n < values.size()) {
                text += values.begin()[n];
                // Skips the digit and the closing brace; the loop's own step moves on from the
                // opening one.
                i += 2;
                continue;
            }
        }
        text += pattern[i];
    }
    return text;
}

} // namespace trajectory::explain
