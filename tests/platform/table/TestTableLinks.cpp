// Cursors that depend on each other: two cursors on one log, master-detail
// links between the prefix tables, data sources and the grid model.

#include "TableFixture.h"
#include "platform/table/DataSource.h"
#include "platform/table/DbGrid.h"
#include "platform/table/GridModel.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>

using namespace TableFixture;

namespace {

// Tests how Db::Table cursors on one temporary database act on each other: two cursors on the log
// table ("Tarnel"), master-detail links from Prefix onto Allpref and from the log onto Prefix,
// Db::DataSource signals, and the Db::GridModel and Db::DbGrid views that follow a cursor. Each
// slot gets a fresh TempDatabase with all three schemas from init, and cleanup drops it, so no
// rows carry over between slots. Slots open their cursors through openTable and seed rows through
// fillPrefixes, addContacts or addRow, then drive one cursor and check the other cursor, the
// source's signals or the grid. The file-scope helpers build the expected lists: tags splits a
// spaced Latin-1 string and drops empty parts, and the grid helpers read columns and cells by
// field name. Data-driven slots list their cases in a _data slot and read them with QFETCH.
QStringList tags(const char *spaced) { return QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts); }

// One column to show: the field's name, the header label and the width handed to setFieldView,
// which the grid reads back in characters (widthInCharacters(0) is 12 for LogCall).
struct Column {
    const char *field;
    const char *label;
    int width;
};

// Shows exactly `columns` (labels and widths as given), hides every other field.
void showColumns(Db::Table &table, const QList<Column> &columns)
{
    // Everything is hidden first, so only the listed fields end up visible, and in the listed
    // order, which is the order gridsShowEachCursorsColumns expects from the grid.
    for (int i = 0; i < table.fieldCount(); ++i)
        table.setFieldVisible(table.field(i).name(), false);
    for (const auto &column : columns)
        table.setFieldView(column.field, column.label, column.width, true);
}

// gridsShowEachCursorsColumns expects exactly these fields in this order, "Callsignal" as the
// first header and 12 as its width. Index 5 is LogName, the column clicked and edited in
// gridIsDrivenByKeysAndClicks.
const QList<Column> mainGridColumns = {
    {"LogCall", "Callsignal", 12}, {"LogDate", "Date", 9},     {"LogTime", "Time", 7},
    {"LogBand", "Band", 4},        {"LogMode", "Mode", 4},     {"LogName", "Name", 12},
    {"LogQth", "Location", 15},    {"LogRxRst", "Rx RST", 6},  {"LogTxRst", "Tx RST", 6},
    {"LogTxQsl", "Send QSL", 10},  {"LogRxQsl", "Rcvd QSL", 10},
};

// The second cursor's grid: no callsign, other labels, the time after the reports.
const QList<Column> secondGridColumns = {
    {"LogDate", "Date", 9},  {"LogTime", "Time", 7}, {"LogBand", "Band", 4},         {"LogMode", "Mode", 4},
    {"LogName", "Name", 12}, {"LogQth", "QTH", 15},  {"LogRxRst", "RX ", 6},         {"LogTxRst", "TX", 6},
    {"LogTxQsl", "Send QSL", 10},                    {"LogRxQsl", "Rcvd QSL", 10},
};

// Field names in column order, so a test can compare the whole layout at once.
QStringList gridFields(const Db::GridModel &grid)
{
    QStringList names;
    for (int c = 0; c < grid.columnCount(); ++c)
        names << grid.fieldName(c);
    return names;
}

// Header labels as the model reports them for each horizontal section.
QStringList gridHeaders(const Db::GridModel &grid)
{
    QStringList labels;
    for (int c = 0; c < grid.columnCount(); ++c)
        labels << grid.headerData(c, Qt::Horizontal).toString();
    return labels;
}

// Finds the column by field name, so checks do not depend on where the column sits. A field with
// no column gives a text that names it, so the failed comparison shows which column was missing.
QString cell(const Db::GridModel &grid, int row, const QString &field)
{
    for (int c = 0; c < grid.columnCount(); ++c)
        if (grid.fieldName(c) == field)
            return grid.data(grid.index(row, c)).toString();
    return QStringLiteral("<no column %1>").arg(field);
}

} // namespace

class TestTableLinks : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> temp;

    // Each call opens a separate cursor on the slot's database. The cursor refers to temp->db, and
    // slot locals are destroyed when the slot returns, which is before cleanup resets temp.
    std::unique_ptr<Db::Table> openTable(const QString &name)
    {
        auto table = std::make_unique<Db::Table>(&temp->db, name);
        table->open();
        return table;
    }

    // Added prefixes 4K, DL, UA, UA1 (main prefix UA) and ZZ (no Prefix row).
    void fillPrefixes()
    {
        auto allpref = openTable("Allpref");
        // MainPrefix is the first two characters, so UA1 maps to UA and ZZ stays ZZ, for which no
        // Prefix row is added.
        for (const char *added : {"4K", "DL", "UA", "UA1", "ZZ"})
            addRow(*allpref, {{"AddPrefix", added}, {"MainPrefix", QString(added).left(2)}});
        auto prefixes = openTable("Prefix");
        // Inserted as UA, DL, 4K, yet the tests meet them as 4K, DL, UA, so the Prefix cursor's
        // order is not the order of insertion.
        addRow(*prefixes, {{"Prefix", "UA"}, {"DXCCPrefix", "UA"}, {"Country", "European Russia"}});
        addRow(*prefixes, {{"Prefix", "DL"}, {"DXCCPrefix", "DL"}, {"Country", "Germany"}});
        addRow(*prefixes, {{"Prefix", "4K"}, {"DXCCPrefix", "4K"}, {"Country", "Azerbaijan"}});
    }

    void addContacts(Db::Table &log, const QStringList &calls)
    {
        // Names follow list position and the seconds count up from 10 (A1 gets r1 at 14:30:10, B1
        // gets r2 at 14:30:11), so no two rows share a time, and all share one date.
        for (int i = 0; i < calls.size(); ++i)
            addRow(log, {{"LogName", QStringLiteral("r%1").arg(i + 1)}, {"LogCall", calls.at(i)},
                         {"LogDate", "05.03.2024"}, {"LogTime", QStringLiteral("14:30:%1").arg(i + 10)}});
    }

private slots:
    void init()
    {
        // All three tables are created in every slot, so any slot can open the log, Allpref or
        // Prefix.
        temp = std::make_unique<TempDatabase>();
        temp->db.createTable(logSchema());
        temp->db.createTable(allprefSchema());
        temp->db.createTable(prefixSchema());
    }
    void cleanup() { temp.reset(); }

    // --- two cursors on one log ---

    void twoCursorsSeeEachOthersPosts()
    {
        auto a = openTable("Tarnel");
        auto b = openTable("Tarnel");
        addRow(*a, {{"LogName", "r1"}, {"LogCall", "A1"}});
        // b was opened before a's post; the test expects b to see the row once it moves, with no
        // refresh.
        b->first();
        QCOMPARE(b->recordCount(), 1);
        QCOMPARE(text(*b, "LogCall"), "A1");

        b->edit();
        b->fieldByName("LogQth").setAsString("from b");
        b->post();
        // a was already on this row when b changed it; the test refreshes a before it reads the
        // new value.
        a->refresh();
        QCOMPARE(text(*a, "LogQth"), "from b");

        addRow(*b, {{"LogName", "r2"}, {"LogCall", "B1"}});
        // locate on a finds b's new row without a refresh.
        QVERIFY(a->locate("LogCall", "B1"));
        QCOMPARE(text(*a, "LogName"), "r2");
        a->first();
        QCOMPARE(a->recordCount(), 2);
    }

    void rowDeletedUnderAnotherCursor()
    {
        auto a = openTable("Tarnel");
        auto b = openTable("Tarnel");
        addContacts(*a, {"A1", "B1", "C1"});
        QVERIFY(a->locate("LogCall", "B1"));
        QVERIFY(b->locate("LogCall", "B1"));
        // Both cursors stand on B1 when b deletes it.
        b->deleteRecord();
        a->refresh(); // its row is gone: it moves on to the row after it
        QCOMPARE(text(*a, "LogCall"), "C1");
        QCOMPARE(a->recordCount(), 2);
    }

    void cursorsKeepTheirOwnOrderAndRange()
    {
        auto a = openTable("Tarnel");
        auto b = openTable("Tarnel");
        addContacts(*a, {"M1", "A1", "Z1"});
        // Index and range are set on a only; b keeps entry order and all three rows.
        a->setIndexName("ByCall");
        // Both ends are included: in call order A1 and M1 fall in the range and Z1 does not.
        a->setRange("A1", "M1");
        b->first();
        QCOMPARE(b->recordCount(), 3);
        QCOMPARE(walkForward(*b, "LogCall"), tags("M1 A1 Z1"));
        QCOMPARE(walkForward(*a, "LogCall"), tags("A1 M1"));
        a->first();
        b->last();
        QCOMPARE(text(*a, "LogCall"), "A1"); // b's move left a where it was
    }

    // --- master-detail ---

    void detailFollowsMaster_data()
    {
        QTest::addColumn<QString>("added");
        QTest::addColumn<QString>("country"); // "" = no Prefix row
        QTest::newRow("4K") << "4K" << "Azerbaijan";
        QTest::newRow("DL") << "DL" << "Germany";
        // UA1's MainPrefix is "UA", so its detail is the UA row of Prefix.
        QTest::newRow("UA1 belongs to UA") << "UA1" << "European Russia";
        // ZZ has no Prefix row, so the detail set is empty and Country reads as an empty string.
        QTest::newRow("no main prefix row") << "ZZ" << "";
    }
    void detailFollowsMaster()
    {
        QFETCH(QString, added);
        QFETCH(QString, country);
        fillPrefixes();
        auto allpref = openTable("Allpref");
        auto prefixes = openTable("Prefix");
        // Prefix rows are those whose Prefix equals the current Allpref row's MainPrefix.
        prefixes->setMasterLink(allpref.get(), "MainPrefix", "Prefix");
        allpref->first();
        // Allpref's first row is 4K, the first one fillPrefixes added, so the detail already
        // follows before any locate.
        QCOMPARE(text(*prefixes, "Country"), "Azerbaijan");

        QVERIFY(allpref->locate("AddPrefix", added));
        QCOMPARE(prefixes->recordCount(), country.isEmpty() ? 0 : 1);
        QCOMPARE(prefixes->isEmpty(), country.isEmpty());
        QCOMPARE(text(*prefixes, "Country"), country);
        // An empty detail is at both ends at once.
        if (country.isEmpty())
            QVERIFY(prefixes->eof() && prefixes->bof());
        else
            QCOMPARE(text(*prefixes, "Prefix"), added.left(2));
    }

    void detailWithManyRows()
    {
        fillPrefixes();
        auto prefixes = openTable("Prefix");
        auto log = openTable("Tarnel");
        addRow(*log, {{"LogName", "r1"}, {"LogPref", "UA"}, {"LogDate", "03.01.2024"}});
        addRow(*log, {{"LogName", "r2"}, {"LogPref", "DL"}, {"LogDate", "01.01.2024"}});
        addRow(*log, {{"LogName", "r3"}, {"LogPref", "UA"}, {"LogDate", "01.01.2024"}});
        addRow(*log, {{"LogName", "r4"}, {"LogPref", ""}, {"LogDate", "02.01.2024"}});
        log->setIndexName("ByDatTim");
        // The log now shows only rows whose LogPref equals the current Prefix row's DXCCPrefix,
        // kept in ByDatTim order. r4 has an empty LogPref and matches no prefix.
        log->setMasterLink(prefixes.get(), "DXCCPrefix", "LogPref");

        QVERIFY(prefixes->locate("Prefix", "UA"));
        // UA has r1 (03.01) and r3 (01.01); by date r3 comes first.
        QCOMPARE(log->recordCount(), 2);
        QCOMPARE(text(*log, "LogName"), "r3"); // the first of its rows in the detail's order
        QCOMPARE(walkForward(*log, "LogName"), tags("r3 r1"));
        log->next();
        QVERIFY(log->eof());

        // No log row has 4K, so the detail is empty.
        prefixes->first(); // 4K
        QVERIFY(log->isEmpty());
        prefixes->next(); // DL
        QCOMPARE(log->recordCount(), 1);
        QCOMPARE(text(*log, "LogName"), "r2");

        // A new row joins the master's set.
        QVERIFY(prefixes->locate("Prefix", "UA"));
        // r5 gets no LogPref of its own; the test expects the link to fill in the master's
        // DXCCPrefix "UA", which raises UA's set to three rows.
        addRow(*log, {{"LogName", "r5"}});
        QCOMPARE(text(*log, "LogPref"), "UA");
        QCOMPARE(log->recordCount(), 3);

        log->clearMasterLink();
        // With the link gone all five rows show by date. r5 has no date and comes first; r2 and r3
        // share 01.01.2024 and no time, so they keep entry order; then r4 (02.01) and r1 (03.01).
        QCOMPARE(walkForward(*log, "LogName"), tags("r5 r2 r3 r4 r1"));
        QCOMPARE(log->recordCount(), 5);
    }

    void closedMasterShowsEveryRow()
    {
        fillPrefixes();
        auto allpref = openTable("Allpref");
        auto prefixes = openTable("Prefix");
        prefixes->setMasterLink(allpref.get(), "MainPrefix", "Prefix");
        QVERIFY(allpref->locate("AddPrefix", "DL"));
        QCOMPARE(prefixes->recordCount(), 1);

        // With the master closed, the detail no longer filters and shows all three Prefix rows.
        allpref->close();
        prefixes->first();
        QCOMPARE(prefixes->recordCount(), 3);
        QCOMPARE(walkForward(*prefixes, "Prefix"), tags("4K DL UA"));

        // Reopened, the master filters the detail again as soon as it stands on a row.
        allpref->open();
        QVERIFY(allpref->locate("AddPrefix", "UA1"));
        QCOMPARE(prefixes->recordCount(), 1);
        QCOMPARE(text(*prefixes, "Country"), "European Russia");
    }

    void insertIntoEmptyDetail_data()
    {
        QTest::addColumn<bool>("useEdit");
        QTest::newRow("edit") << true;
        QTest::newRow("append") << false;
    }
    void insertIntoEmptyDetail()
    {
        QFETCH(bool, useEdit);
        fillPrefixes();
        auto allpref = openTable("Allpref");
        auto prefixes = openTable("Prefix");
        prefixes->setMasterLink(allpref.get(), "MainPrefix", "Prefix");
        QVERIFY(allpref->locate("AddPrefix", "ZZ"));
        QVERIFY(prefixes->isEmpty());

        // Both edit and append on the empty detail are expected to end in Insert state.
        useEdit ? prefixes->edit() : prefixes->append();
        QCOMPARE(prefixes->state(), Db::Table::State::Insert);
        prefixes->fieldByName("Country").setAsString("Nowhere");
        prefixes->post();
        QCOMPARE(prefixes->recordCount(), 1);
        // Prefix was not set by hand: the test expects it taken from the master's MainPrefix, ZZ.
        QCOMPARE(text(*prefixes, "Prefix"), "ZZ");

        // Stored, not only shown: another cursor without a link finds it.
        auto plain = openTable("Prefix");
        QVERIFY(plain->locate("Prefix", "ZZ"));
        QCOMPARE(text(*plain, "Country"), "Nowhere");
        // Three rows from fillPrefixes plus the one inserted.
        QCOMPARE(plain->recordCount(), 4);
    }

    // --- data sources ---

    void dataChangeFires_data()
    {
        QTest::addColumn<QString>("event");
        for (const char *event : {"first", "last", "next", "prior", "locate", "post", "delete", "index",
                                  "range", "cancel range", "open"})
            QTest::newRow(event) << event;
    }
    void dataChangeFires()
    {
        QFETCH(QString, event);
        auto log = openTable("Tarnel");
        addContacts(*log, {"A1", "B1", "C1"});
        Db::DataSource source;
        source.setDataSet(log.get());
        // The cursor stands on B1, so next, prior and delete each have a row to act on.
        QVERIFY(log->locate("LogCall", "B1"));
        // Each event needs its own start: a range needs the ByCall index, cancelling needs a range
        // set, and open needs a closed table.
        if (event == "range" || event == "cancel range")
            log->setIndexName("ByCall");
        if (event == "cancel range")
            log->setRange("A1", "B1");
        if (event == "open")
            log->close();

        QSignalSpy changes(&source, &Db::DataSource::dataChange);
        const std::map<QString, std::function<void()>> events = {
            {"first", [&] { log->first(); }},
            {"last", [&] { log->last(); }},
            {"next", [&] { log->next(); }},
            {"prior", [&] { log->prior(); }},
            {"locate", [&] { log->locate("LogCall", "C1"); }},
            {"post", [&] { addRow(*log, {{"LogCall", "D1"}}); }},
            {"delete", [&] { log->deleteRecord(); }},
            {"index", [&] { log->setIndexName("ByCall"); }},
            {"range", [&] { log->setRange("A1", "A1"); }},
            {"cancel range", [&] { log->cancelRange(); }},
            {"open", [&] { log->open(); }},
        };
        events.at(event)();
        // One move may fire more than once; the test only needs one signal.
        QVERIFY(changes.count() >= 1);
    }

    void detailSourceFiresWhenMasterMoves()
    {
        fillPrefixes();
        auto allpref = openTable("Allpref");
        auto prefixes = openTable("Prefix");
        prefixes->setMasterLink(allpref.get(), "MainPrefix", "Prefix");
        allpref->first();
        Db::DataSource source;
        source.setDataSet(prefixes.get());
        QSignalSpy changes(&source, &Db::DataSource::dataChange);
        // The master moves from 4K to DL, and the source, set on the detail, fires as the detail's
        // rows change.
        allpref->next();
        QVERIFY(changes.count() >= 1);
        QCOMPARE(text(*prefixes, "Prefix"), "DL");
    }

    void disabledSourceStaysSilent_data()
    {
        QTest::addColumn<QString>("activity"); // what happens while the source is disabled
        QTest::newRow("nothing") << "nothing";
        QTest::newRow("moves") << "moves";
        QTest::newRow("edits") << "edits";
        QTest::newRow("orders and ranges") << "orders";
        QTest::newRow("close and open") << "reopen";
    }
    void disabledSourceStaysSilent()
    {
        QFETCH(QString, activity);
        auto log = openTable("Tarnel");
        addContacts(*log, {"A1", "B1", "C1"});
        Db::DataSource source;
        source.setDataSet(log.get());
        // Disabled before the spies attach, so nothing from the setup is counted.
        source.setEnabled(false);
        QVERIFY(!source.isEnabled());

        QSignalSpy changes(&source, &Db::DataSource::dataChange);
        QSignalSpy layouts(&source, &Db::DataSource::layoutChange);
        if (activity == "moves") {
            walkForward(*log, "LogCall");
            walkBackward(*log, "LogCall");
            log->locate("LogCall", "B1");
        } else if (activity == "edits") {
            addRow(*log, {{"LogCall", "D1"}});
            log->edit();
            log->fieldByName("LogQth").setAsString("x");
            log->post();
            log->deleteRecord();
        } else if (activity == "orders") {
            log->setIndexName("ByCall");
            log->setRange("B1", "C1");
            log->cancelRange();
            log->setIndexName("");
        } else if (activity == "reopen") {
            log->close();
            log->open();
            log->first();
        }
        QCOMPARE(changes.count(), 0);
        QCOMPARE(layouts.count(), 0);
        // The edits case adds D1 and deletes one row, so every activity leaves three rows.
        QCOMPARE(log->recordCount(), 3); // the cursor itself kept working

        source.setEnabled(true);
        // Enabling again fires one dataChange, whatever happened while disabled, the nothing case
        // included.
        QCOMPARE(changes.count(), 1);
    }

    // --- grids ---

    void gridsShowEachCursorsColumns()
    {
        auto main = openTable("Tarnel");
        auto second = openTable("Tarnel");
        // This row is added first, so it is row 0 in entry order, ahead of the two rows from
        // addContacts.
        addRow(*main, {{"LogCall", "UR5AAA"}, {"LogDate", "05.03.2024"}, {"LogTime", "14:30:15"},
                       {"LogBand", "Satellite"}, {"LogQth", "Kyiv"}, {"LogRxRst", "59"}, {"LogTxRst", "57"}});
        addContacts(*main, {"A1", "B1"});
        showColumns(*main, mainGridColumns);
        showColumns(*second, secondGridColumns);
        // Moves LogTime from second place to after the reports; visible column 7 is then LogTime.
        second->setFieldOrder({"LogDate", "LogBand", "LogMode", "LogName", "LogQth", "LogRxRst", "LogTxRst",
                               "LogTime", "LogTxQsl", "LogRxQsl"});
        Db::DataSource mainSource, secondSource;
        mainSource.setDataSet(main.get());
        secondSource.setDataSet(second.get());
        main->first();
        second->first();
        // The models are built after both cursors moved to their first rows.
        Db::GridModel mainGrid(&mainSource), secondGrid(&secondSource);

        QCOMPARE(gridFields(mainGrid), tags("LogCall LogDate LogTime LogBand LogMode LogName LogQth LogRxRst "
                                            "LogTxRst LogTxQsl LogRxQsl"));
        QCOMPARE(gridHeaders(mainGrid).first(), "Callsignal");
        QCOMPARE(mainGrid.widthInCharacters(0), 12);
        QCOMPARE(gridFields(secondGrid), tags("LogDate LogBand LogMode LogName LogQth LogRxRst LogTxRst "
                                              "LogTime LogTxQsl LogRxQsl"));
        QCOMPARE(gridHeaders(secondGrid), QStringList({"Date", "Band", "Mode", "Name", "QTH", "RX ", "TX",
                                                       "Time", "Send QSL", "Rcvd QSL"}));
        QCOMPARE(secondGrid.widthInCharacters(4), 15);

        // One row from addRow plus two from addContacts.
        QCOMPARE(mainGrid.rowCount(), 3);
        QCOMPARE(secondGrid.rowCount(), 3);
        QCOMPARE(cell(mainGrid, 0, "LogCall"), "UR5AAA");
        QCOMPARE(cell(mainGrid, 0, "LogDate"), "05.03.2024");
        QCOMPARE(cell(secondGrid, 0, "LogTime"), "14:30:15");
        // The test expects the 9-character band to read as "Satell" in the second grid.
        QCOMPARE(cell(secondGrid, 0, "LogBand"), "Satell");
        QCOMPARE(secondGrid.data(secondGrid.index(0, 7)).toString(), "14:30:15");
        QCOMPARE(cell(mainGrid, 2, "LogCall"), "B1");

        // The settings belong to the cursor and outlive a close.
        second->close();
        second->open();
        QCOMPARE(second->visibleFields().size(), secondGridColumns.size());
        QCOMPARE(second->visibleFields().at(7).name, "LogTime");
        QCOMPARE(second->fieldView("LogRxRst").label, "RX ");
        // Visibility is per cursor: hidden on second, still shown on main over the same table.
        QVERIFY(!second->fieldView("LogCall").visible);
        QVERIFY(main->fieldView("LogCall").visible);
    }

    // The column header measures itself again when its font changes.
    void gridHeaderFollowsItsFont()
    {
        auto log = openTable("Tarnel");
        showColumns(*log, mainGridColumns);
        Db::DataSource source;
        source.setDataSet(log.get());
        Db::DbGrid grid;
        grid.setDataSource(&source);
        QHeaderView *header = grid.horizontalHeader();
        const QSize before = header->sizeHint();
        QFont larger = header->font();
        // Three times the point size; only the height of the size hint is compared.
        larger.setPointSize(larger.pointSize() * 3);
        header->setFont(larger);
        QVERIFY(header->sizeHint().height() > before.height());
    }

    // The operator moves through the grid by key and by click, and edits a
    // field in place; the cursor follows and its row stays in sight.
    void gridIsDrivenByKeysAndClicks()
    {
        auto log = openTable("Tarnel");
        QStringList calls;
        // Two digits with a leading zero (C00 to C39), so call order is the same as list order and
        // calls.at(n) is the row at position n.
        for (int i = 0; i < 40; ++i)
            calls << QStringLiteral("C%1").arg(i, 2, 10, QLatin1Char('0'));
        addContacts(*log, calls);
        showColumns(*log, mainGridColumns);
        log->setIndexName("ByCall");
        log->first();
        Db::DataSource source;
        source.setDataSet(log.get());
        Db::DbGrid grid;
        grid.setDataSource(&source);
        grid.setEditableFields({"LogName"});
        // Tall enough for the header, ten rows and the frame, and 60 pixels wider than the
        // columns, so a page is ten rows.
        grid.resize(grid.horizontalHeader()->length() + 60, grid.horizontalHeader()->sizeHint().height() + 10 * grid.rowHeight() + 2 * grid.frameWidth());
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        // True when the current row is the one drawn at its own top and its bottom edge lies
        // inside the viewport.
        auto inSight = [&] {
            const int row = grid.currentIndex().row();
            return grid.rowAt(grid.cellRect(row, 0).top()) == row && grid.cellRect(row, 0).bottom() < grid.viewport()->height();
        };
        // Ctrl+End gives C39, Up C38, PageUp ten rows back to C28, Ctrl+Home C00, Down C01 and
        // PageDown ten ahead to C11.
        const struct {
            int key;
            Qt::KeyboardModifiers modifiers;
            QString call;
        } keys[] = {{Qt::Key_End, Qt::ControlModifier, "C39"}, {Qt::Key_Up, {}, "C38"},  {Qt::Key_PageUp, {}, "C28"},
                    {Qt::Key_Home, Qt::ControlModifier, "C00"}, {Qt::Key_Down, {}, "C01"}, {Qt::Key_PageDown, {}, "C11"}};
        for (const auto &step : keys) {
            QTest::keyClick(&grid, Qt::Key(step.key), step.modifiers);
            QCOMPARE(text(*log, "LogCall"), step.call);
            QVERIFY2(inSight(), qPrintable(step.call));
        }
        // A click on the third row shown, in the name column.
        const int first = grid.firstShownRow();
        const QRect name = grid.cellRect(first + 2, 5);
        QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, name.center());
        QCOMPARE(text(*log, "LogCall"), calls.at(first + 2));
        QCOMPARE(grid.currentIndex().column(), 5);

        // F2 on the name, a new one typed and Enter: posted; Escape drops an edit.
        QTest::keyClick(&grid, Qt::Key_F2);
        // The editor is found as a line edit child of the viewport; it must have focus to take the
        // typed text.
        auto *editor = grid.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor && editor->hasFocus());
        editor->selectAll();
        QTest::keyClicks(editor, "edited");
        QTest::keyClick(editor, Qt::Key_Return);
        // QTRY_ polls while events run, as posting and the return of focus to the grid may not be
        // done when keyClick returns.
        QTRY_COMPARE(text(*log, "LogName"), "edited");
        QTRY_VERIFY(grid.hasFocus());
        QTest::keyClick(&grid, Qt::Key_F2);
        editor = grid.viewport()->findChild<QLineEdit *>();
        QVERIFY(editor);
        QTest::keyClicks(editor, "dropped");
        QTest::keyClick(editor, Qt::Key_Escape);
        QCOMPARE(text(*log, "LogName"), "edited");
        // Double-clicking the call column must not open a visible editor, since only LogName was
        // made editable.
        QTest::mouseDClick(grid.viewport(), Qt::LeftButton, {}, grid.cellRect(first + 2, 0).center());
        QVERIFY2(!grid.viewport()->findChild<QLineEdit *>() || !grid.viewport()->findChild<QLineEdit *>()->isVisible(),
                 "the callsign is not editable here");

        // Rows taken off: the scroll range shrinks with them.
        log->setRange("C00", "C03");
        // The range leaves C00 to C03, four rows that fit in the ten shown, so the scroll bar has
        // nothing to scroll and the current row stays in sight.
        QCOMPARE(grid.verticalScrollBar()->maximum(), 0);
        QVERIFY(inSight());
    }

    void gridFollowsTheCursor()
    {
        auto log = openTable("Tarnel");
        addContacts(*log, {"M1", "A1", "Z1"});
        showColumns(*log, mainGridColumns);
        // In call order the rows are A1, M1, Z1 at rows 0, 1 and 2.
        log->setIndexName("ByCall");
        Db::DataSource source;
        source.setDataSet(log.get());
        Db::GridModel grid(&source);
        QSignalSpy rowChanges(&grid, &Db::GridModel::currentRowChanged);

        log->first();
        QCOMPARE(grid.currentRow(), 0);
        QCOMPARE(cell(grid, 0, "LogCall"), "A1");
        log->last();
        QCOMPARE(grid.currentRow(), 2);
        QVERIFY(log->locate("LogCall", "M1"));
        QCOMPARE(grid.currentRow(), 1);
        // At least the moves to the last row and to M1 each changed the row.
        QVERIFY(rowChanges.count() >= 2);

        // moveCursorTo works the other way round: the grid moves the table cursor, and the grid's
        // current row follows.
        grid.moveCursorTo(2);
        QCOMPARE(text(*log, "LogCall"), "Z1");
        QCOMPARE(grid.currentRow(), 2);
        grid.moveCursorTo(0);
        QCOMPARE(text(*log, "LogCall"), "A1");

        // A1 to M1 leaves two rows; cancelRange gives all three back.
        log->setRange("A1", "M1");
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(cell(grid, 1, "LogCall"), "M1");
        log->cancelRange();
        QCOMPARE(grid.rowCount(), 3);

        // Another cursor's post shows once this cursor moves.
        auto other = openTable("Tarnel");
        // B1 sorts between A1 and M1, so once log moves it shows at row 1 of four.
        addRow(*other, {{"LogCall", "B1"}});
        log->first();
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(cell(grid, 1, "LogCall"), "B1");
    }

    // A look-up repeated (as every keystroke repeats the last one's) finds
    // what is there now, whatever changed between the two.
    void repeatedLookupSeesTheChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("before"); // the name on the row found; "" = none
        QTest::addColumn<QString>("after");
        // For add, the log starts with B1 in the middle, so X1 exists only after the other cursor
        // adds it.
        QTest::newRow("another cursor adds it") << "add" << "" << "r9";
        QTest::newRow("another cursor edits it") << "edit" << "r2" << "edited";
        QTest::newRow("another cursor deletes it") << "delete" << "r2" << "";
        // The other cursor deletes X1 inside a transaction before the first look-up and rolls back
        // between the two.
        QTest::newRow("deleted, then rolled back") << "rollback" << "" << "r2";
        QTest::newRow("range set") << "range" << "r2" << "";
        QTest::newRow("range cancelled") << "no range" << "" << "r2";
        QTest::newRow("moved away in between") << "move" << "r2" << "r2";
        // With the master on UA the detail has only European Russia, so Germany is missed until
        // the master moves to DL.
        QTest::newRow("master on another row") << "master" << "" << "Germany";
    }
    void repeatedLookupSeesTheChange()
    {
        QFETCH(QString, change);
        QFETCH(QString, before);
        QFETCH(QString, after);
        auto log = openTable("Tarnel");
        log->setIndexName("ByCall");
        // Every case but add puts X1 in the middle as r2.
        addContacts(*log, {"A1", change == "add" ? "B1" : "X1", "Z1"});
        auto other = openTable("Tarnel");
        std::unique_ptr<Db::TableTransaction> walk;
        // The transaction is held in walk so it stays open, with X1 deleted, until the rollback
        // step.
        if (change == "rollback") {
            walk = std::make_unique<Db::TableTransaction>(*other);
            QVERIFY(other->locate("LogCall", "X1"));
            other->deleteRecord();
        } else if (change == "no range") {
            // A1 to B9 leaves X1 out until the range is cancelled.
            log->setRange("A1", "B9");
        }
        // The prefix tables are filled for every case; only the master case looks up in them.
        fillPrefixes();
        auto allpref = openTable("Allpref");
        auto prefixes = openTable("Prefix");
        prefixes->setMasterLink(allpref.get(), "MainPrefix", "Prefix");
        QVERIFY(allpref->locate("AddPrefix", "UA"));
        // The table and field to check follow the case, so one pair of checks serves all of them.
        Db::Table &looked = change == "master" ? *prefixes : *log;
        const QString field = change == "master" ? "Country" : "LogName";
        auto lookUp = [&] {
            // Log look-ups use locateLast on the call; the master case uses locate on the detail's
            // Country.
            return change == "master" ? prefixes->locate("Country", "Germany") : log->locateLast("LogCall", "X1");
        };

        // The first look-up runs before the change, and the second uses the same arguments after
        // it.
        QCOMPARE(lookUp(), !before.isEmpty());
        if (!before.isEmpty())
            QCOMPARE(text(looked, field), before);
        if (change == "add") {
            addRow(*other, {{"LogCall", "X1"}, {"LogName", "r9"}});
        } else if (change == "edit" || change == "delete") {
            QVERIFY(other->locate("LogCall", "X1"));
            if (change == "delete") {
                other->deleteRecord();
            } else {
                other->edit();
                other->fieldByName("LogName").setAsString("edited");
                other->post();
            }
        } else if (change == "rollback") {
            walk->rollback();
        } else if (change == "range") {
            // Setting A1 to B9 now puts the found X1 outside the range, so the repeat misses.
            log->setRange("A1", "B9");
        } else if (change == "no range") {
            log->cancelRange();
        } else if (change == "move") {
            // The cursor leaves the found row first; the repeat must still find r2.
            log->first();
            QCOMPARE(text(*log, "LogName"), "r1");
        } else if (change == "master") {
            QVERIFY(allpref->locate("AddPrefix", "DL"));
        }
        QCOMPARE(lookUp(), !after.isEmpty());
        if (!after.isEmpty())
            QCOMPARE(text(looked, field), after);
    }

    // A deferred grid hears of many moves at once and catches up when events
    // run: once, on the rows and row the cursor shows by then; a grid that
    // stopped following meanwhile catches up when it follows again.
    void deferredGridCatchesUpOnce_data()
    {
        QTest::addColumn<bool>("hiddenMeanwhile");
        QTest::newRow("following") << false;
        QTest::newRow("hidden meanwhile") << true;
    }
    void deferredGridCatchesUpOnce()
    {
        QFETCH(bool, hiddenMeanwhile);
        auto log = openTable("Tarnel");
        // r3 and r4 share UR5AA, so locateLast picks r4 and locate picks r3.
        addContacts(*log, {"UA1A", "UR5A", "UR5AA", "UR5AA", "UR5B", "Z1"});
        showColumns(*log, mainGridColumns);
        log->setIndexName("ByCall");
        Db::DataSource source;
        source.setDataSet(log.get());
        Db::GridModel grid(&source);
        // Deferred, the model takes its changes only when posted events run, so the loop below is
        // caught up in one go.
        grid.setDeferred(true);
        QCOMPARE(grid.rowCount(), 6);
        QSignalSpy resets(&grid, &QAbstractItemModel::modelReset);

        // Each step narrows the range as if one more character were typed.
        for (const QString typed : {"U", "UR", "UR5", "UR5A", "UR5AA"}) {
            log->setRange(typed, typed + "ZZZZ");
            // Short keys may miss: locateLast wants the exact call, so U, UR and UR5 find nothing,
            // UR5A finds r2 and UR5AA finds r4.
            QVERIFY(log->locateLast("LogCall", typed) || typed.size() < 4);
        }
        // Stopping following before events run means the catch-up must wait for
        // setFollowing(true).
        if (hiddenMeanwhile)
            grid.setFollowing(false);
        // Runs the posted catch-up; in the hidden case it must do nothing yet.
        QCoreApplication::sendPostedEvents();
        // Following, only rows change: the columns and headers stay, with
        // no reset. A grid following again starts afresh.
        const int resetsAfterCatchUp = hiddenMeanwhile ? 1 : 0;
        // Neither case has reset before following resumes.
        QCOMPARE(resets.count(), 0);
        if (hiddenMeanwhile)
            grid.setFollowing(true);
        QCOMPARE(resets.count(), resetsAfterCatchUp);
        // The last range, UR5AA to UR5AAZZZZ, holds the two UR5AA rows, and r4, found last, is row
        // 1.
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(grid.currentRow(), 1);
        QCOMPARE(cell(grid, 1, "LogName"), "r4");

        // A move within the rows shown needs no reset, only the row.
        QVERIFY(log->locate("LogCall", "UR5AA"));
        // locate takes the first UR5AA row, r3, so only the current row moves to 0.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(resets.count(), resetsAfterCatchUp);
        QCOMPARE(grid.currentRow(), 0);

        // A key taken back shows more rows again, read afresh.
        log->setRange("UR", "URZZZZ");
        // UR to URZZZZ holds UR5A, UR5AA, UR5AA and UR5B, four rows, with UR5B the last at row 3.
        QVERIFY(log->locateLast("LogCall", "UR5B"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(resets.count(), resetsAfterCatchUp);
        QCOMPARE(grid.rowCount(), 4);
        QCOMPARE(grid.currentRow(), 3);
        QCOMPARE(cell(grid, 0, "LogCall"), "UR5A");
        QCOMPARE(cell(grid, 3, "LogCall"), "UR5B");

        // Columns do not wait: the width a grid asks for is read as its
        // window is shown.
        const int columns = grid.columnCount();
        // No sendPostedEvents here: the column count drops by one at once.
        log->setFieldVisible("LogName", false);
        QCOMPARE(grid.columnCount(), columns - 1);
    }

    void disabledGridWaitsClosedGridIsEmpty()
    {
        auto log = openTable("Tarnel");
        addContacts(*log, {"A1", "B1"});
        Db::DataSource source;
        source.setDataSet(log.get());
        Db::GridModel grid(&source);
        // The cursor ends on the second row, so the grid's current row is 1.
        log->last();
        QCOMPARE(grid.rowCount(), 2);

        // Detached, the grid keeps its rows but shows nothing of the table,
        // and takes the rows posted meanwhile when it is attached again.
        QSignalSpy removed(&grid, &QAbstractItemModel::rowsRemoved);
        // The source is turned off with two rows read; the count stays and cells read empty.
        source.setEnabled(false);
        QCOMPARE(grid.rowCount(), 2);
        QCOMPARE(cell(grid, 0, "LogCall"), "");
        addContacts(*log, {"C1"});
        source.setEnabled(true);
        // On enabling, the C1 row posted meanwhile shows as row 2 and becomes current.
        QCOMPARE(grid.rowCount(), 3);
        QCOMPARE(grid.currentRow(), 2);
        QCOMPARE(cell(grid, 2, "LogCall"), "C1");
        // Catching up added a row without removing any.
        QCOMPARE(removed.count(), 0);

        log->close();
        // A closed table gives an empty grid with no current row.
        QCOMPARE(grid.rowCount(), 0);
        QCOMPARE(grid.currentRow(), -1);
    }

    // The grid keeps the rows it read packed together: every cell, empty ones
    // between filled ones and rows past the first block, reads as the table's.
    void gridCellsAreTheTables()
    {
        auto log = openTable("Tarnel");
        // Names exist only for odd i and places only where i divides by 3, so filled and empty
        // cells alternate (i = 3 has both, i = 4 neither), over 70 rows.
        for (int i = 0; i < 70; ++i)
            addRow(*log, {{"LogCall", QStringLiteral("C%1").arg(i)},
                          {"LogName", i % 2 ? QStringLiteral("n%1").arg(i) : QString()},
                          {"LogQth", i % 3 ? QString() : QStringLiteral("qth %1").arg(i)}});
        showColumns(*log, mainGridColumns);
        Db::DataSource source;
        source.setDataSet(log.get());
        Db::GridModel grid(&source);
        // All rows, read straight from the table, are the reference for every cell.
        const std::vector<Db::RowTexts> rows = log->readRows(0, log->recordCount());
        QCOMPARE(grid.rowCount(), int(rows.size()));
        for (int r = 0; r < grid.rowCount(); ++r)
            for (int c = 0; c < grid.columnCount(); ++c)
                QCOMPARE(grid.data(grid.index(r, c)).toString(),
                         rows[size_t(r)].texts[log->schema().fieldIndex(grid.fieldName(c))]);
    }
};

// The full GUI main is needed because some slots create and show DbGrid widgets.
QTEST_MAIN(TestTableLinks)
#include "TestTableLinks.moc"
