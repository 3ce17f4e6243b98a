// SPDX-License-Identifier: MIT
#include "Unit1.h"

#include <commctrl.h>

#include <algorithm>
#include <memory>

#include "ApplicationTitle.h"
#include "WindowTexts.h"
#include "vyx/conversion.h"
#include "vyx/messages.h"
#include "vyx/status.h"
#include "vyx/wide_text.h"

namespace {

// The form's colours.
constexpr COLORREF kFormColour = RGB(122, 49, 0);
constexpr COLORREF kPanelColour = RGB(148, 63, 0);
constexpr COLORREF kLabelColour = RGB(255, 255, 0);
constexpr COLORREF kHeadingColour = RGB(128, 128, 0);

// Control identifiers.
enum : int {
    kButton1 = 101,
    kDirectoryListBox1,
    kFileListBox1,
    kRadioButton1,
    kRadioButton2,
    kProgressBar1,
};

constexpr UINT_PTR kProgressTimer = 1;
// How often the progress bar follows a running conversion: about once a frame.
constexpr UINT kProgressIntervalMs = 16;

constexpr wchar_t kFormClass[] = L"TForm1";
constexpr wchar_t kPanelClass[] = L"TPanel";
constexpr wchar_t kLabelClass[] = L"TLabel";
constexpr wchar_t kImageClass[] = L"TImage";

// Resources (vyxgen.rc).
constexpr int kMainIcon = 1;
constexpr int kWindowIcon = 2;
constexpr wchar_t kLogo[] = L"LOGO";

using vyx::narrow;
using vyx::widen;

std::wstring withSeparator(const std::wstring& directory) {
    return !directory.empty() && directory.back() == L'\\' ? directory : directory + L'\\';
}

bool lessByName(const std::wstring& a, const std::wstring& b) {
    const int order =
        CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORECASE, a.c_str(), -1, b.c_str(), -1);
    return order == CSTR_LESS_THAN || (order == CSTR_EQUAL && a < b);
}

// How long the root of a full path is: "C:\" or "\\server\share\".
std::size_t rootLength(const std::wstring& path) {
    if (path.rfind(L"\\\\", 0) == 0) {
        std::size_t end = path.find(L'\\', 2);
        end = end == std::wstring::npos ? std::wstring::npos : path.find(L'\\', end + 1);
        return end == std::wstring::npos ? path.size() : end + 1;
    }
    return std::min<std::size_t>(path.size(), 3);
}

bool endsWithTxt(const std::wstring& name) {
    return name.size() >= 4 &&
           CompareStringOrdinal(name.c_str() + name.size() - 4, 4, L".txt", 4, TRUE) == CSTR_EQUAL;
}

// --- Panels: their own colour with a raised edge one pixel wide ------------------------------

HBRUSH panelBrush() {
    static const HBRUSH brush = CreateSolidBrush(kPanelColour);
    return brush;
}

void paintPanel(HWND panel, HDC dc) {
    RECT area;
    GetClientRect(panel, &area);
    FillRect(dc, &area, panelBrush());
    DrawEdge(dc, &area, BDR_RAISEDINNER, BF_RECT);
}

// What every control that paints itself does alike: it keeps its creation parameter (its
// style or picture) and paints the whole of its area, so nothing need be erased first. True
// when `message` was answered, with the answer in `result`.
bool handlePainting(HWND control, UINT message, LPARAM lParam, void (*paint)(HWND, HDC),
                    LRESULT& result) {
    switch (message) {
        case WM_NCCREATE: {
            const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
            SetWindowLongPtrW(control, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(create->lpCreateParams));
            return false;  // the default procedure goes on creating it
        }
        case WM_ERASEBKGND:
            result = 1;
            return true;
        case WM_PAINT: {
            PAINTSTRUCT paintStruct;
            const HDC dc = BeginPaint(control, &paintStruct);
            paint(control, dc);
            EndPaint(control, &paintStruct);
            result = 0;
            return true;
        }
        default:
            return false;
    }
}

LRESULT CALLBACK panelProcedure(HWND panel, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; handlePainting(panel, message, lParam, paintPanel, result)) {
        return result;
    }
    switch (message) {
        case WM_PRINTCLIENT:
            paintPanel(panel, reinterpret_cast<HDC>(wParam));
            return 0;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORBTN: {
            // The radio buttons, on the panel's colour.
            const HDC dc = reinterpret_cast<HDC>(wParam);
            SetBkColor(dc, kPanelColour);
            SetTextColor(dc, kLabelColour);
            return reinterpret_cast<LRESULT>(panelBrush());
        }
        case WM_COMMAND:
        case WM_DRAWITEM:
        case WM_MEASUREITEM:
            // The controls' notifications belong to the form.
            return SendMessageW(GetAncestor(panel, GA_ROOT), message, wParam, lParam);
        default:
            return DefWindowProcW(panel, message, wParam, lParam);
    }
}

// --- Labels: text drawn in their font and colour on their parent's colour or their own ------

struct LabelStyle {
    HFONT font = nullptr;
    COLORREF background = CLR_INVALID;  // CLR_INVALID: the parent panel's
    UINT format = 0;                    // DrawText flags
    bool centreVertically = false;
    HWND clicks = nullptr;  // a control that a click on the label presses
};

void paintLabel(HWND label, HDC dc) {
    const auto* style =
        reinterpret_cast<const LabelStyle*>(GetWindowLongPtrW(label, GWLP_USERDATA));
    RECT area;
    GetClientRect(label, &area);
    const COLORREF background =
        style != nullptr && style->background != CLR_INVALID ? style->background : kPanelColour;
    SetBkColor(dc, background);
    ExtTextOutW(dc, 0, 0, ETO_OPAQUE, &area, nullptr, 0, nullptr);
    if (style == nullptr) {
        return;
    }
    const int length = GetWindowTextLengthW(label);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GetWindowTextW(label, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    const HGDIOBJ previous = SelectObject(dc, style->font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, kLabelColour);
    RECT textArea = area;
    if (style->centreVertically) {
        RECT measured = area;
        DrawTextW(dc, text.c_str(), length, &measured, style->format | DT_CALCRECT);
        const int height = measured.bottom - measured.top;
        textArea.top = area.top + std::max(0L, (area.bottom - area.top - height) / 2);
    }
    DrawTextW(dc, text.c_str(), length, &textArea, style->format);
    SelectObject(dc, previous);
}

LRESULT CALLBACK labelProcedure(HWND label, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; handlePainting(label, message, lParam, paintLabel, result)) {
        return result;
    }
    switch (message) {
        case WM_LBUTTONDOWN: {
            const auto* style =
                reinterpret_cast<const LabelStyle*>(GetWindowLongPtrW(label, GWLP_USERDATA));
            if (style != nullptr && style->clicks != nullptr && IsWindowEnabled(style->clicks)) {
                SetFocus(style->clicks);
                SendMessageW(style->clicks, BM_CLICK, 0, 0);
            }
            return 0;
        }
        case WM_SETTEXT: {
            const LRESULT result = DefWindowProcW(label, message, wParam, lParam);
            InvalidateRect(label, nullptr, FALSE);
            return result;
        }
        default:
            break;
    }
    return DefWindowProcW(label, message, wParam, lParam);
}

// --- The image: the logo, unscaled at the designed resolution, from its top-left corner ----

void paintImage(HWND image, HDC dc) {
    RECT area;
    GetClientRect(image, &area);
    FillRect(dc, &area, panelBrush());
    const auto bitmap = reinterpret_cast<HBITMAP>(GetWindowLongPtrW(image, GWLP_USERDATA));
    BITMAP info{};
    if (bitmap != nullptr && GetObjectW(bitmap, sizeof info, &info) != 0) {
        const HDC source = CreateCompatibleDC(dc);
        const HGDIOBJ previous = SelectObject(source, bitmap);
        // At another resolution the picture grows with the form.
        const int dpi = GetDeviceCaps(dc, LOGPIXELSX);
        SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, 0, 0, MulDiv(info.bmWidth, dpi, 96), MulDiv(info.bmHeight, dpi, 96), source,
                   0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    }
}

LRESULT CALLBACK imageProcedure(HWND image, UINT message, WPARAM wParam, LPARAM lParam) {
    if (LRESULT result = 0; handlePainting(image, message, lParam, paintImage, result)) {
        return result;
    }
    return DefWindowProcW(image, message, wParam, lParam);
}

std::vector<std::unique_ptr<LabelStyle>> labelStyles;

// The process's current directory.
std::wstring currentDirectory() {
    std::wstring current(MAX_PATH, L'\0');
    DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    if (length >= current.size()) {
        current.resize(length);
        length = GetCurrentDirectoryW(static_cast<DWORD>(current.size()), current.data());
    }
    current.resize(length);
    return current;
}

}  // namespace

// --- The form ------------------------------------------------------------------------------

bool TForm1::registerClasses(HINSTANCE instance) {
    WNDCLASSEXW form{};
    form.cbSize = sizeof form;
    form.lpfnWndProc = windowProcedure;
    form.hInstance = instance;
    form.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    form.hbrBackground = CreateSolidBrush(kFormColour);
    form.lpszClassName = kFormClass;
    form.hIcon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kMainIcon), IMAGE_ICON,
                                               GetSystemMetrics(SM_CXICON),
                                               GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    form.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kWindowIcon),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));

    WNDCLASSEXW panel{};
    panel.cbSize = sizeof panel;
    panel.lpfnWndProc = panelProcedure;
    panel.hInstance = instance;
    panel.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    panel.lpszClassName = kPanelClass;

    WNDCLASSEXW label = panel;
    label.lpfnWndProc = labelProcedure;
    label.lpszClassName = kLabelClass;

    WNDCLASSEXW image = panel;
    image.lpfnWndProc = imageProcedure;
    image.lpszClassName = kImageClass;

    return RegisterClassExW(&form) != 0 && RegisterClassExW(&panel) != 0 &&
           RegisterClassExW(&label) != 0 && RegisterClassExW(&image) != 0;
}

TForm1::TForm1(HINSTANCE instance) : instance_(instance) {
    const HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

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

int TForm1::scaled(int pixels) const {
    return MulDiv(pixels, dpi_, 96);
}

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

HWND TForm1::createPanel(HWND parent, int x, int y, int width, int height) {
    return CreateWindowExW(WS_EX_CONTROLPARENT, kPanelClass, L"",
                           WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, scaled(x),
                           scaled(y), scaled(width), scaled(height), parent, nullptr, instance_,
                           nullptr);
}

HWND TForm1::createLabel(HWND parent, int x, int y, int width, int height, const wchar_t* text,
                         HFONT font, UINT format, COLORREF background) {
    labelStyles.push_back(std::make_unique<LabelStyle>());
    LabelStyle& style = *labelStyles.back();
    style.font = font;
    style.background = background;
    style.format = format | DT_NOPREFIX;
    const HWND label =
        CreateWindowExW(0, kLabelClass, text, WS_CHILD | WS_VISIBLE, scaled(x), scaled(y),
                        scaled(width), scaled(height), parent, nullptr, instance_, &style);
    // Screen readers and window tools read the text from the window's font, too.
    SendMessageW(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if ((format & DT_SINGLELINE) != 0) {
        // A label on one line sizes itself to its text.
        const HDC dc = GetDC(label);
        const HGDIOBJ previous = SelectObject(dc, font);
        SIZE extent{};
        GetTextExtentPoint32W(dc, text, lstrlenW(text), &extent);
        SelectObject(dc, previous);
        ReleaseDC(label, dc);
        SetWindowPos(label, nullptr, 0, 0, extent.cx, std::max<LONG>(extent.cy, scaled(height)),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return label;
}

bool TForm1::create(int showCommand) {
    const DWORD style = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
    RECT frame{0, 0, scaled(441), scaled(611)};
    AdjustWindowRectEx(&frame, style, FALSE, 0);
    Form1 = CreateWindowExW(WS_EX_CONTROLPARENT, kFormClass, widen(vyxui::kWindowCaption).c_str(),
                            style, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left,
                            frame.bottom - frame.top, nullptr, nullptr, instance_, this);
    if (Form1 == nullptr) {
        return false;
    }
    createControls();
    FormCreate();
    ShowWindow(Form1, showCommand);
    UpdateWindow(Form1);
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
    Panel1 = createPanel(Form1, 8, 7, 425, 52);
    Image1 = CreateWindowExW(0, kImageClass, L"", WS_CHILD | WS_VISIBLE, scaled(2), scaled(2),
                             scaled(49), scaled(49), Panel1, nullptr, instance_, logo_);
    Label3 = createLabel(Panel1, 64, 2, 345, 49,
                         L"Генератор VYX-карточек для программ Tulvena и Parlomat. ", bannerFont,
                         DT_LEFT | DT_WORDBREAK);

    Panel2 = createPanel(Form1, 8, 64, 425, 241);
    DirectoryListBox1 = createChild(WC_LISTBOXW, L"",
                                    WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY |
                                        LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
                                    Panel2, 16, 17, 393, 209, kDirectoryListBox1);
    SendMessageW(DirectoryListBox1, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);
    SendMessageW(DirectoryListBox1, LB_SETITEMHEIGHT, 0, scaled(16));

    Panel3 = createPanel(Form1, 8, 312, 425, 233);
    FileListBox1 = createChild(
        WC_LISTBOXW, L"",
        WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, Panel3,
        16, 10, 185, 207, kFileListBox1);
    SendMessageW(FileListBox1, WM_SETFONT, reinterpret_cast<WPARAM>(formFont), FALSE);
    SendMessageW(FileListBox1, LB_SETITEMHEIGHT, 0, scaled(13));
    Label2 = createLabel(Panel3, 207, 8, 210, 57,
                         L"Исходный файл должен иметь расширение .txt и следующий формат: ",
                         headingFont, DT_CENTER | DT_WORDBREAK | DT_RTLREADING, kHeadingColour);
    reinterpret_cast<LabelStyle*>(GetWindowLongPtrW(Label2, GWLP_USERDATA))->centreVertically =
        true;
    const UINT oneLine = DT_LEFT | DT_SINGLELINE | DT_NOCLIP;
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
    RadioButton2 = createChild(WC_BUTTONW, L"", WS_VISIBLE | BS_AUTORADIOBUTTON, Panel3, 315, 192,
                               22, 17, kRadioButton2);
    SendMessageW(RadioButton1, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), FALSE);
    SendMessageW(RadioButton2, WM_SETFONT, reinterpret_cast<WPARAM>(boldFont), FALSE);
    Panel5 = createPanel(Panel3, 207, 166, 202, 50);
    SetWindowLongPtrW(Panel5, GWL_STYLE, GetWindowLongPtrW(Panel5, GWL_STYLE) | WS_GROUP);
    Label8 = createLabel(Panel5, 44, 7, 105, 13, L"ПОРЯДОК СЛОВ:", boldFont, oneLine);
    Label9 = createLabel(Panel5, 44, 26, 55, 13, L"Обычный", boldFont, oneLine);
    Label10 = createLabel(Panel5, 136, 26, 60, 13, L"Обратный", boldFont, oneLine);
    reinterpret_cast<LabelStyle*>(GetWindowLongPtrW(Label9, GWLP_USERDATA))->clicks = RadioButton1;
    reinterpret_cast<LabelStyle*>(GetWindowLongPtrW(Label10, GWLP_USERDATA))->clicks = RadioButton2;

    Panel4 = createPanel(Form1, 8, 552, 425, 57);
    Button1 =
        createChild(WC_BUTTONW, L"Создать", WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON,
                    Panel4, 24, 8, 121, 41, kButton1);
    SendMessageW(Button1, WM_SETFONT, reinterpret_cast<WPARAM>(buttonFont), FALSE);
    ProgressBar1 =
        createChild(PROGRESS_CLASSW, L"", WS_VISIBLE, Panel4, 151, 8, 266, 41, kProgressBar1);
    SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, 100);
    SendMessageW(ProgressBar1, PBM_SETPOS, 0, 0);
}

LRESULT CALLBACK TForm1::windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* form = static_cast<TForm1*>(create->lpCreateParams);
        form->Form1 = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
    }
    auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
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
            } else if (id == kDirectoryListBox1 && code == LBN_DBLCLK) {
                openDirectoryEntry(
                    static_cast<int>(SendMessageW(DirectoryListBox1, LB_GETCARETINDEX, 0, 0)));
            } else if (id == IDOK) {
                // Enter: opens the directory list's entry, or presses the focused button.
                const HWND focus = GetFocus();
                if (focus == DirectoryListBox1) {
                    openDirectoryEntry(
                        static_cast<int>(SendMessageW(DirectoryListBox1, LB_GETCARETINDEX, 0, 0)));
                } else if (focus == Button1 && IsWindowEnabled(Button1)) {
                    Button1Click();
                }
            }
            return 0;
        }
        case WM_MEASUREITEM: {
            auto* measure = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            measure->itemHeight = static_cast<UINT>(scaled(16));
            return TRUE;
        }
        case WM_DRAWITEM: {
            const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            if (item->CtlID == kDirectoryListBox1) {
                drawDirectoryEntry(*item);
                return TRUE;
            }
            break;
        }
        case WM_TIMER:
            if (wParam == kProgressTimer) {
                showProgress();
            }
            return 0;
        case WM_CLOSE:
            FormClose();
            DestroyWindow(Form1);
            return 0;
        case WM_DESTROY:
            Form1 = nullptr;
            PostQuitMessage(0);
            return 0;
        default:
            break;
    }
    return DefWindowProcW(Form1, message, wParam, lParam);
}

// --- The handlers ---------------------------------------------------------------------------

void TForm1::FormCreate() {
    // Both lists start at the process's current directory.
    directory_ = currentDirectory();
    fillDirectoryList();
    fillFileList(directory_);
    ShowWindow(DirectoryListBox1, SW_SHOW);
    ShowWindow(FileListBox1, SW_SHOW);
    SendMessageW(RadioButton1, BM_SETCHECK, BST_CHECKED, 0);
}

void TForm1::DirectoryListBox1Change() {
    fillFileList(directory_);
}

void TForm1::FileListBox1Click() {
    const LRESULT index = SendMessageW(FileListBox1, LB_GETCURSEL, 0, 0);
    if (index == LB_ERR || static_cast<std::size_t>(index) >= fileNames_.size()) {
        selectedSourcePath_.clear();
        return;
    }
    selectedSourcePath_ =
        narrow(withSeparator(fileDirectory_) + fileNames_[static_cast<std::size_t>(index)]);
}

void TForm1::Button1Click() {
    if (run_.running()) {
        return;
    }
    if (selectedSourcePath_.empty()) {
        showError(vyxui::kNoFileSelected);
        return;
    }
    const vyx::SideOrder order = SendMessageW(RadioButton1, BM_GETCHECK, 0, 0) == BST_CHECKED
                                     ? vyx::SideOrder::Normal
                                     : vyx::SideOrder::Reverse;
    buttonHadFocus_ = GetFocus() == Button1;
    run_.start(selectedSourcePath_, order);
    EnableWindow(Button1, FALSE);
    SetTimer(Form1, kProgressTimer, kProgressIntervalMs, nullptr);
}

void TForm1::FormClose() {
    // A run still going is cancelled; it writes nothing, and the window closes once it has
    // stopped.
    if (!run_.running()) {
        return;
    }
    if (Form1 != nullptr) {
        KillTimer(Form1, kProgressTimer);
    }
    run_.cancel();
    run_.finish();
}

// --- The run --------------------------------------------------------------------------------

void TForm1::showProgress() {
    if (!run_.running()) {
        return;
    }
    const vyxui::BackgroundRun::Snapshot shot = run_.snapshot();
    if (shot.maximumKnown) {
        SendMessageW(ProgressBar1, PBM_SETRANGE32, 0, shot.barMaximum);
        if (shot.positionKnown) {
            SendMessageW(ProgressBar1, PBM_SETPOS, static_cast<WPARAM>(shot.barValue), 0);
        }
    }
    if (shot.done) {
        finishRun();
    }
}

void TForm1::finishRun() {
    KillTimer(Form1, kProgressTimer);
    const vyx::Status status = run_.finish();
    if (status.ok()) {
        SendMessageW(ProgressBar1, PBM_SETPOS, 0, 0);
    }
    EnableWindow(Button1, TRUE);
    if (buttonHadFocus_) {
        SetFocus(Button1);
    }
    if (!status.ok() && !status.cancelled()) {
        // The bar keeps the position the run had reached.
        showError(status.message());
    }
}

void TForm1::showError(const std::string& message) {
    std::wstring program(32768, L'\0');
    program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
    const std::wstring caption = widen(vyxui::applicationTitle(narrow(program)));
    MessageBoxW(Form1, widen(vyx::messageForDisplay(message)).c_str(), caption.c_str(),
                MB_ICONERROR | MB_OK);
}

// --- The directory list ---------------------------------------------------------------------

void TForm1::fillDirectoryList() {
    directoryEntries_.clear();
    const std::size_t root = rootLength(directory_);
    directoryEntries_.push_back({directory_.substr(0, root), 0, true});
    std::size_t start = root;
    int depth = 1;
    while (start < directory_.size()) {
        std::size_t end = directory_.find(L'\\', start);
        if (end == std::wstring::npos) {
            end = directory_.size();
        }
        if (end > start) {
            directoryEntries_.push_back({directory_.substr(0, end), depth++, true});
        }
        start = end + 1;
    }
    const int current = static_cast<int>(directoryEntries_.size()) - 1;

    std::vector<std::wstring> subdirectories;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((withSeparator(directory_) + L"*").c_str(), FindExInfoBasic, &found,
                         FindExSearchLimitToDirectories, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
                name != L"." && name != L"..") {
                subdirectories.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(subdirectories.begin(), subdirectories.end(), lessByName);
    for (const std::wstring& name : subdirectories) {
        directoryEntries_.push_back({withSeparator(directory_) + name, depth, false});
    }

    SendMessageW(DirectoryListBox1, WM_SETREDRAW, FALSE, 0);
    SendMessageW(DirectoryListBox1, LB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < directoryEntries_.size(); ++i) {
        const std::wstring& path = directoryEntries_[i].path;
        const std::wstring name = i == 0 ? path : path.substr(path.find_last_of(L'\\') + 1);
        SendMessageW(DirectoryListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(DirectoryListBox1, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    SendMessageW(DirectoryListBox1, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(DirectoryListBox1, nullptr, TRUE);
}

bool TForm1::openDirectory(const std::wstring& directory) {
    if (!SetCurrentDirectoryW(directory.c_str())) {
        const DWORD code = GetLastError();
        std::string message = vyx::systemErrorText(static_cast<int>(code));
        showError("Cannot open directory \"" + narrow(directory) + "\". " + message);
        return false;
    }
    directory_ = currentDirectory();
    fillDirectoryList();
    DirectoryListBox1Change();
    return true;
}

void TForm1::openDirectoryEntry(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= directoryEntries_.size()) {
        return;
    }
    const std::wstring path = directoryEntries_[static_cast<std::size_t>(index)].path;
    if (path == directory_) {
        return;
    }
    if (!openDirectory(path)) {
        // A directory that is gone: show the list as it is now.
        fillDirectoryList();
    }
}

void TForm1::drawDirectoryEntry(const DRAWITEMSTRUCT& item) {
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= directoryEntries_.size()) {
        return;
    }
    const DirectoryEntry& entry = directoryEntries_[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    // A folder, open for the path down to the current directory.
    const int left = area.left + scaled(2) + entry.depth * scaled(8);
    const int top = area.top + (area.bottom - area.top - scaled(11)) / 2;
    const HBRUSH paper = CreateSolidBrush(entry.open ? RGB(255, 236, 139) : RGB(240, 200, 80));
    const HPEN outline = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    const HGDIOBJ oldBrush = SelectObject(dc, paper);
    const HGDIOBJ oldPen = SelectObject(dc, outline);
    Rectangle(dc, left, top + scaled(2), left + scaled(14), top + scaled(11));
    Rectangle(dc, left, top, left + scaled(6), top + scaled(3));
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(paper);
    DeleteObject(outline);

    const int length =
        static_cast<int>(SendMessageW(DirectoryListBox1, LB_GETTEXTLEN, item.itemID, 0));
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    SendMessageW(DirectoryListBox1, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textArea = area;
    textArea.left = left + scaled(18);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(dc, &area);
    }
}

// --- The file list --------------------------------------------------------------------------

void TForm1::fillFileList(const std::wstring& directory) {
    fileDirectory_ = directory;
    fileNames_.clear();
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((withSeparator(directory) + L"*.txt").c_str(), FindExInfoBasic, &found,
                         FindExSearchNameMatch, nullptr, 0);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Only ordinary files, and only names that end in ".txt" (the pattern matches
            // short names too, so "words.txt2" would come along).
            if ((found.dwFileAttributes &
                 (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
                endsWithTxt(name)) {
                fileNames_.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    std::sort(fileNames_.begin(), fileNames_.end(), lessByName);
    SendMessageW(FileListBox1, WM_SETREDRAW, FALSE, 0);
    SendMessageW(FileListBox1, LB_RESETCONTENT, 0, 0);
    for (const std::wstring& name : fileNames_) {
        SendMessageW(FileListBox1, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(FileListBox1, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(FileListBox1, nullptr, TRUE);
}
