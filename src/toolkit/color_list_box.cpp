/*
 * A list box of the standard colours, each row a framed swatch with its name. The rows follow
 * StandardColors index for index, and Selected and SetSelected map between the current row and a
 * colour through that order.
 */
#include "toolkit/color_list_box.h"

#include <QListWidget>
#include <QPainter>

namespace {

constexpr int SwatchSize = 12;

QIcon Swatch(TColor color) {
    QPixmap pixmap(SwatchSize, SwatchSize);
    pixmap.fill(QColor::fromRgb(Color32(color)));
    QPainter painter(&pixmap);
    painter.setPen(Qt::black);
    // With a width-one pen, drawRect over 11×11 outlines the outermost pixels 0 to 11 of the
    // 12-pixel swatch.
    painter.drawRect(0, 0, SwatchSize - 1, SwatchSize - 1);
    return QIcon(pixmap);
}

// One row is always selected once one has been: what would deselect it (Ctrl with a click or
// with Space) does nothing.
class ColorList : public QListWidget {
  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override {
        const QItemSelectionModel::SelectionFlags command =
            QListWidget::selectionCommand(index, event);
        // Both Deselect and Toggle are dropped, so a Ctrl-click on the selected row keeps it,
        // while other clicks still select.
        if (command & (QItemSelectionModel::Deselect | QItemSelectionModel::Toggle)) {
            return QItemSelectionModel::NoUpdate;
        }
        return command;
    }
};

QListWidget* NewList() {
    auto* list = new ColorList();
    // Selected() follows the current row, which is the selected one.
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setIconSize(QSize(SwatchSize, SwatchSize));
    // Every row has the same swatch size and font, so the list can size all rows alike.
    list->setUniformItemSizes(true);
    for (const StandardColor& color : StandardColors) {
        list->addItem(new QListWidgetItem(Swatch(color.Value),
                                          QString::fromUtf8(color.Name.data(), color.Name.size())));
    }
    return list;
}

}  // namespace

TColorListBox::TColorListBox(TForm* owner) : TControl(owner, NewList()) {}

TColor TColorListBox::Selected() const {
    const int row = static_cast<QListWidget*>(Widget())->currentRow();
    // With no current row, as before anything is selected, the result is clBlack.
    return row >= 0 && row < static_cast<int>(StandardColors.size()) ? StandardColors[row].Value
                                                                     : clBlack;
}

void TColorListBox::SetSelected(TColor color) {
    // The first row with that value is chosen; a colour not in the list leaves the selection as it
    // was.
    for (int row = 0; row < static_cast<int>(StandardColors.size()); ++row) {
        if (StandardColors[row].Value == color) {
            static_cast<QListWidget*>(Widget())->setCurrentRow(row);
            return;
        }
    }
}
