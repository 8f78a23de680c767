// Every window of the set as the program shows it on a small laptop screen
// (1280x800): inside the screen with its frame, every control shown whole,
// every grid showing all its columns; and the award grids' column titles.
#include "ProgramFixture.h"

#include "awards/UDxcc.h"
#include "core/FConfirm.h"
#include "core/GlavnMod.h"
#include "core/Povt.h"
#include "contest/UContst.h"
#include "core/Unit3.h"
#include "awards/FIota.h"
#include "awards/FWas.h"
#include "lookups/UCluster.h"
#include "lookups/UVCD.h"
#include "utilities/UImage.h"
#include "platform/table/DbGrid.h"
#include "platform/table/GridModel.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Window.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScreen>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTextEdit>

namespace {

// The screen every window must fit on; main() gives the offscreen platform a screen of this size,
// and everyWindowFitsTheScreen first checks that the primary screen really has this geometry.
const QRect desktop(0, 0, 1280, 800);
// A window manager's title bar and borders around each window.
const QMargins decoration(4, 30, 4, 4);
// A title bar shows the caption in bold beside an icon and three buttons.
constexpr int titleBarButtons = 150;

// Grids whose columns can outgrow any screen: they scroll.
bool scrollsSideways(const QWidget *grid)
{
    // A grid is exempt by its own object name, or because its top-level window is named AwDx, so
    // every grid in that window escapes the column-width check in faults().
    return grid->objectName() == QLatin1String("DBGridLog") || grid->window()->objectName() == QLatin1String("AwDx");
}

// Only widgets of these kinds are measured by faults(); plain container widgets hold no content of
// their own and are passed over.
bool isControl(const QWidget *w)
{
    return qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QComboBox *>(w) || qobject_cast<const QLabel *>(w) ||
           qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const Db::DbGrid *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
           qobject_cast<const QProgressBar *>(w) || qobject_cast<const QGroupBox *>(w);
}

// Inside a control of its own (a grid's viewport, a combo box's editor):
// that control is what is checked.
bool insideControl(const QWidget *w)
{
    // Walks up to the window but not past it; a QGroupBox ancestor does not count, so the buttons
    // and fields inside a group box are checked as well as the box itself.
    for (const QWidget *p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        if (isControl(p) && !qobject_cast<const QGroupBox *>(p))
            return true;
    return false;
}

// Builds the message label from the class name, the object name and the quoted visible text; for a
// widget that is not a label, button or group box the quotes stay empty, e.g. QLineEdit Edit1 "".
QString describe(const QWidget *w)
{
    QString text;
    if (const auto *l = qobject_cast<const QLabel *>(w))
        text = l->text();
    else if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        text = b->text();
    else if (const auto *g = qobject_cast<const QGroupBox *>(w))
        text = g->title();
    return QStringLiteral("%1 %2 \"%3\"").arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(),
                                             text);
}

// What a window shows that an operator could not see at its opening size.
QStringList faults(QWidget *window)
{
    QStringList found;
    // geometry() covers only the client area, so the assumed frame is added: a 600x400 window at
    // 100,100 becomes 608x434 at 96,70, which the 1280x800 desktop contains.
    const QRect outer = window->geometry().marginsAdded(decoration);
    if (!desktop.contains(outer))
        found << QStringLiteral("window with its frame %1,%2 %3x%4 leaves the screen")
                     .arg(outer.x())
                     .arg(outer.y())
                     .arg(outer.width())
                     .arg(outer.height());
    QFont bold = window->font();
    bold.setBold(true);
    // The caption estimate is the bold title's advance plus a fixed 150 px; a title 200 px wide in
    // bold needs a window at least 350 px wide.
    const int caption = QFontMetrics(bold).horizontalAdvance(window->windowTitle()) + titleBarButtons;
    if (window->width() < caption)
        found << QStringLiteral("caption cut: %1 px wide, needs %2").arg(window->width()).arg(caption);
    // findChildren is recursive, so controls at every depth are visited. The window() test drops
    // widgets of other top-levels parented here. isVisible drops pages of tab widgets that are not
    // current, which is why the caller turns every page.
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // A control held at no height or width is hidden that way.
        if (!w->isVisible() || w->isWindow() || w->window() != window || !isControl(w) || insideControl(w) ||
            w->maximumWidth() == 0 || w->maximumHeight() == 0)
            continue;
        // Position in window coordinates, so the containment test below works at any depth of
        // nesting.
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        // minimumSizeHint is the size below which the widget's content no longer fits; it is
        // compared only where the minimum and maximum differ, so a fixed-size widget is never
        // reported as cut.
        const QSize needs = w->minimumSizeHint();
        // A widget outside the window or collapsed to nothing is reported only as that; the
        // else-if keeps it from being reported as cut too.
        if (w->width() <= 0 || w->height() <= 0 || !window->rect().contains(at))
            found << QStringLiteral("%1 at %2,%3 %4x%5 is not inside the window")
                         .arg(describe(w))
                         .arg(at.x())
                         .arg(at.y())
                         .arg(at.width())
                         .arg(at.height());
        // A fixed width or height is as designed.
        else if ((w->width() < needs.width() && w->minimumWidth() != w->maximumWidth()) ||
                 (w->height() < needs.height() && w->minimumHeight() != w->maximumHeight()))
            found << QStringLiteral("%1 is %2x%3, cut below %4x%5")
                         .arg(describe(w))
                         .arg(w->width())
                         .arg(w->height())
                         .arg(needs.width())
                         .arg(needs.height());
        // Both a QTableView and a Db::DbGrid expose a horizontal header. Its total length is
        // compared with the viewport width, so columns of 900 px in an 850 px viewport are
        // reported. This runs even for a widget already reported above.
        const auto *table = qobject_cast<QTableView *>(w);
        const auto *grid = qobject_cast<Db::DbGrid *>(w);
        const QHeaderView *columns = table ? table->horizontalHeader() : grid ? grid->horizontalHeader() : nullptr;
        if (columns && !scrollsSideways(w)) {
            const int shown = table ? table->viewport()->width() : grid->viewport()->width();
            if (columns->length() > shown)
                found << QStringLiteral("%1 shows %2 of its %3 px of columns")
                             .arg(describe(w))
                             .arg(shown)
                             .arg(columns->length());
        }
    }
    // The same fault may appear more than once across tab pages; the caller removes the
    // duplicates.
    return found;
}

// Titles are read from the grid's model, not its header view, so they follow the model's columns
// whatever the view shows.
QStringList titles(const Db::DbGrid *grid)
{
    QStringList list;
    for (int c = 0; c < grid->gridModel()->columnCount(); ++c)
        list << grid->gridModel()->headerData(c, Qt::Horizontal).toString();
    return list;
}

} // namespace

// Each test slot runs on a fresh fixture and window set, built in init() and torn down in
// cleanup().
class TestWindowSet : public QObject {
    Q_OBJECT

    std::unique_ptr<ProgramFixture> program_;
    std::unique_ptr<Ui::ScriptedDialogs> dialogs_;

private slots:
    void init()
    {
        program_ = std::make_unique<ProgramFixture>();
        dialogs_ = std::make_unique<Ui::ScriptedDialogs>();
        // The windows are created only after the fixture and dialogs exist. Then the main window
        // is shown, and QTRY_COMPARE keeps processing events until Label23 shows the expected
        // text, so every test starts once that start-up work has run.
        createWindowSet();
        Form3->showWindow();
        QTRY_COMPARE(Form3->Label23->text(), QStringLiteral("vse"));
    }
    void cleanup()
    {
        // Teardown runs in reverse order of init: the windows first, then the dialogs, then the
        // fixture.
        destroyWindowSet();
        dialogs_.reset();
        program_.reset();
    }

    void everyWindowFitsTheScreen()
    {
        // On any other screen the fit checks would measure against the wrong size, so the test
        // stops here.
        QCOMPARE(QGuiApplication::primaryScreen()->geometry(), desktop);
        // Indexed by object name, so the names from windowSetOrder() can be looked up.
        QHash<QString, Ui::Window *> windows;
        for (QWidget *w : QApplication::topLevelWidgets())
            if (auto *window = qobject_cast<Ui::Window *>(w))
                windows.insert(window->objectName(), window);
        QStringList all;
        int shown = 0;
        for (const QString &name : windowSetOrder()) {
            Ui::Window *window = windows.value(name);
            // A name without a top-level Ui::Window is skipped; the count check after the loop
            // allows exactly one such name.
            if (!window)
                continue; // the data module
            ++shown;
            // As the program shows it: the main window at start-up, the
            // contest window in its widest view (repetitions, with the
            // callsign column), the others from their menus.
            if (window == Cont)
                Form3->OptionRep->trigger();
            else if (window != Form3)
                window->showWindow();
            // The window name is the failure message, so a window that never appears is named.
            QVERIFY2(QTest::qWaitForWindowExposed(window), qPrintable(name));
            // qWait(0) processes pending events, so layout work queued when the window appeared is
            // done before measuring.
            QTest::qWait(0); // what the window does once it is up
            // Every page of a tabbed window, as the operator turns to it.
            QStringList found = faults(window);
            // Each page is measured while it is current, since faults() skips invisible widgets;
            // the page shown before is restored afterwards.
            for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
                const int shownPage = tabs->currentIndex();
                for (int page = 0; page < tabs->count(); ++page) {
                    tabs->setCurrentIndex(page);
                    found += faults(window);
                }
                tabs->setCurrentIndex(shownPage);
            }
            // A fault seen on several pages, such as a cut caption, is kept once.
            found.removeDuplicates();
            for (const QString &fault : std::as_const(found))
                all << name + QStringLiteral(": ") + fault;
            // The main window stays up through the whole loop; each other window is hidden again
            // before the next is shown.
            if (window != Form3)
                window->makeInvisible();
        }
        // Exactly one name in windowSetOrder() may lack a window; any other missing window fails
        // here.
        QCOMPARE(shown, windowSetOrder().size() - 1);
        // Every fault from every window is printed before the single verdict, so one run lists all
        // of them rather than the first.
        for (const QString &fault : std::as_const(all))
            qWarning().noquote() << fault;
        QVERIFY2(all.isEmpty(), qPrintable(QStringLiteral("%1 faults, listed above").arg(all.size())));
    }

    // The windows the program shows beside the entry open above the main
    // window's lower part, clear of its fields, buttons and Info panel.
    void sideWindowsClearOfTheEntry()
    {
        // QRect's | gives the bounding rectangle, so the area between the entry panel and the Info
        // group box also counts as entry.
        const QRect entry = QRect(Form3->PanelEntry->mapToGlobal(QPoint()), Form3->PanelEntry->size()) |
                            QRect(Form3->GroupBoxInfo->mapToGlobal(QPoint()), Form3->GroupBoxInfo->size());
        // These six open through their own showWindow, while the contest window opens by the menu
        // action, as in everyWindowFitsTheScreen.
        for (Ui::Window *window : std::initializer_list<Ui::Window *>{Povt, VCD, FConfirm, FImage, FIota, FWas})
            window->showWindow();
        Form3->OptionRep->trigger();
        QTest::qWait(0);
        for (Ui::Window *window : std::initializer_list<Ui::Window *>{Povt, VCD, FConfirm, FImage, FIota, FWas, Cont}) {
            const QRect outer = window->geometry().marginsAdded(decoration);
            // Each frame must both miss the entry area and stay on the screen; the message gives
            // both rectangles.
            QVERIFY2(!outer.intersects(entry) && desktop.contains(outer), qPrintable(window->objectName() + QStringLiteral(" %1,%2 %3x%4 entry %5,%6 %7x%8").arg(outer.x()).arg(outer.y()).arg(outer.width()).arg(outer.height()).arg(entry.x()).arg(entry.y()).arg(entry.width()).arg(entry.height())));
        }
    }

    // The Info window shows all its columns as the contest window and as
    // the repetitions view, whichever it was first.
    void infoWindowShowsAllColumns_data()
    {
        // The rows run the two views in opposite orders, so a layout left over from the first view
        // would show up in the second.
        QTest::addColumn<bool>("contestFirst");
        QTest::newRow("contest first") << true;
        QTest::newRow("repetitions first") << false;
    }
    void infoWindowShowsAllColumns()
    {
        QFETCH(bool, contestFirst);
        // The contest view comes from View1; the repetitions view is reached by triggering
        // ContStop and then OptionRep.
        const auto contest = [] { Form3->View1->trigger(); };
        const auto repetitions = [] {
            Form3->ContStop->trigger();
            Form3->OptionRep->trigger();
        };
        for (const auto &role : contestFirst ? QList<std::function<void()>>{contest, repetitions}
                                             : QList<std::function<void()>>{repetitions, contest}) {
            role();
            QTest::qWait(0);
            // Only Cont is measured, with the same checks as the full sweep, after each switch.
            const QStringList found = faults(Cont);
            QVERIFY2(found.isEmpty(), qPrintable(found.join(u'\n')));
        }
    }

    // The spot grid's title row stays in view as the spots scroll by, and
    // the operator may widen its columns.
    void spotTitlesStayInView()
    {
        FDX_Cluster->showWindow();
        QTableWidget *grid = FDX_Cluster->StringGrid1;
        // Scrolled to the bottom, so the header checks below hold after scrolling.
        grid->scrollToBottom();
        QVERIFY(grid->horizontalHeader()->isVisible());
        // Row 0 is hidden; the loop below reads its cells and checks that they match the header
        // texts.
        QVERIFY(grid->isRowHidden(0));
        QStringList shown, row0;
        for (int c = 0; c < grid->columnCount(); ++c) {
            shown << grid->model()->headerData(c, Qt::Horizontal).toString();
            row0 << FDX_Cluster->cell(c, 0);
            QCOMPARE(grid->horizontalHeader()->sectionResizeMode(c), QHeaderView::Interactive);
        }
        // Titles must match exactly, leading spaces included, with empty first and last columns.
        QCOMPARE(shown, (QStringList{"", "       DX", "  Freq", "  Spotter", "  Coment", "  Time", "  Date", ""}));
        QCOMPARE(row0, shown);
        QCOMPARE(grid->columnWidth(0), 10);
    }

    void awardGridTitles_data()
    {
        QTest::addColumn<QString>("award");
        QTest::addColumn<QString>("band");
        QTest::addColumn<QStringList>("expected");
        // QTEST compares whole lists, so each award's own spelling and case must be shown exactly,
        // e.g. "SAT" for DXCC, "Sat" for WAZ and "Satellite" for UR.
        QTest::newRow("DXCC, all bands") << "DXCC" << "ALL"
                                         << QStringList{"Prefix", "1.8", "3.5", "7",  "10", "14",
                                                        "18",     "21",  "24",  "28", "50", "SAT"};
        QTest::newRow("DXCC, 1.8") << "DXCC" << "1.8" << QStringList{"Prefix", "1.8", "CW", "SSB", "RTTY", "Other"};
        QTest::newRow("DXCC, Sat") << "DXCC" << "Sat" << QStringList{"Prefix", "SAT", "CW", "SSB", "RTTY", "Other"};
        QTest::newRow("UR, all bands") << "UR" << "ALL"
                                       << QStringList{"Prefix", "1.8", "35", "7",  "10",        "14",    "18",
                                                      "21",     "24",  "28", "50", "Satellite", "Oblast"};
        QTest::newRow("UR, 3.5") << "UR" << "3.5"
                                 << QStringList{"Prefix", "35", "Cw", "Ssb", "Rtty", "Other", "Oblast"};
        QTest::newRow("UR, Sat") << "UR" << "Sat"
                                 << QStringList{"Prefix", "Satellite", "Cw", "Ssb", "Rtty", "Other", "Oblast"};
        QTest::newRow("WAZ, all bands") << "WAZ" << "ALL"
                                        << QStringList{"Zone", "1.8", "3.5", "7",  "10", "14",
                                                       "18",   "21",  "24",  "28", "50", "Sat"};
        QTest::newRow("WAZ, 28") << "WAZ" << "28" << QStringList{"Zone", "28", "CW", "SSB", "RTTY", "Other"};
        QTest::newRow("WAZ, Sat") << "WAZ" << "Sat" << QStringList{"Zone", "Sat", "CW", "SSB", "RTTY", "Other"};
    }
    void awardGridTitles()
    {
        QFETCH(QString, award);
        QFETCH(QString, band);
        AwDx->showWindow();
        // DXCC rows trigger no award action and rely on the window's state after showWindow.
        if (award == "UR")
            AwDx->AwardsRussUkr->trigger();
        else if (award == "WAZ")
            AwDx->AwardsWAZ->trigger();
        AwDx->ComboBox1->setCurrentText(QString());
        AwDx->ComboBox1->setCurrentText(band);
        // WAZ rows read DBGrid2; DXCC and UR rows read DBGrid1.
        const Db::DbGrid *grid = award == "WAZ" ? AwDx->DBGrid2 : AwDx->DBGrid1;
        QVERIFY(grid->isVisible());
        QTEST(titles(grid), "expected");
        // Closed, so the next data row starts again from showWindow.
        AwDx->closeWindow();
    }
};

// The platform must be chosen through the environment before the QApplication exists, so main
// builds its own application and runs the test through qExec.
int main(int argc, char **argv)
{
    // The offscreen platform with one screen of a small laptop.
    QTemporaryDir dir;
    QFile config(dir.filePath(QStringLiteral("screen.json")));
    // If the screen file cannot be written, the run exits with 1 and no test runs.
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    // One screen of 1280x800 at 96 dpi and scale 1, the same as desktop, so a widget's pixels map
    // one to one onto the screen.
    config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1280, "height": 800,
                     "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    // Set before QApplication is constructed, since the platform plugin is chosen when the
    // application starts.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + config.fileName().toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowSet test;
    return QTest::qExec(&test, argc, argv);
}

#include "TestWindowSet.moc"
