/*
 * Shows one entry of the base DM->Table8 in line edits and a memo, and lets the user browse it,
 * add an entry by callsign, save edits, cancel and delete. showRow fills the fields from the
 * table's current row, and writeFields writes them back. Three flags tie the steps together:
 * typed_ is set when a key was pressed in a field (typedRow_ holds the row it began on), adding_
 * is set while Add is active and MaskEdit1 is shown, and newCall_ is set when the callsign typed
 * there has no entry. A callsign look-up uses a second cursor on the same database, so the main
 * cursor's pending state is left alone. Each move, save and cancel ends by rereading the fields
 * through showRow.
 */
#include "lookups/UVCD.h"

#include "core/Unit2.h"
#include "platform/table/Table.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Guard.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>

// Starts as nullptr; nothing in this file assigns it.
TVCD *VCD = nullptr;

namespace {

// The same limit applies to the read-only callsign edit and the look-up entry, so a typed callsign
// always fits the one shown.
constexpr int callSignWidth = 6;

// Ties one line edit to its object name, the table field it shows and its label text. The edit is
// held as a member pointer so that one table can serve every method of the window.
struct LineField {
    QLineEdit *TVCD::*edit;
    const char *name;
    const char *field;
    const char *label;
};

// The edits and the fields they show, in window order.
const LineField lineFields[] = {
    {&TVCD::DBEdit1, "DBEdit1", "CallSign", "Call"},     {&TVCD::DBEdit2, "DBEdit2", "Name", "Name"},
    {&TVCD::DBEdit3, "DBEdit3", "Country", "Country"},   {&TVCD::DBEdit4, "DBEdit4", "PostIndex", "Index"},
    {&TVCD::DBEdit5, "DBEdit5", "Address", "Address"},   {&TVCD::DBEdit6, "DBEdit6", "AddrStamp", "Date"},
    {&TVCD::DBEdit7, "DBEdit7", "PhoneCod", "Phone"},    {&TVCD::DBEdit8, "DBEdit8", "PhoneNum", "Tel"},
    {&TVCD::DBEdit11, "DBEdit11", "QTH", "QTH Loc"},     {&TVCD::DBEdit12, "DBEdit12", "Oblast", "Obl"},
};
// Kept apart from lineFields because this field is shown in a QPlainTextEdit, not a QLineEdit.
const char *const memoField = "RHobby";

// True only when the table is open and holds at least one row; reads and writes of fields in this
// file are guarded by it.
bool hasRow(const Db::Table &t)
{
    return t.isActive() && !t.isEmpty();
}

// Reads the field on the table's current row by its Latin-1 name and returns it as text.
QString text(Db::Table &t, const char *field)
{
    return t.fieldByName(QString::fromLatin1(field)).asString();
}

} // namespace

// Builds the grid from the top down: one labelled row per lineFields entry, then the memo, the
// navigator, the hidden look-up edit and the button row. The row variable counts up as each one is
// added.
TVCD::TVCD() : Ui::Window(QStringLiteral("VCD"), QStringLiteral("VCD"))
{
    auto *central = new QWidget(this);
    setCentralWidget(central);
    auto *layout = new QGridLayout(central);
    int row = 0;
    // One filter is shared by every edit and the memo. Any key press marks the fields as typed,
    // and returning false still lets the key reach the widget.
    auto *keys = new Ui::GuardedEventFilter(
        [this](QObject *, QEvent *event) {
            if (event->type() == QEvent::KeyPress)
                FieldKeyPress();
            return false;
        },
        this);
    for (const LineField &f : lineFields) {
        auto *edit = new QLineEdit(central);
        edit->setObjectName(QString::fromLatin1(f.name));
        edit->installEventFilter(keys);
        // Stores the new edit into the matching member; for example, the first entry sets DBEdit1.
        this->*f.edit = edit;
        layout->addWidget(Ui::label(QString::fromLatin1(f.label), central), row, 0);
        layout->addWidget(edit, row++, 1, 1, 3);
    }
    // Read-only outside adding: Button3Click unlocks it, and Save, Cancel and FormClose lock it
    // again.
    DBEdit1->setReadOnly(true);
    DBEdit1->setMaxLength(callSignWidth);
    DBEdit1->setValidator(new Ui::UpperCaseValidator(DBEdit1));
    // Whole numbers in the file: digits only.
    for (QLineEdit *number : {DBEdit4, DBEdit8})
        number->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,9}")), number));
    DBMemo3 = new QPlainTextEdit(central);
    DBMemo3->setObjectName(QStringLiteral("DBMemo3"));
    DBMemo3->installEventFilter(keys);
    layout->addWidget(Ui::label(QStringLiteral("Inffo"), central), row, 0);
    layout->addWidget(DBMemo3, row++, 1, 1, 3);

    const auto button = [central](const char *name, const QString &caption) {
        auto *b = new QPushButton(caption, central);
        b->setObjectName(QString::fromLatin1(name));
        return b;
    };
    DBNavigator1 = Ui::navigator(central, "DBNavigator1", NavFirst, NavPrior, NavNext, NavLast);
    layout->addWidget(DBNavigator1, row++, 0, 1, 4);
    // The callsign entry for Add stays hidden until Button3Click shows it; its text changes drive
    // MaskEdit1Change.
    MaskEdit1 = new Ui::MaskEdit(QStringLiteral("MaskEdit1"), central);
    MaskEdit1->setUpperCase(true);
    MaskEdit1->setMaxLength(callSignWidth);
    MaskEdit1->hide();
    layout->addWidget(MaskEdit1, row++, 1);
    Button3 = button("Button3", QStringLiteral("Add"));
    Button2 = button("Button2", QStringLiteral("Del"));
    Button5 = button("Button5", QStringLiteral("Cancel"));
    Button4 = button("Button4", QStringLiteral("Save"));
    Button1 = button("Button1", QStringLiteral("Close"));
    // Save starts disabled; a key press in a field, Add, or a callsign with no entry enables it.
    Button4->setEnabled(false);
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {Button3, Button2, Button5, Button4, Button1})
        buttons->addWidget(b);
    layout->addLayout(buttons, row++, 0, 1, 4);

    const std::pair<QPushButton *, void (TVCD::*)()> clicks[] = {
        {Button3, &TVCD::Button3Click}, {Button2, &TVCD::Button2Click}, {Button5, &TVCD::Button5Click},
        {Button4, &TVCD::Button4Click}, {Button1, &TVCD::Button1Click},
    };
    // The init-capture copies each handler out of the structured binding, so every lambda holds
    // its own member pointer.
    for (const auto &[b, handler] : clicks)
        Ui::connectGuarded(b, &QPushButton::clicked, this, [this, handler = handler] { (this->*handler)(); });
    const std::pair<QPushButton *, void (Db::Table::*)()> moves[] = {
        {NavFirst, &Db::Table::first}, {NavPrior, &Db::Table::prior},
        {NavNext, &Db::Table::next},   {NavLast, &Db::Table::last},
    };
    // A navigator click hands the table move to DBNavigator1Click, which saves typed text before
    // moving.
    for (const auto &[b, move] : moves)
        Ui::connectGuarded(b, &QPushButton::clicked, this, [this, move = move] { DBNavigator1Click(move); });
    Ui::connectGuarded(MaskEdit1, &QLineEdit::textChanged, this, [this] { MaskEdit1Change(); });
    // The fields follow the base's cursor, but never overwrite what was typed.
    Ui::connectGuarded(&DM->DataSource8, &Db::DataSource::dataChange, this, [this] {
        // Another entry shown (a look-up from the main window): what was typed
        // for the previous one is dropped, never written into this one.
        if (typed_ && !adding_ && DM->Table8.currentRowId() != typedRow_)
            typed_ = false;
        // While typed text or a new callsign is on screen, the fields keep what is there;
        // otherwise they follow the cursor.
        if (!typed_ && !newCall_)
            showRow();
    });
}

TVCD::~TVCD() = default;

// Copies each field of the current row into the edits and memo, or blanks them all when the table
// is closed or empty.
void TVCD::showRow()
{
    Db::Table &base = DM->Table8;
    const bool row = hasRow(base);
    for (const LineField &f : lineFields)
        Ui::setLineText(this->*f.edit, row ? text(base, f.field) : QString());
    Ui::setMemoText(DBMemo3, row ? text(base, memoField) : QString());
}

// Blanks the edits and memo without touching the table.
void TVCD::clearFields()
{
    for (const LineField &f : lineFields)
        (this->*f.edit)->clear();
    Ui::setMemoText(DBMemo3, {});
}

// Assigns only the fields whose text differs from the stored value, so untouched fields are left
// alone. The table must already be in edit or insert state; saveTyped and Button4Click put it
// there first.
void TVCD::writeFields()
{
    Db::Table &base = DM->Table8;
    for (const LineField &f : lineFields) {
        const QString typed = (this->*f.edit)->text();
        if (typed != text(base, f.field))
            base.fieldByName(QString::fromLatin1(f.field)).setAsString(typed);
    }
    if (DBMemo3->toPlainText() != text(base, memoField))
        base.fieldByName(QString::fromLatin1(memoField)).setAsString(DBMemo3->toPlainText());
}

// Puts the current row into edit, writes the changed fields and posts them. On any exception it
// cancels and rethrows, so the table does not stay in edit state.
void TVCD::saveTyped()
{
    Db::Table &base = DM->Table8;
    base.edit();
    try {
        writeFields();
        base.post();
    } catch (...) {
        // Half written: the next move of the base would post it.
        base.cancel();
        throw;
    }
}

// Returns null while the main table is closed. Otherwise it creates a second table named cs on the
// same database once, opens it on demand with the ByCallSign index, and keeps it in lookup_ for
// later calls.
Db::Table *TVCD::lookupCursor()
{
    if (!DM->Table8.isActive())
        return nullptr;
    // A cursor of its own: looking up never touches a pending entry.
    if (!lookup_)
        lookup_ = std::make_unique<Db::Table>(&DM->Database8, QStringLiteral("cs"));
    if (!lookup_->isActive()) {
        lookup_->open();
        lookup_->setIndexName(QStringLiteral("ByCallSign"));
    }
    return lookup_.get();
}

// Only the first key after a reset records the row; later keys keep it, so typedRow_ names the row
// the typing began on (0 when the table is closed).
void TVCD::FieldKeyPress()
{
    if (!typed_)
        typedRow_ = DM->Table8.isActive() ? DM->Table8.currentRowId() : 0;
    typed_ = true;
    Button4->setEnabled(true);
}

// Saves typed text into the row the cursor is on before moving, then clears typed_ so that the new
// row's fields get shown.
void TVCD::DBNavigator1Click(void (Db::Table::*move)())
{
    Db::Table &base = DM->Table8;
    if (!base.isActive())
        return;
    if (typed_ && hasRow(base))
        saveTyped();
    typed_ = false;
    (base.*move)();
    // After a look-up the whole base can be browsed again.
    if (base.hasRange())
        base.cancelRange();
    showRow();
}

// Every add and save path checks this first.
bool TVCD::baseConnected()
{
    // A base ticked in the settings during a run opens only at the next start.
    if (DM->Table8.isActive())
        return true;
    Ui::showWarning(QStringLiteral("VCD is not connected !"));
    return false;
}

// Enters adding mode: the navigator and Add are disabled, the callsign edit is unlocked and the
// look-up edit shown. newCall_ stays false until a look-up finds no entry.
void TVCD::Button3Click()
{
    if (!baseConnected())
        return;
    adding_ = true;
    newCall_ = false;
    DBNavigator1->setEnabled(false);
    Button4->setEnabled(true);
    DBEdit1->setReadOnly(false);
    MaskEdit1->show();
    Button3->setEnabled(false);
}

// Runs only while adding. A range from the call to itself limits the look-up cursor to that exact
// callsign: an empty result means a new call, otherwise the main table moves to the row that was
// found.
void TVCD::MaskEdit1Change()
{
    const QString call = MaskEdit1->text();
    // For example, "UA" (two characters) does nothing, while "UA3" starts the look-up.
    if (!adding_ || call.size() <= 2)
        return;
    Db::Table *lookup = lookupCursor();
    if (!lookup)
        return;
    lookup->setRange(call, call);
    if (lookup->isEmpty()) {
        // A new callsign: the other fields start empty, whatever was typed
        // into them stays.
        if (!newCall_ && !typed_)
            clearFields();
        newCall_ = true;
        DBEdit1->setText(call);
        Button4->setEnabled(true);
        return;
    }
    // The callsign already exists: typed text is dropped and Save is disabled, since there is
    // nothing to append.
    newCall_ = false;
    typed_ = false;
    Button4->setEnabled(false);
    Db::Table &base = DM->Table8;
    const qint64 found = lookup->currentRowId();
    // The main table may be limited to a range that leaves the found row out; the range is then
    // dropped and the move tried again.
    if (!base.moveToRowId(found)) {
        base.cancelRange();
        base.moveToRowId(found);
    }
    showRow();
}

// In adding mode, it appends a row only for a new callsign of four or more characters; a callsign
// that already exists is just left as it is. Outside adding, it saves typed text on the current
// row. Either way it then leaves editing and restores the browsing controls.
void TVCD::Button4Click()
{
    Db::Table &base = DM->Table8;
    if (!baseConnected())
        return;
    if (adding_) {
        const QString call = MaskEdit1->text();
        // Stricter than the look-up's start: "UA3" is looked up but refused here, while "UA3A" is
        // accepted.
        if (call.size() <= 3) {
            Ui::showWarning(QStringLiteral("Not Callsign"));
            return;
        }
        if (newCall_) {
            base.append();
            try {
                writeFields();
                // Set after writeFields, so the callsign from MaskEdit1 replaces whatever DBEdit1
                // held.
                base.fieldByName(QStringLiteral("CallSign")).setAsString(call);
                base.post();
            } catch (...) {
                base.cancel();
                throw;
            }
        }
    } else if (typed_ && hasRow(base)) {
        saveTyped();
    }
    endEditing();
    DBNavigator1->setEnabled(true);
    DBEdit1->setReadOnly(true);
    MaskEdit1->clear();
    MaskEdit1->hide();
    Button3->setEnabled(true);
}

void TVCD::endEditing()
{
    // Nothing typed here may stay pending in the base for its next move.
    Db::Table &base = DM->Table8;
    // An edit or insert left pending, for example by a failed post, is cancelled before the flags
    // are reset and the fields read again.
    if (base.state() == Db::Table::State::Edit || base.state() == Db::Table::State::Insert)
        base.cancel();
    adding_ = false;
    newCall_ = false;
    typed_ = false;
    showRow();
}

// Drops typed and adding state and returns every control to browsing.
void TVCD::Button5Click()
{
    endEditing();
    Button4->setEnabled(false);
    DBNavigator1->setEnabled(true);
    // Emptied too: the next "Add" starts from a blank callsign.
    MaskEdit1->clear();
    MaskEdit1->hide();
    DBEdit1->setReadOnly(true);
    Button3->setEnabled(true);
}

// Cancels any editing first, so the prompt names the stored callsign of the current row. Only Yes
// deletes; No and Cancel leave the row as it is.
void TVCD::Button2Click()
{
    Db::Table &base = DM->Table8;
    if (!hasRow(base))
        return;
    Button5Click();
    if (Ui::askYesNoCancel(QStringLiteral("Delete ") + text(base, "CallSign") + QStringLiteral(" ?")) ==
        Ui::Answer::Yes)
        base.deleteRecord();
    showRow();
}

// Hides the look-up edit, then closes the window.
void TVCD::Button1Click()
{
    MaskEdit1->hide();
    closeWindow();
}

// Resets the editing state and controls the same way Cancel does, and also disables Save.
void TVCD::FormClose()
{
    endEditing();
    DBEdit1->setReadOnly(true);
    MaskEdit1->clear();
    MaskEdit1->hide();
    Button3->setEnabled(true);
    DBNavigator1->setEnabled(true);
    Button4->setEnabled(false);
}
