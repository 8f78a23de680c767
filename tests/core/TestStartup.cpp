/*
 * Tests the program's start-up. createWindowSet builds 38 windows in a fixed order over a
 * ProgramFixture directory, and Ui::ScriptedDialogs records each box instead of showing it.
 * startUp() then shows Form3 and waits until the timer-driven first activation sets Label23 to
 * "vse". The tests check that a missing, damaged or differently laid-out table is reported once by
 * file name while start-up goes on, and that later activations do nothing. They also cover the log
 * grid and menus, termination signals that must checkpoint every table, the picture store opening
 * at the end of start-up, and settings that decide which extra tables open.
 */
#include "ProgramFixture.h"

#include "awards/UDxcc.h"
#include "core/GlavnMod.h"
#include "core/UConf.h"
#include "core/Unit2.h"
#include "core/Unit3.h"
#include "core/TableSchemas.h"
#include "lookups/UVCD.h"
#include "platform/table/DbGrid.h"
#include "platform/table/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "utilities/UImage.h"
#include "utilities/UPrntrContest.h"

#include <QContextMenuEvent>
#include <QDirIterator>
#include <QMenu>
#include <QProcess>
#include <QSignalSpy>
#include <csignal>

namespace {

// Runs the first activation and waits for the start-up timer to finish it.
void startUp()
{
    // Showing Form3 runs its first activation; the work then finishes on a timer, hence the QTRY
    // wait.
    Form3->showWindow();
    QTRY_COMPARE(Form3->Label23->text(), QStringLiteral("vse"));
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    // Runs after every test function, whose fixture and dialogs are locals, and removes the global
    // windows createWindowSet made.
    void cleanup() { destroyWindowSet(); }

    void windowsAreCreatedInTheirOrder()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        const QStringList expected{
            "Form3",   "FIota",    "FWas",      "FDipB",  "FDipA",   "Config",        "DM",     "Form1",
            "AwDx",    "FoTimer",  "SoundR",    "Povt",   "VCD",     "Filter",        "AddPref", "FormEditPref",
            "Progress", "AboutBox", "FUtil",    "ContConf", "Cont",  "FiltCal",       "FVihod", "FSkeds",
            "Flabel",  "FLabPrint", "FMemAw",   "FCW",    "FPtt",    "FImage",        "FConfirm", "FPrntr",
            "FUpdate", "MixT",     "FDX_Cluster", "QRZ",  "FCabrillo", "FPrintContest"};
        // windowSetOrder lists object names in creation order: Form3 first and FPrintContest last,
        // 38 in all.
        QCOMPARE(windowSetOrder(), expected);
        QCOMPARE(Form3->windowTitle(), QStringLiteral("Tarnel"));
        QCOMPARE(AwDx->windowTitle(), QStringLiteral("Awards"));
        QCOMPARE(Config->windowTitle(), QStringLiteral("Configuration"));
        QVERIFY(dialogs.shown.isEmpty());
        QCOMPARE(Form3->EditDir->text(), program.path());
        // Before any activation, Label23 reads "New" and only Timer1 is running.
        QCOMPARE(Form3->Label23->text(), QStringLiteral("New"));
        QCOMPARE(Form3->Label24->text(), QStringLiteral("Save"));
        QCOMPARE(Form3->ButtonEdit->text(), QStringLiteral("Edit"));
        QCOMPARE(Form3->minimumSize(), QSize(528, 485));
        QVERIFY(Form3->Timer1->isActive());
        QVERIFY(!Form3->Timer2->isActive());
        QCOMPARE(Form3->Timer2->interval(), 10);
    }

    // A missing table is reported by name; the other tables and the later
    // windows are there all the same. The box stays open a while, as for an
    // operator who reads it: the clock must not tick into windows that do
    // not exist yet.
    void missingTableIsReportedAndStartUpGoesOn()
    {
        ProgramFixture program;
        QVERIFY(QFile::remove(program.path("Sound/Table/Sound.db")));
        Ui::ScriptedDialogs dialogs;
        // Each box keeps the event loop busy for 2 s, so the running Timer1 can fire while later
        // windows are still being created.
        dialogs.onShow = [](const Ui::ScriptedDialogs::Shown &) { QTest::qWait(2000); };
        createWindowSet();
        QVERIFY(Form3->Timer1->isActive());
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY(dialogs.errors().first().contains("Sound.db"));
        // Only the table whose file is missing stays closed.
        QVERIFY(!DM->TableS.isActive());
        for (Db::Table *t : {&DM->TableR, &DM->Table1, &DM->Table7, &DM->Table2, &DM->Table3, &DM->Table4,
                             &DM->Table9, &DM->Table5})
            QVERIFY2(t->isActive(), qPrintable(t->tableName()));
        QVERIFY(FPrintContest != nullptr);
        // All 38 windows still exist after the reported error.
        QCOMPARE(windowSetOrder().size(), 38);
    }

    // A log damaged after its header: one box names it, whatever start-up,
    // the second log cursor and the settings' column changes then try.
    void damagedLogIsReportedOnce()
    {
        ProgramFixture program;
        const QString log = program.path("Log/Log1/Tarnel.db");
        // 3000 rows with long QTH texts make the file larger than 4096 bytes, so its second half
        // can be overwritten while the header stays intact.
        program.addRows("Log/Log1", "Tarnel", QList<QList<std::pair<QString, QString>>>(3000, {{"LogCall", "UR5AAA"}, {"LogQth", "Some place far away"}}));
        QFile file(log);
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.size() > 4096);
        const qint64 from = file.size() / 2;
        file.seek(from);
        file.write(QByteArray(int(file.size() - from), '\x5a'));
        file.close();
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        startUp();
        // Start-up, the second log cursor and the settings each touch the log, yet exactly one box
        // names Tarnel.db.
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY2(dialogs.errors().first().contains("Tarnel.db"), qPrintable(dialogs.errors().first()));
        // Both cursors on the damaged file stay closed.
        QVERIFY(!DM->Table1.isActive());
        QVERIFY(!DM->Table7.isActive());
    }

    // A right click on a log row stands on that contact and opens the menu
    // at the pointer, below the column titles as much as above them.
    void logMenuOpensOnTheRowUnderThePointer()
    {
        ProgramFixture program;
        program.addRows("Log/Log1", "Tarnel", {{{"LogCall", "UR5AAA"}}, {{"LogCall", "DL1ABC"}}});
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        startUp();
        Db::DbGrid *grid = Form3->DBGridLog;
        QWidget *rows = grid->viewport();
        const QPoint at = grid->cellRect(0, 0).center();
        // The right press selects the row under the pointer; the context-menu event is then sent
        // by hand to the same viewport point.
        QTest::mousePress(rows, Qt::RightButton, {}, at);
        QContextMenuEvent menu(QContextMenuEvent::Mouse, at, rows->mapToGlobal(at));
        QApplication::sendEvent(rows, &menu);
        QTRY_VERIFY(Form3->PopupMenu2->isVisible());
        QCOMPARE(Form3->PopupMenu2->pos(), rows->mapToGlobal(at));
        QCOMPARE(grid->currentIndex().row(), 0);
        // Closed here so the menu does not stay open into cleanup.
        Form3->PopupMenu2->close();
    }

    // What the operator reads must show whole: each band indicator under its
    // own band caption, and the log's dates and times not cut.
    void indicatorsAndLogColumnsReadWhole()
    {
        ProgramFixture program;
        program.addRows("Log/Log1", "Tarnel",
                        {{{"LogCall", "UR5AAA"}, {"LogDate", "28.12.2026"}, {"LogTime", "20:08:08"}}});
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        startUp();
        Form3->resize(900, 700);
        // Processes events so the new size is laid out before geometries are read.
        QApplication::processEvents();
        QLabel *const marks[] = {Form3->Labelin18, Form3->Labelin35, Form3->Labelin7, Form3->LabelIn10,
                                 Form3->LabelIn14, Form3->LabelIn180, Form3->LabelIn21, Form3->LabelIn24,
                                 Form3->LabelIn28, Form3->LabelIn50, Form3->LabelInS};
        // Label18 holds the band captions separated by spaces; Label18_i must show word i, and
        // indicator i must centre within that caption's horizontal extent.
        const QStringList bands = Form3->Label18->text().split(' ');
        for (int i = 0; i < int(std::size(marks)); ++i) {
            auto *caption = Form3->findChild<QLabel *>(QStringLiteral("Label18_%1").arg(i));
            QVERIFY(caption);
            QCOMPARE(caption->text(), bands[i]);
            const QRect under = caption->geometry();
            const int x = marks[i]->geometry().center().x();
            QVERIFY2(under.left() <= x && x <= under.right(), qPrintable(bands[i]));
        }
        Db::DbGrid *grid = Form3->DBGridLog;
        const QFontMetrics metrics = grid->fontMetrics();
        for (int c = 0; c < grid->model()->columnCount(); ++c) {
            const QString text = grid->model()->index(0, c).data().toString();
            // Each column is wider than the text of its first row, so nothing in that row is cut.
            QVERIFY2(grid->horizontalHeader()->sectionSize(c) > metrics.horizontalAdvance(text), qPrintable(text));
        }
    }

    // A logout or `kill` ends the program as its Exit item does: every table
    // is checkpointed, so each copied .db file holds every contact.
    void terminationSignalsCloseTheTables_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void terminationSignalsCloseTheTables()
    {
        QFETCH(int, signal);
        ProgramFixture program;
        QProcess app;
        app.setWorkingDirectory(program.path());
        // Runs the built program as a separate process in the fixture directory.
        app.start(TARNEL_APP, {});
        QVERIFY(app.waitForStarted());
        // The log's -wal file shows that the program has opened its log; waiting up to 20 s covers
        // a slow start.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(program.path("Log/Log1/Tarnel.db-wal")), 20000);
        QTest::qWait(300);
        ::kill(pid_t(app.processId()), signal);
        QVERIFY(app.waitForFinished(20000));
        // NormalExit means the program handled the signal and exited on its own, rather than being
        // ended by it.
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QDirIterator files(program.path(), {"*-wal", "*-shm"}, QDir::Files, QDirIterator::Subdirectories);
        // No -wal or -shm file may remain anywhere under the directory; a failure names the first
        // one found.
        QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));
    }

    // The program directory vanished under the program: the data module's
    // creation handler fails, is reported, and every later window exists.
    void failingCreationHandlerIsReportedAndStartUpGoesOn()
    {
        const QString previous = QDir::currentPath();
        {
            // The temporary directory is made current and then deleted at the end of this block,
            // so createWindowSet runs with a current directory that no longer exists.
            QTemporaryDir gone;
            QDir::setCurrent(gone.path());
        }
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        // Restored before the checks so that later tests start from a real directory.
        QDir::setCurrent(previous);
        // The data module's creation failure gives one warning and one error naming the log;
        // EditDir is left empty.
        QCOMPARE(dialogs.warnings(), QStringList{"Warning Error!"});
        QCOMPARE(dialogs.errors().size(), 1);
        QVERIFY(dialogs.errors().first().contains("Tarnel"));
        QCOMPARE(windowSetOrder().size(), 38);
        QVERIFY(FPrintContest != nullptr);
        QCOMPARE(Form3->EditDir->text(), QString());
    }

    void tableOfAnotherLayoutIsReportedByName()
    {
        ProgramFixture program;
        QVERIFY(QFile::remove(program.path("Awrds/Waz.db")));
        Db::TableSchema older = TableSchemas::waz();
        // Layout version 0 gives Waz.db a layout other than the one the program expects.
        older.layoutVersion = 0;
        Db::createTableFile(program.path("Awrds/Waz.db"), older);
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        QCOMPARE(dialogs.errors().size(), 1);
        // The error carries the full path and the word "layout".
        QVERIFY(dialogs.errors().first().contains(program.path("Awrds/Waz.db")));
        QVERIFY(dialogs.errors().first().contains("layout"));
        QVERIFY(!DM->Table5.isActive());
        // Only Waz is closed; the UR table stays open.
        QVERIFY(DM->Table4.isActive());
    }

    void noTablesAtAllStillBringsTheWindowsUp()
    {
        QTemporaryDir empty;
        const QString previous = QDir::currentPath();
        QDir::setCurrent(empty.path());
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        QDir::setCurrent(previous);
        // Sound, Rez, Allpref, Prefix, Dxcc, UR, Waz and the log (once, not
        // again for its second cursor), each reported by its own file name.
        QCOMPARE(dialogs.errors().size(), 8);
        for (const char *file : {"Sound.db", "Rez.db", "Allpref.db", "Prefix.db", "Dxcc.db", "UR.db", "Waz.db"})
            QCOMPARE(dialogs.errors().filter(file).size(), 1);
        QCOMPARE(dialogs.errors().filter("Tarnel.db").size(), 1);
        QCOMPARE(windowSetOrder().size(), 38);
        QVERIFY(!DM->Table1.isActive());
    }

    void firstActivationShowsSettingsThenTimerHidesThem()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        Form3->showWindow();
        // Right after the show, the first activation has begun (Label23 reads "Old"), the settings
        // are shown and Timer2 drives the rest.
        QCOMPARE(Form3->Label23->text(), QStringLiteral("Old"));
        QVERIFY(Config->isVisible());
        QVERIFY(Form3->Timer2->isActive());
        QTRY_COMPARE(Form3->Label23->text(), QStringLiteral("vse"));
        // At the end of start-up the settings are hidden again and Timer2 stops.
        QVERIFY(!Config->isVisible());
        QVERIFY(!Form3->Timer2->isActive());
        QCOMPARE(Form3->MemoNot->height(), 0);
        QVERIFY(!Form3->LogAddLog1->isVisible());
        QVERIFY(Form3->LogAddLog2->isVisible());
        QVERIFY(Form3->LogAddLog3->isVisible());
        QCOMPARE(Form3->MaskEditCall->focusPolicy(), Qt::StrongFocus);
        QVERIFY(dialogs.shown.isEmpty());
    }

    // A log with a damaged page still opens; the check of the whole file
    // that follows the start-up says so beside the entry, which keeps the
    // keyboard.
    void damagedLogIsReportedAfterStartUp()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        const QString log = program.path("Log/Log1/Tarnel.db");
        {
            Db::Database db;
            db.setDirectory(QFileInfo(log).absolutePath());
            Db::Table t(&db, "Tarnel");
            t.open();
            // All 3000 rows are posted in one transaction and committed before the file is
            // damaged.
            Db::TableTransaction walk(t);
            for (int i = 0; i < 3000; ++i) {
                t.append();
                t.fieldByName("LogCall").setAsString(QStringLiteral("UR%1AA").arg(i));
                t.fieldByName("LogName").setAsString(QString(40, u'n'));
                t.post();
            }
            walk.commit();
        }
        QFile file(log);
        // Overwrites the 4096 bytes at offset 10*4096 inside the log.
        QVERIFY(file.open(QIODevice::ReadWrite) && file.seek(10 * 4096) && file.write(QByteArray(4096, '\x55')) == 4096);
        file.close();
        createWindowSet();
        startUp();
        // The damage is found after start-up, so the notice appears later and the test waits for
        // it.
        QTRY_VERIFY(Form3->LogDamage->isVisible());
        QVERIFY(Form3->LogDamage->text()->text().startsWith(log + " is damaged: "));
        // WA_ShowWithoutActivating leaves the keyboard with the entry fields.
        QVERIFY(Form3->LogDamage->testAttribute(Qt::WA_ShowWithoutActivating));
    }

    void laterActivationsDoNothing()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        startUp();
        // If the first activation ran again, this ticked box would open the external base
        // (Table8).
        Config->CheckBoxVCD->setChecked(true); // would open the base if it ran again
        Form3->LogAddLog1->setVisible(true);
        // Calls the handler directly and also re-activates Form3 by showing it after another
        // window; neither run changes anything.
        Form3->FormActivate();
        AwDx->showWindow();
        AwDx->makeInvisible();
        Form3->showWindow();
        QVERIFY(!Config->isVisible());
        QCOMPARE(Form3->Label23->text(), QStringLiteral("vse"));
        QVERIFY(Form3->LogAddLog1->isVisible());
        QVERIFY(!DM->Table8.isActive());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void externalBaseOpensExactlyWhenEnabled_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("enabled") << true;
        QTest::newRow("disabled") << false;
    }
    void externalBaseOpensExactlyWhenEnabled()
    {
        QFETCH(bool, enabled);
        ProgramFixture program;
        // The external base gets a cs table with one row, so an opened cursor has a call to stand
        // on.
        QDir().mkpath(program.path("VCD"));
        Db::createTableFile(program.path("VCD/cs.db"), TableSchemas::cs());
        program.addRows("VCD", "cs", {{{"CallSign", "UR5AA"}}});
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        Config->EditVCD->setText(program.path("VCD"));
        // Set before startUp, because the first activation reads these settings.
        Config->CheckBoxVCD->setChecked(enabled);
        startUp();
        QCOMPARE(DM->Table8.isActive(), enabled);
        if (enabled) {
            // The base opens in the directory from the settings, on its only row.
            QCOMPARE(DM->Database8.directory(), program.path("VCD"));
            QCOMPARE(DM->Table8.fieldByName("CallSign").asString(), QStringLiteral("UR5AA"));
        }
        QVERIFY(dialogs.shown.isEmpty());
    }

    void defaultExternalBaseIsALinuxPath()
    {
        QVERIFY(defaultVcdDirectory().startsWith(QDir::homePath()));
        QVERIFY(defaultVcdDirectory().endsWith("/Callbk/VCD"));
    }

    void logGridStandsOnTheLastContactByDateAndTime()
    {
        ProgramFixture program;
        // The rows are added out of date order. By date and time they sort OLDEST, MIDDLE
        // (09:59:59) and LATEST (10:00:00), so LATEST is the last grid row, row 2.
        program.addRows("Log/Log1", "Tarnel",
                        {{{"LogCall", "LATEST"}, {"LogDate", "02.01.2024"}, {"LogTime", "10:00:00"}},
                         {{"LogCall", "OLDEST"}, {"LogDate", "01.01.2023"}, {"LogTime", "23:00:00"}},
                         {{"LogCall", "MIDDLE"}, {"LogDate", "02.01.2024"}, {"LogTime", "09:59:59"}}});
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        QCOMPARE(DM->Table1.indexName(), QStringLiteral("ByDatTim"));
        QCOMPARE(DM->Table1.fieldByName("LogCall").asString(), QStringLiteral("LATEST"));
        Db::GridModel *grid = Form3->DBGridLog->gridModel();
        QCOMPARE(grid->rowCount(), 3);
        QCOMPARE(grid->currentRow(), 2);
        // The first column's title is "Callsignal".
        QCOMPARE(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Callsignal"));
        QCOMPARE(grid->data(grid->index(2, 0)).toString(), QStringLiteral("LATEST"));
        QCOMPARE(Form3->DBGridLog->currentIndex().row(), 2);
    }

    void secondCursorNeverMovesTheGrid()
    {
        ProgramFixture program;
        program.addRows("Log/Log1", "Tarnel",
                        {{{"LogCall", "UR5AA"}, {"LogDate", "01.01.2024"}},
                         {{"LogCall", "DL1AA"}, {"LogDate", "02.01.2024"}}});
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        const qint64 row = DM->Table1.currentRowId();
        QSignalSpy browsing(&DM->DataSource1, &Db::DataSource::dataChange);
        // Table7 is a second cursor on the same log. Its index change, locate, range and move must
        // leave Table1 in place.
        DM->Table7.setIndexName("ByCall");
        QVERIFY(DM->Table7.locate("LogCall", "UR5AA"));
        DM->Table7.setRange("UR", "URZZZZ");
        DM->Table7.first();
        QCOMPARE(DM->Table1.currentRowId(), row);
        // The grid stays on row 1, DL1AA, whose date is later, and the data source emits no
        // dataChange.
        QCOMPARE(Form3->DBGridLog->gridModel()->currentRow(), 1);
        QCOMPARE(browsing.count(), 0);
    }

    void callbookTablesOpenOnlyWhenTheirFilesExist()
    {
        ProgramFixture program;
        // Only Cbook2.db exists; the other callbook tables stay closed and raise no box.
        Db::createTableFile(program.path("Base/Cbook2.db"), TableSchemas::cbookQrz("Cbook2"));
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        QVERIFY(DM->TabCbQRZ2.isActive());
        QVERIFY(!DM->TabCbQRZ1.isActive());
        QVERIFY(!DM->TableCllbk.isActive());
        QVERIFY(dialogs.shown.isEmpty());
    }

    void textSetFromCodeRunsTheChangeHandlerOnce()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        QSignalSpy changes(Form3->MaskEditCall, &QLineEdit::textChanged);
        Form3->MaskEditCall->setText("ur5abc");
        QCOMPARE(changes.count(), 1);
        // Text set from code is turned to upper case, and the single change signal carries the
        // upper-case text.
        QCOMPARE(Form3->MaskEditCall->text(), QStringLiteral("UR5ABC"));
        QCOMPARE(changes.first().first().toString(), QStringLiteral("UR5ABC"));
        Form3->MaskEditCall->setText("UR5ABC");
        // Setting the same text again emits no change.
        QCOMPARE(changes.count(), 1);
    }

    void checkBoxSetFromCodeRunsItsClickOnlyOnAChange()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        startUp();
        QSignalSpy clicks(Form3->CheckBoxNot, &QCheckBox::toggled);
        Form3->CheckBoxNot->setChecked(true);
        // Ticking shows the note field at height 50 and unticking gives 0; setting the same state
        // again emits no toggle.
        QCOMPARE(Form3->MemoNot->height(), 50);
        Form3->CheckBoxNot->setChecked(true);
        QCOMPARE(clicks.count(), 1);
        Form3->CheckBoxNot->setChecked(false);
        QCOMPARE(Form3->MemoNot->height(), 0);
        QCOMPARE(clicks.count(), 2);
    }

    void menuMarksAtCreationAndExclusiveGroups()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        QStringList checked;
        for (Ui::MenuItem *item : Form3->menuItems())
            if (item->isChecked())
                checked << item->objectName();
        // These seven items are checked as soon as the windows exist, before any activation.
        QCOMPARE(checked, (QStringList{"LogLog1", "ViewSortDate", "AutoViewImages1", "ContStop", "TimStopClear",
                                       "TimQSO", "OptionDXCC"}));
        for (Ui::RadioGroup *group : {&Form3->GroupLog, &Form3->GroupSort, &Form3->GroupContest,
                                      &Form3->GroupTimer1, &Form3->GroupTimer2, &Form3->GroupInfo}) {
            for (Ui::MenuItem *item : group->items()) {
                // Checking any item of a group must leave exactly one item of that group checked.
                item->setChecked(true);
                int count = 0;
                for (Ui::MenuItem *other : group->items())
                    count += other->isChecked() ? 1 : 0;
                QCOMPARE(count, 1);
            }
        }
    }

    // The end of start-up opens the picture store the first save looks the
    // call up in, while pictures follow the log; a missing one stays quiet
    // until pictures are wanted.
    void startUpEndOpensThePictureStoreForTheFirstSave_data()
    {
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("follow");
        QTest::newRow("pictures follow") << true << true;
        QTest::newRow("pictures do not follow") << true << false;
        QTest::newRow("store missing") << false << true;
    }
    void startUpEndOpensThePictureStoreForTheFirstSave()
    {
        QFETCH(bool, present);
        QFETCH(bool, follow);
        ProgramFixture program;
        if (!present)
            QVERIFY(QFile::remove(program.path("Sound/Table/Pict.db")));
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        // Set before startUp, because the end of start-up decides from this item whether to open
        // the store.
        Form3->AutoViewImages1->setChecked(follow);
        // The picture table is still closed before start-up ends.
        QVERIFY(!FImage->Table1.isActive());
        startUp();
        // The store opens only when Pict.db exists and pictures follow the log; the window stays
        // hidden either way.
        QCOMPARE(FImage->Table1.isActive(), present && follow);
        QVERIFY(!FImage->isVisible());
        // A missing Pict.db raises no error box at start-up.
        QVERIFY(dialogs.errors().isEmpty());
    }

    void autoViewImagesTogglesOnce()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        // The item starts checked, so one trigger unticks it; a click ticks it again, each
        // toggling once.
        Form3->AutoViewImages1->trigger();
        QVERIFY(!Form3->AutoViewImages1->isChecked());
        Form3->AutoViewImages1->click();
        QVERIFY(Form3->AutoViewImages1->isChecked());
    }

    void vcdItemWarnsWhenTheBaseIsOff()
    {
        ProgramFixture program;
        Ui::ScriptedDialogs dialogs;
        createWindowSet();
        Form3->VCD1->click();
        // With the base off, the item only warns and the VCD window stays hidden.
        QCOMPARE(dialogs.warnings(), QStringList{"VCD is not connected !"});
        QVERIFY(!VCD->isVisible());
        Config->CheckBoxVCD->setChecked(true);
        Form3->VCD1->click();
        QVERIFY(VCD->isVisible());
    }
};

// QTEST_MAIN creates the QApplication that the windows need.
QTEST_MAIN(TestStartup)
#include "TestStartup.moc"
