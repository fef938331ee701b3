// SPDX-License-Identifier: MIT
#include "PictureView.h"

#include "Controls.h"
#include "Explain.h"
#include "NumberEntry.h"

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
      SaveLink(ElementById("PictureSave")), SameScale(ElementById("PictureSameScale")) {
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
    Listen(Drawing, "pointermove", THandler::PicturePointerMoved);
    Listen(Drawing, "pointerdown", THandler::PicturePointerMoved);
    Listen(Drawing, "pointerleave", THandler::PicturePointerLeft);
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
    Hot = -1;
    Picture.emplace(*Pressed, Width, height, FormatSettings.DecimalSeparator, Style());
    Picture->DrawInset(*Pressed, FormatSettings.DecimalSeparator, Style());
    Drawing.set("innerHTML", Picture->Svg());
    Inset.set("innerHTML", Picture->InsetSvg());
    Inset.set("hidden", Picture->InsetSvg().empty());
    Caption.set("textContent", Picture->Caption());
    const explain::TSentence sentence =
        explain::ExplainPress(Pressed->Scan, Language, FormatSettings.DecimalSeparator);
    Window.set("textContent", sentence.Text);
    Window.set("lang", std::string(sentence.Language));
    ElementById("PictureConvention").set("textContent", Picture->Convention());
    Readout.set("textContent", Picture->Paths().empty()
                                   ? std::string()
                                   : std::string(explain::Text(TText::PictureHint, Language)));
}

void TPictureView::PointerMoved(const emscripten::val& event) {
    if (!Picture) {
        return;
    }
    const emscripten::val box =
        Drawing["firstElementChild"].call<emscripten::val>("getBoundingClientRect");
    const double shown = box["width"].as<double>();
    if (!(shown > 0)) {
        return;
    }
    const double scale = Width / shown;
    const TPoint point{(event["clientX"].as<double>() - box["left"].as<double>()) * scale,
                       (event["clientY"].as<double>() - box["top"].as<double>()) * scale};
    // A finger is broader than the mouse's point.
    const double within = (event["pointerType"].as<std::string>() == "mouse" ? 8 : 16) * scale;
    const int path = Picture->PathNear(point, within);
    if (path < 0) {
        return;
    }
    Highlight(path);
}

void TPictureView::HighlightAngle(std::int32_t angle) {
    if (!Picture) {
        return;
    }
    int path = -1;
    for (std::size_t i = 0; i < Picture->Paths().size(); ++i) {
        if (Picture->Paths()[i].Angle == angle) {
            path = static_cast<int>(i);
        }
    }
    Highlight(path, false);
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
        Readout.set("textContent", Picture->Paths()[static_cast<std::size_t>(Hot)].Name);
    } else {
        Readout.set("textContent", std::string(explain::Text(TText::PictureHint, Language)));
    }
    if (tell) {
        Table.Mark(Hot >= 0 ? Picture->Paths()[static_cast<std::size_t>(Hot)].Angle : -1);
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
