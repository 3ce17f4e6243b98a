// SPDX-License-Identifier: MIT
#include "FileListBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>
#include <limits>

#include "FileListModel.h"
#include "FolderWatcher.h"
#include "NameOrder.h"
#include "NativeNames.h"

namespace {

// A burst of changes (a program saving a file in steps) is read once.
constexpr int ChangeDelayMs = 50;
// How long one batch of a change may hold up the window, and the rows it takes at a time.
constexpr qint64 BatchMs = 10;
constexpr std::size_t RowsPerStep = 256;

// Gives every entry the list's fixed item height.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    explicit FixedHeightDelegate(FileListBox* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return {QStyledItemDelegate::sizeHint(option, index).width(), list_->itemHeight()};
    }

private:
    const FileListBox* list_;
};

std::vector<std::string> wordLists(const QByteArray& directory) {
    std::vector<std::string> names;
    int error = 0;
    vyxui::listDirectory(directory, vyxui::EntryKind::Files, names, error);
    return names;
}

}  // namespace

FileListBox::FileListBox(QWidget* parent)
    : QListView(parent),
      directory_(vyxui::currentNativeDirectory()),
      model_(new FileListModel(this)),
      watcher_(new FolderWatcher(
          [](const char* name, bool isDirectory) {
              return !isDirectory && name[0] != '.' && vyxui::isWordListName(name);
          },
          this)) {
    setModel(model_);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setUniformItemSizes(true);
    setItemDelegate(new FixedHeightDelegate(this));
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!refilling_) {
            emit fileClicked();
        }
    });
    changeDelay_.setSingleShot(true);
    changeDelay_.setInterval(ChangeDelayMs);
    connect(&changeDelay_, &QTimer::timeout, this, &FileListBox::startScan);
    connect(watcher_, &FolderWatcher::changed, &changeDelay_, qOverload<>(&QTimer::start));
    nextBatch_.setSingleShot(true);
    nextBatch_.setInterval(0);
    connect(&nextBatch_, &QTimer::timeout, this, [this] { applySome(BatchMs); });
    applyNativePath(directory_);
}

FileListBox::~FileListBox() {
    if (scanner_.joinable()) {
        scanner_.join();
    }
}

void FileListBox::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier && !event->isAutoRepeat()) {
        activate(currentIndex());
        return;
    }
    QListView::keyPressEvent(event);
}

// Not activated(): on a desktop that opens items with a single click, every choice would open
// the preview.
void FileListBox::mouseDoubleClickEvent(QMouseEvent* event) {
    QListView::mouseDoubleClickEvent(event);
    if (event->button() == Qt::LeftButton) {
        activate(indexAt(event->position().toPoint()));
    }
}

void FileListBox::activate(const QModelIndex& index) {
    if (index.isValid() && selectionModel()->isSelected(index)) {
        emit fileActivated(
            vyxui::joinNative(directory_, index.data(FileListModel::NativeNameRole).toByteArray()));
    }
}

QString FileListBox::directory() const {
    return vyxui::displayName(directory_);
}

QList<QByteArray> FileListBox::nativeFileNames() const {
    QModelIndexList rows = selectionModel()->selectedRows();
    std::sort(rows.begin(), rows.end(),
              [](const QModelIndex& a, const QModelIndex& b) { return a.row() < b.row(); });
    QList<QByteArray> paths;
    for (const QModelIndex& row : rows) {
        paths << vyxui::joinNative(directory_,
                                   row.data(FileListModel::NativeNameRole).toByteArray());
    }
    return paths;
}

QByteArray FileListBox::nativeFileName() const {
    const QList<QByteArray> paths = nativeFileNames();
    return paths.isEmpty() ? QByteArray() : paths.first();
}

QString FileListBox::fileName() const {
    return vyxui::displayName(nativeFileName());
}

QStringList FileListBox::entries() const {
    QStringList shown;
    for (const std::string& name : model_->names()) {
        shown << vyxui::displayName(name);
    }
    return shown;
}

void FileListBox::applyFilePath(const QString& path) {
    applyNativePath(QFile::encodeName(
        QDir::isAbsolutePath(path) ? path : QDir::current().absoluteFilePath(path)));
}

void FileListBox::applyNativePath(const QByteArray& path) {
    directory_ =
        path.startsWith('/') ? path : vyxui::joinNative(vyxui::currentNativeDirectory(), path);
    ++generation_;  // a reading under way is for the directory before
    changeDelay_.stop();
    nextBatch_.stop();
    edits_.clear();
    watcher_->watch(directory_);
    refilling_ = true;
    model_->reset(wordLists(directory_));  // a directory applied anew starts with nothing chosen
    refilling_ = false;
}

void FileListBox::refresh() {
    ++generation_;
    changeDelay_.stop();
    bringIn(wordLists(directory_));
    // Asked for: shown whole at once, as a directory opened is.
    nextBatch_.stop();
    applySome(std::numeric_limits<qint64>::max());
}

void FileListBox::choose(const std::vector<std::string>& names) {
    const std::vector<std::string>& shown = model_->names();
    QItemSelection chosen;
    QModelIndex first;
    for (const std::string& name : names) {
        const auto found = std::lower_bound(
            shown.begin(), shown.end(), name,
            [](const std::string& a, const std::string& b) { return vyxui::lessByName(a, b); });
        if (found == shown.end() || *found != name) {
            continue;
        }
        const QModelIndex index = model_->index(static_cast<int>(found - shown.begin()));
        chosen.select(index, index);
        if (!first.isValid() || index.row() < first.row()) {
            first = index;
        }
    }
    refilling_ = true;
    selectionModel()->select(chosen, QItemSelectionModel::ClearAndSelect);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::NoUpdate);
    refilling_ = false;
    if (first.isValid()) {
        scrollTo(first);
    }
}

void FileListBox::setItemHeight(int pixels) {
    itemHeight_ = pixels;
    // Uniform item sizes are measured once; measure again.
    setUniformItemSizes(false);
    setUniformItemSizes(true);
    doItemsLayout();
}

void FileListBox::focusInEvent(QFocusEvent* event) {
    // The view gives an unselected first entry the focus frame when tabbed into; with nothing
    // chosen, no entry has the focus, and the first arrow key chooses the first file.
    const bool nothingChosen = !selectionModel()->hasSelection();
    refilling_ = true;
    QListView::focusInEvent(event);
    if (nothingChosen && currentIndex().isValid()) {
        selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
    }
    refilling_ = false;
}

void FileListBox::startScan() {
    if (scanning_) {
        scanAgain_ = true;  // once this reading is in, the directory is read again
        return;
    }
    if (scanner_.joinable()) {
        scanner_.join();  // long done: it ends by posting its result
    }
    scanning_ = true;
    scanner_ = std::thread([this, directory = directory_, generation = generation_] {
        std::vector<std::string> names = wordLists(directory);
        QMetaObject::invokeMethod(
            this,
            [this, generation, names = std::move(names)]() mutable {
                scanned(generation, std::move(names));
            },
            Qt::QueuedConnection);
    });
}

void FileListBox::scanned(std::uint64_t generation, std::vector<std::string> names) {
    scanning_ = false;
    if (scanAgain_) {
        scanAgain_ = false;
        startScan();
    }
    if (generation == generation_) {
        bringIn(std::move(names));
    }
}

void FileListBox::bringIn(std::vector<std::string> names) {
    wanted_ = std::move(names);
    edits_.reset(vyxui::folderEdits(model_->names(), wanted_));
    nextBatch_.start();  // finding the edits in a big folder is a batch's worth already
}

void FileListBox::applySome(qint64 budgetMs) {
    QElapsedTimer clock;
    clock.start();
    // The entry at the top stays at the top, unless the list was scrolled to its start.
    const bool scrolled = verticalScrollBar()->value() > 0;
    std::size_t top =
        scrolled ? static_cast<std::size_t>(std::max(0, indexAt(QPoint(0, 0)).row())) : 0;
    refilling_ = true;
    while (!edits_.empty()) {
        const vyxui::FolderEdit step = edits_.take(RowsPerStep);
        model_->apply(step, wanted_);
        top = vyxui::rowAfter(step, top);
        if (clock.elapsed() >= budgetMs) {
            break;
        }
    }
    refilling_ = false;
    if (scrolled && top < model_->names().size()) {
        scrollTo(model_->index(static_cast<int>(top)), QAbstractItemView::PositionAtTop);
    }
    if (!edits_.empty()) {
        nextBatch_.start();  // the rest after the window has had its turn
    } else if (!scanning_) {
        emit updated();
    }
}
