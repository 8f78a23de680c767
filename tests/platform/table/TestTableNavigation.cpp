// Moving a cursor over the log: ends of the table, sort orders, key ranges,
// look-ups and what a closed cursor refuses.

#include "TableFixture.h"

#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>

using namespace TableFixture;

namespace {

// Six contacts whose orders differ by every index. LogName tags each row.
const QList<Values> contacts = {
    {{"LogName", "r1"}, {"LogCall", "UA9XX"}, {"LogDate", "03.01.2024"}, {"LogTime", "10:00:00"},
     {"LogBand", "14"}, {"Log1", "1"}, {"LogOther", "wTXoAustin"}, {"LogObl", "Asiatic Russia"}},
    {{"LogName", "r2"}, {"LogCall", "DL1AA"}, {"LogDate", "01.01.2024"}, {"LogTime", "12:00:00"},
     {"LogBand", "7"}, {"Log1", "0"}, {"LogOther", "iEU-038oRugen"}, {"LogObl", "Germany"}},
    {{"LogName", "r3"}, {"LogCall", "UA9XX"}, {"LogDate", "01.01.2024"}, {"LogTime", "09:00:00"},
     {"LogBand", "14"}, {"Log1", "1"}, {"LogOther", ""}, {"LogObl", "Asiatic Russia"}},
    {{"LogName", "r4"}, {"LogCall", "K1ABC"}, {"LogDate", "01.01.2024"}, {"LogTime", "08:00:00"},
     {"LogBand", "21"}, {"Log1", ""}, {"LogOther", ""}, {"LogObl", "USA"}},
    {{"LogName", "r5"}, {"LogCall", "DL1AA"}, {"LogDate", "02.01.2024"}, {"LogTime", "23:59:59"},
     {"LogBand", "14"}, {"Log1", ""}, {"LogOther", "wCAoX"}, {"LogObl", "Germany"}},
    {{"LogName", "r6"}, {"LogCall", "ua9xx"}, {"LogDate", "05.01.2024"}, {"LogTime", "00:00:00"},
     {"LogBand", "7"}, {"Log1", ""}, {"LogOther", ""}, {"LogObl", "Asiatic Russia"}},
};

// Tests one cursor moving over the log table: moves on an empty table, the sort order of each
// index, the ends of the table, index changes, key ranges, row walks, look-ups, unknown names,
// closed cursors, and counts and positions checked against a walk. init makes a fresh TempDatabase
// with only the log schema and opens one cursor in log; cleanup resets log before temp because the
// cursor refers to that database. fillLog adds the six file-scope contacts in list order, so entry
// order is r1 to r6, and each test compares the LogName tags it meets with a list built by tags,
// which splits a spaced string and drops empty parts. Some tests open a second cursor to show what
// one cursor's changes do to the other.
QStringList tags(const char *spaced) { return QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts); }

// Walks the current order to the row tagged `name`.
bool goTo(Db::Table &table, const QString &name)
{
    // The walk starts at first(), so the row found is the first one in the current order. On a
    // miss the cursor is left at eof.
    for (table.first(); !table.eof(); table.next())
        if (text(table, "LogName") == name)
            return true;
    return false;
}

} // namespace

class TestTableNavigation : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> temp;
    // The cursor every slot works with; it is reset in cleanup before the database it points at.
    std::unique_ptr<Db::Table> log;

    void fillLog()
    {
        // Rows go in list order, so entry order is r1 to r6.
        for (const auto &row : contacts)
            addRow(*log, row);
    }

private slots:
    void init()
    {
        temp = std::make_unique<TempDatabase>();
        temp->db.createTable(logSchema());
        log = std::make_unique<Db::Table>(&temp->db, "Tarnel");
        log->open();
    }
    void cleanup()
    {
        // The cursor goes first, as it refers to temp->db.
        log.reset();
        temp.reset();
    }

    void emptyTable_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("move");
        // Each of the four moves runs under entry order and under ByCall, eight cases in all; an
        // empty order is named "entry order".
        for (const char *order : {"", "ByCall"})
            for (const char *move : {"first", "last", "next", "prior"})
                QTest::addRow("%s %s", *order ? order : "entry order", move) << order << move;
    }
    void emptyTable()
    {
        QFETCH(QString, order);
        QFETCH(QString, move);
        log->setIndexName(order);
        const std::map<QString, std::function<void()>> moves = {
            {"first", [&] { log->first(); }},
            {"last", [&] { log->last(); }},
            {"next", [&] { log->next(); }},
            {"prior", [&] { log->prior(); }},
        };
        moves.at(move)();
        QVERIFY(log->eof());
        QVERIFY(log->bof());
        QVERIFY(log->isEmpty());
        QCOMPARE(log->recordCount(), 0);
        QCOMPARE(log->recNo(), -1);
        // An empty table reports row id 0, position -1, empty texts and an integer field of 0.
        QCOMPARE(log->currentRowId(), qint64(0));
        QCOMPARE(text(*log, "LogCall"), QString());
        QCOMPARE(text(*log, "LogDate"), QString());
        QCOMPARE(log->fieldByName("LogNom").asInteger(), 0);
    }

    void orders_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("entry order") << "" << tags("r1 r2 r3 r4 r5 r6");
        // By date, then time: r4, r3 and r2 on 01.01 at 08, 09 and 12 o'clock, then r5 (02.01), r1
        // (03.01), r6 (05.01).
        QTest::newRow("date and time") << "ByDatTim" << tags("r4 r3 r2 r5 r1 r6");
        // Same call: by date, then time; upper case sorts before lower case.
        QTest::newRow("call, date, time") << "ByCall" << tags("r2 r5 r4 r3 r1 r6");
        // Band keys are texts ("14" < "21" < "7"); equal keys keep the order of entry.
        QTest::newRow("band, ties in entry order") << "ByBand" << tags("r1 r3 r5 r4 r2 r6");
        // Empty Log1 first (r4, r5, r6 in entry order), then "0" (r2), then "1" (r1, r3).
        QTest::newRow("empty keys first") << "By1" << tags("r4 r5 r6 r2 r1 r3");
        // The empty LogOther rows r3, r4, r6 come first in entry order, then the others by their
        // text.
        QTest::newRow("award reference") << "ByOther" << tags("r3 r4 r6 r2 r5 r1");
    }
    void orders()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, expected);
        fillLog();
        log->setIndexName(order);
        QCOMPARE(log->indexName(), order);
        QCOMPARE(walkForward(*log, "LogName"), expected);
        QCOMPARE(walkBackward(*log, "LogName"), expected);
        // Each position in the expected list is reached directly, and recNo reports the same
        // position.
        for (int position = 0; position < expected.size(); ++position) {
            log->moveToPosition(position);
            QCOMPARE(log->recNo(), position);
            QCOMPARE(text(*log, "LogName"), expected.at(position));
        }
    }

    void indexNames()
    {
        const QStringList names = log->indexNames();
        for (const char *name : {"ByDatTim", "ByCall", "ByBand", "By1", "ByOther"})
            QVERIFY2(names.contains(name), name);
        // Look-up helpers are no sort order.
        QVERIFY(!names.contains("LookCall"));
        // The index list holds only sort orders, not look-up indexes such as these.
        QVERIFY(!names.contains("LookObl"));
    }

    void unknownIndexIsRefused()
    {
        fillLog();
        // An index name the table does not have throws; it is not taken as entry order.
        QVERIFY_THROWS_EXCEPTION(Db::TableError, log->setIndexName("ByNothing"));
    }

    void endsOfTheTable()
    {
        fillLog();
        log->setIndexName("ByCall");
        const QStringList order = tags("r2 r5 r4 r3 r1 r6");

        log->last();
        QCOMPARE(text(*log, "LogName"), "r6");
        // next past the last row sets eof but the cursor stays on r6, and a second next changes
        // nothing.
        log->next();
        QVERIFY(log->eof());
        QCOMPARE(text(*log, "LogName"), "r6"); // stays on the last row
        log->next();
        QVERIFY(log->eof());
        QCOMPARE(text(*log, "LogName"), "r6");
        // prior after eof goes to the row before r6, which is r1, not back to r6: eof adds no
        // position past the end.
        log->prior();
        QVERIFY(!log->eof());
        QCOMPARE(text(*log, "LogName"), order.at(4));

        log->first();
        QCOMPARE(text(*log, "LogName"), "r2");
        // In the same way, prior on the first row sets bof and stays on r2, and next then goes to
        // the second row.
        log->prior();
        QVERIFY(log->bof());
        QCOMPARE(text(*log, "LogName"), "r2"); // stays on the first row
        log->next();
        QVERIFY(!log->bof());
        QVERIFY(!log->eof());
        QCOMPARE(text(*log, "LogName"), order.at(1));
    }

    void newOrderKeepsTheRow()
    {
        fillLog();
        QVERIFY(goTo(*log, "r5"));
        // The current row r5 is kept across the index change, and next follows the new order: r4
        // comes after r5 by call.
        log->setIndexName("ByCall");
        QCOMPARE(text(*log, "LogName"), "r5");
        log->next();
        QCOMPARE(text(*log, "LogName"), "r4");
        // By date, r3 follows r4.
        log->setIndexName("ByDatTim");
        QCOMPARE(text(*log, "LogName"), "r4");
        log->next();
        QCOMPARE(text(*log, "LogName"), "r3");
    }

    void newOrderCancelsTheRange()
    {
        fillLog();
        log->setIndexName("ByCall");
        log->setRange("DL1AA", "DL1AA");
        QCOMPARE(log->recordCount(), 2);
        // A new index drops the range, so all six rows show by date.
        log->setIndexName("ByDatTim");
        QVERIFY(!log->hasRange());
        QCOMPARE(log->recordCount(), int(contacts.size()));
        QCOMPARE(walkForward(*log, "LogName"), tags("r4 r3 r2 r5 r1 r6"));
    }

    void ranges_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::addColumn<QStringList>("expected");
        // ByCall sorts by call, date and time; a range on the call alone takes every row with that
        // call, r3 and r1.
        QTest::newRow("equal ends, first of three key fields")
            << "ByCall" << "UA9XX" << "UA9XX" << tags("r3 r1");
        QTest::newRow("two calls") << "ByCall" << "DL1AA" << "K1ABC" << tags("r2 r5 r4");
        // The upper end "UA9XX" is upper case, so ua9xx (r6) sorts after it and stays out.
        QTest::newRow("case-sensitive end") << "ByCall" << "DL1AA" << "UA9XX" << tags("r2 r5 r4 r3 r1");
        // DL to DLZ takes every call beginning with DL.
        QTest::newRow("begins with") << "ByCall" << "DL" << "DLZ" << tags("r2 r5");
        QTest::newRow("nothing between") << "ByCall" << "A" << "C" << QStringList();
        // With the low end above the high end the range is empty.
        QTest::newRow("ends reversed") << "ByCall" << "K1ABC" << "DL1AA" << QStringList();
        QTest::newRow("equal ends, one key field") << "ByBand" << "14" << "14" << tags("r1 r3 r5");
        QTest::newRow("filter mark") << "By1" << "1" << "1" << tags("r1 r3");
        QTest::newRow("award kind letter") << "ByOther" << "w" << "wz" << tags("r5 r1");
        // Both dates are included, with r4, r3 and r2 on the first and r5 on the second.
        QTest::newRow("dates") << "ByDatTim" << "01.01.2024" << "02.01.2024" << tags("r4 r3 r2 r5");
        QTest::newRow("one date") << "ByDatTim" << "02.01.2024" << "02.01.2024" << tags("r5");
    }
    void ranges()
    {
        QFETCH(QString, order);
        QFETCH(QString, low);
        QFETCH(QString, high);
        QFETCH(QStringList, expected);
        fillLog();
        log->setIndexName(order);
        // The cursor stands on the last row before the range is set, to show that setRange moves
        // it.
        log->last();
        log->setRange(low, high);
        QVERIFY(log->hasRange());
        QCOMPARE(log->recordCount(), expected.size());
        QCOMPARE(log->isEmpty(), expected.isEmpty());
        if (expected.isEmpty()) {
            QVERIFY(log->eof() && log->bof());
            log->first();
            QVERIFY(log->eof() && log->bof());
            QCOMPARE(text(*log, "LogCall"), QString());
        } else {
            QCOMPARE(text(*log, "LogName"), expected.first()); // moved to the first row
        }
        QCOMPARE(walkForward(*log, "LogName"), expected);
        QCOMPARE(walkBackward(*log, "LogName"), expected);
        // A walk meets the same rows, each once, and leaves the cursor.
        log->last();
        // The walks must not move the cursor, so the row it stands on is noted first.
        const QString standing = text(*log, "LogName");
        QStringList walked, anyOrder;
        // walkRows hands each row's id and the asked fields' texts, here in the current order
        // within the range.
        log->walkRows({"LogName", "LogBand"}, [&](qint64, const QStringList &t) { walked << t.at(0); });
        // Order::Any may meet rows in another order, so only the sorted lists are compared.
        log->walkRows({"LogName"}, [&](qint64, const QStringList &t) { anyOrder << t.at(0); },
                      Db::Table::Order::Any);
        QCOMPARE(walked, expected);
        anyOrder.sort();
        QStringList sorted = expected;
        sorted.sort();
        QCOMPARE(anyOrder, sorted);
        QCOMPARE(text(*log, "LogName"), standing);

        // Cancelling gives back all six rows.
        log->cancelRange();
        QVERIFY(!log->hasRange());
        QCOMPARE(log->recordCount(), int(contacts.size()));
        QCOMPARE(walkForward(*log, "LogName").size(), contacts.size());
    }

    // The rows a walk hands on may be written, and other walks run, the
    // same one included, before the next row; a walk stopped by an
    // exception leaves the file to the next walk.
    void walkVisitorWritesAndStops()
    {
        fillLog();
        log->setIndexName("ByDatTim");
        {
            // The writes in the visitor are kept by the commit at the end of the block.
            Db::TableTransaction transaction(*log);
            QStringList order;
            log->walkRows({"LogName"}, [&](qint64 rowId, const QStringList &t) {
                order << t.at(0);
                // A full read of the table may run inside the visitor, between two rows of the
                // walk.
                QCOMPARE(log->fieldTexts("LogName").size(), contacts.size());
                // Each row met gets Log1 = "7", written while the walk is still on it.
                log->writeTexts("Log1", {{rowId, "7"}});
            });
            transaction.commit();
            QCOMPARE(order, tags("r4 r3 r2 r5 r1 r6"));
        }
        // All six rows were written, none skipped.
        QCOMPARE(log->fieldTexts("Log1"), QStringList(contacts.size(), "7"));
        int met = 0;
        // The visitor throws on the second row; the exception passes out of walkRows, and met
        // shows the walk stopped there.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, log->walkRows({"LogCall"}, [&](qint64, const QStringList &) {
            if (++met == 2)
                throw std::runtime_error("stop");
        }));
        QCOMPARE(met, 2);
        // A transaction and a write after the stopped walk still succeed.
        Db::TableTransaction again(*log);
        log->writeTexts("Log1", {{log->currentRowId(), "1"}});
        again.commit();
        QCOMPARE(log->fieldTexts("LogName").size(), contacts.size());
    }

    void locate_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // "" = a miss
        // In entry order the first UA9XX row is r1.
        QTest::newRow("call, entry order") << "" << "LogCall" << "UA9XX" << "r1";
        // By date, r3 (01.01 09:00) comes before r1 (03.01).
        QTest::newRow("call, first by date") << "ByDatTim" << "LogCall" << "UA9XX" << "r3";
        QTest::newRow("call, first by call index") << "ByCall" << "LogCall" << "UA9XX" << "r3";
        // The look-up is case-sensitive, so only r6 matches the lower-case call.
        QTest::newRow("lower-case call") << "" << "LogCall" << "ua9xx" << "r6";
        QTest::newRow("country") << "" << "LogObl" << "Germany" << "r2";
        QTest::newRow("country, first by date") << "ByDatTim" << "LogObl" << "Asiatic Russia" << "r3";
        QTest::newRow("date, entry order") << "" << "LogDate" << "01.01.2024" << "r2";
        // By date r4 (01.01 08:00) is the first of the three rows on that date.
        QTest::newRow("date, first by date") << "ByDatTim" << "LogDate" << "01.01.2024" << "r4";
        // An empty value matches the first row with an empty LogOther, r3.
        QTest::newRow("empty text") << "" << "LogOther" << "" << "r3";
        // The misses show that a whole, exact, case-sensitive value is needed.
        QTest::newRow("miss: other case") << "" << "LogCall" << "Dl1aa" << "";
        QTest::newRow("miss: only the beginning") << "" << "LogCall" << "UA9" << "";
        QTest::newRow("miss: trailing blank") << "" << "LogCall" << "UA9XX " << "";
        QTest::newRow("miss: sorted call") << "ByCall" << "LogCall" << "K1AB" << "";
        QTest::newRow("miss: date") << "ByDatTim" << "LogDate" << "31.12.2023" << "";
    }
    void locate()
    {
        QFETCH(QString, order);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        fillLog();
        log->setIndexName(order);
        // The cursor starts on r5, so a miss can be seen to leave it there.
        QVERIFY(goTo(*log, "r5"));
        const qint64 before = log->currentRowId();

        QCOMPARE(log->locate(field, value), !expected.isEmpty());
        // Even a miss does not leave the cursor at eof.
        QVERIFY(!log->eof());
        if (expected.isEmpty()) {
            QCOMPARE(log->currentRowId(), before);
            QCOMPARE(text(*log, "LogName"), "r5");
            QCOMPARE(text(*log, "LogCall"), "DL1AA");
            QCOMPARE(text(*log, "LogTime"), "23:59:59");
        } else {
            QCOMPARE(text(*log, "LogName"), expected);
            QCOMPARE(text(*log, field), value);
        }
    }

    // A row found reading a few fields is the row locate finds: the other
    // fields come when asked for, moving on and editing behave as after locate.
    void locateReading_data()
    {
        QTest::addColumn<QString>("order");
        QTest::newRow("entry order") << "";
        QTest::newRow("by call") << "ByCall";
        QTest::newRow("by date") << "ByDatTim";
    }
    void locateReading()
    {
        QFETCH(QString, order);
        fillLog();
        // This first call runs in entry order, before the index is set.
        QVERIFY(log->locateReading("LogCall", "UA9XX", {"LogBand"})); // in entry order, before the order changes
        log->setIndexName(order);
        // locate gives the reference row and the row after it in this order.
        QVERIFY(log->locate("LogCall", "UA9XX"));
        const QString found = text(*log, "LogName");
        log->next();
        const QString after = text(*log, "LogName");
        log->first();

        // Called from the first row, it must land on the same row as locate.
        QVERIFY(log->locateReading("LogCall", "UA9XX", {"LogBand"}));
        QCOMPARE(text(*log, "LogBand"), "14");
        QCOMPARE(text(*log, "LogName"), found);
        // Fields not asked for are still read on demand.
        QCOMPARE(text(*log, "LogObl"), "Asiatic Russia");
        const qint64 row = log->currentRowId();
        log->next();
        // next goes on from the found row as it would after locate.
        QCOMPARE(text(*log, "LogName"), after);

        QVERIFY(log->locateReading("LogCall", "UA9XX", {"LogBand"}));
        // An edit after locateReading is checked through a second cursor: the changed band is
        // stored and the other fields are as before.
        log->edit();
        log->fieldByName("LogBand").setAsString("21");
        log->post();
        Db::Table other(&temp->db, "Tarnel");
        other.open();
        QVERIFY(other.moveToRowId(row));
        for (const char *field : {"LogBand", "LogName", "LogDate", "LogOther"})
            QCOMPARE(text(other, field), text(*log, field));
        QCOMPARE(text(other, "LogBand"), "21");
        QCOMPARE(text(other, "LogName"), found);
        // A miss leaves the cursor on the row it stood on.
        QVERIFY(!log->locateReading("LogCall", "UA9", {"LogBand"}));
        QCOMPARE(log->currentRowId(), row);
    }

    void locateLast_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // "" = a miss
        // In entry order the last UA9XX row is r3; by date or by call it is r1 (03.01).
        QTest::newRow("call, entry order") << "" << "LogCall" << "UA9XX" << "r3";
        QTest::newRow("call, last by date") << "ByDatTim" << "LogCall" << "UA9XX" << "r1";
        QTest::newRow("call, last by call index") << "ByCall" << "LogCall" << "UA9XX" << "r1";
        // r6 (05.01) is the last Asiatic Russia row by date.
        QTest::newRow("country, last by date") << "ByDatTim" << "LogObl" << "Asiatic Russia" << "r6";
        QTest::newRow("one row") << "ByCall" << "LogCall" << "K1ABC" << "r4";
        QTest::newRow("miss: only the beginning") << "ByCall" << "LogCall" << "UA9" << "";
    }
    void locateLast()
    {
        QFETCH(QString, order);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        fillLog();
        log->setIndexName(order);
        QVERIFY(goTo(*log, "r5"));
        // On a miss the cursor stays on r5.
        QCOMPARE(log->locateLast(field, value), !expected.isEmpty());
        QCOMPARE(text(*log, "LogName"), expected.isEmpty() ? QStringLiteral("r5") : expected);
    }

    // One move does what a range, a search for the last exact row and the
    // set's last row as the fallback did in three.
    void setRangeOnLast_data()
    {
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("value");
        QTest::newRow("exact call, two rows") << "DL" << "DL1AA";
        QTest::newRow("exact call, longer ones after it") << "" << "K1ABC";
        QTest::newRow("only the beginning") << "DL" << "DL1";
        QTest::newRow("nothing typed") << "" << "";
        QTest::newRow("value outside the range") << "K" << "UA9XX";
        QTest::newRow("empty range") << "X" << "X1";
    }
    void setRangeOnLast()
    {
        QFETCH(QString, low);
        QFETCH(QString, value);
        fillLog();
        log->setIndexName("ByCall");
        // The high end is the low end plus "ZZZZ", as in a typed prefix search.
        const QString high = low + "ZZZZ";
        log->setRange(low, high);
        // The expected row comes from the three separate steps: the range, locateLast on the exact
        // value, or the last row in the range when nothing was typed or nothing matched.
        const bool expectedFound = !value.isEmpty() && log->locateLast("LogCall", value);
        if (!expectedFound)
            log->last();
        const qint64 expectedRow = log->currentRowId();
        const int expectedCount = log->recordCount();
        log->cancelRange();
        // The range is dropped and the cursor moved to r3, so setRangeOnLast starts from another
        // row and an unrestricted set.
        QVERIFY(goTo(*log, "r3"));

        // The one call must match the three steps: the same result, row and count.
        QCOMPARE(log->setRangeOnLast(low, high, "LogCall", value), expectedFound);
        QCOMPARE(log->currentRowId(), expectedRow);
        QCOMPARE(log->recordCount(), expectedCount);
    }

    void locateStaysInTheRange()
    {
        fillLog();
        log->setIndexName("ByCall");
        // DL1AA to K1ABC holds r2, r5 and r4 in call order.
        log->setRange("DL1AA", "K1ABC");
        log->last();
        QCOMPARE(text(*log, "LogName"), "r4");
        QVERIFY(!log->locate("LogCall", "UA9XX")); // exists, but outside the range
        QCOMPARE(text(*log, "LogName"), "r4");
        // locate searches only the range: Germany's first row there is r2.
        QVERIFY(log->locate("LogObl", "Germany"));
        QCOMPARE(text(*log, "LogName"), "r2");
        QVERIFY(log->locate("LogName", "r4"));
        QCOMPARE(text(*log, "LogName"), "r4");
        QCOMPARE(log->recordCount(), 3);
    }

    void unknownField()
    {
        fillLog();
        // findField gives null for an unknown name while fieldByName throws.
        QVERIFY(!log->findField("LogNothing"));
        QVERIFY_THROWS_EXCEPTION(Db::TableError, log->fieldByName("LogNothing"));
        QVERIFY(log->findField("LogQth"));
        QCOMPARE(log->findField("LogQth")->name(), "LogQth");
    }

    void indexChosenWhileClosed()
    {
        fillLog();
        log->close();
        // An index chosen while closed is used once the table is opened.
        log->setIndexName("ByDatTim");
        log->open();
        log->first();
        QCOMPARE(text(*log, "LogName"), "r4");
    }

    void closedTableRefuses_data()
    {
        QTest::addColumn<bool>("everOpened");
        QTest::addColumn<QString>("operation");
        // Fourteen operations, each on a cursor never opened and on one opened, moved and closed
        // again, 28 cases.
        for (bool opened : {false, true})
            for (const char *operation : {"first", "last", "next", "prior", "recordCount", "read field",
                                          "write field", "append", "edit", "post", "delete", "locate",
                                          "range", "refresh"})
                QTest::addRow("%s, %s", opened ? "closed" : "never opened", operation) << opened << operation;
    }
    void closedTableRefuses()
    {
        QFETCH(bool, everOpened);
        QFETCH(QString, operation);
        fillLog();
        log->setIndexName("ByCall");
        // A second cursor on the same table, so the refusals can be checked against log, which
        // stays open.
        Db::Table table(&temp->db, "Tarnel");
        if (everOpened) {
            table.open();
            table.first();
            table.close();
        }
        QVERIFY(!table.isActive());
        const std::map<QString, std::function<void()>> operations = {
            {"first", [&] { table.first(); }},
            {"last", [&] { table.last(); }},
            {"next", [&] { table.next(); }},
            {"prior", [&] { table.prior(); }},
            {"recordCount", [&] { table.recordCount(); }},
            {"read field", [&] { table.fieldByName("LogCall").asString(); }},
            {"write field", [&] { table.fieldByName("LogCall").setAsString("X"); }},
            {"append", [&] { table.append(); }},
            {"edit", [&] { table.edit(); }},
            {"post", [&] { table.post(); }},
            {"delete", [&] { table.deleteRecord(); }},
            {"locate", [&] { table.locate("LogCall", "UA9XX"); }},
            {"range", [&] { table.setRange("A", "Z"); }},
            {"refresh", [&] { table.refresh(); }},
        };
        // Each operation throws TableError and leaves the cursor inactive.
        QVERIFY_THROWS_EXCEPTION(Db::TableError, operations.at(operation)());
        QVERIFY(!table.isActive());
        // The other cursor and the file are untouched.
        QCOMPARE(log->recordCount(), int(contacts.size()));
        // log still reads all rows in ByCall order.
        QCOMPARE(walkForward(*log, "LogName"), tags("r2 r5 r4 r3 r1 r6"));
    }

    // Counts and positions are worked out from whichever side of a range or of
    // the current row is shorter; a walk must agree with them on every row.
    void countsAndPositionsAgreeWithAWalk_data()
    {
        QTest::addColumn<QString>("index");
        QTest::addColumn<QString>("low");
        QTest::addColumn<QString>("high");
        QTest::newRow("whole log by date") << "ByDatTim" << "" << "";
        QTest::newRow("ties by band") << "ByBand" << "" << "";
        QTest::newRow("most of the log") << "ByCall" << "DL" << "UZZZ";
        QTest::newRow("all but the lowest") << "ByCall" << "E" << "zzzz";
        QTest::newRow("a small range") << "ByCall" << "UA9XX" << "UA9XX";
        QTest::newRow("empty range") << "ByCall" << "X" << "Y";
    }
    void countsAndPositionsAgreeWithAWalk()
    {
        QFETCH(QString, index);
        QFETCH(QString, low);
        QFETCH(QString, high);
        fillLog();
        // Thirty more rows with alternating calls and bands and one date, 36 rows in all, so
        // ranges and ties are large enough for counts and positions to matter.
        for (int i = 0; i < 30; ++i)
            addRow(*log, {{"LogName", QStringLiteral("x%1").arg(i)}, {"LogCall", i % 2 ? "K1ABC" : "UA9XX"},
                          {"LogBand", i % 3 ? "14" : "7"}, {"LogDate", "04.01.2024"}});
        log->setIndexName(index);
        // An empty low end means no range is set for that case.
        if (!low.isEmpty())
            log->setRange(low, high);
        int walked = 0;
        // recNo at each row must equal the number of rows walked before it.
        for (log->first(); !log->eof(); log->next()) {
            QCOMPARE(log->recNo(), walked);
            ++walked;
        }
        QCOMPARE(log->recordCount(), walked);
        // With fewer than two rows, such as the empty range, there is no first and last pair to
        // test.
        if (walked < 2)
            return;
        // Another cursor takes the set's first row away: the last row's
        // position, asked for again, is one less.
        log->first();
        const qint64 first = log->currentRowId();
        log->last();
        QCOMPARE(log->recNo(), walked - 1);
        Db::Table other(&temp->db, "Tarnel");
        other.open();
        QVERIFY(other.moveToRowId(first));
        // Another cursor deletes the first row of log's set while log stands on the last.
        other.deleteRecord();
        // log's position is asked for again with no refresh and must be one less.
        QCOMPARE(log->recNo(), walked - 2);
    }
};

// No widgets are made here, so the GUI-less main is enough.
QTEST_GUILESS_MAIN(TestTableNavigation)
#include "TestTableNavigation.moc"
