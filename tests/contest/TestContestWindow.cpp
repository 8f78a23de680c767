// Contest start and end from the main window, the contest window's panels
// and points total, the sent number at Begin and the received-number keys.

#include "../core/ProgramFixture.h"
#include "../core/SamplePrefixes.h"

#include "contest/ContestCount.h"
#include "contest/UContest.h"
#include "contest/UContst.h"
#include "core/GlavnMod.h"
#include "core/UConf.h"
#include "core/Unit2.h"
#include "core/Unit3.h"
#include "platform/ui/Dialogs.h"

#include <QtTest>

namespace {

using Rows = QList<QList<std::pair<QString, QString>>>;

// Delivers a press and then a release straight to `field` through sendEvent, synchronously,
// whether or not the widget has focus.
void press(QWidget *field, int key)
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, key, Qt::NoModifier);
        QApplication::sendEvent(field, &event);
    }
}

QStringList columns(const Db::Table &log)
{
    // Visible field names in display order; the tests compare these lists to detect any column
    // added, hidden or moved.
    QStringList names;
    for (const Db::FieldView &v : log.visibleFields())
        names << v.name;
    return names;
}

// The widget flags Begin and End change.
QList<bool> entryFlags()
{
    // Records a hidden flag and an enabled flag for each widget, so one comparison catches any
    // state Begin or End fails to restore.
    QList<bool> flags;
    for (QWidget *w : {static_cast<QWidget *>(Form3->Label5), static_cast<QWidget *>(Form3->Label6),
                       static_cast<QWidget *>(Form3->MaskEditName), static_cast<QWidget *>(Form3->MaskEditQth),
                       static_cast<QWidget *>(Form3->Label32), static_cast<QWidget *>(Form3->Label33),
                       static_cast<QWidget *>(Form3->EditNmTx), static_cast<QWidget *>(Form3->EditNmRx),
                       static_cast<QWidget *>(Form3->LabelPw), static_cast<QWidget *>(Form3->LabelPw1)})
        flags << w->isHidden() << w->isEnabled();
    flags << Form3->ContStart->isChecked() << Form3->ContStop->isChecked() << Form3->OptionRep->isEnabled()
          << Cont->isVisible();
    return flags;
}

} // namespace

class TestContestWindow : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> program_;
    std::unique_ptr<Ui::ScriptedDialogs> dialogs_;

    // Gives each test a fresh program directory, sample prefixes, an optional log, scripted
    // dialogs and a window set.
    void start(const Rows &log = {})
    {
        program_ = std::make_unique<ProgramFixture>();
        addSamplePrefixes(*program_);
        if (!log.isEmpty())
            program_->addRows("Log/Log1", "Tarnel", log);
        dialogs_ = std::make_unique<Ui::ScriptedDialogs>();
        createWindowSet();
        Form3->showWindow();
        // A Label23 of "vse" means the timer-driven first activation has finished; QTRY keeps the
        // event loop running until then.
        QTRY_COMPARE(Form3->Label23->text(), QStringLiteral("vse"));
        // Timer1 is stopped before the date and time fields get fixed values.
        Form3->Timer1->stop();
        Form3->MaskEditDate->setText("08.12.2026");
        Form3->MaskEditTime->setText("20:00:00");
    }

private slots:
    // Tears down in reverse order of start(): the windows first, then the dialogs and the fixture
    // they were built on.
    void cleanup()
    {
        destroyWindowSet();
        dialogs_.reset();
        program_.reset();
    }

    void sentNumberAtBegin_data()
    {
        QTest::addColumn<Rows>("log");
        QTest::addColumn<bool>("byCall");
        QTest::addColumn<bool>("addTo");
        QTest::addColumn<QString>("sent");
        auto row = [](const char *call, const char *sent) {
            return QList<std::pair<QString, QString>>{{"LogCall", call}, {"LogDate", "01.03.2024"}, {"Log3", sent}};
        };
        // The next sent number is the last one plus 1, zero-padded to at least three digits: "009"
        // gives "010", "7" gives "008", and "999" grows to "1000".
        QTest::newRow("009") << Rows{row("DL1AA", "009")} << false << true << "010";
        QTest::newRow("999") << Rows{row("DL1AA", "999")} << false << true << "1000";
        QTest::newRow("7") << Rows{row("DL1AA", "7")} << false << true << "008";
        // ZZ1ZZ ends the call-sorted view, but the number comes from the row added last (099), so
        // the result is 100.
        QTest::newRow("latest, though sorted by call")
            << Rows{row("ZZ1ZZ", "041"), row("AA1AA", "099")} << true << true << "100";
        // A text that is not a number, an empty Log3 or an empty log restarts at "001".
        QTest::newRow("A12 keeps the text") << Rows{row("DL1AA", "A12")} << false << true << "001";
        QTest::newRow("no sent number") << Rows{row("DL1AA", "")} << false << true << "001";
        QTest::newRow("empty log") << Rows{} << false << true << "001";
        // With "Add to" unticked, Begin takes the first number from EditSen as it stands.
        QTest::newRow("first number without Add to") << Rows{row("DL1AA", "009")} << false << false << "050";
    }
    void sentNumberAtBegin()
    {
        QFETCH(Rows, log);
        QFETCH(bool, byCall);
        QFETCH(bool, addTo);
        QFETCH(QString, sent);
        start(log);
        if (byCall)
            Form3->ViewSortCall->click();
        ContConf->CheckBoxSen->setChecked(addTo);
        if (!addTo)
            ContConf->EditSen->setText("050");
        Form3->ContStart->click();
        QCOMPARE(Form3->EditNmTx->text(), sent);
    }

    // Begin then End from the start-up state gives every flag and column back;
    // a name fixed in the settings stays locked and is saved.
    void beginThenEndRestores()
    {
        start();
        // The name is fixed in the settings and its field locked before the snapshot, so End must
        // give back the locked state too.
        Config->CheckBoxName->setChecked(true);
        Form3->MaskEditName->setText("Ivan");
        Form3->MaskEditName->setEnabled(false);
        const QList<bool> flags = entryFlags();
        const QStringList mainColumns = columns(DM->Table1);
        const QStringList secondColumns = columns(DM->Table7);

        Form3->ContStart->click();
        QVERIFY(Form3->ContStart->isChecked());
        QVERIFY(!Form3->ContStop->isChecked());
        QVERIFY(Cont->isVisible());
        QVERIFY(!Form3->OptionRep->isEnabled());
        QVERIFY(Form3->MaskEditName->isHidden());
        QVERIFY(!Form3->EditNmRx->isHidden());
        // During a contest the second log view starts with the contest's nine columns, and the
        // main view shows Log3 instead of LogName.
        QCOMPARE(columns(DM->Table7).mid(0, 9),
                 (QStringList{"LogCall", "LogDate", "LogTime", "LogBand", "LogMode", "LogRxRst", "LogTxRst", "Log2",
                              "Log3"}));
        QVERIFY(columns(DM->Table1).contains("Log3"));
        QVERIFY(!columns(DM->Table1).contains("LogName"));

        Form3->ContStop->click();
        QCOMPARE(entryFlags(), flags);
        QCOMPARE(columns(DM->Table1), mainColumns);
        QCOMPARE(columns(DM->Table7), secondColumns);

        // Saving after End stores the fixed name and leaves it in the field, so End did not clear
        // it.
        Form3->MaskEditCall->setText("UR5ABC");
        Form3->ButtonSave->click();
        QCOMPARE(DM->Table1.fieldByName("LogName").asString(), QStringLiteral("Ivan"));
        QCOMPARE(Form3->MaskEditName->text(), QStringLiteral("Ivan"));
    }

    void receivedNumberKeys_data()
    {
        QTest::addColumn<bool>("contest");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("saved");
        QTest::addColumn<QString>("focus");
        // Enter (Return or keypad Enter) in the received-number field saves the contact, in a
        // contest or not.
        QTest::newRow("Enter in a contest") << true << int(Qt::Key_Return) << 1 << "";
        QTest::newRow("Enter outside") << false << int(Qt::Key_Enter) << 1 << "";
        // In a contest Down moves to the call field and Up to the received RST; outside a contest
        // the arrows leave focus where it is.
        QTest::newRow("Down in a contest") << true << int(Qt::Key_Down) << 0 << "MaskEditCall";
        QTest::newRow("Up in a contest") << true << int(Qt::Key_Up) << 0 << "MaskEditRstRx";
        QTest::newRow("Down outside") << false << int(Qt::Key_Down) << 0 << "EditNmRx";
        QTest::newRow("Up outside") << false << int(Qt::Key_Up) << 0 << "EditNmRx";
    }
    void receivedNumberKeys()
    {
        QFETCH(bool, contest);
        QFETCH(int, key);
        QFETCH(int, saved);
        QFETCH(QString, focus);
        start();
        if (contest)
            Form3->ContStart->click();
        Form3->activateWindow();
        // EditNmRx is shown directly, because outside a contest it is otherwise hidden.
        Form3->EditNmRx->show();
        Form3->EditNmRx->setFocus();
        // Focus arrives through the window system, so the test waits for it before sending keys.
        QTRY_VERIFY(Form3->EditNmRx->hasFocus());
        Form3->MaskEditCall->setText("UR5ABC");
        Form3->EditNmRx->setText("017");
        press(Form3->EditNmRx, key);
        QCOMPARE(DM->Table1.recordCount(), saved);
        if (saved && contest)
            QCOMPARE(DM->Table1.fieldByName("Log2").asString(), QStringLiteral("017"));
        if (!focus.isEmpty())
            QTRY_COMPARE(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString(), focus);
    }

    // "3", "1,5", "0" and an imported contact without points.
    void pointsRecount()
    {
        // The points are "3", "1,5", "0" and an empty text. They add to 4,5, written with a
        // decimal comma, and the empty text adds nothing.
        start({{{"LogCall", "A1"}, {"Log4", "3"}},
               {{"LogCall", "A2"}, {"Log4", "1,5"}},
               {{"LogCall", "A3"}, {"Log4", "0"}},
               {{"LogCall", "A4"}, {"Log4", ""}}});
        const qint64 row = DM->Table1.currentRowId();
        Cont->Button1->click();
        QCOMPARE(Cont->Label5->text(), QStringLiteral("4,5"));
        // The recount walks the log yet leaves Table1 on the same row, and the data source is
        // enabled when it returns.
        QCOMPARE(DM->Table1.currentRowId(), row);
        QVERIFY(DM->DataSource1.isEnabled());
        // A band change during a contest counts again.
        Form3->ContStart->click();
        // A different value in Label5 proves that the band change itself ran the recount.
        Cont->Label5->setText("999");
        Form3->ComboBoxBand->setCurrentText("7");
        QCOMPARE(Cont->Label5->text(), QStringLiteral("4,5"));
    }

    void recountStopsAtABadText()
    {
        // The sum stops at "x": only 2 is counted, the 5 after it is not, and one error box is
        // shown.
        start({{{"LogCall", "A1"}, {"Log4", "2"}}, {{"LogCall", "A2"}, {"Log4", "x"}}, {{"LogCall", "A3"}, {"Log4", "5"}}});
        Cont->Button1->click();
        QCOMPARE(Cont->Label5->text(), QStringLiteral("2"));
        QCOMPARE(dialogs_->errors().size(), 1);
        QVERIFY(DM->DataSource1.isEnabled());
    }

    void panels_data()
    {
        QTest::addColumn<int>("info");
        QTest::addColumn<QString>("shown");
        // Info choice 0 shows GroupBox2 and 1 shows GroupBox3; both 2 and 3 show GroupBox4.
        QTest::newRow("DXCC") << 0 << "GroupBox2";
        QTest::newRow("WAZ") << 1 << "GroupBox3";
        QTest::newRow("Ukraine") << 2 << "GroupBox4";
        QTest::newRow("Russia") << 3 << "GroupBox4";
    }
    void panels()
    {
        QFETCH(int, info);
        QFETCH(QString, shown);
        start();
        ContConf->RadioGroup1->setItemIndex(info);
        Form3->ContStart->click();
        for (TAwardPanel *p : {Cont->GroupBox2, Cont->GroupBox3, Cont->GroupBox4})
            QCOMPARE(p->isVisible(), p->objectName() == shown);
        // GroupBox7 is shown in a contest whatever the info choice.
        QVERIFY(Cont->GroupBox7->isVisible());
    }

    // The cells follow the current award row; the 3.5 MHz RTTY cell is B35Rtty.
    void cellsFollowTheRow()
    {
        program_ = std::make_unique<ProgramFixture>();
        addSamplePrefixes(*program_);
        // Built without start(), so no first activation runs. The DL row already holds marks for
        // the panel to read.
        program_->addRows("Awrds", "Dxcc", {{{"Prefix", "DL"}, {"B35Rtty", "cfm"}, {"B35Ssb", "wkd"}, {"SatOther", "wkd"}}});
        dialogs_ = std::make_unique<Ui::ScriptedDialogs>();
        createWindowSet();
        Form3->MaskEditCall->setText("DL1AA");
        Cont->showWindow(); // typed while it was closed: the panel reads the row as it is shown
        QCOMPARE(Cont->GroupBox2->cell("Prefix")->text(), QStringLiteral("DL"));
        QCOMPARE(Cont->GroupBox2->cell("B35Rtty")->text(), QStringLiteral("cfm"));
        QCOMPARE(Cont->GroupBox2->cell("B35Ssb")->text(), QStringLiteral("wkd"));
        QCOMPARE(Cont->GroupBox2->cell("SatOther")->text(), QStringLiteral("wkd"));
        QCOMPARE(Cont->GroupBox2->cell("B16Cw")->text(), QString());
        // Only checks that the cell exists, under its capitalised Waz name.
        QVERIFY(Cont->GroupBox3->cell("B35RTTY")); // Waz spells its fields in capitals
    }

    // A save marks the award table; the panel on show reads the mark at once.
    void panelShowsTheMarkOfASave()
    {
        start();
        // The repetition view shows the contest window without beginning a contest.
        Form3->OptionRep->click();
        Form3->ComboBoxBand->setCurrentText("14");
        Form3->ComboBoxMode->setCurrentText("CW");
        Form3->MaskEditCall->setText("DL1AA");
        // The entity's first contact: the table has no row for it yet.
        QCOMPARE(Cont->GroupBox2->cell("Prefix")->text(), QString());
        QCOMPARE(Cont->GroupBox2->cell("B14Cw")->text(), QString());
        // The save must raise no box; the panel then shows the row the save created, with its new
        // mark.
        Form3->ButtonSave->click();
        QVERIFY(dialogs_->shown.isEmpty());
        QCOMPARE(Cont->GroupBox2->cell("Prefix")->text(), QStringLiteral("DL"));
        QCOMPARE(Cont->GroupBox2->cell("B14Cw")->text(), QStringLiteral("wkd"));
    }

    void repetitionView()
    {
        start();
        Form3->OptionRep->click();
        QVERIFY(Form3->OptionRep->isChecked());
        QVERIFY(Cont->isVisible());
        QVERIFY(Cont->GroupBox2->isVisible());
        QVERIFY(!Cont->GroupBox7->isVisible());
        // The repetition view shows GroupBox9 in place of GroupBox7, and the second log view gains
        // LogCall.
        QVERIFY(Cont->GroupBox9->isVisible());
        QVERIFY(columns(DM->Table7).contains("LogCall"));
        // Button3 switches the panel from the Dxcc one to the Waz one.
        Cont->Button3->click();
        QVERIFY(Cont->GroupBox3->isVisible() && !Cont->GroupBox2->isVisible());
        Form3->OptionRep->click();
        QVERIFY(!Form3->OptionRep->isChecked());
        QVERIFY(!Cont->isVisible());
        // Begin unticks and locks it; "View Info" begins a contest.
        Form3->OptionRep->click();
        Form3->View1->click();
        QVERIFY(Form3->ContStart->isChecked());
        QVERIFY(!Form3->OptionRep->isChecked());
        QVERIFY(!Form3->OptionRep->isEnabled());
    }
};

QTEST_MAIN(TestContestWindow)
#include "TestContestWindow.moc"
