// SPDX-License-Identifier: MIT
// The words that explain a press, in each language the explanations are written in: one table,
// one row a text in every language, so that a text is translated where it is written and no
// sentence is put together from literals elsewhere.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

namespace trajectory::explain {

enum class TLanguage : std::uint8_t { English, Russian };

// The language of the explanations for a reader whose preferred languages are given in order
// (BCP 47 tags, as a browser lists them): the first of them that is Russian ("ru", "ru-RU") or
// English decides; English when none is either.
TLanguage ChooseLanguage(std::span<const std::string_view> preferred) noexcept;

// The tag that a text of the language is marked with: "en", "ru".
std::string_view LanguageTag(TLanguage language) noexcept;

enum class TText : std::uint8_t {
    // The table of a press: its caption, the header of each column, a path's result at S, the
    // figures of a row said in a sentence, and what the table offers
    TableCaption, // {1}: V0; {2}: S; {3}: H; {4}: g; {5}: pi
    TableAngle,
    TableResult,
    TableHeightAtS,
    TableAboveGround,
    TableBelowH,
    TableTimeToS,
    TableApexHeight,
    TableApexDistance,
    TableFlightTime,
    TableLanding,
    TablePasses,
    TableBelowGround,
    TableAtGround,
    TableAboveH,
    TableAtH,
    TableSpoken, // {1}: the angle; {2}: its result; {3}: height at S; {4}: margin to H; {5}: time
                 // to S; {6}, {7}: apex height and distance; {8}: time of flight; {9}: landing
    TableCopy,
    TableCopied,
    TableSave,
    KeysHint,
    // A press explained
    Interval,       // {1}, {2}: the ends of an open interval of angles
    IntervalJoin,   // between two intervals
    RunJoin,        // between two runs of whole degrees
    RunDash,        // between the first and the last degree of a run
    Passes,         // {1}: the intervals; {2}: the runs of whole degrees
    PassesAt,       // {1}: the runs of whole degrees, where the real angles lie on a bound
    BetweenDegrees, // {1}: the intervals
    TooSlow,        // {1}: V0; {2}: S; {3}: the least speed; {4}: its angle
    TooSlowNarrow,  // {1}: V0; {2}: S; {3}, {4}: the speeds between which; {5}: the angle
    NotThrown,
    AtZeroDistance,
    BehindLaunch, // {1}: S
    NoGap,        // {1}: H
    Stopped,      // {1}: the angle at which the press stopped
    NotRead,
    // The picture of a press
    PictureCaptionNone, // {1}: S; {2}: H; {3}: V0
    PictureCaptionOne,  // {1}: S; {2}: H; {3}: V0; {4}: the angle
    PictureCaptionMany, // {1}: S; {2}: H; {3}: V0; {4}: how many; {5}: the runs of angles
    PictureStoppedAt,   // {1}: the angle at which the press stopped; {2}: why
    PictureStopped,     // {2}: why (after 90°)
    PictureNotRead,     // {1}: the field that stopped the press; {2}: why
    PicturePath,        // {1}: the angle; {2}: its height at S; {3}: S; {4}: where it lands
    PictureMiss,        // the same, of an angle that does not pass
    PictureGap,         // {1}: S; {2}: H
    PictureConvention,  // {1}: g; {2}: pi
    PictureFields,      // {1}: V0; {2}: S; {3}: H
    PictureDistance,
    PictureHeight,
    PictureInset, // {1}: how many times the inset magnifies
    PictureHint,
    PictureNoneChosen, // the picture's value as a slider before an angle is chosen
    PictureSave,
    PictureSameScale,
    PictureName,
};

// A text of the table in a language.
std::string_view Text(TText text, TLanguage language) noexcept;

// A text with each {n} replaced by the n-th of the values (from 1).
std::string Fill(std::string_view pattern, std::initializer_list<std::string_view> values);

} // namespace trajectory::explain
