// SPDX-License-Identifier: MIT
#include "PreviewDialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "vyx/wide_text.h"

namespace {

// Control identifiers; «Создать» and «Отмена» are the dialog's IDOK and IDCANCEL, so that
// Enter and Esc press them.
enum : int {
    // WM_COMMAND carries these in its low word; starting at 201 keeps them clear of IDOK (1) and
    // IDCANCEL (2), which the same handler tests.
    kEdit1 = 201,
    kRadioButton1,
    kRadioButton2,
    kComboBox1,
    kComboBox2,
    kListView1,
    kComboBox3,
    kComboBox4,
    kComboBox5,
    kComboBox6,
    kComboBox7,
    kComboBox8,
    kEdit2,
    kEdit3,
};

// The window's client area, in pixels at 96 DPI.
constexpr int kWidth = 720;
constexpr int kHeight = 560;

// Either kind of slash counts: "C:\lists/a.txt" gives "a.txt". A path without one is returned
// whole, and one ending in a slash gives an empty name.
std::wstring fileNameOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return vyx::widen(slash == std::string::npos ? path : path.substr(slash + 1));
}

// A text of the window's, whole.
std::wstring textOf(HWND control) {
    const int length = GetWindowTextLengthW(control);
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    // GetWindowTextLengthW may report more than the text really holds, so the final length is the
    // count actually copied, which also drops the terminating null.
    text.resize(static_cast<std::size_t>(GetWindowTextW(control, text.data(), length + 1)));
    return text;
}

// A combo box's entries made `entries`, with entry `chosen` chosen. Changing them sends no
// CBN_SELCHANGE.
void fillBox(HWND box, const std::vector<std::string>& entries, std::size_t chosen) {
    // With 3 entries before and 3 after, each is replaced at its own index; with 3 before and 5
    // after, the box is emptied and the 5 are appended.
    const LRESULT count = SendMessageW(box, CB_GETCOUNT, 0, 0);
    if (count != static_cast<LRESULT>(entries.size())) {
        SendMessageW(box, CB_RESETCONTENT, 0, 0);
    }
    for (std::size_t at = 0; at < entries.size(); ++at) {
        if (count == static_cast<LRESULT>(entries.size())) {
            // Deleting first and inserting at the same index leaves the entries behind it where
            // they were, so the next round finds its old entry at `at`.
            SendMessageW(box, CB_DELETESTRING, at, 0);
            SendMessageW(box, CB_INSERTSTRING, at,
                         reinterpret_cast<LPARAM>(vyx::widen(entries[at]).c_str()));
        } else {
            SendMessageW(box, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(vyx::widen(entries[at]).c_str()));
        }
    }
    // This comes last because emptying the box or deleting its chosen entry clears the selection.
    SendMessageW(box, CB_SETCURSEL, chosen, 0);
}

}  // namespace

// Makes no window yet: the dialog and its controls come into being in showModal, through
// FormCreate.
TForm2::TForm2(HINSTANCE instance, std::string path, vyx::SideOrder order)
    : instance_(instance), path_(std::move(path)) {
    options_.order = order;
    const HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
}

// The controls only borrow font_ through WM_SETFONT, so it has to outlast the dialog and is
// deleted here.
TForm2::~TForm2() {
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

bool TForm2::showModal(HWND owner) {
    // An empty template: the controls are made in code, in pixels scaled to the screen's DPI
    // as the main window's are.
    struct alignas(4) Template {
        DLGTEMPLATE dialog;
        // These three words must follow the DLGTEMPLATE directly; zeros mean no menu, the standard
        // dialog class and an empty title.
        WORD menu = 0, windowClass = 0, title = 0;
    } form{};
    // The position, size and control count stay 0 here; FormCreate sets the real size once the
    // controls exist.
    form.dialog.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    form.dialog.dwExtendedStyle = WS_EX_CONTROLPARENT;
    // Blocks until handle() calls EndDialog. A dialog that could not be created gives a value
    // other than IDOK and so counts as cancelled.
    return DialogBoxIndirectParamW(instance_, &form.dialog, owner, dialogProcedure,
                                   reinterpret_cast<LPARAM>(this)) == IDOK;
}

INT_PTR CALLBACK TForm2::dialogProcedure(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* form = reinterpret_cast<TForm2*>(lParam);
        // Form2 has to be set before handle() sees this message, because FormCreate makes its
        // controls as children of it.
        form->Form2 = dialog;
        SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    }
    auto* form = reinterpret_cast<TForm2*>(GetWindowLongPtrW(dialog, DWLP_USER));
    // Some messages arrive before WM_INITDIALOG, while DWLP_USER is still 0; FALSE leaves them to
    // the default handling.
    return form == nullptr ? FALSE : form->handle(message, wParam, lParam);
}

// Callers give positions and sizes in pixels at 96 DPI, since the scaling happens here; passing
// scaled values would scale them twice. font_ has to exist already. For a child window the menu
// parameter carries the control id.
HWND TForm2::createChild(const wchar_t* windowClass, const wchar_t* text, DWORD style, int x, int y,
                         int width, int height, int id) {
    const HWND control =
        CreateWindowExW(0, windowClass, text, WS_CHILD | WS_VISIBLE | style, scaled(x), scaled(y),
                        scaled(width), scaled(height), Form2,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    return control;
}

// A screen reader names a control after the static text just before it among its siblings:
// each label is made right before its control.
HWND TForm2::createLabel(const wchar_t* text, int x, int y, int width, int height,
                         bool accelerator) {
    // With `accelerator`, "&" marks the Alt key, which on a static text moves the focus to the
    // next control that can take it; otherwise SS_NOPREFIX shows "&" as it is.
    return createChild(WC_STATICW, text, SS_LEFT | SS_CENTERIMAGE | (accelerator ? 0 : SS_NOPREFIX),
                       x, y, width, height);
}

// Runs once, from WM_INITDIALOG, and its order matters: the font comes first because createChild
// hands it out, then the controls, then the first load, whose results fill the boxes, and last the
// window's size and place.
void TForm2::FormCreate() {
    // 9 points at 96 DPI make 9 * 96 / 72 = 12 pixels; the minus sign asks for that as the
    // character height rather than the cell height.
    font_ = CreateFontW(-MulDiv(9, dpi_, 72), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                        DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, L"MS Shell Dlg 2");
    SendMessageW(Form2, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetWindowTextW(Form2, (L"Просмотр — " + fileNameOf(path_)).c_str());

    // Created in tab order.
    Label1 = createLabel(L"&Имя картотеки:", 12, 12, 100, 22, true);
    Edit1 = createChild(WC_EDITW, L"", WS_BORDER | WS_TABSTOP | WS_GROUP | ES_AUTOHSCROLL, 114, 12,
                        326, 22, kEdit1);
    Label11 = createLabel(L"Порядок слов:", 452, 12, 92, 22);
    // WS_GROUP here and on GroupBox1 bounds a group of the two radio buttons: the arrow keys move
    // between them, and checking one unchecks the other.
    RadioButton1 = createChild(WC_BUTTONW, L"Обычный", WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON,
                               546, 12, 78, 22, kRadioButton1);
    RadioButton2 =
        createChild(WC_BUTTONW, L"Обратный", BS_AUTORADIOBUTTON, 626, 12, 86, 22, kRadioButton2);
    GroupBox1 =
        createChild(WC_BUTTONW, L"Как прочитан список", BS_GROUPBOX | WS_GROUP, 12, 44, 696, 132);
    // Each row points at the members its handles go into, so the loop can fill them. The order of
    // the rows is both the tab order and the layout, left then right, line by line.
    const struct {
        HWND* label;
        const wchar_t* text;
        HWND* box;
        int id;
        HWND* edit;  // the text of one's own, beside the box
        int editId;
    } decisions[] = {
        {&Label2, L"&Кодировка:", &ComboBox1, kComboBox1, nullptr, 0},
        {&Label3, L"&Формат:", &ComboBox2, kComboBox2, nullptr, 0},
        {&Label4, L"&Разделитель:", &ComboBox3, kComboBox3, &Edit2, kEdit2},
        {&Label12, L"&Между карточками:", &ComboBox8, kComboBox8, &Edit3, kEdit3},
        {&Label5, L"&Первая строка:", &ComboBox4, kComboBox4, nullptr, 0},
        {&Label8, L"&HTML:", &ComboBox7, kComboBox7, nullptr, 0},
        {&Label6, L"Столбец &слова:", &ComboBox5, kComboBox5, nullptr, 0},
        {&Label7, L"Столбец п&еревода:", &ComboBox6, kComboBox6, nullptr, 0},
    };
    int index = 0;
    for (const auto& decision : decisions) {
        // Even indexes go left, odd ones right, two to a line. Index 3 is on the right of the
        // second line: x = 358, y = 66 + 1 * 26 = 92, its box at 358 + 130 = 488. As it has an
        // edit, the box is 208 - 56 - 4 = 148 wide and the edit starts at 488 + 208 - 56 = 640.
        const bool left = index % 2 == 0;
        const int x = left ? 24 : 358;
        const int y = 66 + index / 2 * 26;
        *decision.label = createLabel(decision.text, x, y, left ? 104 : 128, 22, true);
        const int boxX = x + (left ? 106 : 130);
        const int width = left ? 214 : 208;
        constexpr int kEditWidth = 56;
        *decision.box = createChild(
            WC_COMBOBOXW, L"", WS_VSCROLL | CBS_DROPDOWNLIST | WS_TABSTOP | WS_GROUP, boxX, y,
            decision.edit != nullptr ? width - kEditWidth - 4 : width, 300, decision.id);
        // The entries name what automatic chose, longer than the box is wide.
        SendMessageW(*decision.box, CB_SETDROPPEDWIDTH, static_cast<WPARAM>(scaled(240)), 0);
        if (decision.edit != nullptr) {
            *decision.edit =
                createChild(WC_EDITW, L"", WS_BORDER | WS_TABSTOP | WS_DISABLED | ES_AUTOHSCROLL,
                            boxX + width - kEditWidth, y, kEditWidth, 22, decision.editId);
            SendMessageW(*decision.edit, EM_SETLIMITTEXT, 64, 0);
        }
        ++index;
    }
    Label9 = createLabel(L"Карточки:", 12, 184, 696, 20);
    ListView1 = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, L"",
                                WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_GROUP | LVS_REPORT |
                                    LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_NOSORTHEADER,
                                scaled(12), scaled(206), scaled(696), scaled(302), Form2,
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(kListView1)),
                                instance_, nullptr);
    SendMessageW(ListView1, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SendMessageW(ListView1, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    for (int column = 0; column < 2; ++column) {
        const std::wstring header =
            vyx::widen(vyxui::PreviewModel::columnHeader(static_cast<std::size_t>(column)));
        LVCOLUMNW item{};
        item.mask = LVCF_TEXT | LVCF_WIDTH;
        // The cast is needed only because LVCOLUMNW serves reading as well; inserting a column
        // copies the text, so `header` may go at the end of the round.
        item.pszText = const_cast<wchar_t*>(header.c_str());
        item.cx = scaled(336);
        SendMessageW(ListView1, LVM_INSERTCOLUMNW, static_cast<WPARAM>(column),
                     reinterpret_cast<LPARAM>(&item));
    }
    // Why the list cannot be read, in the table's place.
    Label10 = createChild(WC_STATICW, L"", SS_LEFT | SS_NOPREFIX, 12, 206, 696, 302);
    // It covers the same rectangle as ListView1; showPreview makes just one of the two visible.
    ShowWindow(Label10, SW_HIDE);
    Button1 = createChild(WC_BUTTONW, L"Создать", WS_TABSTOP | WS_GROUP | BS_DEFPUSHBUTTON, 526,
                          520, 88, 28, IDOK);
    Button2 =
        createChild(WC_BUTTONW, L"Отмена", WS_TABSTOP | BS_PUSHBUTTON, 620, 520, 88, 28, IDCANCEL);

    // BM_SETCHECK sends no BN_CLICKED, so this does not set off a reload before the model has been
    // loaded.
    SendMessageW(options_.order == vyx::SideOrder::Normal ? RadioButton1 : RadioButton2,
                 BM_SETCHECK, BST_CHECKED, 0);
    // SetWindowTextW on an edit sends EN_CHANGE at once. While filling_ is true handle() ignores
    // it; otherwise the list's own name would be recorded as one the user typed.
    filling_ = true;
    // Loading comes before the boxes are filled, because the first format entry names what
    // automatic made of this list.
    model_.load(path_, options_);
    for (const std::string& choice : model_.encodingChoices()) {
        SendMessageW(ComboBox1, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(vyx::widen(choice).c_str()));
    }
    SendMessageW(ComboBox1, CB_SETCURSEL, 0, 0);
    for (const std::string& choice : model_.formatChoices()) {
        SendMessageW(ComboBox2, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(vyx::widen(choice).c_str()));
    }
    SendMessageW(ComboBox2, CB_SETCURSEL, 0, 0);
    SetWindowTextW(Edit1, vyx::widen(model_.name()).c_str());
    // Needs ComboBox2 filled and selected, since it reads that selection and replaces the first
    // entry.
    showPreview();
    filling_ = false;

    // The window's size in pixels, over the middle of its owner.
    RECT frame{0, 0, scaled(kWidth), scaled(kHeight)};
    // kWidth and kHeight are the client area; this adds the caption and the borders.
    AdjustWindowRectEx(&frame, static_cast<DWORD>(GetWindowLongPtrW(Form2, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(GetWindowLongPtrW(Form2, GWL_EXSTYLE)));
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    RECT owner{};
    const HWND parent = GetWindow(Form2, GW_OWNER);
    if (parent != nullptr) {
        GetWindowRect(parent, &owner);
    } else {
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &owner, 0);
    }
    // An owner from 100 to 900 and a window 740 wide give a left edge of (100 + 900 - 740) / 2 =
    // 130; a negative result becomes 0. Without an owner the work area of the screen takes its
    // place.
    SetWindowPos(Form2, nullptr, std::max<LONG>(0, (owner.left + owner.right - width) / 2),
                 std::max<LONG>(0, (owner.top + owner.bottom - height) / 2), width, height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    // The focus is always shown, not only once the keyboard has been used.
    SendMessageW(Form2, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEFOCUS | UISF_HIDEACCEL),
                 0);
}

INT_PTR TForm2::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            FormCreate();
            // The focus starts on the encoding, the choice most often wrong; Enter still
            // creates.
            SetFocus(ComboBox1);
            // FALSE tells the dialog manager that the focus is already set; TRUE would move it to
            // the first control that takes it.
            return FALSE;
        case WM_COMMAND: {
            const int id = LOWORD(wParam);
            const int code = HIWORD(wParam);
            if (id == IDOK) {
                // IDOK can come from the keyboard as well as from the button, so the button's
                // state decides here: while the list cannot be read, the dialog stays open.
                if (IsWindowEnabled(Button1)) {
                    EndDialog(Form2, IDOK);
                }
            } else if (id == IDCANCEL) {
                EndDialog(Form2, IDCANCEL);
            } else if (id == kComboBox1 && code == CBN_SELCHANGE) {
                ComboBox1Change();
            } else if (id == kComboBox2 && code == CBN_SELCHANGE) {
                ComboBox2Change();
            } else if ((id == kRadioButton1 || id == kRadioButton2) && code == BN_CLICKED) {
                RadioButton1Click();
            } else if (id == kEdit1 && code == EN_CHANGE && !filling_) {
                Edit1Change();
            } else if (code == CBN_SELCHANGE || (code == EN_CHANGE && !filling_)) {
                // lParam holds the sending control's handle, so a choice's box and its text field
                // both lead to the same choiceChange.
                for (const vyxui::ReadingChoice choice : vyxui::kReadingChoices) {
                    const HWND from = reinterpret_cast<HWND>(lParam);
                    if (from == choiceBox(choice) || from == choiceEdit(choice)) {
                        choiceChange(choice);
                    }
                }
            }
            return TRUE;
        }
        case WM_NOTIFY: {
            // The list view shows where its focus is even before a row was chosen.
            const auto* header = reinterpret_cast<const NMHDR*>(lParam);
            // LVM_GETNEXTITEM gives -1 when no row has the focus. Then row 0 is focused and
            // selected, unless the list is empty; a row the user already reached is left alone.
            if (header->hwndFrom == ListView1 && header->code == NM_SETFOCUS &&
                SendMessageW(ListView1, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_FOCUSED) <
                    0 &&
                SendMessageW(ListView1, LVM_GETITEMCOUNT, 0, 0) > 0) {
                LVITEMW item{};
                item.stateMask = LVIS_FOCUSED | LVIS_SELECTED;
                item.state = LVIS_FOCUSED | LVIS_SELECTED;
                SendMessageW(ListView1, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
            }
            return FALSE;
        }
        default:
            return FALSE;
    }
}

// CB_GETCURSEL gives -1 when nothing is chosen, which counts as the first entry.
void TForm2::ComboBox1Change() {
    const LRESULT index = SendMessageW(ComboBox1, CB_GETCURSEL, 0, 0);
    options_.encoding =
        vyxui::PreviewModel::encodingAt(index < 0 ? 0 : static_cast<std::size_t>(index));
    reload();
}

void TForm2::ComboBox2Change() {
    const LRESULT index = SendMessageW(ComboBox2, CB_GETCURSEL, 0, 0);
    options_.format =
        vyxui::PreviewModel::formatAt(index < 0 ? 0 : static_cast<std::size_t>(index));
    reload();
}

// Serves both radio buttons: as they exclude each other, the state of the first one alone gives
// the order.
void TForm2::RadioButton1Click() {
    options_.order = SendMessageW(RadioButton1, BM_GETCHECK, 0, 0) == BST_CHECKED
                         ? vyx::SideOrder::Normal
                         : vyx::SideOrder::Reverse;
    reload();
}

void TForm2::Edit1Change() {
    // The name as typed is the card list's, even left empty.
    options_.nameGiven = true;
    options_.name = vyx::narrow(textOf(Edit1));
}

HWND TForm2::choiceBox(vyxui::ReadingChoice choice) const {
    switch (choice) {
        case vyxui::ReadingChoice::Separator:
            return ComboBox3;
        case vyxui::ReadingChoice::RowSeparator:
            return ComboBox8;
        case vyxui::ReadingChoice::FirstLine:
            return ComboBox4;
        case vyxui::ReadingChoice::WordColumn:
            return ComboBox5;
        case vyxui::ReadingChoice::TranslationColumn:
            return ComboBox6;
        case vyxui::ReadingChoice::Html:
            // Html leaves the switch for the return below, which gives a box for every path
            // through the function.
            break;
    }
    return ComboBox7;
}

// Null means that the choice has no text field, which callers have to test for.
HWND TForm2::choiceEdit(vyxui::ReadingChoice choice) const {
    return choice == vyxui::ReadingChoice::Separator      ? Edit2
           : choice == vyxui::ReadingChoice::RowSeparator ? Edit3
                                                          : nullptr;
}

// Runs for a new entry in the box and for typing in the text field, and reads both afresh each
// time, so it does not matter which one changed.
void TForm2::choiceChange(vyxui::ReadingChoice choice) {
    const HWND edit = choiceEdit(choice);
    std::string text;
    if (edit != nullptr) {
        // A quote or a line break pasted in is taken out again: a separator holds neither.
        text = vyx::narrow(textOf(edit));
        const std::string usable = vyxui::PreviewModel::separatorTyped(text);
        // The field is written only when something was taken out, so ordinary typing does not
        // disturb it.
        if (usable != text) {
            text = usable;
            // Without the flag, the EN_CHANGE that SetWindowTextW sends would call this method
            // again from within itself.
            filling_ = true;
            SetWindowTextW(edit, vyx::widen(text).c_str());
            SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), -1);
            filling_ = false;
        }
    }
    const LRESULT index = SendMessageW(choiceBox(choice), CB_GETCURSEL, 0, 0);
    // This changes only options_.choices; the model learns of it in reload().
    vyxui::PreviewModel::choose(choice, index < 0 ? 0 : static_cast<std::size_t>(index), text,
                                options_.choices);
    reload();
}

void TForm2::showChoices() {
    const bool offered = model_.choicesOffered();
    for (const vyxui::ReadingChoice choice : vyxui::kReadingChoices) {
        const HWND box = choiceBox(choice);
        // The entry the choices stand for (a column the other side took goes back to "авто"),
        // but "другой" stays chosen while its text is empty or names a listed separator.
        const LRESULT current = SendMessageW(box, CB_GETCURSEL, 0, 0);
        std::size_t chosen = model_.choiceIndex(choice);
        if (current >= 0 &&
            vyxui::PreviewModel::takesText(choice, static_cast<std::size_t>(current))) {
            chosen = static_cast<std::size_t>(current);
        }
        // The box's selection has to be read before this, because refilling clears it.
        fillBox(box, model_.choiceEntries(choice), chosen);
        EnableWindow(box, offered ? TRUE : FALSE);
        // The text field can be used only while choices are offered and the entry now chosen takes
        // a text; with any other entry it is greyed.
        if (const HWND edit = choiceEdit(choice)) {
            EnableWindow(edit,
                         offered && vyxui::PreviewModel::takesText(choice, chosen) ? TRUE : FALSE);
        }
    }
}

// The common end of the handlers that change how the list is read: they alter options_ and call
// this, which loads the list anew and brings every control into line with the result. FormCreate
// does the two steps itself, because it fills the encoding and format boxes between them.
void TForm2::reload() {
    model_.load(path_, options_);
    filling_ = true;
    showPreview();
    filling_ = false;
}

// Expects a loaded model and filling_ set by the caller, since it may write into Edit1.
void TForm2::showPreview() {
    const bool ok = model_.ok();
    // "авто (…)" names what automatic takes the list for, which the encoding may change.
    const LRESULT format = SendMessageW(ComboBox2, CB_GETCURSEL, 0, 0);
    // Only entry 0 is exchanged. If it was the chosen one, deleting it clears the selection, so
    // the index read above is put back afterwards: with entry 2 chosen, entry 2 is chosen again.
    SendMessageW(ComboBox2, CB_DELETESTRING, 0, 0);
    SendMessageW(ComboBox2, CB_INSERTSTRING, 0,
                 reinterpret_cast<LPARAM>(vyx::widen(model_.formatChoices().front()).c_str()));
    SendMessageW(ComboBox2, CB_SETCURSEL, static_cast<WPARAM>(format < 0 ? 0 : format), 0);
    showChoices();
    SetWindowTextW(Label9, vyx::widen(model_.cards().text()).c_str());
    SetWindowTextW(Label10, ok ? L"" : vyx::widen(model_.errorText() + ".").c_str());
    ShowWindow(Label10, ok ? SW_HIDE : SW_SHOW);
    ShowWindow(ListView1, ok ? SW_SHOW : SW_HIDE);
    // A disabled button also makes handle() ignore IDOK.
    EnableWindow(Button1, ok ? TRUE : FALSE);
    // Until the user types a name, the field follows the one the model gives, which may change
    // with each load.
    if (!options_.nameGiven) {
        SetWindowTextW(Edit1, vyx::widen(model_.name()).c_str());
    }
    showTable();
}

void TForm2::showTable() {
    // Keeps the list from repainting for each row; it has to be switched on again below, and the
    // whole list invalidated, for the new rows to show.
    SendMessageW(ListView1, WM_SETREDRAW, FALSE, 0);
    SendMessageW(ListView1, LVM_DELETEALLITEMS, 0, 0);
    for (std::size_t row = 0; row < model_.rowCount(); ++row) {
        for (int column = 0; column < 2; ++column) {
            // A line break within a field shown as an arrow, so that each card stays one row.
            std::wstring cell = vyx::widen(model_.cell(row, static_cast<std::size_t>(column)));
            // "a\nb" becomes "a ↵ b". The text put in holds no line break itself, so searching on
            // from `at` comes to an end.
            for (std::size_t at = cell.find(L'\n'); at != std::wstring::npos;
                 at = cell.find(L'\n', at)) {
                cell.replace(at, 1, L" \u21B5 ");
            }
            LVITEMW item{};
            item.mask = LVIF_TEXT;
            item.iItem = static_cast<int>(row);
            item.iSubItem = column;
            item.pszText = cell.data();
            // Column 0 creates the row and column 1 then sets a text in it, so the columns have to
            // go in this order. Setting a text takes the row from wParam, inserting takes it from
            // iItem.
            SendMessageW(ListView1, column == 0 ? LVM_INSERTITEMW : LVM_SETITEMTEXTW, row,
                         reinterpret_cast<LPARAM>(&item));
        }
    }
    SendMessageW(ListView1, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(ListView1, nullptr, TRUE);
}
