/*
 * Builds and runs the program's main log window: the entry panel, the info panel, the log grid and
 * a status row, then wires every control to its handler. The hidden Label23 carries start-up state
 * that several methods share: it reads "New" until the first activation, "Old" while the settings
 * window is briefly shown, and "vse" once Timer2Timer has finished start-up, so FormActivate must
 * run before Timer2Timer does any work. Most menu handlers only open another window, modal or not.
 * HintRows keeps the hint labels in fixed rows so that showing or hiding them leaves the rest of
 * the window where it is.
 */
#include "core/Unit3.h"

#include "core/BandsAndModes.h"

#include "awards/FDipA.h"
#include "awards/FDipB.h"
#include "awards/FIota.h"
#include "awards/FWas.h"
#include "awards/UDxcc.h"
#include "contest/UCabrill.h"
#include "contest/UContest.h"
#include "core/AboutBox.h"
#include "core/FVihod.h"
#include "core/FiltCal.h"
#include "core/Filter.h"
#include "core/UConf.h"
#include "core/Unit2.h"
#include "lookups/UCallInt.h"
#include "lookups/UCluster.h"
#include "lookups/UVCD.h"
#include "platform/table/DbGrid.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/shell/Shell.h"
#include "platform/ui/Guard.h"
#include "station/UCw.h"
#include "utilities/UImage.h"
#include "utilities/ULabel.h"
#include "utilities/UPack.h"
#include "utilities/USked.h"
#include "utilities/UTimer.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

// Null until the main window is created. The data module's handlers read this window's controls
// through it, so they must not run before that.
TForm3 *Form3 = nullptr;

namespace {

// Font colour given to Label26, Label30 and every band indicator mark.
constexpr int grey = 8421504;
// Notepad height while its box is checked; CheckBoxNotClick sets 0 to hide it.
constexpr int notepadHeight = 50;
constexpr int notepadLimit = 238;

QLabel *label(QWidget *parent, const char *name, const QString &caption)
{
    return Ui::label(caption, parent, name);
}

// A maxLength of 0 or less keeps the edit's default limit. Name and location pass 0.
Ui::MaskEdit *edit(QWidget *parent, const char *name, int maxLength, bool upper = false)
{
    auto *e = new Ui::MaskEdit(QString::fromLatin1(name), parent);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->setUpperCase(upper);
    return e;
}

// Without autoDefault the button cannot become the default button when it takes focus, so Enter in
// an entry field never clicks it.
QPushButton *button(QWidget *parent, const char *name, const QString &caption, bool visible = true)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setVisible(visible);
    b->setAutoDefault(false);
    return b;
}


// Returns a stopped timer with its interval in milliseconds. Starting it is left to the code that
// needs it.
QTimer *timer(QObject *parent, const char *name, int interval)
{
    auto *t = new QTimer(parent);
    t->setObjectName(QString::fromLatin1(name));
    t->setInterval(interval);
    return t;
}

} // namespace

namespace {

// The contest hints come and go as callsigns are typed. Shown or hidden in
// a layout, each would lay the whole main window out again, and move the
// log grid, on every few keys; here they have their room kept, one row each,
// in a panel of their own that no layout reaches into.
class HintRows final : public QWidget {
public:
    using QWidget::QWidget;

    // The height is the sum of every row's size hint, hidden rows included, so a hint that appears
    // later already has its room. Polishing first makes the hints follow the style's font. Two
    // rows with hints of 17 px each give a fixed height of 34.
    void fitRows()
    {
        ensurePolished();
        int height = 0;
        for (const QWidget *row : rows())
            height += row->sizeHint().height();
        setFixedHeight(height);
        placeRows();
    }

protected:
    // A new width is passed on to every row. The height stays fixed by fitRows.
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        placeRows();
    }

    // A change of font or style changes the rows' size hints, so the fixed height is worked out
    // again.
    void changeEvent(QEvent *event) override
    {
        QWidget::changeEvent(event);
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
            fitRows();
    }

private:
    // Direct children only, so the widgets inside a row are never stacked as rows of their own.
    QList<QWidget *> rows() const { return findChildren<QWidget *>(Qt::FindDirectChildrenOnly); }

    // Stacks the rows from the top, each at the panel's full width and its hint height. Hidden
    // rows get geometry too, so showing one never moves another. LabelPw sits at y 0 and LabelPw1
    // at LabelPw's hint height.
    void placeRows()
    {
        int y = 0;
        for (QWidget *row : rows()) {
            const int h = row->sizeHint().height();
            row->setGeometry(0, y, width(), h);
            y += h;
        }
    }
};

} // namespace

// The build steps must come before the layouts, which place PanelEntry, GroupBoxInfo, DBGridLog,
// Total and Label35. Menus and handlers come last, because they connect to widgets and timers made
// earlier.
TForm3::TForm3() : Ui::Window(QStringLiteral("Form3"), QStringLiteral("Tarnel"))
{
    setEndsProgram(true);
    setOpensAtTop(true);
    setMinimumSize(528, 485);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelMain"));
    setCentralWidget(central);
    buildEntry();
    buildInfo();
    buildLogView();

    // The entry panel takes any spare width, while the info box keeps its hint width. Below them
    // the grid takes the spare height.
    auto *top = new QHBoxLayout;
    top->addWidget(PanelEntry, 1);
    top->addWidget(GroupBoxInfo);
    auto *main = new QVBoxLayout(central);
    main->addLayout(top);
    main->addWidget(DBGridLog, 1);
    auto *status = new QHBoxLayout;
    // The count changes with every save: slots keep the window still.
    status->addWidget(Ui::steadySlot(Total));
    status->addWidget(Ui::steadySlot(Label35), 1);
    main->addLayout(status);

    // None of the timers starts here. Timer2 ticks every 10 ms once started and does its work only
    // once.
    Timer1 = timer(this, "Timer1", 1000);
    Timer2 = timer(this, "Timer2", 10);
    Timer3 = timer(this, "Timer3", 1000);
    Timer4 = timer(this, "Timer4", 500);
    LogDamage = new Ui::Notice(QStringLiteral("LogDamage"), QStringLiteral("Tarnel"), this);
    // Arrives at a moment of its own: the program's work, never the operator's.
    logCheck_ = std::make_unique<Db::FileCheck>(
        [this](const Db::TableError &error) { Ui::runGuarded([&] { LogDamage->report(error.message()); }); });
    // Timer1 starts once the whole window set exists (startClock): it reads
    // windows created after this one, and a box shown during start-up would
    // let it tick.

    buildMenus();
    buildPopupMenus();
    // Needs every widget and timer built above, since it connects to their signals.
    connectHandlers();
}

void TForm3::buildEntry()
{
    PanelEntry = new QWidget(centralWidget());
    PanelEntry->setObjectName(QStringLiteral("PanelEntry"));
    QWidget *p = PanelEntry;

    // Callsigns are upper-cased and at most 16 characters long.
    MaskEditCall = edit(p, "MaskEditCall", 16, true);
    // Not a tab stop until the first activation.
    MaskEditCall->setFocusPolicy(Qt::ClickFocus);
    MaskEditRstTx = edit(p, "MaskEditRstTx", 3, true);
    // Both reports start at 59.
    MaskEditRstTx->setText(QStringLiteral("59"));
    MaskEditRstRx = edit(p, "MaskEditRstRx", 3, true);
    MaskEditRstRx->setText(QStringLiteral("59"));
    MaskEditName = edit(p, "MaskEditName", 0);
    MaskEditQth = edit(p, "MaskEditQth", 0);
    // The band and mode combos start on "14" and "SSB" and also accept typed text.
    ComboBoxBand = Ui::editableCombo(p, "ComboBoxBand", bandKeys(), QStringLiteral("14"));
    ComboBoxMode = Ui::editableCombo(p, "ComboBoxMode", modeTexts(), QStringLiteral("SSB"));
    MaskEditDate = edit(p, "MaskEditDate", 0);
    // In a Qt input mask, 9 allows a digit without requiring one, and "; " makes a space the blank
    // character. A partly typed date is accepted by the mask.
    MaskEditDate->setInputMask(QStringLiteral("99.99.9999; "));
    MaskEditTime = edit(p, "MaskEditTime", 0);
    MaskEditTime->setInputMask(QStringLiteral("99:99:99; "));
    MaskEditQslTx = edit(p, "MaskEditQslTx", 12);
    MaskEditQslRx = edit(p, "MaskEditQslRx", 12);
    // Read-only: it shows the browsed row's sent-QSL text. DataSource1DataChange fills it outside
    // edit mode.
    Edit2 = new QLineEdit(p);
    Edit2->setObjectName(QStringLiteral("Edit2"));
    Edit2->setReadOnly(true);
    Edit3 = new QLineEdit(p);
    Edit3->setObjectName(QStringLiteral("Edit3"));
    Edit3->setReadOnly(true);
    // The serial numbers start at "001" and stay hidden together with their Label32 and Label33
    // captions.
    EditNmTx = edit(p, "EditNmTx", 10);
    EditNmTx->setText(QStringLiteral("001"));
    EditNmTx->hide();
    EditNmRx = edit(p, "EditNmRx", 10);
    EditNmRx->setText(QStringLiteral("001"));
    EditNmRx->hide();
    MemoNot = new QPlainTextEdit(p);
    MemoNot->setObjectName(QStringLiteral("MemoNot"));
    CheckBoxNot = new QCheckBox(p);
    CheckBoxNot->setObjectName(QStringLiteral("CheckBoxNot"));
    CheckBoxTime = new QCheckBox(QStringLiteral("Real"), p);
    CheckBoxTime->setObjectName(QStringLiteral("CheckBoxTime"));
    CheckBoxTime->setChecked(true);
    // Hidden holders of values. EditDir is filled with the program directory at start-up when
    // EditIf is empty, and log switching and help both read it.
    EditDir = new QLineEdit(p);
    EditDir->setObjectName(QStringLiteral("EditDir"));
    EditDir->hide();
    EditIf = new QLineEdit(p);
    EditIf->setObjectName(QStringLiteral("EditIf"));
    EditIf->hide();

    Label3 = label(p, "Label3", QStringLiteral("RST Tx"));
    Label4 = label(p, "Label4", QStringLiteral("Rx"));
    Label5 = label(p, "Label5", QStringLiteral("Name"));
    Label6 = label(p, "Label6", QStringLiteral("Location"));
    Label13 = label(p, "Label13", QStringLiteral("Notepad"));
    Label32 = label(p, "Label32", QStringLiteral("Ident Tx"));
    Label32->hide();
    Label33 = label(p, "Label33", QStringLiteral("Rx"));
    Label33->hide();
    // Never shown. Its text is the start-up state described above, and the picture-following check
    // in the data module also reads it.
    Label23 = label(p, "Label23", QStringLiteral("New"));
    Label23->hide();
    // Never shown. The data module reads its text to decide whether row browsing runs its steps.
    Label24 = label(p, "Label24", QStringLiteral("Save"));
    Label24->hide();

    ButtonSave = button(p, "ButtonSave", QStringLiteral("Save"));
    ButtonEdit = button(p, "ButtonEdit", QStringLiteral("Edit"));
    ButtonClear = button(p, "ButtonClear", QStringLiteral("Clear"));
    ButExt2 = button(p, "ButExt2", QStringLiteral("Ext2"), false);
    ButExt3 = button(p, "ButExt3", QStringLiteral("Ext3"), false);
    ButtonFind = button(p, "ButtonFind", QStringLiteral("Int"));
    ButtonExt = button(p, "ButtonExt", QStringLiteral("Ext"));
    ButtonQ = button(p, "ButtonQ", QStringLiteral("Q"), false);
    ButtonRe = button(p, "ButtonRe", QStringLiteral("Rec"));
    ButtonPl = button(p, "ButtonPl", QStringLiteral("Play"));
    ButtonCq = button(p, "ButtonCq", QStringLiteral("CQ"));

    // Six columns: captions in 0, 2 and 4, fields in 1, 3 and 5. Callsign, name and location span
    // columns 1 to 3.
    auto *g = new QGridLayout(p);
    g->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    g->addWidget(label(p, "LabelCall", QStringLiteral("Callsign")), row, 0);
    g->addWidget(MaskEditCall, row, 1, 1, 3);
    g->addWidget(label(p, "LabelBand", QStringLiteral("Band")), row, 4);
    g->addWidget(ComboBoxBand, row, 5);
    ++row;
    g->addWidget(Label3, row, 0);
    g->addWidget(MaskEditRstTx, row, 1);
    g->addWidget(Label4, row, 2);
    g->addWidget(MaskEditRstRx, row, 3);
    g->addWidget(label(p, "LabelMode", QStringLiteral("Mode")), row, 4);
    g->addWidget(ComboBoxMode, row, 5);
    ++row;
    g->addWidget(Label5, row, 0);
    g->addWidget(MaskEditName, row, 1, 1, 3);
    g->addWidget(label(p, "LabelDate", QStringLiteral("Date")), row, 4);
    g->addWidget(MaskEditDate, row, 5);
    ++row;
    g->addWidget(Label6, row, 0);
    g->addWidget(MaskEditQth, row, 1, 1, 3);
    g->addWidget(label(p, "LabelTime", QStringLiteral("Time")), row, 4);
    g->addWidget(MaskEditTime, row, 5);
    ++row;
    g->addWidget(Label32, row, 0);
    g->addWidget(EditNmTx, row, 1);
    g->addWidget(Label33, row, 2);
    g->addWidget(EditNmRx, row, 3);
    g->addWidget(CheckBoxTime, row, 5);
    ++row;
    g->addWidget(label(p, "LabelQslTx", QStringLiteral("QSL Send")), row, 0);
    // The browsed row's QSL texts lie over the entry fields until clicked.
    g->addWidget(MaskEditQslTx, row, 1);
    // Edit2 was created after MaskEditQslTx, so as a sibling in the same cell it is drawn above
    // it. Edit3 covers MaskEditQslRx the same way.
    g->addWidget(Edit2, row, 1);
    g->addWidget(label(p, "LabelQslRx", QStringLiteral("QSL Rcvd")), row, 2);
    g->addWidget(MaskEditQslRx, row, 3);
    g->addWidget(Edit3, row, 3);
    ++row;
    auto *buttons = new QHBoxLayout;
    for (QPushButton *b : {ButtonSave, ButtonEdit, ButtonClear, ButtonFind, ButtonExt, ButtonRe, ButtonPl, ButtonCq})
        buttons->addWidget(b);
    g->addLayout(buttons, row, 0, 1, 6);
    ++row;
    g->addWidget(Label13, row, 0);
    g->addWidget(CheckBoxNot, row, 1, 1, 2);
    ++row;
    g->addWidget(MemoNot, row, 0, 1, 6);
    // The notepad starts 50 px high, but FormActivate then sets it to 0 until a row's notepad or
    // the box shows it.
    MemoNot->setFixedHeight(notepadHeight);
}

void TForm3::buildInfo()
{
    GroupBoxInfo = new QGroupBox(QStringLiteral("Info"), centralWidget());
    GroupBoxInfo->setObjectName(QStringLiteral("GroupBoxInfo"));
    QWidget *p = GroupBoxInfo;
    LabelPref = label(p, "LabelPref", QStringLiteral("Rref"));
    LabelCount = label(p, "LabelCount", QStringLiteral("Country"));
    Label26 = label(p, "Label26", QStringLiteral("*"));
    Ui::setFontColor(Label26, grey);
    Label_ZCQ = label(p, "Label_ZCQ", QStringLiteral("00"));
    Label_ZITU = label(p, "Label_ZITU", QStringLiteral("00"));
    LabelCont = label(p, "LabelCont", QStringLiteral("NO"));
    LabelDist = label(p, "LabelDist", QStringLiteral("00000"));
    LabelAz = label(p, "LabelAz", QStringLiteral("000"));
    LabelAzO = label(p, "LabelAzO", QStringLiteral("000"));
    LabelDiff = label(p, "LabelDiff", QStringLiteral("00:00"));
    // Kept hidden. Its eleven space-separated words become the captions of the eleven band
    // indicators laid out below.
    Label18 = label(p, "Label18", QStringLiteral("1.8 3.5 7.0 10 14 18 21 24 28 50 S"));
    Labelin18 = label(p, "Labelin18", QStringLiteral("*"));
    Labelin35 = label(p, "Labelin35", QStringLiteral("*"));
    Labelin7 = label(p, "Labelin7", QStringLiteral("*"));
    LabelIn10 = label(p, "LabelIn10", QStringLiteral("*"));
    LabelIn14 = label(p, "LabelIn14", QStringLiteral("*"));
    LabelIn180 = label(p, "LabelIn180", QStringLiteral("*"));
    LabelIn21 = label(p, "LabelIn21", QStringLiteral("*"));
    LabelIn24 = label(p, "LabelIn24", QStringLiteral("*"));
    LabelIn28 = label(p, "LabelIn28", QStringLiteral("*"));
    LabelIn50 = label(p, "LabelIn50", QStringLiteral("*"));
    LabelInS = label(p, "LabelInS", QStringLiteral("*"));
    Label19 = label(p, "Label19", QStringLiteral("DXCC Mixed"));
    LabelH = label(p, "LabelH", QStringLiteral("00"));
    LabelM = label(p, "LabelM", QStringLiteral("00"));
    LabelS = label(p, "LabelS", QStringLiteral("00"));
    // A panel that no layout reaches into. The two hint labels are its only direct children.
    auto *hints = new HintRows(p);
    hints->setObjectName(QStringLiteral("PanelHints"));
    LabelPw = label(hints, "LabelPw", QStringLiteral("Territory exists"));
    LabelPw->hide();
    LabelPw1 = label(hints, "LabelPw1", QStringLiteral("Last QSO at  00:00:01"));
    LabelPw1->hide();
    // Runs after both labels exist. Although both are hidden, their heights are counted.
    hints->fitRows();
    Label30 = label(p, "Label30", QStringLiteral("S"));
    QFont bold = Label30->font();
    bold.setBold(true);
    Label30->setFont(bold);
    Ui::setFontColor(Label30, grey);
    Label30->hide();
    Label31 = label(p, "Label31", QStringLiteral("A"));
    Label31->hide();

    // The texts that follow every key typed sit in slots, so that a key lays
    // nothing out unless a text is longer than any before.
    auto *g = new QGridLayout(p);
    g->addWidget(label(p, "LabelPrefCaption", QStringLiteral("Prefix")), 0, 0);
    g->addWidget(Ui::steadySlot(LabelPref), 0, 1);
    g->addWidget(Ui::steadySlot(LabelCont), 0, 2);
    g->addWidget(Ui::steadySlot(LabelCount), 1, 0, 1, 3);
    g->addWidget(Label26, 1, 3);
    g->addWidget(label(p, "LabelZones", QStringLiteral("CQ / ITU")), 2, 0);
    g->addWidget(Ui::steadySlot(Label_ZCQ), 2, 1);
    g->addWidget(Ui::steadySlot(Label_ZITU), 2, 2);
    g->addWidget(label(p, "LabelDistCaption", QStringLiteral("km")), 3, 0);
    g->addWidget(Ui::steadySlot(LabelDist), 3, 1);
    g->addWidget(label(p, "LabelAzCaption", QStringLiteral("Az")), 4, 0);
    g->addWidget(Ui::steadySlot(LabelAz), 4, 1);
    g->addWidget(Ui::steadySlot(LabelAzO), 4, 2);
    g->addWidget(label(p, "LabelDiffCaption", QStringLiteral("Local")), 5, 0);
    g->addWidget(Ui::steadySlot(LabelDiff), 5, 1);
    // Each indicator stands in the column of its own band caption (the words
    // of Label18), large enough that its colour reads at a glance.
    Label18->hide();
    auto *indicators = new QGridLayout;
    indicators->setHorizontalSpacing(2);
    // Split on single spaces. captions.value returns an empty caption for any indicator beyond the
    // words.
    const QStringList captions = Label18->text().split(u' ');
    QLabel *const marks[] = {Labelin18, Labelin35, Labelin7, LabelIn10, LabelIn14, LabelIn180,
                             LabelIn21, LabelIn24, LabelIn28, LabelIn50, LabelInS};
    QFont large = Labelin18->font();
    large.setBold(true);
    large.setPointSizeF(large.pointSizeF() * 1.8);
    for (int i = 0; i < int(std::size(marks)); ++i) {
        // Created without a name, then named Label18_0 to Label18_10 by index.
        auto *caption = label(p, "", captions.value(i));
        caption->setObjectName(QStringLiteral("Label18_%1").arg(i));
        caption->setAlignment(Qt::AlignCenter);
        indicators->addWidget(caption, 0, i);
        marks[i]->setFont(large);
        marks[i]->setAlignment(Qt::AlignCenter);
        Ui::setFontColor(marks[i], grey);
        indicators->addWidget(marks[i], 1, i);
    }
    // The caption row and the mark row take grid rows 6 and 7 across columns 0 to 3.
    g->addLayout(indicators, 6, 0, 2, 4);
    g->addWidget(Label19, 8, 0, 1, 4);
    auto *watch = new QHBoxLayout;
    watch->addWidget(label(p, "LabelTimer", QStringLiteral("Timer")));
    for (QLabel *l : {LabelH, LabelM, LabelS})
        watch->addWidget(l);
    watch->addWidget(Label30);
    watch->addWidget(Label31);
    g->addLayout(watch, 9, 0, 1, 4);
    g->addWidget(hints, 10, 0, 1, 4);
}

// Total and Label35 are created here, but the constructor places them in the status row.
void TForm3::buildLogView()
{
    DBGridLog = new Db::DbGrid(centralWidget());
    DBGridLog->setObjectName(QStringLiteral("DBGridLog"));
    DBGridLog->setScrollsSideways(true);
    Total = label(centralWidget(), "Total", QString());
    Label35 = label(centralWidget(), "Label35", QString());
}

// DM must exist first, because the grid takes DataSource1 by address and follows Table1 through
// it.
void TForm3::bindLogGrid()
{
    DBGridLog->setDataSource(&DM->DataSource1);
    DBGridLogDrawDataCell();
}

// Timer1's handler is connected here, but the timer itself is started elsewhere.
void TForm3::connectHandlers()
{
    Ui::connectGuarded(Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
    wireClock();
    Ui::connectGuarded(Timer2, &QTimer::timeout, this, [this] { Timer2Timer(); });
    Ui::connectGuarded(CheckBoxNot, &QCheckBox::toggled, this, [this](bool) { CheckBoxNotClick(); });
    Ui::connectGuarded(ButtonSave, &QPushButton::clicked, this, [this] { ButtonSaveClick(); });
    Ui::connectGuarded(ButtonEdit, &QPushButton::clicked, this, [this] { ButtonEditClick(); });
    // A press on either overlay calls its own click handler. Returning false still lets the edit
    // receive the press.
    for (QLineEdit *overlay : {Edit2, Edit3}) {
        overlay->installEventFilter(new Ui::GuardedEventFilter(
            [this, overlay](QObject *, QEvent *event) {
                if (event->type() == QEvent::MouseButtonPress)
                    overlay == Edit2 ? Edit2Click() : Edit3Click();
                return false;
            },
            this));
    }
    Ui::connectGuarded(MaskEditCall, &QLineEdit::textChanged, this, [this](const QString &) { MaskEditCallChange(); });
    // A key is swallowed before the edit sees it when MaskEditCallKeyPress returns true, and
    // passed on otherwise.
    MaskEditCall->installEventFilter(new Ui::GuardedEventFilter(
        [this](QObject *, QEvent *event) {
            return event->type() == QEvent::KeyPress && MaskEditCallKeyPress(static_cast<QKeyEvent *>(event));
        },
        this));
    Ui::connectGuarded(MaskEditName, &QLineEdit::textChanged, this, [this](const QString &) { MaskEditNameChange(); });
    Ui::connectGuarded(MaskEditQth, &QLineEdit::textChanged, this, [this](const QString &) { MaskEditQthChange(); });
    // The notepad keeps at most 238 characters, as the log's memo row does.
    Ui::connectGuarded(MemoNot, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText emits textChanged again. The text is within the limit by then, so the
        // handler stops after one more pass.
        const QString text = MemoNot->toPlainText();
        if (text.size() > notepadLimit)
            MemoNot->setPlainText(text.left(notepadLimit));
    });
    // The remaining handlers are wired in groups.
    connectLookupsAndLogView();
    connectKeysAndStopwatch();
    connectLogItems();
    connectContest();
    connectStation();
}

// ------------------------------------------------------------------ handlers

void TForm3::FormCreate()
{
    MaskEditCall->setFocus();
}

// FCW may still be null if the window closes before the CW window exists.
void TForm3::FormClose()
{
    // Leaving the program puts the transmitter back to receive.
    if (FCW)
        FCW->releaseLines();
}

// The body runs only on the first activation, because Label23 leaves "New" at once. Later
// activations return at the check.
void TForm3::FormActivate()
{
    if (Label23->text() != QLatin1String("New"))
        return;
    Label23->setText(QStringLiteral("Old"));
    // Its activation reads the settings and starts the start-up timer. Shown
    // for a moment only, by the program, it leaves the keyboard with the main
    // window.
    Config->showWindow();
    // The notepad stays hidden until a row's notepad or its check box shows it.
    MemoNot->setFixedHeight(0);
    // From now on the callsign field is also reached by Tab.
    MaskEditCall->setFocusPolicy(Qt::StrongFocus);
    showAddItems();
    // The VCD database is reopened at the path from the settings, and its table opened in
    // ByCallSign order on its first record. This happens only while the settings box is checked.
    if (Config->CheckBoxVCD->isChecked()) {
        DM->Database8.close();
        DM->Database8.setParams({QStringLiteral("PATH=") + Config->EditVCD->text()});
        DM->Database8.open();
        DM->Table8.open();
        DM->Table8.setIndexName(QStringLiteral("ByCallSign"));
        DM->Table8.first();
    }
}

// Returns on every tick until FormActivate has set "Old". It then does its work once, stops the
// timer and moves Label23 on.
void TForm3::Timer2Timer()
{
    if (Label23->text() != QLatin1String("Old"))
        return;
    Config->makeInvisible();
    Label23->setText(QStringLiteral("vse"));
    Timer2->stop();
    // Award tables a killed walk left behind the log are made up before the
    // operator logs a contact against them.
    AwDx->catchUp();
    // The check starts only while the log is open. FileCheck reports what it finds through
    // LogDamage.
    checkLog();
    // Bring the main window back in front of where the settings window was.
    raise();
    activateWindow();
    // The first contact saves as quickly as the next.
    DM->openForSaves();
}

void TForm3::checkLog()
{
    if (DM->Table1.isActive())
        logCheck_->start(DM->Table1.filePath());
}

// Also called directly after row browsing sets the box, because toggled fires only on a real
// change.
void TForm3::CheckBoxNotClick()
{
    MemoNot->setFixedHeight(CheckBoxNot->isChecked() ? notepadHeight : 0);
}

void TForm3::AwrdDxccClick() { AwDx->showModal(); }
void TForm3::Refresh1Click() { AwDx->Button3->click(); }
void TForm3::Configuration1Click() { Config->showModal(); }
void TForm3::OptionContestClick() { ContConf->showModal(); }
void TForm3::QSLlabelConfig1Click() { Flabel->showModal(); }
void TForm3::ExitOptions1Click() { FVihod->showModal(); }
void TForm3::ViewFilterClick() { Filter->showModal(); }
void TForm3::ViewCallsignalClick() { FiltCal->showWindow(); }
void TForm3::CW1Click() { FCW->showWindow(); }
void TForm3::DXCluster1Click() { FDX_Cluster->showWindow(); }
void TForm3::Callbook1Click() { QRZ->showWindow(); }
void TForm3::Skeds1Click() { FSkeds->showModal(); }
void TForm3::Cabrillo1Click() { FCabrillo->showModal(); }
void TForm3::LogExitClick() { closeWindow(); }
void TForm3::About1Click() { AboutBox->showModal(); }
void TForm3::ExitWindows1Click() { Shell::requestShutdown(); }
void TForm3::Images1Click() { showImagesWindow(); }
void TForm3::UtilPackClick() { showPackWindow(); }
void TForm3::SoundTimerClick() { FoTimer->showPage(TFoTimer::TimeRecPage); }
void TForm3::SoundAlarmClick() { FoTimer->showPage(TFoTimer::AlarmPage); }
void TForm3::Help2Click() { Shell::openHelp(EditDir->text(), QStringLiteral("Tnl.html"), QString()); }
void TForm3::IOTA1Click() { FIota->showWindow(); }
void TForm3::WAS1Click() { FWas->showWindow(); }
void TForm3::Diplom11Click() { FDipA->showWindow(); }
void TForm3::Diplom21Click() { FDipB->showWindow(); }


// Flips its own check mark. The data module reads it to decide whether pictures follow the browsed
// callsign.
void TForm3::AutoViewImages1Click()
{
    AutoViewImages1->setChecked(!AutoViewImages1->isChecked());
}

// The VCD window opens only while the settings enable VCD; otherwise a warning is shown instead.
void TForm3::VCD1Click()
{
    if (Config->CheckBoxVCD->isChecked())
        VCD->showWindow();
    else
        Ui::showWarning(QStringLiteral("VCD is not connected !"));
}
