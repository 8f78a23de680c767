#pragma once
// A grid on a data source: shows the cursor's visible fields, keeps the
// cursor's row selected, and moves the cursor to the row the operator picks.
//
// Its own view, not Qt's table view: that view keeps a header section for
// every row, and a log of a million contacts made each save and each key in
// the contest window pay for a million sections. Here all rows are one
// height, so a row's place is a product and the rows cost nothing to keep.

#include "platform/table/GridModel.h"

#include <QAbstractScrollArea>
#include <QHeaderView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <optional>
#include <utility>

namespace Db {

class DataSource;

class DbGrid : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit DbGrid(QWidget *parent = nullptr);

    // Binds the grid (nullptr unbinds it).
    void setDataSource(DataSource *source);
    DataSource *dataSource() const { return source_; }
    GridModel *gridModel() const { return model_; }
    QAbstractItemModel *model() const { return model_; }
    QHeaderView *horizontalHeader() const { return header_; }
    // The cursor's row, in the column the operator last stood on.
    QModelIndex currentIndex() const;
    // Fields the operator may edit in place (double click or F2); kept
    // across data sources.
    void setEditableFields(const QStringList &fields);
    // Kept across data sources; see GridModel::setRowBackground.
    void setRowBackground(GridModel::RowBackground background);
    // Kept across data sources; see GridModel::setDeferred.
    void setDeferred(bool deferred);
    // A grid asks for the width of all its columns, unless its columns can
    // outgrow any screen: such a grid scrolls sideways instead.
    void setScrollsSideways(bool scrolls);
    QSize sizeHint() const override;

    int rowHeight() const { return rowHeight_; }
    // The first row shown, and the grid row at a point of the viewport (-1
    // below the last row).
    int firstShownRow() const;
    int rowAt(int y) const;
    QRect cellRect(int row, int column) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    std::optional<std::pair<int, int>> cellAt(const QPointF &point) const; // row, column
    void applyWidths();
    void layOut();
    void fitRowRange();
    int fullRowsShown() const;
    void selectRow(int row);
    void pick(int row, int column);
    void edit(int row, int column);
    void editorDone(QWidget *editor);

    DataSource *source_ = nullptr;
    GridModel *model_ = nullptr;
    QHeaderView *header_ = nullptr;
    QStyledItemDelegate delegate_;
    QPointer<QWidget> editor_;
    QPersistentModelIndex edited_;
    int rowHeight_ = 0;
    int currentColumn_ = 0;
    bool scrollsSideways_ = false;
    bool deferred_ = false;
    GridModel::RowBackground background_;
    QStringList editable_;
    // Pixel widths by header text and width in characters: a grid that
    // follows a cursor's ranges is reset on every keystroke, and measuring
    // texts costs more than the rest of the reset.
    QHash<QString, int> widths_;
};

} // namespace Db
