// SPDX-License-Identifier: MIT
// The picture beside the form on the page: each press's picture (drawn by the toolkit-free
// TPicture) put into the DOM, the path under the pointer (or a finger) highlighted with its
// figures beside it, the choice of one scale on both axes, the link that saves it; its words in
// the reader's language, drawn again for its width when the window's changes. To a screen
// reader the picture is a slider over the launch angles, stepped through those of the press's
// table, its value the chosen angle with its figures.
#pragma once

#include "Dom.h"
#include "Picture.h"
#include "TableView.h"
#include "Texts.h"

#include <cstdint>
#include <optional>

namespace trajectory::web {

class TPictureView {
public:
    // Finds the picture's elements in the page's markup and listens to the pointer on it; a
    // page without them shows no picture. The table is told the angle of each path highlighted
    // from the picture itself (-1: none), to mark its row.
    explicit TPictureView(TTableView& table);
    TPictureView(const TPictureView&) = delete;
    TPictureView& operator=(const TPictureView&) = delete;

    // Draws what a press found, at the width that the page gives the picture now.
    void Show(const TPressFound& press);

    // Highlights the path of an angle with its figures (-1, or an angle not drawn: none), and
    // makes the angle the slider's value, said with the figures of the table's chosen row (the
    // table marks the angle first).
    void HighlightAngle(std::int32_t angle);

    // The language of the reader, from the browser's languages.
    explain::TLanguage ReaderLanguage() const noexcept { return Language; }

    // What the browser calls, through the program's one way in: the pointer moved or went down
    // on the picture or its inset, left it, went down anywhere on the page, the save link
    // clicked, and the window resized.
    void PointerMoved(const dom::TEvent& event);
    void PointerLeft(const dom::TEvent& event);
    void PointerDown(const dom::TEvent& event);
    void SaveClicked(const dom::TEvent& event);
    // The drawing laid out at a new width (or, where the browser cannot watch it, the window
    // resized).
    void Resized(const dom::TEvent& event);
    void SameScaleChanged(const dom::TEvent& event);

private:
    // tell: whether the table is told (not when the choice came from it).
    void Highlight(int path, bool tell = true);
    // The highlighted path's figures beside a point of the page's viewport, above it by `above`
    // pixels (a finger's breadth for a finger); at the path's height at S without a point.
    void PlaceTip(double x, double y, double above);
    void PlaceTipAtGap();
    // The slider's value: the angle chosen, or none (-1).
    void SetValue(std::int32_t angle);
    void Save();
    // Drawn again for the same press (a new width, a new scale), the chosen angle kept.
    void Redraw();
    // The index into the picture's paths of an angle's path; -1 where none is drawn.
    int PathOf(std::int32_t angle) const;
    void Draw();
    picture::TPictureStyle Style() const;

    TTableView& Table;
    dom::TElement Area;
    dom::TElement Drawing;
    dom::TElement Inset; // the gap magnified, where the picture needs it
    dom::TElement Caption;
    dom::TElement Window; // the press in a sentence: the passing angles, or why none pass
    dom::TElement Readout;
    dom::TElement Tip; // the highlighted path's figures, beside the pointer
    dom::TElement SaveLink;
    dom::TElement SameScale;            // the choice of a metre as long across as up
    std::optional<TPressFound> Pressed; // what the picture shows, drawn again for a file
    std::optional<picture::TPicture> Picture;
    double Width = 0;      // the picture's, as drawn
    double LaidOut = 0;    // the drawing's width as the browser last laid it out; 0: not known
    bool Observed = false; // whether the browser reports the drawing's new widths
    int Hot = -1;
    std::int32_t First = -1;  // the angle of the table's first row, where the steps begin
    std::int32_t Chosen = -1; // the slider's value
    explain::TLanguage Language = explain::TLanguage::English; // the reader's
};

} // namespace trajectory::web
