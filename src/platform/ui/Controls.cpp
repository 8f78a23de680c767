/*
 * Builds the small Qt controls and helpers the program's windows share: plain-text labels,
 * editable combos, a four-button navigator bar, radio groups addressed by index, and edits whose
 * validators fold input to one line and optionally to upper case. Colours cross this boundary as
 * 0x00BBGGRR integers; windowsColor and fontColor convert them, and setFontColor writes them into
 * the palette role the widget paints its text with. setMemoText and setLineText skip a set only
 * when the control already shows the text and has no undo or redo history. steadySlot wraps a
 * label in a private widget that widens only when a text needs more room, caching measured widths
 * per text until the label's font or style changes.
 */
#include "platform/ui/Controls.h"

#include "platform/format/TextFormat.h"

#include <QEvent>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QTextDocument>
#include <QRadioButton>
#include <QVBoxLayout>
#include <utility>

namespace Ui {

// Sums the header length, both frame edges, a visible row header and the scroll bar extent. For
// example, 300 + 2*1 + 40 + 16 = 358. The scroll bar is counted whenever its policy lets it
// appear, whether it is shown now or not.
int allColumnsWidth(const QAbstractScrollArea *grid, const QHeaderView *columns, const QHeaderView *rows)
{
    int width = columns->length() + 2 * grid->frameWidth();
    if (rows && !rows->isHidden())
        width += rows->sizeHint().width();
    if (grid->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff)
        width += grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid);
    return width;
}

QLabel *label(const QString &text, QWidget *parent, const char *objectName)
{
    auto *l = new QLabel(parent);
    l->setTextFormat(Qt::PlainText);
    l->setText(text);
    // A null objectName leaves the label unnamed.
    if (objectName)
        l->setObjectName(QString::fromLatin1(objectName));
    return l;
}

QComboBox *editableCombo(QWidget *parent, const char *objectName, const QStringList &items, const QString &text)
{
    auto *c = new QComboBox(parent);
    // Unlike label(), objectName is not checked for null here.
    c->setObjectName(QString::fromLatin1(objectName));
    c->setEditable(true);
    // Text the operator types never becomes a new item, so the list stays exactly `items`.
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    // In an editable combo this sets the edit text even when `text` is not one of the items.
    c->setCurrentText(text);
    return c;
}

QColor windowsColor(int bgr)
{
    // Bits above the low 24 are ignored. For example, 0x123456 gives red 0x56, green 0x34, blue
    // 0x12.
    return QColor(bgr & 0xff, (bgr >> 8) & 0xff, (bgr >> 16) & 0xff);
}

void setMemoText(QPlainTextEdit *memo, const QString &text)
{
    // With undo or redo history the text is always set, which also clears that history. An empty
    // text is checked with isEmpty rather than by building the whole plain text.
    const QTextDocument *d = memo->document();
    if (!d->isUndoAvailable() && !d->isRedoAvailable() &&
        (text.isEmpty() ? d->isEmpty() : memo->toPlainText() == text))
        return;
    memo->setPlainText(text);
}

void setLineText(QLineEdit *edit, const QString &text)
{
    // As for a memo: any history forces the set, and setText clears it.
    if (!edit->isUndoAvailable() && !edit->isRedoAvailable() && edit->text() == text)
        return;
    edit->setText(text);
}

// Each kind of control paints its text in a role of its own: a button in
// ButtonText, an edit in Text, a label or check box in WindowText.
void setFontColor(QWidget *widget, int bgr)
{
    const QColor colour = windowsColor(bgr);
    const QPalette::ColorRole role = widget->foregroundRole();
    // Indicators are set on every keystroke, mostly to the colour they have;
    // setting a palette resolves it against the inherited one, which costs.
    const QPalette &now = widget->palette();
    // Only a widget whose palette was set explicitly can already hold this brush; any other widget
    // always gets a new palette. All three groups must match because setColor below sets the role
    // in each of them.
    if (widget->testAttribute(Qt::WA_SetPalette)) {
        const QBrush brush(colour);
        bool same = true;
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            same = same && now.isBrushSet(group, role) && now.brush(group, role) == brush;
        if (same)
            return;
    }
    // Starting from the current palette keeps every other role as it is.
    QPalette palette = now;
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

int fontColor(const QWidget *widget)
{
    const QColor c = widget->palette().color(widget->foregroundRole());
    // This is the inverse of windowsColor, and alpha is dropped. Red 0x56, green 0x34 and blue
    // 0x12 give 0x123456.
    return c.red() | (c.green() << 8) | (c.blue() << 16);
}

QValidator::State OneLineValidator::validate(QString &input, int &) const
{
    // The input is rewritten in place and always accepted, so nothing typed is refused, only
    // changed. The cursor position is left as it was.
    input = TextFormat::blankControls(input);
    return Acceptable;
}

QValidator::State UpperCaseValidator::validate(QString &input, int &position) const
{
    OneLineValidator::validate(input, position);
    input = input.toUpper();
    return Acceptable;
}

MaskEdit::MaskEdit(const QString &objectName, QWidget *parent) : QLineEdit(parent)
{
    setObjectName(objectName);
    // The validator is a child of the edit and is deleted with it.
    setValidator(new OneLineValidator(this));
}

void MaskEdit::setUpperCase(bool upper)
{
    // Returning here keeps the current validator when nothing changes.
    if (upper == isUpperCase())
        return;
    // The old validator is deleted rather than left behind as an unused child of the edit.
    delete validator();
    setValidator(upper ? new UpperCaseValidator(this) : new OneLineValidator(this));
    if (upper)
        setText(text().toUpper());
}

bool MaskEdit::isUpperCase() const
{
    // The type of the installed validator is the only record of the upper-case setting.
    return dynamic_cast<const UpperCaseValidator *>(validator()) != nullptr;
}

void MaskEdit::focusOutEvent(QFocusEvent *event)
{
    QLineEdit::focusOutEvent(event);
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        emit exited();
}

RadioGroupBox::RadioGroupBox(const QString &objectName, const QString &caption, const QStringList &items,
                             QWidget *parent)
    : QGroupBox(caption, parent), buttons_(new QButtonGroup(this))
{
    setObjectName(objectName);
    auto *layout = new QVBoxLayout(this);
    for (const QString &item : items) {
        auto *button = new QRadioButton(item, this);
        // Ids follow item order (items A, B, C get ids 0, 1, 2), which is what itemIndex and
        // setItemIndex rely on.
        buttons_->addButton(button, int(buttons_->buttons().size()));
        layout->addWidget(button);
    }
}

int RadioGroupBox::itemIndex() const
{
    // Returns -1 when no button is checked.
    return buttons_->checkedId();
}

void RadioGroupBox::setItemIndex(int index)
{
    // An unknown id, such as -1, or 3 with three items, gives null and falls through to clearing
    // the check.
    if (QAbstractButton *button = buttons_->button(index)) {
        button->setChecked(true);
    } else if (QAbstractButton *checked = buttons_->checkedButton()) {
        // An exclusive group refuses to uncheck its last button.
        buttons_->setExclusive(false);
        checked->setChecked(false);
        // Exclusivity is restored so that later clicks check only one button.
        buttons_->setExclusive(true);
    }
}

QWidget *navigator(QWidget *parent, const char *objectName, QPushButton *&first, QPushButton *&prior,
                   QPushButton *&next, QPushButton *&last)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QString::fromLatin1(objectName));
    auto *layout = new QHBoxLayout(bar);
    layout->setContentsMargins(0, 0, 0, 0);
    // Each button is a child of the bar and is added to its layout in call order.
    const auto button = [bar, layout](const char *name, const char *caption) {
        auto *b = new QPushButton(QString::fromLatin1(caption), bar);
        b->setObjectName(QString::fromLatin1(name));
        layout->addWidget(b);
        return b;
    };
    first = button("NavFirst", "|<");
    prior = button("NavPrior", "<");
    next = button("NavNext", ">");
    last = button("NavLast", ">|");
    return bar;
}

namespace {

// Holds one label at the widest size its texts have needed so far.
class LabelSlot final : public QWidget {
public:
    // The slot takes the label's parent and then adopts the label; the caller places the slot
    // where the label would have gone.
    explicit LabelSlot(QLabel *label) : QWidget(label->parentWidget()), label_(label)
    {
        label_->setParent(this);
        label_->installEventFilter(this);
        // Minimum lets layouts widen the slot but never shrink it below the width it has reached.
        setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        fit(true);
    }

    // Reporting the minimum as the hint keeps layouts from offering more than the widest text has
    // needed.
    QSize sizeHint() const override { return minimumSize(); }

protected:
    bool event(QEvent *event) override
    {
        // A label without a layout around it asks its parent, this slot.
        if (event->type() == QEvent::LayoutRequest)
            fit(false);
        return QWidget::event(event);
    }

    // The label's own font, given to it or passed down, measures its texts
    // anew once the label has taken it: it asks for a layout then.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            stale_ = true;
        // The base result is returned, so the label still receives the event.
        return QWidget::eventFilter(watched, event);
    }

    void showEvent(QShowEvent *event) override
    {
        QWidget::showEvent(event);
        fit(false); // texts set while hidden asked nobody
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // The label always fills the whole slot.
        label_->setGeometry(rect());
    }

private:
    void fit(bool again)
    {
        // std::exchange reads and clears the flag in one step, so one font or style change forces
        // exactly one full re-measure.
        again = again || std::exchange(stale_, false);
        if (again) {
            widths_.clear();
            height_ = -1;
        }
        // A hidden label takes no room at all.
        const QSize needs = label_->isHidden() ? QSize(0, 0)
                                               : QSize(qMax(widthOf(label_->text()), label_->minimumWidth()), heightOf());
        // A full re-measure may shrink the slot; otherwise the widest need wins. With a 120
        // minimum, a need of 90 stays at 120 and a need of 150 becomes 150.
        const int width = again ? needs.width() : qMax(minimumWidth(), needs.width());
        // Setting these asks the parent for a relayout, so they are set only when a size actually
        // changes.
        if (width != minimumWidth() || needs.height() != minimumHeight()) {
            setMinimumWidth(width);
            setFixedHeight(needs.height());
        }
        label_->setGeometry(rect());
    }

    // Measuring a text costs more than the rest of a key's work on this
    // label, and the texts repeat (zones, prefixes, countries): each is
    // measured once while the font stays.
    int widthOf(const QString &text)
    {
        // The label's size hint measures its current text, so callers pass label_->text().
        auto found = widths_.constFind(text);
        if (found == widths_.constEnd()) {
            // Once the cache holds more than 4096 texts it is emptied whole.
            if (widths_.size() > 4096)
                widths_.clear();
            found = widths_.insert(text, label_->sizeHint().width());
        }
        return *found;
    }

    int heightOf()
    {
        // -1 marks the height as unmeasured since the last font change.
        if (height_ < 0)
            height_ = label_->sizeHint().height();
        return height_;
    }

    QLabel *label_;
    QHash<QString, int> widths_;
    int height_ = -1;
    bool stale_ = false;
};

} // namespace

QWidget *steadySlot(QLabel *label)
{
    return new LabelSlot(label);
}

} // namespace Ui
