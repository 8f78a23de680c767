/*
 * Tests AwardMarks against a temporary award directory whose Dxcc, UR and Waz tables are seeded by
 * the Awards fixture. Each test builds a PrefixRow with row() and calls mark() with a band, a
 * mode, a confirmed flag and an optional Qsl. It then compares the returned list of written tables
 * and reads cells back through fresh cursors. The tests cover the worked-to-confirmed order, the
 * naming of band and mode cells, which prefixes reach UR, the widths of copied QSL texts, cases
 * that write nothing, clearAll, lock-free repeat saves and recovery after a failing post.
 */
#include "awards/AwardMarks.h"
#include "core/TableSchemas.h"
#include "platform/table/Database.h"
#include "platform/table/TableError.h"

#include <QTemporaryDir>
#include <sqlite3.h>
#include <QtTest>

namespace {

using Which = AwardMarks::Which;
// Turns a braced list into the QList<Which> that mark() returns, so QCOMPARE can check the tables
// written and their order; empty braces mean mark() wrote to no table.
QList<Which> written(std::initializer_list<Which> tables)
{
    return tables;
}

// An award directory with a few installed rows.
class Awards {
public:
    Awards()
    {
        // The database points at the temporary directory before any createTable, so the three
        // table files are made there and vanish with `dir`.
        db.setDirectory(dir.path());
        for (const Db::TableSchema &s : {TableSchemas::dxcc(), TableSchemas::ur(), TableSchemas::waz()})
            db.createTable(s);
        // The tests rely on these counts: 2 Dxcc rows, 2 UR rows whose QslSend holds a region
        // name, and 40 Waz rows.
        add("Dxcc", {{"Prefix", "UA9"}});
        add("Dxcc", {{"Prefix", "DL"}});
        add("UR", {{"Prefix", "UA9"}, {"QslSend", "Asiatic Russia 17/30"}});
        add("UR", {{"Prefix", "UA0"}, {"QslSend", "Asiatic Russia 18/32"}});
        // Zones run from 1 to 40, so zone 41 has no row to locate and is treated as an unknown
        // zone.
        for (int zone = 1; zone <= 40; ++zone)
            add("Waz", {{"Zone", QString::number(zone)}});
    }

    // Each call opens its own cursor, appends exactly one row, sets every listed field from its
    // text and posts it.
    void add(const QString &table, const QList<std::pair<QString, QString>> &values)
    {
        Db::Table t(&db, table);
        t.open();
        t.append();
        for (const auto &[f, v] : values)
            t.fieldByName(f).setAsString(v);
        t.post();
    }

    // The value of `field` in the row whose key is `key`; "<no row>" when none.
    QString cell(const QString &table, const QString &key, const QString &field)
    {
        // A fresh cursor on every read sees what mark() posted, not the position of the cursors
        // AwardMarks holds.
        Db::Table t(&db, table);
        t.open();
        // Waz rows are keyed by Zone and the other tables by Prefix; "<no row>" keeps a missing
        // row apart from a present but empty cell, which reads as QString().
        if (!t.locate(table == QLatin1String("Waz") ? "Zone" : "Prefix", key))
            return QStringLiteral("<no row>");
        return t.fieldByName(field).asString();
    }

    // Counts rows on a new cursor, so no search or position held inside AwardMarks can change the
    // count.
    int rows(const QString &table)
    {
        Db::Table t(&db, table);
        t.open();
        return t.recordCount();
    }

    // Declared before `db`, so the directory exists when `db` is built and is removed only after
    // `db` is destroyed.
    QTemporaryDir dir;
    Db::Database db;
};

// `prefix` keys the contact's own UR row, `dxcc` keys the Dxcc row and decides whether UR is
// touched, and `cq` keys the Waz row.
PrefixRow row(const QString &prefix, const QString &dxcc, const QString &cq)
{
    PrefixRow r;
    r.prefix = prefix;
    r.dxccPrefix = dxcc;
    r.cqZone = cq;
    return r;
}

} // namespace

class TestAwardMarks : public QObject {
    Q_OBJECT
private slots:
    void workedThenConfirmedThenWorkedAgain()
    {
        Awards a;
        AwardMarks marks(&a.db);
        const PrefixRow dl = row("DL", "DL", "14");
        // DL is not regional, so only Dxcc and Waz are written. Dxcc spells the mode cell B14Ssb
        // in mixed case, while Waz spells it B14SSB in capitals.
        QCOMPARE(marks.mark(dl, "14", "SSB", false), written({Which::Dxcc, Which::Waz}));
        QCOMPARE(a.cell("Dxcc", "DL", "B14"), QStringLiteral("wkd"));
        QCOMPARE(a.cell("Dxcc", "DL", "B14Ssb"), QStringLiteral("wkd"));
        QCOMPARE(a.cell("Waz", "14", "B14SSB"), QStringLiteral("wkd"));
        // Both cells already hold "wkd", so no table is posted and the list comes back empty.
        QCOMPARE(marks.mark(dl, "14", "SSB", false), written({})); // already so: nothing written
        // Confirmation raises both the band cell and the mode cell from "wkd" to "cfm" in each
        // table.
        QCOMPARE(marks.mark(dl, "14", "SSB", true), written({Which::Dxcc, Which::Waz}));
        QCOMPARE(a.cell("Dxcc", "DL", "B14"), QStringLiteral("cfm"));
        QCOMPARE(a.cell("Dxcc", "DL", "B14Ssb"), QStringLiteral("cfm"));
        // A later unconfirmed contact never lowers "cfm" back to "wkd", so again nothing is
        // written.
        QCOMPARE(marks.mark(dl, "14", "SSB", false), written({}));
        QCOMPARE(a.cell("Dxcc", "DL", "B14"), QStringLiteral("cfm"));
        QCOMPARE(a.cell("Dxcc", "DL", "B14Ssb"), QStringLiteral("cfm"));
        QCOMPARE(a.cell("Waz", "14", "B14"), QStringLiteral("cfm"));
        // No other cell moved.
        QCOMPARE(a.cell("Dxcc", "DL", "B14Cw"), QString());
        QCOMPARE(a.cell("Dxcc", "DL", "B7"), QString());
    }

    void confirmedFmMarksBandAndOther()
    {
        Awards a;
        AwardMarks marks(&a.db);
        // A confirmed first contact writes "cfm" directly. FM has no cell of its own and lands in
        // B7Other.
        marks.mark(row("DL", "DL", "14"), "7", "FM", true);
        QCOMPARE(a.cell("Dxcc", "DL", "B7"), QStringLiteral("cfm"));
        QCOMPARE(a.cell("Dxcc", "DL", "B7Other"), QStringLiteral("cfm"));
        for (const char *other : {"B7Cw", "B7Ssb", "B7Rtty"})
            QCOMPARE(a.cell("Dxcc", "DL", other), QString());
    }

    void regionalPrefixMarksItsOwnRegionAndTheEntity()
    {
        Awards a;
        AwardMarks marks(&a.db);
        // The first Qsl text is the received one and the second the sent one (compare
        // qslCopyWidths); an empty received text copies nothing.
        const AwardMarks::Qsl qsl{"", "Yes"};
        // The own prefix UA0 differs from the entity prefix UA9. UR marks the UA0 row, and Dxcc
        // marks the UA9 row.
        marks.mark(row("UA0", "UA9", "18"), "21", "CW", false, &qsl);
        QCOMPARE(a.cell("UR", "UA0", "B21Cw"), QStringLiteral("wkd"));
        // The entity's own UR row is left alone; only the row of the contact's prefix is marked.
        QCOMPARE(a.cell("UR", "UA9", "B21Cw"), QString());
        QCOMPARE(a.cell("Dxcc", "UA9", "B21Cw"), QStringLiteral("wkd"));
        // The sent QSL goes to Dxcc only; the region keeps its name.
        QCOMPARE(a.cell("Dxcc", "UA9", "QslSend"), QStringLiteral("Yes"));
        QCOMPARE(a.cell("UR", "UA0", "QslSend"), QStringLiteral("Asiatic Russia 18/32"));
        QCOMPARE(a.cell("Waz", "18", "B21"), QStringLiteral("wkd"));
    }

    void onlyTheThreeRegionalPrefixesTouchUR_data()
    {
        QTest::addColumn<QString>("dxcc");
        QTest::addColumn<bool>("regional");
        // Only the exact texts UR, UA1 and UA9 are regional. The comparison is case-sensitive, as
        // the "ur" row shows.
        QTest::newRow("UR") << "UR" << true;
        QTest::newRow("UA1") << "UA1" << true;
        QTest::newRow("UA9") << "UA9" << true;
        QTest::newRow("UA2") << "UA2" << false;
        QTest::newRow("ur") << "ur" << false;
        QTest::newRow("DL") << "DL" << false;
    }
    void onlyTheThreeRegionalPrefixesTouchUR()
    {
        QFETCH(QString, dxcc);
        QFETCH(bool, regional);
        Awards a;
        AwardMarks marks(&a.db);
        const int before = a.rows("UR");
        // XX1 has no UR row yet, so a regional entity makes mark() append one; a non-regional
        // entity leaves UR untouched.
        marks.mark(row("XX1", dxcc, "15"), "14", "CW", false);
        QCOMPARE(a.rows("UR"), before + (regional ? 1 : 0));
        QCOMPARE(a.cell("UR", "XX1", "B14"), regional ? QStringLiteral("wkd") : QStringLiteral("<no row>"));
        // Dxcc is marked in every case, creating the entity's row when the fixture has none.
        QCOMPARE(a.cell("Dxcc", dxcc, "B14"), QStringLiteral("wkd"));
    }

    void qslCopyWidths()
    {
        Awards a;
        AwardMarks marks(&a.db);
        const AwardMarks::Qsl qsl{"15.03.2024 via bureau", "eQSL and more"};
        marks.mark(row("UA9", "UA9", "17"), "14", "CW", true, &qsl);
        // The received text keeps only its first 10 characters, and the sent text "eQSL and more"
        // keeps 10 as well: "eQSL and m".
        QCOMPARE(a.cell("Dxcc", "UA9", "QslRcvd"), QStringLiteral("15.03.2024"));
        QCOMPARE(a.cell("Dxcc", "UA9", "QslSend"), QStringLiteral("eQSL and m"));
        QCOMPARE(a.cell("UR", "UA9", "QslRcvd"), QStringLiteral("15.03.2024"));
        // UR keeps its region name in QslSend, so only the received text is copied there.
        QCOMPARE(a.cell("UR", "UA9", "QslSend"), QStringLiteral("Asiatic Russia 17/30"));
        // Empty texts copy nothing.
        const AwardMarks::Qsl empty{"", ""};
        // The cells are already "cfm" and both texts are empty, so there is nothing to write.
        QCOMPARE(marks.mark(row("UA9", "UA9", "17"), "14", "CW", false, &empty), written({}));
        QCOMPARE(a.cell("Dxcc", "UA9", "QslSend"), QStringLiteral("eQSL and m"));
        // The same texts again are held as stored (cut to the width): no write;
        // another date is written.
        QCOMPARE(marks.mark(row("UA9", "UA9", "17"), "14", "CW", true, &qsl), written({}));
        // A new date is copied where the rows keep one: not in Waz.
        const AwardMarks::Qsl later{"16.03.2024", ""};
        // Only the received text changed, so Waz, which keeps no QSL fields, is not written; UR is
        // listed before Dxcc, the order in which they are posted.
        QCOMPARE(marks.mark(row("UA9", "UA9", "17"), "14", "CW", true, &later), written({Which::UR, Which::Dxcc}));
        QCOMPARE(a.cell("UR", "UA9", "QslRcvd"), QStringLiteral("16.03.2024"));
    }

    void bandWithoutCellsStillAddsTheRow()
    {
        Awards a;
        AwardMarks marks(&a.db);
        // Band 144 has no cells, yet the Dxcc row for JA is still appended (3 rows = DL, UA9, JA)
        // with every award cell empty.
        marks.mark(row("JA", "JA", "25"), "144", "SSB", true);
        QCOMPARE(a.rows("Dxcc"), 3);
        const QStringList cells = TableSchemas::awardCells(false);
        for (const QString &c : cells)
            QCOMPARE(a.cell("Dxcc", "JA", c), QString());
    }

    void nothingToMarkCreatesAndChangesNoRow_data()
    {
        QTest::addColumn<bool>("resolved");
        QTest::addColumn<QString>("dxcc");
        QTest::addColumn<QString>("cq");
        QTest::addColumn<int>("wazMarks");
        // Each row gives a zone that matches no Waz row, or no resolved prefix at all; the last
        // column is fetched by no test.
        QTest::newRow("unresolved") << false << "DL" << "14" << 0;
        QTest::newRow("empty DXCC prefix") << true << "" << "14" << 0;
        QTest::newRow("empty zone") << true << "DL" << "" << 0;
        QTest::newRow("unknown zone") << true << "DL" << "41" << 0;
        QTest::newRow("zone not a number") << true << "DL" << "1x" << 0;
    }
    void nothingToMarkCreatesAndChangesNoRow()
    {
        QFETCH(bool, resolved);
        QFETCH(QString, dxcc);
        QFETCH(QString, cq);
        Awards a;
        AwardMarks marks(&a.db);
        // A previous contact leaves the Waz cursor on zone 5: it must not be marked again.
        marks.mark(row("DL", "DL", "5"), "7", "CW", false);
        // std::nullopt stands for a call whose prefix could not be resolved.
        const std::optional<PrefixRow> r = resolved ? std::optional(row("DL", dxcc, cq)) : std::nullopt;
        marks.mark(r, "14", "SSB", true);
        QCOMPARE(a.rows("Dxcc"), 2);
        QCOMPARE(a.rows("UR"), 2);
        QCOMPARE(a.rows("Waz"), 40);
        QCOMPARE(a.cell("Waz", "5", "B14"), QString());
        for (int zone = 1; zone <= 40; ++zone)
            QCOMPARE(a.cell("Waz", QString::number(zone), "B14SSB"), QString());
        // Dxcc is still marked "cfm" when the zone is bad; only an unresolved prefix or an empty
        // DXCC prefix leaves it untouched.
        QCOMPARE(a.cell("Dxcc", "DL", "B14"), resolved && !dxcc.isEmpty() ? QStringLiteral("cfm") : QString());
    }

    void clearingKeepsRowsKeysAndRegionNames()
    {
        Awards a;
        AwardMarks marks(&a.db);
        const AwardMarks::Qsl qsl{"Yes", "Yes"};
        marks.mark(row("UA9", "UA9", "17"), "14", "CW", true, &qsl);
        // The band "Satellite" writes the SatSsb cell.
        marks.mark(row("DL", "DL", "14"), "Satellite", "SSB", false, &qsl);
        // clearAll empties marks and QSL texts but keeps every row and key; the checks below show
        // this for each table.
        marks.clearAll();
        QCOMPARE(a.rows("Dxcc"), 2);
        QCOMPARE(a.rows("UR"), 2);
        QCOMPARE(a.rows("Waz"), 40);
        for (const char *f : {"B14", "B14Cw", "QslRcvd", "QslSend", "Moon"})
            QCOMPARE(a.cell("Dxcc", "UA9", f), QString());
        QCOMPARE(a.cell("Dxcc", "DL", "SatSsb"), QString());
        QCOMPARE(a.cell("UR", "UA9", "B14"), QString());
        QCOMPARE(a.cell("UR", "UA9", "QslRcvd"), QString());
        // UR QslSend holds the region name, which survives clearAll.
        QCOMPARE(a.cell("UR", "UA9", "QslSend"), QStringLiteral("Asiatic Russia 17/30"));
        QCOMPARE(a.cell("Waz", "17", "B14CW"), QString());
    }

    // Another copy of the program writing the award files does not hold up a
    // save whose marks are already there (it would wait, then fail).
    void marksAlreadyThereNeedNoWriteLock()
    {
        Awards a;
        AwardMarks marks(&a.db);
        const PrefixRow dl = row("DL", "DL", "14");
        // The first save must really write, so that the repeat below finds every mark already
        // present.
        QVERIFY(!marks.mark(dl, "14", "CW", false).isEmpty());
        std::vector<sqlite3 *> others;
        for (const char *file : {"Dxcc.db", "Waz.db"}) {
            sqlite3 *other = nullptr;
            QCOMPARE(sqlite3_open(QFile::encodeName(a.dir.filePath(file)).constData(), &other), SQLITE_OK);
            // BEGIN IMMEDIATE takes the write lock on each file, so any later write through
            // `marks` would have to wait for it.
            QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
            others.push_back(other);
        }
        // Every mark is already present, so mark() only reads, neither blocks nor throws, and
        // writes nothing.
        QCOMPARE(marks.mark(dl, "14", "CW", false), written({}));
        // Closing these connections ends their open transactions and releases the locks before the
        // cells are read.
        for (sqlite3 *other : others)
            sqlite3_close(other);
        QCOMPARE(a.cell("Dxcc", "DL", "B14"), QStringLiteral("wkd"));
    }

    // A failing post leaves no cursor in edit and no half-written row.
    void failureLeavesTheTablesUsable()
    {
        Awards a;
        AwardMarks marks(&a.db);
        // Deleting Waz.db under an open program makes the Waz post fail with Db::TableError.
        QVERIFY(QFile::remove(a.dir.filePath("Waz.db")));
        const PrefixRow dl = row("DL", "DL", "14");
        QVERIFY_THROWS_EXCEPTION(Db::TableError, marks.mark(dl, "14", "CW", false));
        // Dxcc is posted before Waz, so its mark survives the Waz failure.
        QCOMPARE(a.cell("Dxcc", "DL", "B14"), QStringLiteral("wkd"));
        // An empty zone skips Waz entirely. This save succeeds only if the failure left no Dxcc
        // cursor stuck in edit.
        marks.mark(row("DL", "DL", ""), "7", "CW", false);
        QCOMPARE(a.cell("Dxcc", "DL", "B7"), QStringLiteral("wkd"));
    }
};

// Needs no widgets, so the test runs on a QCoreApplication without a display.
QTEST_GUILESS_MAIN(TestAwardMarks)
#include "TestAwardMarks.moc"
