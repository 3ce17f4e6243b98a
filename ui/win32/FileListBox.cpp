// SPDX-License-Identifier: MIT
#include "FileListBox.h"

#include <commctrl.h>

#include <algorithm>
#include <chrono>

#include "NameOrder.h"
#include "WindowsPaths.h"
#include "vyx/wide_text.h"

namespace {

// The rows a batch takes at a time.
constexpr std::size_t kRowsPerStep = 64;

// The list box's own window procedure, which the file list's hands every message on to.
WNDPROC listBoxProcedure = nullptr;

// Ctrl+A chooses every entry, as in other lists of files; the form hears of it as of any
// change of the choice, as it does of the first Down's. (A window procedure set in place of the
// list box's own: the common controls' SetWindowSubclass costs Wine a quarter of a millisecond a
// message, seconds for a folder of thousands of word lists.)
LRESULT CALLBACK fileListProcedure(HWND list, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_KEYDOWN && wParam == 'A' && (GetKeyState(VK_CONTROL) & 0x8000) != 0) {
        const LRESULT count = SendMessageW(list, LB_GETCOUNT, 0, 0);
        if (count > 0) {
            SendMessageW(list, LB_SELITEMRANGEEX, 0, static_cast<LPARAM>(count - 1));
            SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                         reinterpret_cast<LPARAM>(list));
        }
        return 0;
    }
    // With nothing chosen, the first Down (or Up) chooses the first file, as in the Qt window;
    // the list box's own would move on from its caret, which sits on the first entry already,
    // and choose the second.
    if (message == WM_KEYDOWN && (wParam == VK_DOWN || wParam == VK_UP) &&
        (GetKeyState(VK_SHIFT) & 0x8000) == 0 && (GetKeyState(VK_CONTROL) & 0x8000) == 0 &&
        SendMessageW(list, LB_GETSELCOUNT, 0, 0) == 0 &&
        SendMessageW(list, LB_GETCOUNT, 0, 0) > 0) {
        SendMessageW(list, LB_SETSEL, TRUE, 0);
        SendMessageW(list, LB_SETANCHORINDEX, 0, 0);
        SendMessageW(list, LB_SETCARETINDEX, 0, FALSE);
        SendMessageW(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(list));
        return 0;
    }
    return CallWindowProcW(listBoxProcedure, list, message, wParam, lParam);
}

}  // namespace

void FileListBox::create(HINSTANCE instance, HWND parent, HWND form, const RECT& area, int id,
                         HFONT font, int itemHeight) {
    form_ = form;
    list_ =
        CreateWindowExW(0, WC_LISTBOXW, L"",
                        WS_CHILD | WS_CLIPSIBLINGS | WS_BORDER | WS_VSCROLL | WS_TABSTOP |
                            WS_GROUP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | LBS_EXTENDEDSEL,
                        area.left, area.top, area.right - area.left, area.bottom - area.top, parent,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    SendMessageW(list_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    SendMessageW(list_, LB_SETITEMHEIGHT, 0, itemHeight);
    listBoxProcedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(list_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(fileListProcedure)));
}

void FileListBox::applyFilePath(const std::wstring& directory) {
    directory_ = directory;
    const std::uint64_t generation = ++generation_;
    edits_.clear();
    names_ = vyxui::wordLists(directory_);
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    SendMessageW(list_, LB_RESETCONTENT, 0, 0);
    std::size_t bytes = 0;
    for (const std::string& name : names_) {
        bytes += (name.size() + 1) * sizeof(wchar_t);
    }
    SendMessageW(list_, LB_INITSTORAGE, names_.size(), static_cast<LPARAM>(bytes));
    for (const std::string& name : names_) {
        SendMessageW(list_, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(vyx::widen(name).c_str()));
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);

    // Files made, removed or renamed; of those, word lists only.
    watcher_.start(
        directory_, FILE_NOTIFY_CHANGE_FILE_NAME,
        [](const std::wstring& name) {
            return !name.empty() && name[0] != L'.' && vyxui::isWordListName(vyx::narrow(name));
        },
        [this, directory, generation] {
            std::vector<std::string> names = vyxui::wordLists(directory);
            const std::lock_guard<std::mutex> lock(readingLock_);
            reading_ = std::move(names);
            readingGeneration_ = generation;
        },
        form_, kFolderRead);
}

void FileListBox::refresh() {
    bringIn(vyxui::wordLists(directory_));
    // Asked for: shown whole at once, as a directory opened is.
    applySome(std::chrono::hours(1));
}

void FileListBox::folderRead() {
    std::vector<std::string> names;
    {
        const std::lock_guard<std::mutex> lock(readingLock_);
        if (readingGeneration_ != generation_) {
            return;
        }
        names = std::move(reading_);
        readingGeneration_ = 0;
    }
    bringIn(std::move(names));
}

void FileListBox::bringIn(std::vector<std::string> names) {
    wanted_ = std::move(names);
    edits_.reset(vyxui::folderEdits(names_, wanted_));
    PostMessageW(form_, kNextBatch, 0, 0);  // finding the edits is a batch's worth already
}

void FileListBox::applySome(std::chrono::steady_clock::duration budget) {
    const auto start = std::chrono::steady_clock::now();
    // The entry at the top stays at the top, unless the list was scrolled to its start.
    const auto top = static_cast<std::size_t>(SendMessageW(list_, LB_GETTOPINDEX, 0, 0));
    std::size_t newTop = top;
    SendMessageW(list_, WM_SETREDRAW, FALSE, 0);
    while (!edits_.empty()) {
        const vyxui::FolderEdit step = edits_.take(kRowsPerStep);
        const auto at = names_.begin() + static_cast<std::ptrdiff_t>(step.row);
        if (step.kind == vyxui::FolderEdit::Insert) {
            for (std::size_t k = 0; k < step.count; ++k) {
                SendMessageW(list_, LB_INSERTSTRING, step.row + k,
                             reinterpret_cast<LPARAM>(vyx::widen(wanted_[step.first + k]).c_str()));
            }
            const auto from = wanted_.begin() + static_cast<std::ptrdiff_t>(step.first);
            names_.insert(at, from, from + static_cast<std::ptrdiff_t>(step.count));
        } else {
            for (std::size_t k = 0; k < step.count; ++k) {
                SendMessageW(list_, LB_DELETESTRING, step.row, 0);
            }
            names_.erase(at, at + static_cast<std::ptrdiff_t>(step.count));
        }
        newTop = vyxui::rowAfter(step, newTop);
        if (std::chrono::steady_clock::now() - start >= budget) {
            break;
        }
    }
    if (top > 0) {
        SendMessageW(list_, LB_SETTOPINDEX, newTop, 0);
    }
    SendMessageW(list_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(list_, nullptr, TRUE);
    if (!edits_.empty()) {
        PostMessageW(form_, kNextBatch, 0, 0);  // the rest after the window has had its turn
    }
}

std::vector<std::wstring> FileListBox::fileNames() const {
    const auto count = static_cast<int>(SendMessageW(list_, LB_GETSELCOUNT, 0, 0));
    std::vector<int> rows(static_cast<std::size_t>(std::max(count, 0)));
    if (count > 0) {
        SendMessageW(list_, LB_GETSELITEMS, static_cast<WPARAM>(count),
                     reinterpret_cast<LPARAM>(rows.data()));
    }
    std::sort(rows.begin(), rows.end());
    std::vector<std::wstring> paths;
    for (const int row : rows) {
        if (row >= 0 && static_cast<std::size_t>(row) < names_.size()) {
            paths.push_back(vyxui::withSeparator(directory_) +
                            vyx::widen(names_[static_cast<std::size_t>(row)]));
        }
    }
    return paths;
}

std::wstring FileListBox::caretFileName() const {
    const auto row = static_cast<int>(SendMessageW(list_, LB_GETCARETINDEX, 0, 0));
    if (row < 0 || static_cast<std::size_t>(row) >= names_.size() ||
        SendMessageW(list_, LB_GETSEL, static_cast<WPARAM>(row), 0) <= 0) {
        return {};
    }
    return vyxui::withSeparator(directory_) + vyx::widen(names_[static_cast<std::size_t>(row)]);
}

void FileListBox::choose(const std::vector<std::string>& names) {
    SendMessageW(list_, LB_SETSEL, FALSE, -1);
    int first = -1;
    for (const std::string& name : names) {
        auto found = std::lower_bound(
            names_.begin(), names_.end(), name,
            [](const std::string& a, const std::string& b) { return vyxui::lessByName(a, b); });
        if (found == names_.end() || *found != name) {
            // Windows' names ignore letter case: "WORDS.TXT" names words.txt.
            const std::wstring wide = vyx::widen(name);
            found = std::find_if(names_.begin(), names_.end(), [&](const std::string& shown) {
                const std::wstring other = vyx::widen(shown);
                return CompareStringOrdinal(wide.c_str(), static_cast<int>(wide.size()),
                                            other.c_str(), static_cast<int>(other.size()),
                                            TRUE) == CSTR_EQUAL;
            });
        }
        if (found == names_.end()) {
            continue;
        }
        const int row = static_cast<int>(found - names_.begin());
        SendMessageW(list_, LB_SETSEL, TRUE, row);
        first = first < 0 ? row : std::min(first, row);
    }
    if (first >= 0) {
        SendMessageW(list_, LB_SETANCHORINDEX, static_cast<WPARAM>(first), 0);
        SendMessageW(list_, LB_SETCARETINDEX, static_cast<WPARAM>(first), FALSE);
    }
}
