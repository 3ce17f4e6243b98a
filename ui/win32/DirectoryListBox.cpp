// SPDX-License-Identifier: MIT
#include "DirectoryListBox.h"

#include <commctrl.h>

#include <algorithm>

#include "ErrorBox.h"
#include "WindowMessages.h"
#include "WindowsPaths.h"
#include "vyx/wide_text.h"

// Shows the current directory's path as an indented tree in an owner-drawn list box and moves the
// process's current directory when an entry is opened. Every rebuild goes through fill(), whether
// after a change of directory, a repeated or failed opening, or a kFoldersChanged message. It
// derives entries_ from directory_ and adds one string per entry in the same order, so a row
// number is also an index into entries_; openCaretEntry() and draw() rely on that. create() has to
// run first, because the rest sends its messages to list_.
void DirectoryListBox::create(HINSTANCE instance, HWND parent, HWND form, const RECT& area, int id,
                              HFONT font, int dpi) {
    form_ = form;
    // Set before itemHeight() is called below, which scales by it.
    dpi_ = dpi;
    list_ = CreateWindowExW(
        0, WC_LISTBOXW, L"",
        WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_GROUP | LBS_NOTIFY |
            LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT,
        area.left, area.top, area.right - area.left, area.bottom - area.top, parent,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, itemHeight());
}

int DirectoryListBox::itemHeight() const {
    return scaled(16);
}

void DirectoryListBox::showCurrentDirectory() {
    directory_ = vyxui::currentDirectory();
    fill();
}

void DirectoryListBox::fill(bool keepHighlight) {
    using vyxui::withSeparator;
    // The highlight and the scroll position are read before entries_ and the box are emptied,
    // since both are lost then.
    const int caret = static_cast<int>(SendMessageW(list_, LB_GETCURSEL, 0, 0));
    const std::wstring highlighted =
        keepHighlight && caret >= 0 && static_cast<std::size_t>(caret) < entries_.size()
            ? entries_[static_cast<std::size_t>(caret)].path
            : std::wstring();
    const LRESULT top = SendMessageW(list_, LB_GETTOPINDEX, 0, 0);
    // A refill of the same directory leaves the running watch alone; only a change of directory
    // starts another.
    if (watched_ != directory_) {
        // Directories made, removed or renamed.
        watched_ = directory_;
        watcher_.start(
            directory_, FILE_NOTIFY_CHANGE_DIR_NAME, [](const std::wstring&) { return true; },
            [] {}, form_, kFoldersChanged);
    }
    entries_.clear();
    // With a root of `C:\` (length 3), `C:\Words\Anki` gives the root at depth 0, `C:\Words` at
    // depth 1 and the whole path at depth 2; start then passes the end, and subdirectories get
    // depth 3.
    const std::size_t root = vyxui::rootLength(directory_);
    entries_.push_back({directory_.substr(0, root), 0, true});
    std::size_t start = root;
    int depth = 1;
    while (start < directory_.size()) {
        std::size_t end = directory_.find(L'\\', start);
        if (end == std::wstring::npos) {
            end = directory_.size();
        }
        // An empty component, as between doubled separators, adds no entry and no depth.
        if (end > start) {
            entries_.push_back({directory_.substr(0, end), depth++, true});
        }
        start = end + 1;
    }
    // The current directory is the last entry so far, and stays the choice unless the highlighted
    // path turns up among the subdirectories.
    int current = static_cast<int>(entries_.size()) - 1;

    std::vector<std::wstring> subdirectories;
    WIN32_FIND_DATAW found;
    const HANDLE search =
        FindFirstFileExW((withSeparator(directory_) + L"*").c_str(), FindExInfoBasic, &found,
                         FindExSearchLimitToDirectories, nullptr, 0);
    // If the search fails, the path down to the directory is still listed, without subdirectories.
    if (search != INVALID_HANDLE_VALUE) {
        do {
            const std::wstring name = found.cFileName;
            // Limiting the search to directories is only a hint to the file system, so the
            // attribute is tested here too.
            if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                (found.dwFileAttributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0 &&
                name != L"." && name != L"..") {
                subdirectories.push_back(name);
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    vyxui::sortByName(subdirectories);
    for (const std::wstring& name : subdirectories) {
        entries_.push_back({withSeparator(directory_) + name, depth, false});
        if (entries_.back().path == highlighted) {
            current = static_cast<int>(entries_.size()) - 1;
        }
    }

    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const std::wstring& path = entries_[i].path;
        // The root is shown whole; the others by their last component, `C:\Words` as "Words".
        const std::wstring name = i == 0 ? path : path.substr(path.find_last_of(L'\\') + 1);
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.c_str()));
    }
    SendMessageW(list_, LB_SETCURSEL, static_cast<WPARAM>(current), 0);
    if (keepHighlight) {
        // Comes after LB_SETCURSEL, which may itself scroll to bring the selection into view.
        SendMessageW(list_, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
}

bool DirectoryListBox::openDirectory(const std::wstring& directory) {
    if (!SetCurrentDirectoryW(directory.c_str())) {
        // Read at once, before another system call can replace the code. directory_ is still the
        // old one here, so the list and the process stay in step.
        const DWORD code = GetLastError();
        vyxui::showErrorBox(
            GetAncestor(list_, GA_ROOT),
            vyxui::cannotOpenDirectoryText(vyx::narrow(directory), static_cast<int>(code)));
        return false;
    }
    // Reads the directory back from the process rather than keeping the argument.
    showCurrentDirectory();
    return true;
}

DirectoryListBox::Opened DirectoryListBox::openCaretEntry() {
    const int index = static_cast<int>(SendMessageW(list_, LB_GETCARETINDEX, 0, 0));
    if (index < 0 || static_cast<std::size_t>(index) >= entries_.size()) {
        return Opened::Nothing;
    }
    // A copy, because fill() clears entries_ while the path is still in use.
    const std::wstring path = entries_[static_cast<std::size_t>(index)].path;
    if (path == directory_) {
        fill();
        return Opened::Refreshed;
    }
    if (!openDirectory(path)) {
        // A directory that is gone: show the list as it is now.
        fill();
        return Opened::Nothing;
    }
    return Opened::Changed;
}

void DirectoryListBox::draw(const DRAWITEMSTRUCT& item) const {
    // An empty list box that gets the focus asks for item -1, which has no entry.
    if (item.itemID == static_cast<UINT>(-1) || item.itemID >= entries_.size()) {
        return;
    }
    const Entry& entry = entries_[item.itemID];
    const bool selected = (item.itemState & ODS_SELECTED) != 0;
    const HDC dc = item.hDC;
    RECT area = item.rcItem;
    FillRect(dc, &area, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));

    // A folder, open for the path down to the current directory.
    const int left = area.left + scaled(2) + entry.depth * scaled(8);
    // Centres an icon 11 units high: in a 16-pixel row at 96 dpi it starts (16 - 11) / 2 = 2
    // pixels down.
    const int top = area.top + (area.bottom - area.top - scaled(11)) / 2;
    const HBRUSH paper = CreateSolidBrush(entry.open ? RGB(255, 236, 139) : RGB(240, 200, 80));
    const HPEN outline = CreatePen(PS_SOLID, 1, RGB(128, 96, 0));
    const HGDIOBJ oldBrush = SelectObject(dc, paper);
    const HGDIOBJ oldPen = SelectObject(dc, outline);
    Rectangle(dc, left, top + scaled(2), left + scaled(14), top + scaled(11));
    // The folder's tab, drawn over the top edge of its body.
    Rectangle(dc, left, top, left + scaled(6), top + scaled(3));
    // The old objects go back first: a brush or pen must not be deleted while selected into a
    // device context.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(paper);
    DeleteObject(outline);

    const int length = static_cast<int>(SendMessageW(list_, LB_GETTEXTLEN, item.itemID, 0));
    // One character more than the length, for the null that LB_GETTEXT writes; an error length of
    // -1 counts as 0.
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    SendMessageW(list_, LB_GETTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    RECT textArea = area;
    textArea.left = left + scaled(18);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &textArea,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Drawn last, since the focus rectangle inverts the pixels already there.
    if ((item.itemState & ODS_FOCUS) != 0) {
        DrawFocusRect(dc, &area);
    }
}
