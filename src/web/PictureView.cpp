// SPDX-License-Identifier: MIT
#include "PictureView.h"

#include "Controls.h"
#include "Explain.h"
#include "NumberEntry.h"
#include "PressTable.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace trajectory::web {

using picture::PathId;
using picture::TPicture;
using picture::TPoint;

using explain::TText;

namespace {

// The language of the explanations, from the browser's languages (most preferred first).
explain::TLanguage ReadersLanguage() {
    const std::vector<std::string> tags = dom::BrowserLanguages();
    const std::vector<std::string_view> views(tags.begin(), tags.end());
    return explain::ChooseLanguage(views);
}

} // namespace

TPictureView::TPictureView(TTableView& table)
    : Table(table), Area(dom::ElementById("PictureArea")),
      Drawing(dom::ElementById("PictureDrawing")), Inset(dom::ElementById("PictureInset")),
      Caption(dom::ElementById("PictureCaption")), Window(dom::ElementById("PictureWindow")),
      Readout(dom::ElementById("PictureReadout")), Tip(dom::ElementById("PictureTip")),
      SaveLink(dom::ElementById("PictureSave")), SameScale(dom::ElementById("PictureSameScale")) {
    // A copy of the page without the picture (for a worksheet, or a benchmark's baseline)
    // works as a form alone.
    if (!Area.Exists()) {
        return;
    }
    // The picture's words, in the reader's language and marked with it.
    Language = ReadersLanguage();
    const auto text = [this](TText t) { return std::string(explain::Text(t, Language)); };
    Area.SetAttribute("lang", std::string(explain::LanguageTag(Language)));
    Area.SetAttribute("aria-label", text(TText::PictureName));
    SaveLink.SetText(text(TText::PictureSave));
    dom::ElementById("PictureSameScaleText").SetText(text(TText::PictureSameScale));
    for (const dom::TElement& drawing : {Drawing, Inset}) {
        Listen(drawing, "pointermove", THandler::PicturePointerMoved);
        Listen(drawing, "pointerdown", THandler::PicturePointerMoved);
        Listen(drawing, "pointerleave", THandler::PicturePointerLeft);
    }
    Listen(dom::Document(), "pointerdown", THandler::PagePointerDown);
    Listen(SaveLink, "click", THandler::PictureSaveClicked);
    Listen(SameScale, "change", THandler::PictureSameScaleChanged);
    // The drawing's width as the browser lays it out, whatever changes it (the window's width,
    // a scroll bar that the page's new length brings), from an empty line as wide as the drawing
    // (whose own height changes as it is drawn again); where it cannot say, the window's.
    const dom::TElement ruler = dom::ElementById("PictureRuler");
    Observed = ruler.Exists() && ObserveSize(ruler, THandler::PictureResized);
    if (!Observed) {
        Listen(dom::Window(), "resize", THandler::PictureResized);
    }
}

void TPictureView::Show(const TPressFound& press) {
    if (!Area.Exists()) {
        return;
    }
    Area.SetFlag("hidden", false);
    Pressed = press;
    Draw();
}

// The reader's language, and the scale that the reader chose.
picture::TPictureStyle TPictureView::Style() const {
    return {Language, SameScale.Flag("checked")};
}

// Drawn at the width it is shown at, so that its texts keep their size, and again at its new
// width when that changes. The width is the one the browser reported as it last laid the drawing
// out: measured here, in the middle of a press's changes to the page, it would have the browser
// lay out the page for it first. Only the area's first showing, or a browser that reports no
// widths, measures.
void TPictureView::Draw() {
    if (!Observed || !(LaidOut > 0)) {
        LaidOut = Drawing.Number("clientWidth");
    }
    Width = std::max(240.0, LaidOut);
    const double height = std::clamp(Width * 0.62, 220.0, 640.0);
    Tip.SetFlag("hidden", true);
    std::optional<TPicture> shown = std::move(Picture);
    Picture.emplace(*Pressed, Width, height, FormatSettings.DecimalSeparator, Style());
    Picture->DrawInset(*Pressed, FormatSettings.DecimalSeparator, Style());
    // The same drawing again (the same fields pressed again) stays as the page holds it, but
    // for its highlight, which a new drawing starts without.
    if (shown && shown->Svg() == Picture->Svg() && shown->InsetSvg() == Picture->InsetSvg()) {
        Highlight(-1, false);
    } else {
        Hot = -1;
        Drawing.SetMarkup(Picture->Svg());
        Inset.SetMarkup(Picture->InsetSvg());
        Inset.SetFlag("hidden", Picture->InsetSvg().empty());
    }
    Caption.ShowText(Picture->Caption());
    const explain::TSentence sentence =
        explain::ExplainPress(Pressed->Scan, Language, FormatSettings.DecimalSeparator);
    Window.ShowText(sentence.Text);
    if (Window.String("lang") != sentence.Language) {
        Window.Set("lang", std::string(sentence.Language));
    }
    dom::ElementById("PictureConvention").ShowText(Picture->Convention());
    Readout.ShowText(Picture->Paths().empty()
                         ? std::string()
                         : std::string(explain::Text(TText::PictureHint, Language)));
    // A slider over the launch angles, 0° to 90°, stepped through those of the table, which
    // screen readers operate in their focus mode, passing it the arrow keys; a picture without
    // any, an image named by its caption, which the keyboard passes by.
    const std::vector<explain::TShownAngle> angles = explain::ShownAngles(Pressed->Scan);
    if (angles.empty()) {
        First = -1;
        Drawing.SetAttribute("role", "img");
        Drawing.RemoveAttribute("tabindex");
        for (const char* name :
             {"aria-valuemin", "aria-valuemax", "aria-valuenow", "aria-valuetext"}) {
            Drawing.RemoveAttribute(name);
        }
        return;
    }
    First = angles.front().Angle;
    Drawing.SetAttribute("role", "slider");
    Drawing.SetAttribute("tabindex", "0");
    Drawing.SetAttribute("aria-valuemin", "0");
    Drawing.SetAttribute("aria-valuemax", "90");
    SetValue(-1);
}

// The value said where the slider has the focus: the chosen angle's figures, once, as a native
// slider's value is said when it changes; none chosen, the table's first angle, said as none.
void TPictureView::SetValue(std::int32_t angle) {
    Chosen = angle;
    if (First < 0) {
        return;
    }
    Drawing.SetAttribute("aria-valuenow", std::to_string(angle >= 0 ? angle : First));
    Drawing.SetAttribute("aria-valuetext",
                         angle >= 0
                             ? Table.Spoken().Text
                             : std::string(explain::Text(TText::PictureNoneChosen, Language)));
}

// The path under the pointer, in the picture or in its inset, highlighted with its figures beside
// the pointer; elsewhere on the drawing, the highlight stays.
void TPictureView::PointerMoved(const dom::TEvent& event) {
    if (!Picture) {
        return;
    }
    const bool inInset = event.CurrentTarget().Is(Inset);
    const dom::TElement svg = (inInset ? Inset : Drawing).Object("firstElementChild");
    if (!svg.Exists()) {
        return;
    }
    const dom::TElement::TBox box = svg.Box();
    const double shown = box.Width;
    if (!(shown > 0)) {
        return;
    }
    const double x = event.Number("clientX");
    const double y = event.Number("clientY");
    const double scale = (inInset ? picture::InsetWidth : Width) / shown;
    const TPoint point{(x - box.Left) * scale, (y - box.Top) * scale};
    // A finger is broader than the mouse's point, and would hide what is under it.
    const bool mouse = event.String("pointerType") == "mouse";
    const double within = (mouse ? 8 : 16) * scale;
    int path = -1;
    if (inInset) {
        const int near = Picture->InsetPathNear(point, within);
        if (near >= 0) {
            const std::int32_t angle = Picture->InsetPaths()[static_cast<std::size_t>(near)].Angle;
            path = PathOf(angle);
        }
    } else {
        path = Picture->PathNear(point, within);
    }
    if (path < 0) {
        return;
    }
    Highlight(path);
    PlaceTip(x, y, mouse ? 16 : 44);
}

int TPictureView::PathOf(std::int32_t angle) const {
    for (std::size_t i = 0; i < Picture->Paths().size(); ++i) {
        if (Picture->Paths()[i].Angle == angle) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void TPictureView::HighlightAngle(std::int32_t angle) {
    if (!Picture) {
        return;
    }
    Highlight(PathOf(angle), false);
    PlaceTipAtGap();
    SetValue(angle);
}

void TPictureView::Highlight(int path, bool tell) {
    if (path == Hot) {
        return;
    }
    // The path in the picture, and in the inset where that draws it too.
    const auto mark = [this](int index, bool on) {
        const std::int32_t angle = Picture->Paths()[static_cast<std::size_t>(index)].Angle;
        for (const std::string& id : {PathId(angle), picture::InsetPathId(angle)}) {
            dom::TElement element = dom::ElementById(id);
            if (element.Exists()) {
                element.SetClass("hot", on);
            }
        }
    };
    if (Hot >= 0) {
        mark(Hot, false);
    }
    Hot = path;
    if (Hot >= 0) {
        mark(Hot, true);
        const std::string& name = Picture->Paths()[static_cast<std::size_t>(Hot)].Name;
        Readout.SetText(name);
        Tip.SetText(name);
    } else {
        Readout.SetText(std::string(explain::Text(TText::PictureHint, Language)));
    }
    Tip.SetFlag("hidden", Hot < 0);
    if (tell) {
        const std::int32_t angle =
            Hot >= 0 ? Picture->Paths()[static_cast<std::size_t>(Hot)].Angle : -1;
        Table.Mark(angle);
        SetValue(angle);
    }
}

// The picture as a file of its own, drawn for the file whatever the screen: the link's address
// is the markup itself, set as it is followed.
void TPictureView::Save() {
    if (!Pressed) {
        return;
    }
    const TPicture file = TPicture::ForFile(*Pressed, FormatSettings.DecimalSeparator, Style());
    SaveLink.Set("href", "data:image/svg+xml;charset=utf-8," +
                             dom::CallGlobal("encodeURIComponent", file.Svg()));
}

// The tip is placed in the figure's own pixels: beside the point on its right, or on its left
// where the right has no room, and above it unless it is too near the figure's top; never out
// of the figure's width.
void TPictureView::PlaceTip(double x, double y, double above) {
    const dom::TElement::TBox figure = Tip.Object("parentElement").Box();
    const double room = figure.Width;
    const double width = Tip.Number("offsetWidth");
    const double height = Tip.Number("offsetHeight");
    const double left = x - figure.Left;
    const double top = y - figure.Top;
    const double beside = left + 12 + width <= room ? left + 12 : left - 12 - width;
    Tip.SetStyle("left",
                 std::to_string(std::clamp(beside, 0.0, std::max(0.0, room - width))) + "px");
    Tip.SetStyle(
        "top", std::to_string(top - above - height >= 0 ? top - above - height : top + 24) + "px");
}

// Where the highlighted path crosses the gap's distance (chosen by a key, or from the table).
void TPictureView::PlaceTipAtGap() {
    if (Hot < 0) {
        return;
    }
    const dom::TElement::TBox box = Drawing.Object("firstElementChild").Box();
    const double scale = box.Width / Width;
    const TPoint at = Picture->AtGap(Hot);
    PlaceTip(box.Left + at.X * scale, box.Top + at.Y * scale, 12);
}

// A press of the pointer anywhere outside the picture and its inset ends the highlight, as a tap
// beside a drawing does on a phone.
void TPictureView::PointerDown(const dom::TEvent& event) {
    if (!Picture || Hot < 0) {
        return;
    }
    const dom::TElement target = event.Target();
    if (!Drawing.Contains(target) && !Inset.Contains(target)) {
        Highlight(-1);
    }
}

void TPictureView::PointerLeft(const dom::TEvent& event) {
    // A finger leaves as it is lifted: what it tapped stays shown.
    if (event.String("pointerType") == "mouse" && Picture) {
        Highlight(-1);
    }
}

void TPictureView::SaveClicked(const dom::TEvent& /*event*/) {
    Save();
}

// Drawn again for the picture's new width. Reported as the browser has just laid the page out,
// the width costs no layout of its own; it is 0 while the area is hidden (and measured again as
// it is shown).
void TPictureView::Resized(const dom::TEvent& /*event*/) {
    LaidOut = Drawing.Number("clientWidth");
    if (Pressed && LaidOut > 0 && std::max(240.0, LaidOut) != Width) {
        Redraw();
    }
}

// The angle chosen in the table or with the keys stays chosen, its path highlighted again.
void TPictureView::Redraw() {
    const std::int32_t chosen = Chosen;
    Draw();
    if (chosen >= 0) {
        HighlightAngle(chosen);
    }
}

// Drawn again with a metre as long across as up, or each axis filling the plot.
void TPictureView::SameScaleChanged(const dom::TEvent& /*event*/) {
    if (Pressed) {
        Redraw();
    }
}

} // namespace trajectory::web
