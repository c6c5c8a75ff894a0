#pragma once
// A list of rows, each a text with a key and a small picture of an image
// list (file names with their file-type icons, for instance).

#include "platform/forms/Control.h"
#include "platform/forms/TreeView.h"

#include <QHash>
#include <QString>

class QListWidget;

namespace forms {

class ListView : public Control {
public:
    explicit ListView(Container* container = nullptr);

    // Adds a row at the end with its text, a key (unique, or empty) and the
    // 1-based index of its picture in SmallIcons (0: none). Returns the row's
    // 1-based index, or 0 when the key is taken.
    int Add(const QString& key, const QString& text, int smallIcon = 0);
    void Clear();
    int Count() const;
    // Of a 1-based row; empty or 0 for a row that does not exist.
    QString Text(int index) const;
    QString Key(int index) const;
    int SmallIcon(int index) const;
    int IndexOf(const QString& key) const;
    // The 1-based index of the selected row (0: none).
    int SelectedIndex() const;
    // The row's rectangle in the control's pixels (empty when not shown).
    QRect RowRect(int index) const;

    // The pictures of the rows (shown at their size; the list must outlive
    // the view or be unset).
    void SetSmallIcons(const ImageList* images);
    const ImageList* SmallIcons() const { return images_; }

    // Click when the user selects a row.

protected:
    bool KeepsMouse() const override { return false; }

private:
    void ApplyIcon(int row);
    QListWidget* list_;
    const ImageList* images_ = nullptr;
    QHash<QString, int> rows_; // key -> 0-based row
};

} // namespace forms
