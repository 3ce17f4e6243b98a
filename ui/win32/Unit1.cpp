// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>

#include "ErrorBox.h"
#include "FormFit.h"
#include "FormStyle.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "PreviewDialog.h"
#include "RadioButton.h"
#include "WindowMessages.h"
#include "WindowTexts.h"
#include "WindowsPaths.h"
#include "vyx/messages.h"
#include "vyx/wide_text.h"

#include <shellapi.h>

namespace {

// Control identifiers.
enum : int {
    // Builds the main window and turns its messages into conversions of word lists.
    // registerClasses() comes first, then create(), which settles the drawing scale before it
    // makes the controls. The folder opened in the directory list fills the file list, and the
    // entries chosen there are kept in selectedSourcePaths_, which Button1Click() hands to run_. A
    // double click goes through the preview, whose options then start the run; dropped paths and
    // arguments go through open(). runPaths_ remembers what the latest run was given, so that its
    // warnings can lead back to the preview.
    kButton1 = 101,
    kDirectoryListBox1,
    kFileListBox1,
    kRadioButton1,
    kRadioButton2,
    kProgressBar1,
};

constexpr UINT_PTR kProgressTimer = 1;
// Posted by the warning box's «Просмотр…», to open the preview once the run is over.
constexpr UINT kOpenPreview = WM_APP + 10;
// How often the progress bar follows a running conversion: about once a frame.
constexpr UINT kProgressIntervalMs = 16;

constexpr wchar_t kFormClass[] = L"TForm1";

// Resources (vyxgen.rc).
constexpr int kMainIcon = 1;
constexpr int kWindowIcon = 2;
constexpr wchar_t kLogo[] = L"LOGO";

}  // namespace

// Must succeed before create(), which needs the form's class. A second call would fail, as Windows
// refuses a class name that the module has already registered.
bool TForm1::registerClasses(HINSTANCE instance) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = windowProcedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = CreateSolidBrush(vyxui::kFormColour);
    form.lpszClassName = kFormClass;
    form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kMainIcon), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kWindowIcon),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    return RegisterClassExW(&form) != 0 && vyxui::registerPanelClass(instance) &&
           vyxui::registerLabelClass(instance) && vyxui::registerImageClass(instance);
}

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
    const HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

// The window goes before the fonts and the logo, because its controls use them until they are
// destroyed. DestroyWindow calls handle() on this object, so the members must still be alive;
// after a normal close WM_DESTROY has cleared Form1 and the step is skipped.
TForm1::~TForm1() {
    FormClose();
    if (Form1 != nullptr) {
        DestroyWindow(Form1);
    }
    for (const HFONT font : fonts_) {
        DeleteObject(font);
    }
    if (logo_ != nullptr) {
        DeleteObject(logo_);
    }
}

// --- The layout ------------------------------------------------------------------------------

int TForm1::scaled(int pixels) const {
    return MulDiv(pixels, dpi_, 96);
}

// Scales position and size apart and adds them, so equal widths stay equal wherever they lie and
// match createChild(). At 120 DPI, x 207 and width 202 give 259 + 253 = 512, while scaling the
// right edge 409 directly would give 511.
RECT TForm1::area(int x, int y, int width, int height) const {
    return {scaled(x), scaled(y), scaled(x) + scaled(width), scaled(y) + scaled(height)};
}

// A negative height asks for the character height without internal leading, which is what a point
// size means: 8 points at 96 DPI is 8 * 96 / 72, rounded to 11 pixels. fonts_ owns the font and
// the destructor deletes it, so a caller must not.
HFONT TForm1::createFont(const wchar_t* face, int points, bool bold, BYTE charset, BYTE pitch) {
    const HFONT font = CreateFontW(-MulDiv(points, dpi_, 72), 0, 0, 0, bold ? FW_BOLD : FW_NORMAL,
                                   FALSE, FALSE, FALSE, charset, OUT_DEFAULT_PRECIS,
                                   CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, pitch | FF_DONTCARE, face);
    fonts_.push_back(font);
    return font;
}

HWND TForm1::createChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent,
                         int x, int y, int width, int height, int id) {
    return CreateWindowExW(0, windowClass, text, WS_CHILD | WS_CLIPSIBLINGS | style, scaled(x),
                           scaled(y), scaled(width), scaled(height), parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
}

HWND TForm1::createLabel(HWND parent, int x, int y, int width, int height, const wchar_t* text,
                         HFONT font, UINT format, COLORREF background) {
    return vyxui::createLabel(instance_, parent, area(x, y, width, height), text, font, format,
                              background);
}

bool TForm1::create(int showCommand) {
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Everything is drawn at dpi_, the controls, the fonts and the logo alike: where the form
    // at the screen's DPI would not fit the work area, a lower one shrinks it as a whole.
    RECT border{0, 0, 0, 0};
    AdjustWindowRectEx(&border, style, FALSE, 0);
    const double scale =
        vyxui::fittingScale(dpi_ / 96.0, work.right - work.left, work.bottom - work.top,
                            border.right - border.left, border.bottom - border.top);
    // The cast cuts the fraction, towards a smaller form: a scale of 0.9 gives 86.4 and so 86.
    // This must be settled before scaled() and createFont() are used below, as both read dpi_.
    dpi_ = std::min(dpi_, static_cast<int>(scale * 96.0));
    RECT frame{0, 0, scaled(vyxui::kFormWidth), scaled(vyxui::kFormHeight)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // The last argument hands this object to windowProcedure(), which stores it on WM_NCCREATE, so
    // handle() already receives messages, with Form1 set, before this call returns.
    Form1 = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass,
                            vyx::widen(vyxui::kWindowCaption).c_str(), style, CW_USEDEFAULT,
                            CW_USEDEFAULT, width, height, nullptr, nullptr, instance_, this);
    if (Form1 == nullptr) {
        return false;
    }
    // The default place cascades down and right from the last window's; a form that fits only
    // just would run off the work area's end there.
    RECT placed{};
    GetWindowRect(Form1, &placed);
    // The inner min pulls the window back from the far edge; the outer max comes last so that a
    // form larger than the area keeps its top left corner visible. With a work area from 0 to 1040
    // and a height of 700, a top of 400 becomes 340; with a height of 1100 it becomes 0.
    const int left = std::max<int>(work.left, std::min<int>(placed.left, work.right - width));
    const int top = std::max<int>(work.top, std::min<int>(placed.top, work.bottom - height));
    if (left != placed.left || top != placed.top) {
        SetWindowPos(Form1, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    createControls();
    FormCreate();
    DragAcceptFiles(Form1, TRUE);
    // OLE must be initialised on this thread for this to succeed. WM_DESTROY revokes the
    // registration while the window handle is still valid, and dropTarget_ has to live until then.
    RegisterDragDrop(Form1, &dropTarget_);
    ShowWindow(Form1, showCommand);
    UpdateWindow(Form1);
    SetFocus(DirectoryListBox1.handle());
    return true;
}

void TForm1::createControls() {
    const HFONT formFont = createFont(L"MS Sans Serif", 8, false);
    const HFONT boldFont = createFont(L"MS Sans Serif", 8, true);
    const HFONT bannerFont = createFont(L"MS Sans Serif", 14, false);
    const HFONT headingFont = createFont(L"Verdana", 11, true, RUSSIAN_CHARSET, FIXED_PITCH);
    const HFONT buttonFont = createFont(L"Verdana", 18, true);
    SendMessageW(Form1, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);
    logo_ =
        static_cast<HBITMAP>(LoadImageW(instance_, kLogo, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));

    // Created in tab order: a window's place among its siblings is its place in the tab order.
    Panel1 = vyxui::createPanel(instance_, Form1, area(8, 7, 425, 52));
    Image1 = vyxui::createImage(instance_, Panel1, area(2, 2, 49, 49), logo_, dpi_);
    Label3 = createLabel(Panel1, 64, 2, 345, 49,
                         L"Генератор VYX-карточек для программ Tulvena и Parlomat. ", bannerFont,
                         DT_LEFT | DT_WORDBREAK);

    Panel2 = vyxui::createPanel(instance_, Form1, area(8, 64, 425, 241));
    DirectoryListBox1.create(instance_, Panel2, Form1, area(16, 17, 393, 209), kDirectoryListBox1,
                             formFont, dpi_);

    Panel3 = vyxui::createPanel(instance_, Form1, area(8, 312, 425, 233));
    FileListBox1.create(instance_, Panel3, Form1, area(16, 10, 185, 207), kFileListBox1, formFont,
                        scaled(13));
    Label2 = createLabel(
        Panel3, 207, 8, 210, 57, L"Исходный файл должен иметь расширение .txt и следующий формат: ",
        headingFont, DT_CENTER | DT_WORDBREAK | DT_RTLREADING, vyxui::kHeadingColour);
    vyxui::centreLabelVertically(Label2);
    const UINT oneLine = DT_LEFT | DT_SINGLELINE;
    Label7 = createLabel(Panel3, 224, 71, 142, 13, L"ИМЯ КАРТОТЕКИ<ENTER>", formFont, oneLine);
    Label1 = createLabel(Panel3, 224, 90, 173, 13, L"СЛОВО<TAB>ПЕРЕВОД<ENTER>", formFont, oneLine);
    Label4 = createLabel(Panel3, 224, 109, 173, 13, L"СЛОВО<TAB>ПЕРЕВОД<ENTER>", formFont, oneLine);
    std::wstring dots = L".";
    for (int i = 1; i < 15; ++i) {
        dots += L"   .";
    }
    Label5 = createLabel(Panel3, 226, 120, 171, 13, dots.c_str(), formFont, oneLine);
    Label6 = createLabel(Panel3, 224, 139, 173, 13, L"СЛОВО<TAB>ПЕРЕВОД<ENTER>", formFont, oneLine);
    // The radio buttons belong to Panel3 and lie in front of Panel5, so they come before it
    // among Panel3's children; Panel5 holds nothing that takes the focus, so the tab order
    // stays the form's.
    RadioButton1 =
        createChild(WC_BUTTONW, L"", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
                    Panel3, 224, 192, 21, 17, kRadioButton1);
    // RadioButton2 has no WS_GROUP, so it joins the group that RadioButton1 opens: checking one
    // clears the other, and the arrow keys move between them.
    RadioButton2 = createChild(WC_BUTTONW, L"", WS_VISIBLE | BS_AUTORADIOBUTTON, Panel3, 315, 192,
                               22, 17, kRadioButton2);
    for (const HWND button : {RadioButton1, RadioButton2}) {
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), FALSE);
        vyxui::showFocusMark(button);
    }
    Panel5 = vyxui::createPanel(instance_, Panel3, area(207, 166, 202, 50));
    // Panel5 follows the radio buttons among Panel3's children, so WS_GROUP on it closes their
    // group and keeps later siblings out of it.
    SetWindowLongPtrW(Panel5, GWL_STYLE, GetWindowLongPtrW(Panel5, GWL_STYLE) | WS_GROUP);
    Label8 = createLabel(Panel5, 44, 7, 105, 13, L"ПОРЯДОК СЛОВ:", boldFont, oneLine);
    Label9 = createLabel(Panel5, 44, 26, 55, 13, L"Обычный", boldFont, oneLine);
    Label10 = createLabel(Panel5, 136, 26, 60, 13, L"Обратный", boldFont, oneLine);
    vyxui::setLabelClicks(Label9, RadioButton1);
    vyxui::setLabelClicks(Label10, RadioButton2);

    Panel4 = vyxui::createPanel(instance_, Form1, area(8, 552, 425, 57));
    Button1 =
        createChild(WC_BUTTONW, L"Создать", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON,
                    Panel4, 24, 8, 121, 41, kButton1);
    SendMessageW(Button1, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), FALSE);
    ProgressBar1 =
        createChild(PROGRESS_CLASSW, L"", WS_VISIBLE, Panel4, 151, 8, 266, 41, kProgressBar1);
    SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, 100);
    SendMessageW(ProgressBar1, PBM_SETPOS, 0, 0);
}

// --- The window procedure --------------------------------------------------------------------

LRESULT CALLBACK TForm1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* form = static_cast<TForm1*>(create->lpCreateParams);
        form->Form1 = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Some messages, such as WM_GETMINMAXINFO, reach a window before WM_NCCREATE, when no form is
    // stored yet.
    if (form == nullptr) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return form->handle(message, wParam, lParam);
}

LRESULT TForm1::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == kButton1 && code == BN_CLICKED) {
                Button1Click();
            } else if (id == kFileListBox1 && code == LBN_SELCHANGE) {
                FileListBox1Click();
            } else if (id == kFileListBox1 && code == LBN_DBLCLK) {
                FileListBox1DblClick();
            } else if (id == kDirectoryListBox1 && code == LBN_DBLCLK) {
                openDirectoryEntry();
            } else if (id == IDOK) {
                // Enter: opens the directory list's entry; in the file list, the chosen list's
                // preview, or with several chosen, which no one preview shows, converts them as
                // "Создать" does on the focused button.
                const HWND focus = GetFocus();
                if (focus == DirectoryListBox1.handle()) {
                    openDirectoryEntry();
                } else if (focus == FileListBox1.handle() && FileListBox1.fileNames().size() <= 1) {
                    FileListBox1DblClick();
                } else if ((focus == Button1 || focus == FileListBox1.handle()) &&
                           IsWindowEnabled(Button1)) {
                    // Button1 is disabled from runStarted() to runEnded(), so Enter in the file
                    // list cannot start a second run through here.
                    Button1Click();
                }
            }
            return 0;
        }
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure->itemHeight = static_cast<UINT>(DirectoryListBox1.itemHeight());
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == kDirectoryListBox1) {
                DirectoryListBox1.draw(*item);
                return TRUE;
            }
            break;
        }
        case WM_TIMER:
            // KillTimer leaves a WM_TIMER that is already in the queue, so poll() may still be
            // called after a run has ended.
            if (wParam == kProgressTimer) {
                run_.poll();
            }
            return 0;
        case FileListBox::kFolderRead:
            FileListBox1.folderRead();
            return 0;
        case FileListBox::kNextBatch:
            FileListBox1.nextBatch();
            return 0;
        case kOpenPreview:
            // The message was posted, so runPaths_ is checked again on arrival; showPreview()
            // itself turns the request away while a run is going.
            if (runPaths_.size() == 1) {
                showPreview(runPaths_.front());
            }
            return 0;
        case DirectoryListBox::kFoldersChanged:
            DirectoryListBox1.foldersChanged();
            return 0;
        case WM_DROPFILES: {
            // Files dropped by a program that does not drag through OLE.
            const auto drop = reinterpret_cast<HDROP>(wParam);
            // The paths are copied out first, because DragFinish frees the memory behind the
            // handle.
            const DropTarget::Paths paths = DropTarget::pathsOf(drop);
            DragFinish(drop);
            open(openingFor(paths));
            return 0;
        }
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(Form1, focus)) {
                    // A plain window does not get its focused child back by itself, so the control
                    // is noted as the form loses activation and restored on return.
                    focusBeforeDeactivation_ = focus;
                }
            } else if (HIWORD(wParam) == 0) {  // not minimized
                const HWND focus = focusBeforeDeactivation_;
                // The directory list takes the focus when no control is remembered, or when the
                // remembered one has since been disabled or hidden, as Button1 is disabled during
                // a run.
                SetFocus(focus != nullptr && IsWindowEnabled(focus) && IsWindowVisible(focus)
                             ? focus
                             : DirectoryListBox1.handle());
                // DefWindowProcW would now set the focus to the form itself and undo this, so the
                // message ends here.
                return 0;
            }
            break;
        case WM_CLOSE:
            FormClose();
            DestroyWindow(Form1);
            return 0;
        case WM_DESTROY:
            RevokeDragDrop(Form1);
            // FormClose() and the destructor test Form1, so clearing it keeps both from using a
            // handle that is no longer valid.
            Form1 = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

// --- The handlers ----------------------------------------------------------------------------

void TForm1::FormCreate() {
    // Both lists start at the process's current directory.
    DirectoryListBox1.showCurrentDirectory();
    FileListBox1.applyFilePath(DirectoryListBox1.directory());
    ShowWindow(DirectoryListBox1.handle(), SW_SHOW);
    ShowWindow(FileListBox1.handle(), SW_SHOW);
    // showPreview() and Button1Click() ask only whether this button is checked and take anything
    // else as the reverse order, so the form starts with the normal one.
    SendMessageW(RadioButton1, BM_SETCHECK, BST_CHECKED, 0);
}

void TForm1::DirectoryListBox1Change() {
    FileListBox1.applyFilePath(DirectoryListBox1.directory());
}

// Rebuilds the selection from the list each time instead of adding to it, so an entry no longer
// chosen drops out, and with none chosen the selection is empty.
void TForm1::FileListBox1Click() {
    selectedSourcePaths_.clear();
    for (const std::wstring& path : FileListBox1.fileNames()) {
        selectedSourcePaths_.push_back(vyx::narrow(path));
    }
}

void TForm1::FileListBox1DblClick() {
    // Goes by the entry at the caret, not by the selection, so it also serves Enter with nothing
    // chosen. An empty name means there is no entry to preview.
    const std::wstring path = FileListBox1.caretFileName();
    if (!path.empty()) {
        showPreview(vyx::narrow(path));
    }
}

void TForm1::showPreview(const std::string& path) {
    // Closing the preview with "Создать" starts a run, so it does not open while another is going.
    if (run_.running()) {
        return;
    }
    const vyx::SideOrder order = SendMessageW(RadioButton1, BM_GETCHECK, 0, 0) == BST_CHECKED
                                     ? vyx::SideOrder::Normal
                                     : vyx::SideOrder::Reverse;
    TForm2 preview(instance_, path, order);
    if (preview.showModal(Form1)) {
        // path may refer to runPaths_.front(), when kOpenPreview led here. The braces copy the
        // string into a list of its own before the vector's old contents are replaced.
        runPaths_ = {path};
        run_.start(runPaths_, preview.options());
    }
}

void TForm1::Button1Click() {
    const vyx::SideOrder order = SendMessageW(RadioButton1, BM_GETCHECK, 0, 0) == BST_CHECKED
                                     ? vyx::SideOrder::Normal
                                     : vyx::SideOrder::Reverse;
    // Kept apart from the selection, so that showWarnings() goes by the lists of this run even if
    // others are chosen meanwhile.
    runPaths_ = selectedSourcePaths_;
    run_.start(selectedSourcePaths_, order);
}

void TForm1::openDirectoryEntry() {
    switch (DirectoryListBox1.openCaretEntry()) {
        case DirectoryListBox::Opened::Changed:
            DirectoryListBox1Change();
            break;
        case DirectoryListBox::Opened::Refreshed:
            FileListBox1.refresh();
            break;
        case DirectoryListBox::Opened::Nothing:
            break;
    }
}

// --- Paths from outside ----------------------------------------------------------------------

void TForm1::openArguments(const std::vector<std::wstring>& paths) {
    std::vector<vyxui::GivenPath> given;
    std::string missing;
    for (const std::wstring& path : paths) {
        unsigned long code = 0;
        given.push_back(vyxui::givenPath(path, &code));
        if (given.back().kind == vyxui::PathKind::Missing) {
            missing += (missing.empty() ? "" : "\n") +
                       vyx::messageForDisplay(vyxui::windowErrorText(
                           vyx::Status::withSystem(vyx::ErrorKind::CannotOpen,
                                                   vyx::systemErrorText(static_cast<int>(code)))
                               .setPath(vyx::narrow(path))));
        }
    }
    const vyxui::Opening opening = vyxui::openingForArguments(given, vyxui::sameFolder);
    if (opening.accepted) {
        open(opening);
    }
    // Shown after open(), so the lists already stand at what could be opened when the box appears.
    if (!missing.empty()) {
        showError(missing);
    }
}

// Unlike openArguments(), this asks givenPath() for no error code and shows no box: a drop that
// openingForDrop() does not accept is simply ignored by open().
vyxui::Opening TForm1::openingFor(const DropTarget::Paths& paths) {
    std::vector<vyxui::GivenPath> given;
    for (const std::wstring& path : paths) {
        given.push_back(vyxui::givenPath(path));
    }
    return vyxui::openingForDrop(given, vyxui::sameFolder);
}

void TForm1::open(const vyxui::Opening& opening) {
    // The folder is tried only when the opening was accepted. If it cannot be opened, the file
    // list and the selection stay as they are.
    if (!opening.accepted || !DirectoryListBox1.openDirectory(vyx::widen(opening.folder))) {
        return;
    }
    DirectoryListBox1Change();
    if (!opening.chosen.empty()) {
        FileListBox1.choose(opening.chosen);
        SetFocus(FileListBox1.handle());
        // A list box sends no LBN_SELCHANGE for a choice made by code, so the handler that fills
        // selectedSourcePaths_ is called directly.
        FileListBox1Click();
    }
}

void TForm1::FormClose() {
    // A run still going is cancelled; it writes nothing, and the window closes once it has
    // stopped.
    if (Form1 != nullptr) {
        KillTimer(Form1, kProgressTimer);
    }
    // Reached on WM_CLOSE and again from the destructor, so cancel() has to accept a run that has
    // already stopped or never began.
    run_.cancel();
}

// --- The run ---------------------------------------------------------------------------------

void TForm1::setBarRange(int maximum) {
    SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, maximum);
}

void TForm1::setBarPosition(int value) {
    SendMessageW(ProgressBar1, PBM_SETPOS, static_cast<WPARAM>(value), 0);
}

void TForm1::runStarted() {
    // Asked before the button is disabled, since a disabled window does not keep the keyboard;
    // runEnded() uses the answer to give the focus back.
    buttonHadFocus_ = GetFocus() == Button1;
    EnableWindow(Button1, FALSE);
    SetTimer(Form1, kProgressTimer, kProgressIntervalMs, nullptr);
}

void TForm1::runEnded() {
    KillTimer(Form1, kProgressTimer);
    // Enabled before SetFocus, which has no effect on a disabled window.
    EnableWindow(Button1, TRUE);
    if (buttonHadFocus_) {
        SetFocus(Button1);
    }
}

void TForm1::showError(const std::string& text) {
    vyxui::showErrorBox(Form1, text);
}

void TForm1::showWarnings(const std::vector<std::string>& lines) {
    // One list's warnings can be looked into: the preview shows how it was read, and lets the
    // encoding be chosen. It opens once the run is over.
    if (runPaths_.size() != 1) {
        vyxui::showWarningBox(Form1, lines);
    } else if (vyxui::showWarningBoxWithPreview(Form1, lines)) {
        // Posted, not called: the run is not over yet, and showPreview() returns at once while
        // run_ still counts as running. The message waits until control is back in the message
        // loop.
        PostMessageW(Form1, kOpenPreview, 0, 0);
    }
}
