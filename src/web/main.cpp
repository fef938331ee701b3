// SPDX-License-Identifier: MIT
// The program entry of the page, and the program's functions that the browser calls, by the
// names under which the page's listeners find them.
#include "ErrorDialog.h"
#include "Program.h"
#include "Unit1.h"

#include <emscripten/bind.h>

EMSCRIPTEN_BINDINGS(trajectory_page) {
    emscripten::function("FormControlEvent", &TForm1::ControlEvent);
    emscripten::function("FormKeyDown", &TForm1::KeyDown);
    emscripten::function("FormMouseDown", &TForm1::MouseDown);
    emscripten::function("PicturePointerMoved", &trajectory::web::TPictureView::PointerMoved);
    emscripten::function("PicturePointerLeft", &trajectory::web::TPictureView::PointerLeft);
    emscripten::function("PictureSaveClicked", &trajectory::web::TPictureView::SaveClicked);
    emscripten::function("TableEvent", &trajectory::web::TTableView::Event);
    emscripten::function("ErrorDialogOk", &trajectory::web::ErrorDialogOk);
    emscripten::function("ErrorDialogCancel", &trajectory::web::ErrorDialogCancel);
    emscripten::function("ErrorDialogClosed", &trajectory::web::ErrorDialogClosed);
    emscripten::function("ErrorDialogKeyDown", &trajectory::web::ErrorDialogKeyDown);
    emscripten::function("ErrorDialogMouseDown", &trajectory::web::ErrorDialogMouseDown);
}

int main() {
    return RunProgram();
}
