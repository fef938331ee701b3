// SPDX-License-Identifier: MIT
// The generated layout code names its widget parameter Form1: it comes before the global of
// that name is declared.
#include "layout/ui_Unit1.h"

#include "Unit1.h"

#include "Application.h"
#include "Press.h"
#include "Unicode.h"

#include <string>
#include <string_view>

TForm1* Form1 = nullptr;

TForm1::TForm1(QWidget* parent)
    : QWidget(parent), Layout(std::make_unique<Ui::TForm1>()), Announcement(nullptr) {
    Layout->setupUi(this);
    Announcement = new TAnnouncement(this);
    Button1 = Layout->Button1;
    Edit1 = Layout->Edit1;
    Edit2 = Layout->Edit2;
    Edit3 = Layout->Edit3;
    Label1 = Layout->Label1;
    Label2 = Layout->Label2;
    Label3 = Layout->Label3;
    Label4 = Layout->Label4;
    Label5 = Layout->Label5;
    Label6 = Layout->Label6;
    Label7 = Layout->Label7;
    Label8 = Layout->Label8;
    Label9 = Layout->Label9;

    // An edit box is as high as its font needs.
    for (TEdit* edit : {Edit1, Edit2, Edit3}) {
        edit->resize(edit->width(), edit->sizeHint().height());
    }
    // The layout places the client area, not the frame; uic keeps only the size.
    setGeometry(QRect(property("clientPosition").toPoint(), size()));
}

TForm1::~TForm1() = default;

void TForm1::Button1Click() {
    Application->Press([this] { Button1Click(Button1); });
}

void TForm1::Button1Click(QObject* /*Sender*/) {
    // As UTF-8 by the shell's one conversion, as every program reads a field.
    const auto utf8 = [](const QString& text) {
        return trajectory::Utf8FromUtf16(
            std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                static_cast<std::size_t>(text.size())));
    };
    const std::string edit1 = utf8(Edit1->text());
    const std::string edit2 = utf8(Edit2->text());
    const std::string edit3 = utf8(Edit3->text());

    trajectory::TPressFound found;
    trajectory::ScanAndAppend(
        edit1, edit2, edit3,
        [this, &found](const std::string& appended) {
            Label8->appendText(QString::fromLatin1(appended));
            Announcement->Announce(
                QString::fromStdString(trajectory::PressAnnouncement(appended, found.Stopped())));
        },
        &found);
}
