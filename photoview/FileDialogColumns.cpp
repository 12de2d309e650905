/*
 * Widens a non-native file dialog's parts in place: the detail view's name column takes the
 * leftover room while the other columns fit their contents, and the places list gets at least its
 * names' width. Each part is looked up by object name and skipped when absent.
 */
#include "FileDialogColumns.h"

#include <QAbstractItemView>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>

namespace {
constexpr int kWidth = 900;
constexpr int kHeight = 520;
} // namespace

void FileDialogColumns::Fit(QFileDialog &dialog)
{
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        // The name takes what is left; the others fit their texts.
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (auto *places = dialog.findChild<QAbstractItemView *>(QStringLiteral("sidebar"))) {
        const int names = places->sizeHintForColumn(0);
        if (names > 0)
            places->setMinimumWidth(names + 2 * places->frameWidth() + 8);
    }
    // Only grows the dialog: one already larger than 900 x 520 keeps its size, and one 700 wide
    // and 600 high becomes 900 x 600.
    dialog.resize(std::max(dialog.width(), kWidth), std::max(dialog.height(), kHeight));
}
