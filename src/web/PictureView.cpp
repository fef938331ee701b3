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

#include <emscripten/val.h>

namespace trajectory::web {

using picture::PathId;
using picture::TPicture;
using picture::TPoint;

using explain::TText;

namespace {

// The language of the explanations, from the browser's languages (most preferred first).
explain::TLanguage ReadersLanguage() {
    const emscripten::val navigator = emscripten::val::global("navigator");
    const emscripten::val languages = navigator["languages"];
    std::vector<std::string> tags;
    if (!languages.isUndefined() && !languages.isNull()) {
        const int count = languages["length"].as<int>();
        for (int i = 0; i < count; ++i) {
            tags.push_back(languages[i].as<std::string>());
        }
    }
    const std::vector<std::string_view> views(tags.begin(), tags.end());
    return explain::ChooseLanguage(views);
}

} // namespace

TPictureView::TPictureView(TTableView& table)
    : Table(table), Area(ElementById("PictureArea")), Drawing(ElementById("PictureDrawing")),
      Inset(ElementById("PictureInset")), Caption(ElementById("PictureCaption")),
      Window(ElementById("PictureWindow")), Readout(ElementById("PictureReadout")),
      Tip(ElementById("PictureTip")), SaveLink(ElementById("PictureSave")),
      SameScale(ElementById("PictureSameScale")) {
    // A copy of the page without the picture (for a worksheet, or a benchmark's baseline)
    // works as a form alone.
    if (Area.isNull()) {
        return;
    }
    // The picture's words, in the reader's language and marked with it.
    Language = ReadersLanguage();
    const auto text = [this](TText t) { return std::string(explain::Text(t, Language)); };
    Area.call<void>("setAttribute", std::string("lang"),
                    std::string(explain::LanguageTag(Language)));
    Area.call<void>("setAttribute", std::string("aria-label"), text(TText::PictureName));
    SaveLink.set("textContent", text(TText::PictureSave));
    ElementById("PictureSameScaleText").set("textContent", text(TText::PictureSameScale));
    for (const emscripten::val& drawing : {Drawing, Inset}) {
        Listen(drawing, "pointermove", THandler::PicturePointerMoved);
        Listen(drawing, "pointerdown", THandler::PicturePointerMoved);
        Listen(drawing, "pointerleave", THandler::PicturePointerLeft);
    }
    Listen(emscripten::val::global("document"), "pointerdown", THandler::PagePointerDown);
    Listen(SaveLink, "click", THandler::PictureSaveClicked);
    Listen(SameScale, "change", THandler::PictureSameScaleChanged);
    Listen(emscripten::val::global("window"), "resize", THandler::PictureResized);
}

void TPictureView::Show(const TPressFound& press) {
    if (Area.isNull()) {
        return;
    }
    Area.set("hidden", false);
    Pressed = press;
    Draw();
}

// The reader's language, and the scale that the reader chose.
picture::TPictureStyle TPictureView::Style() const {
    return {Language, SameScale["checked"].as<bool>()};
}

// Drawn at the width it is shown at, so that its texts keep their size, and again at its new
// width when the window's changes.
void TPictureView::Draw() {
    Width = std::max(240.0, Drawing["clientWidth"].as<double>());
    const double height = std::clamp(Width * 0.62, 220.0, 640.0);
    Tip.set("hidden", true);
    std::optional<TPicture> shown = std::move(Picture);
    Picture.emplace(*Pressed, Width, height, FormatSettings.DecimalSeparator, Style());
    Picture->DrawInset(*Pressed, FormatSettings.DecimalSeparator, Style());
    // The same drawing again (the same fields pressed again) stays as the page holds it, but
    // for its highlight, which a new drawing starts without.
    if (shown && shown->Svg() == Picture->Svg() && shown->InsetSvg() == Picture->InsetSvg()) {
        Highlight(-1, false);
    } else {
        Hot = -1;
        Drawing.set("innerHTML", Picture->Svg());
        Inset.set("innerHTML", Picture->InsetSvg());
        Inset.set("hidden", Picture->InsetSvg().empty());
    }
    ShowText(Caption, Picture->Caption());
    const explain::TSentence sentence =
        explain::ExplainPress(Pressed->Scan, Language, FormatSettings.DecimalSeparator);
    ShowText(Window, sentence.Text);
    if (Window["lang"].as<std::string>() != sentence.Language) {
        Window.set("lang", std::string(sentence.Language));
    }
    ShowText(ElementById("PictureConvention"), Picture->Convention());
    ShowText(Readout, Picture->Paths().empty()
                          ? std::string()
                          : std::string(explain::Text(TText::PictureHint, Language)));
    // A slider over the launch angles, 0° to 90°, stepped through those of the table, which
    // screen readers operate in their focus mode, passing it the arrow keys; a picture without
    // any, an image named by its caption, which the keyboard passes by.
    const std::vector<explain::TShownAngle> angles = explain::ShownAngles(Pressed->Scan);
    if (angles.empty()) {
        First = -1;
        Drawing.call<void>("setAttribute", std::string("role"), std::string("img"));
        Drawing.call<void>("removeAttribute", std::string("tabindex"));
        for (const char* name :
             {"aria-valuemin", "aria-valuemax", "aria-valuenow", "aria-valuetext"}) {
            Drawing.call<void>("removeAttribute", std::string(name));
        }
        return;
    }
    First = angles.front().Angle;
    Drawing.call<void>("setAttribute", std::string("role"), std::string("slider"));
    Drawing.call<void>("setAttribute", std::string("tabindex"), std::string("0"));
    Drawing.call<void>("setAttribute", std::string("aria-valuemin"), std::string("0"));
    Drawing.call<void>("setAttribute", std::string("aria-valuemax"), std::string("90"));
    SetValue(-1);
}

// The value said where the slider has the focus: the chosen angle's figures, once, as a native
// slider's value is said when it changes; none chosen, the table's first angle, said as none.
void TPictureView::SetValue(std::int32_t angle) {
    if (First < 0) {
        return;
    }
    Drawing.call<void>("setAttribute", std::string("aria-valuenow"),
                       std::to_string(angle >= 0 ? angle : First));
    Drawing.call<void>("setAttribute", std::string("aria-valuetext"),
                       angle >= 0 ? Table.Spoken().Text
                                  : std::string(explain::Text(TText::PictureNoneChosen, Language)));
}

// The path under the pointer, in the picture or in its inset, highlighted with its figures beside
// the pointer; elsewhere on the drawing, the highlight stays.
void TPictureView::PointerMoved(const emscripten::val& event) {
    if (!Picture) {
        return;
    }
    const bool inInset = event["currentTarget"].strictlyEquals(Inset);
    const emscripten::val svg = (inInset ? Inset : Drawing)["firstElementChild"];
    if (svg.isNull()) {
        return;
    }
    const emscripten::val box = svg.call<emscripten::val>("getBoundingClientRect");
    const double shown = box["width"].as<double>();
    if (!(shown > 0)) {
        return;
    }
    const double x = event["clientX"].as<double>();
    const double y = event["clientY"].as<double>();
    const double scale = (inInset ? picture::InsetWidth : Width) / shown;
    const TPoint point{(x - box["left"].as<double>()) * scale,
                       (y - box["top"].as<double>()) * scale};
    // A finger is broader than the mouse's point, and would hide what is under it.
    const bool mouse = event["pointerType"].as<std::string>() == "mouse";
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
    const auto mark = [this](int index, const char* how) {
        const std::int32_t angle = Picture->Paths()[static_cast<std::size_t>(index)].Angle;
        for (const std::string& id : {PathId(angle), picture::InsetPathId(angle)}) {
            const emscripten::val element = ElementById(id);
            if (!element.isNull()) {
                element["classList"].call<void>(how, std::string("hot"));
            }
        }
    };
    if (Hot >= 0) {
        mark(Hot, "remove");
    }
    Hot = path;
    if (Hot >= 0) {
        mark(Hot, "add");
        const std::string& name = Picture->Paths()[static_cast<std::size_t>(Hot)].Name;
        Readout.set("textContent", name);
        Tip.set("textContent", name);
    } else {
        Readout.set("textContent", std::string(explain::Text(TText::PictureHint, Language)));
    }
    Tip.set("hidden", Hot < 0);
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
    SaveLink.set("href",
                 "data:image/svg+xml;charset=utf-8," +
                     emscripten::val::global("encodeURIComponent")(file.Svg()).as<std::string>());
}

// The tip is placed in the figure's own pixels: beside the point on its right, or on its left
// where the right has no room, and above it unless it is too near the figure's top; never out
// of the figure's width.
void TPictureView::PlaceTip(double x, double y, double above) {
    const emscripten::val figure =
        Tip["parentElement"].call<emscripten::val>("getBoundingClientRect");
    const double room = figure["width"].as<double>();
    const double width = Tip["offsetWidth"].as<double>();
    const double height = Tip["offsetHeight"].as<double>();
    const double left = x - figure["left"].as<double>();
    const double top = y - figure["top"].as<double>();
    const double beside = left + 12 + width <= room ? left + 12 : left - 12 - width;
    emscripten::val style = Tip["style"];
    style.set("left", std::to_string(std::clamp(beside, 0.0, std::max(0.0, room - width))) + "px");
    style.set("top",
              std::to_string(top - above - height >= 0 ? top - above - height : top + 24) + "px");
}

// Where the highlighted path crosses the gap's distance (chosen by a key, or from the table).
void TPictureView::PlaceTipAtGap() {
    if (Hot < 0) {
        return;
    }
    const emscripten::val svg = Drawing["firstElementChild"];
    const emscripten::val box = svg.call<emscripten::val>("getBoundingClientRect");
    const double scale = box["width"].as<double>() / Width;
    const TPoint at = Picture->AtGap(Hot);
    PlaceTip(box["left"].as<double>() + at.X * scale, box["top"].as<double>() + at.Y * scale, 12);
}

// A press of the pointer anywhere outside the picture and its inset ends the highlight, as a tap
// beside a drawing does on a phone.
void TPictureView::PointerDown(const emscripten::val& event) {
    if (!Picture || Hot < 0) {
        return;
    }
    const emscripten::val target = event["target"];
    if (!Drawing.call<bool>("contains", target) && !Inset.call<bool>("contains", target)) {
        Highlight(-1);
    }
}

void TPictureView::PointerLeft(const emscripten::val& event) {
    // A finger leaves as it is lifted: what it tapped stays shown.
    if (event["pointerType"].as<std::string>() == "mouse" && Picture) {
        Highlight(-1);
    }
}

void TPictureView::SaveClicked(const emscripten::val& /*event*/) {
    Save();
}

// Drawn again for the picture's new width.
void TPictureView::Resized(const emscripten::val& /*event*/) {
    if (Pressed && !Area["hidden"].as<bool>() && Drawing["clientWidth"].as<double>() != Width) {
        Draw();
    }
}

// Drawn again with a metre as long across as up, or each axis filling the plot.
void TPictureView::SameScaleChanged(const emscripten::val& /*event*/) {
    if (Pressed) {
        Draw();
    }
}

} // namespace trajectory::web
