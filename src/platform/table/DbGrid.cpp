/*
 * A scroll area that paints the rows of a GridModel built over a DataSource by hand, using one
 * fixed row height, a header view for the columns, and a vertical scroll bar that counts rows
 * rather than pixels. The model's current row is the grid's selected row: clicks and keys go
 * through pick, which moves the model cursor, and the model's currentRowChanged signal brings the
 * row into view through selectRow. Cell editing uses one delegate with at most one editor widget
 * at a time, tracked by editor_ and edited_ and torn down by editorDone. Background, editable
 * fields and deferral set before a source is attached are kept and handed to each new model.
 */
#include "platform/table/DbGrid.h"

#include "platform/table/DataSource.h"
#include "platform/table/GridModel.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

namespace Db {

namespace {

// The column header measures every title again whenever the grid lays
// itself out, which a save or a moved cursor asks for: the measure is kept
// while the titles, their font and style stay the same.
class GridHeader final : public QHeaderView {
public:
    explicit GridHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

    QSize sizeHint() const override
    {
        // The font is compared as it is: its text key costs more than the
        // rest of the check, on every keystroke that moves a grid.
        QString key = QString::number(quintptr(style()));
        for (int c = 0; model() && c < count(); ++c)
            key += (isSectionHidden(c) ? u'\v' : u'\n') + model()->headerData(c, orientation()).toString();
        // The stored hint is measured again when the style pointer, any title, any section's
        // hidden state or the font changes; otherwise it is reused.
        if (key != key_ || font() != font_ || !hint_.isValid()) {
            hint_ = QHeaderView::sizeHint();
            key_ = key;
            font_ = font();
        }
        return hint_;
    }

private:
    // Mutable because the cache is filled from the const sizeHint.
    mutable QString key_;
    mutable QFont font_;
    mutable QSize hint_;
};

} // namespace

DbGrid::DbGrid(QWidget *parent) : QAbstractScrollArea(parent), header_(new GridHeader(this))
{
    setFocusPolicy(Qt::StrongFocus);
    // Each row is the font height plus four pixels; this is computed again on a font or style
    // change.
    rowHeight_ = fontMetrics().height() + 4;
    // One step is one row, since the scroll value is the first row shown.
    verticalScrollBar()->setSingleStep(1);
    horizontalScrollBar()->setSingleStep(20);
    connect(header_, &QHeaderView::sectionResized, this, [this] {
        layOut();
        viewport()->update();
    });
    // Commits only from the current editor to the index it was opened on; a stale editor, or an
    // index lost to a reset, writes nothing.
    connect(&delegate_, &QAbstractItemDelegate::commitData, this, [this](QWidget *editor) {
        if (editor == editor_ && edited_.isValid())
            delegate_.setModelData(editor, model_, edited_);
    });
    connect(&delegate_, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *editor) { editorDone(editor); });
}

// Closes any editor and deletes the old model before building a new one for the source; a null
// source leaves the grid empty.
void DbGrid::setDataSource(DataSource *source)
{
    if (model_) {
        editorDone(editor_);
        header_->setModel(nullptr);
        delete model_;
        model_ = nullptr;
    }
    source_ = source;
    if (!source_) {
        layOut();
        viewport()->update();
        return;
    }
    model_ = new GridModel(source_, this);
    model_->setRowBackground(background_);
    model_->setEditableFields(editable_);
    model_->setDeferred(deferred_);
    // The model follows the cursor only while the grid is visible; showEvent and hideEvent switch
    // this later.
    model_->setFollowing(isVisible());
    header_->setModel(model_);
    // A reset would leave edited_ pointing nowhere, so the editor is closed first.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] { editorDone(editor_); });
    connect(model_, &QAbstractItemModel::modelReset, this, &DbGrid::applyWidths);
    // Rows come and go at no cost but the scroll range: nothing is kept per row.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model_, signal, this, [this] {
            fitRowRange();
            viewport()->update();
        });
    connect(model_, &QAbstractItemModel::dataChanged, viewport(), qOverload<>(&QWidget::update));
    connect(model_, &GridModel::currentRowChanged, this, &DbGrid::selectRow);
    applyWidths();
}

// Invalid when no model is attached.
QModelIndex DbGrid::currentIndex() const
{
    return model_ ? model_->index(model_->currentRow(), currentColumn_) : QModelIndex();
}

void DbGrid::setRowBackground(GridModel::RowBackground background)
{
    background_ = std::move(background);
    if (model_) {
        model_->setRowBackground(background_);
        viewport()->update();
    }
}

void DbGrid::setDeferred(bool deferred)
{
    deferred_ = deferred;
    if (model_)
        model_->setDeferred(deferred);
}

void DbGrid::setScrollsSideways(bool scrolls)
{
    scrollsSideways_ = scrolls;
    updateGeometry();
}

// Unless the grid scrolls sideways, it asks to be wide enough to show every column.
QSize DbGrid::sizeHint() const
{
    QSize hint = QAbstractScrollArea::sizeHint();
    if (!scrollsSideways_ && model_)
        hint.setWidth(qMax(hint.width(), Ui::allColumnsWidth(this, header_)));
    return hint;
}

void DbGrid::setEditableFields(const QStringList &fields)
{
    editable_ = fields;
    if (model_)
        model_->setEditableFields(fields);
}

int DbGrid::firstShownRow() const
{
    return verticalScrollBar()->value();
}

// Never zero, so page steps and the row range stay defined in a viewport shorter than one row.
int DbGrid::fullRowsShown() const
{
    return qMax(1, viewport()->height() / rowHeight_);
}

// Converts a viewport y to a model row from the first row shown. For example, y 45 with rowHeight_
// 20 and first row 10 gives row 12; a y below the last row gives -1. The qint64 sum cannot
// overflow int.
int DbGrid::rowAt(int y) const
{
    if (!model_ || y < 0)
        return -1;
    const qint64 row = qint64(firstShownRow()) + y / rowHeight_;
    return row < model_->rowCount() ? int(row) : -1;
}

// Rows above the first one shown get a negative top.
QRect DbGrid::cellRect(int row, int column) const
{
    return QRect(header_->sectionViewportPosition(column), (row - firstShownRow()) * rowHeight_,
                 header_->sectionSize(column), rowHeight_);
}

// Reserves the header's height as the top viewport margin and places the header in that band. It
// then sets both scroll ranges: rows through fitRowRange, and pixels from the header's total
// length.
void DbGrid::layOut()
{
    const int headerHeight = model_ ? header_->sizeHint().height() : 0;
    if (viewportMargins().top() != headerHeight)
        setViewportMargins(0, headerHeight, 0, 0);
    const QRect shown = viewport()->geometry();
    header_->setGeometry(shown.left(), shown.top() - headerHeight, shown.width(), headerHeight);
    header_->setVisible(headerHeight > 0);
    fitRowRange();
    QScrollBar *across = horizontalScrollBar();
    across->setRange(0, qMax(0, header_->length() - shown.width()));
    across->setPageStep(shown.width());
    header_->setOffset(across->value());
}

// The maximum lets the last full page end on the last row: 100 rows with 20 shown give a range of
// 0 to 80.
void DbGrid::fitRowRange()
{
    QScrollBar *down = verticalScrollBar();
    down->setRange(0, qMax(0, (model_ ? model_->rowCount() : 0) - fullRowsShown()));
    down->setPageStep(fullRowsShown());
}

void DbGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layOut();
}

// Both deltas are ignored, because painting reads the scroll values directly.
void DbGrid::scrollContentsBy(int, int)
{
    header_->setOffset(horizontalScrollBar()->value());
    viewport()->update();
}

// Paints only the rows that meet the dirty rectangle; an area from y 0 to 59 with rowHeight_ 20
// paints three rows. Each shown, unhidden cell is drawn by the delegate and then gets its right
// and bottom grid lines.
void DbGrid::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    if (!model_ || model_->rowCount() == 0)
        return;
    const QRect area = event->rect();
    const int first = firstShownRow() + qMax(0, area.top()) / rowHeight_;
    const int last = qMin(model_->rowCount() - 1, firstShownRow() + area.bottom() / rowHeight_);
    QStyleOptionViewItem plain;
    plain.initFrom(this);
    plain.state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    plain.font = font();
    plain.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    plain.textElideMode = Qt::ElideRight;
    plain.showDecorationSelected = true; // the whole cell of the current row, as tables show it
    const QColor lines = QColor::fromRgba(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &plain, this)));
    const int current = model_->currentRow();
    for (int row = first; row <= last; ++row) {
        for (int c = 0; c < header_->count(); ++c) {
            const QRect cell = cellRect(row, c);
            if (header_->isSectionHidden(c) || !cell.intersects(area))
                continue;
            QStyleOptionViewItem option = plain;
            option.rect = cell.adjusted(0, 0, -1, -1); // the grid lines are the cell's last pixels
            if (row == current)
                option.state |= QStyle::State_Selected;
            if (row == current && c == currentColumn_ && hasFocus())
                option.state |= QStyle::State_HasFocus;
            delegate_.paint(&painter, option, model_->index(row, c));
            painter.setPen(lines);
            painter.drawLine(cell.topRight(), cell.bottomRight());
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    }
}

// Handles arrows, paging, Home and End (with Control they act on rows) and F2; other keys go to
// the base class. Without a current row the move starts from the first row shown. The result is
// clamped, so Up on the first row stays there.
void DbGrid::keyPressEvent(QKeyEvent *event)
{
    const int rows = model_ ? model_->rowCount() : 0;
    const int columns = model_ ? model_->columnCount() : 0;
    if (rows == 0 || columns == 0) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    int row = model_->currentRow() >= 0 ? model_->currentRow() : firstShownRow();
    int column = currentColumn_;
    const bool control = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Up: --row; break;
    case Qt::Key_Down: ++row; break;
    case Qt::Key_PageUp: row -= fullRowsShown(); break;
    case Qt::Key_PageDown: row += fullRowsShown(); break;
    case Qt::Key_Left: --column; break;
    case Qt::Key_Right: ++column; break;
    case Qt::Key_Home: (control ? row : column) = 0; break;
    // Ctrl+End goes to the last row, End alone to the last column.
    case Qt::Key_End: (control ? row : column) = (control ? rows : columns) - 1; break;
    case Qt::Key_F2: edit(row, column); return;
    default: QAbstractScrollArea::keyPressEvent(event); return;
    }
    pick(std::clamp(row, 0, rows - 1), std::clamp(column, 0, columns - 1));
}

// Empty when the point is below the last row or outside every section.
std::optional<std::pair<int, int>> DbGrid::cellAt(const QPointF &point) const
{
    const int row = rowAt(point.toPoint().y());
    const int column = header_->logicalIndexAt(point.toPoint().x());
    if (row < 0 || column < 0)
        return std::nullopt;
    return std::pair{row, column};
}

void DbGrid::mousePressEvent(QMouseEvent *event)
{
    // Any button picks the row, so that a context menu acts on the row under it.
    if (const auto cell = cellAt(event->position()))
        pick(cell->first, cell->second);
    else
        QAbstractScrollArea::mousePressEvent(event);
}

void DbGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (const auto cell = cellAt(event->position()); cell && event->button() == Qt::LeftButton)
        edit(cell->first, cell->second);
}

// Sets the column, scrolls it into view, and moves the model cursor only if the row differs. The
// row itself is brought into view by selectRow once the model reports the change.
void DbGrid::pick(int row, int column)
{
    currentColumn_ = column;
    // The column in view, as far as the viewport lets it be.
    const QRect cell = cellRect(row, column);
    QScrollBar *across = horizontalScrollBar();
    if (cell.right() >= viewport()->width())
        across->setValue(across->value() + cell.right() + 1 - viewport()->width());
    if (cell.left() < 0)
        across->setValue(across->value() + cell.left());
    viewport()->update();
    if (row != model_->currentRow())
        Ui::runGuarded([&] { model_->moveCursorTo(row); });
}

// Scrolls as little as possible: a row above the view becomes the first row shown, and one below
// it becomes the last full row. For example, row 50 with 20 rows shown sets the first row to 31.
void DbGrid::selectRow(int row)
{
    viewport()->update();
    if (!model_ || row < 0 || row >= model_->rowCount())
        return;
    QScrollBar *down = verticalScrollBar();
    if (row < down->value())
        down->setValue(row);
    else if (row >= down->value() + fullRowsShown())
        down->setValue(row - fullRowsShown() + 1);
}

// Opens at most one editor, and only for an editable cell. The index is taken again after pick,
// because the cursor move can change the rows.
void DbGrid::edit(int row, int column)
{
    if (editor_ || !model_)
        return;
    if (!(model_->flags(model_->index(row, column)) & Qt::ItemIsEditable))
        return;
    pick(row, column);
    // Moving the cursor may have brought other rows: the row is taken as it is now.
    const QModelIndex index = model_->index(row, column);
    if (!index.isValid())
        return;
    QStyleOptionViewItem option;
    option.initFrom(this);
    option.rect = cellRect(row, column);
    QWidget *editor = delegate_.createEditor(viewport(), option, index);
    if (!editor)
        return;
    // The delegate ends the edit: Enter or leaving the field keeps it, Escape drops it.
    editor->installEventFilter(&delegate_);
    delegate_.setEditorData(editor, index);
    delegate_.updateEditorGeometry(editor, option, index);
    edited_ = index;
    editor_ = editor;
    editor->show();
    editor->setFocus();
}

// Ignores any editor but the current one, so a late closeEditor from an old editor does nothing.
// The widget is deleted later rather than at once, and focus returns to the grid only if the
// editor held it.
void DbGrid::editorDone(QWidget *editor)
{
    if (!editor || editor != editor_)
        return;
    editor_ = nullptr;
    edited_ = QPersistentModelIndex();
    editor->removeEventFilter(&delegate_);
    const bool hadFocus = editor->hasFocus();
    editor->hide();
    editor->deleteLater();
    if (hadFocus)
        setFocus();
}

void DbGrid::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    if (model_)
        Ui::runGuarded([this] { model_->setFollowing(true); });
}

void DbGrid::hideEvent(QHideEvent *event)
{
    QAbstractScrollArea::hideEvent(event);
    // Only a grid whose window is closed stops following; a window merely
    // minimised keeps its grid current.
    if (model_ && !isVisible())
        model_->setFollowing(false);
}

void DbGrid::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    viewport()->update(); // the current cell's focus frame
}

void DbGrid::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    viewport()->update();
}

void DbGrid::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        viewport()->update(); // the selected row's colour follows the window's activity
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
        rowHeight_ = fontMetrics().height() + 4;
        // The cached widths depend on the font, so they are dropped before being measured again.
        widths_.clear();
        applyWidths();
    }
}

// Each column gets the larger of two widths: its title's width plus 12, or n zeros plus padding,
// where padding is twice the focus frame margin plus 8. Widths are cached by character count and
// title.
void DbGrid::applyWidths()
{
    if (model_) {
        // Widths are given in characters, as the layouts declare them; a digit
        // is the widest character a date, time or report holds, so a column of
        // n digits shows them whole.
        const QFontMetrics metrics = fontMetrics();
        const int padding = 2 * style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 8;
        for (int c = 0; c < model_->columnCount(); ++c) {
            const QString title = model_->headerData(c, Qt::Horizontal).toString();
            const int characters = model_->widthInCharacters(c);
            const QString key = QString::number(characters) + u'\n' + title;
            auto width = widths_.constFind(key);
            if (width == widths_.constEnd()) {
                const int header = metrics.horizontalAdvance(title) + 12;
                const int content = metrics.horizontalAdvance(QString(characters, u'0')) + padding;
                width = widths_.insert(key, qMax(content, header));
            }
            header_->resizeSection(c, *width);
        }
        // A new model may have fewer columns, so the current column is clamped; with no columns it
        // becomes 0.
        currentColumn_ = std::clamp(currentColumn_, 0, qMax(0, model_->columnCount() - 1));
    }
    updateGeometry();
    layOut();
    // After the ranges change, the current row is brought into view again.
    selectRow(model_ ? model_->currentRow() : -1);
}

} // namespace Db
