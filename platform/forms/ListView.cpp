/*
 * Wraps a QListWidget behind 1-based indexes, with 0 for no row. Each item carries its key and
 * picture number as item data, while rows_ maps non-empty keys to 0-based rows. Rows are only
 * appended or cleared together, which keeps that map valid.
 */
#include "platform/forms/ListView.h"

#include <QIcon>
#include <QListWidget>
#include <QPixmap>

namespace forms {

namespace {
constexpr int kIconRole = Qt::UserRole + 1;
constexpr int kKeyRole = Qt::UserRole + 2;
} // namespace

ListView::ListView(Container* container) : Control(new QListWidget, container)
{
    list_ = static_cast<QListWidget*>(Widget());
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setViewMode(QListView::ListMode);
    list_->setUniformItemSizes(true);
    list_->setIconSize(QSize(16, 16));
    list_->resize(200, 120);
    // Mouse events of a Qt item view arrive at its viewport, not at the list widget itself.
    WatchWidget(list_->viewport());
    QObject::connect(list_, &QListWidget::currentRowChanged, [this](int row) {
        // Row -1 means that no row is current any more, which is not a click.
        if (row >= 0)
            Fire(Click);
    });
}

int ListView::Add(const QString& key, const QString& text, int smallIcon)
{
    // Empty keys are not entered in rows_, so they may repeat.
    if (!key.isEmpty() && rows_.contains(key))
        return 0;
    auto* item = new QListWidgetItem(text);
    item->setData(kIconRole, smallIcon);
    item->setData(kKeyRole, key);
    list_->addItem(item);
    const int row = list_->count() - 1;
    if (!key.isEmpty())
        rows_.insert(key, row);
    ApplyIcon(row);
    return row + 1;
}

void ListView::Clear()
{
    list_->clear();
    rows_.clear();
}

int ListView::Count() const
{
    return list_->count();
}

QString ListView::Text(int index) const
{
    // Index 0 asks for row -1, for which Qt returns null, as it does past the end.
    const QListWidgetItem* item = list_->item(index - 1);
    return item ? item->text() : QString();
}

QString ListView::Key(int index) const
{
    const QListWidgetItem* item = list_->item(index - 1);
    return item ? item->data(kKeyRole).toString() : QString();
}

int ListView::SmallIcon(int index) const
{
    const QListWidgetItem* item = list_->item(index - 1);
    return item ? item->data(kIconRole).toInt() : 0;
}

int ListView::IndexOf(const QString& key) const
{
    const auto found = rows_.constFind(key);
    return found == rows_.constEnd() ? 0 : *found + 1;
}

int ListView::SelectedIndex() const
{
    return list_->currentRow() + 1;
}

QRect ListView::RowRect(int index) const
{
    const QListWidgetItem* item = list_->item(index - 1);
    if (!item)
        return QRect();
    const QRect r = list_->visualItemRect(item);
    // visualItemRect counts from the viewport; with a frame of 1 pixel, (0, 16) becomes (1, 17) in
    // the control.
    return r.translated(list_->viewport()->mapTo(list_, QPoint(0, 0)));
}

void ListView::SetSmallIcons(const ImageList* images)
{
    images_ = images;
    if (images_ && images_->ImageSize().isValid())
        list_->setIconSize(images_->ImageSize());
    // Each item holds a converted copy of its picture, so a new list has to be applied row by row.
    for (int row = 0; row < list_->count(); ++row)
        ApplyIcon(row);
}

void ListView::ApplyIcon(int row)
{
    QListWidgetItem* item = list_->item(row);
    const int index = item->data(kIconRole).toInt();
    const QImage picture = images_ && index > 0 ? images_->Picture(index) : QImage();
    item->setIcon(picture.isNull() ? QIcon() : QIcon(QPixmap::fromImage(picture)));
}

} // namespace forms
