// Writing rows: posting, cancelling and deleting, where the cursor stands
// afterwards, value conversions of every field kind, row numbers and keys.

#include "TableFixture.h"

#include <QRandomGenerator>
#include <QtTest>
#include <functional>
#include <map>
#include <memory>
#include <optional>

using namespace TableFixture;

namespace {

// Splits a space-separated Latin-1 string into a list and drops empty pieces, so doubled spaces
// add no empty tags. For example, "A1 B1 E1" gives three tags, which compare directly with what
// walkForward returns.
QStringList tags(const char *spaced) { return QString::fromLatin1(spaced).split(' ', Qt::SkipEmptyParts); }

// Walks from first() in the current index and range until eof and compares each row's text in the
// field. On a match it stops, leaving the cursor on that row for the caller to edit or delete.
// Rows outside an active range are never seen.
bool goTo(Db::Table &table, const QString &field, const QString &value)
{
    for (table.first(); !table.eof(); table.next())
        if (text(table, field) == value)
            return true;
    // On a miss the cursor is left at eof. deletePositions uses this false result after
    // cancelRange to show that the deleted row is gone from the whole table, not only hidden by
    // the range.
    return false;
}

// Lets literal strings such as "x" be repeated in data rows. For example, repeated("x", 20) gives
// the 20-character value expected in a cut LogName.
QString repeated(const QString &unit, int times) { return unit.repeated(times); }

} // namespace

// Each test gets a fresh TempDatabase holding the log, Kinds and Prefix tables, created by init()
// and destroyed by cleanup(). Tests build further cursors on temp->db as they need them.
class TestTableEditing : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> temp;
    // A cursor on the log table, opened by init(). cleanup() resets it before temp, so it never
    // outlives the database whose address it was built with.
    std::unique_ptr<Db::Table> log;

    // Rows tagged r1.. in LogName with the given calls.
    void addCalls(const QStringList &calls)
    {
        // Tags rows by their position in calls, starting at r1. For example, {"A1", "M1"} adds r1
        // with A1 and r2 with M1. The tags keep naming entry order while tests switch to other
        // sort orders.
        for (int i = 0; i < calls.size(); ++i)
            addRow(*log, {{"LogName", QStringLiteral("r%1").arg(i + 1)}, {"LogCall", calls.at(i)}});
    }

    // Closing and opening again makes the next read come from the file rather than from anything
    // the cursor buffered. first() then puts the cursor on the first row of the current order for
    // the checks that follow.
    void reopen(Db::Table &table)
    {
        table.close();
        table.open();
        table.first();
    }

private slots:
    // The three tables start empty in each test, so row ids, counts and LogNom numbers start from
    // a known state.
    void init()
    {
        temp = std::make_unique<TempDatabase>();
        temp->db.createTable(logSchema());
        temp->db.createTable(kindsSchema());
        temp->db.createTable(prefixSchema());
        log = std::make_unique<Db::Table>(&temp->db, "Tarnel");
        log->open();
    }
    // A posted new row is not read back: the buffer must hold exactly what a
    // read of the stored row gives, kind of value included.
    void postedRowEqualsStoredRow()
    {
        // Two cursors on one table: kinds writes each row and other reads it back by row id. This
        // gives the stored row to compare with the buffer that post() left behind.
        Db::Table kinds(&temp->db, "Kinds");
        Db::Table other(&temp->db, "Kinds");
        kinds.open();
        other.open();
        // Three rows: one with every field set, one holding only zeros, and one with nothing set.
        // The zero and empty rows check that a posted zero or empty value keeps the same kind of
        // value a later read gives.
        const QList<Values> rows = {
            {{"Name", "Abé"}, {"Count", "42"}, {"Small", "-7"}, {"Ratio", "2.5"}, {"Day", "29.02.2024"},
             {"Clock", "12:34:56"}, {"Stamp", "01.02.2003 04:05:06"}, {"Note", "memo 中"}, {"Data", "xy"}},
            {{"Ratio", "0"}, {"Count", "0"}},
            {},
        };
        for (const Values &row : rows) {
            addRow(kinds, row);
            QVERIFY(other.moveToRowId(kinds.currentRowId()));
            for (int c = 0; c < kinds.fieldCount(); ++c) {
                // The kind of value is compared before the value itself, so a buffer holding the
                // right value as a different kind still fails.
                QCOMPARE(kinds.value(c).typeId(), other.value(c).typeId());
                QCOMPARE(kinds.value(c), other.value(c));
                QCOMPARE(kinds.field(c).asString(), other.field(c).asString());
            }
        }
        // A date in year 5 checks that the text form pads the year to four digits, "09.01.0005",
        // and that reading the date back gives the same QDate.
        kinds.append();
        kinds.fieldByName("Day").setAsDate(QDate(5, 1, 9));
        kinds.post();
        QCOMPARE(kinds.fieldByName("Day").asString(), QStringLiteral("09.01.0005"));
        QCOMPARE(kinds.fieldByName("Day").asDate(), QDate(5, 1, 9));
    }

    // Neither a look-up's row taken into edit nor an updated row is read
    // again when nothing else wrote the file meanwhile: the buffer must still
    // be the stored row when another cursor did write it.
    void editedRowEqualsStoredRow_data()
    {
        QTest::addColumn<int>("otherWrites"); // 0 never, 1 before edit(), 2 between edit() and post()
        QTest::newRow("alone") << 0;
        QTest::newRow("another cursor before the edit") << 1;
        QTest::newRow("another cursor during the edit") << 2;
    }
    void editedRowEqualsStoredRow()
    {
        QFETCH(int, otherWrites);
        Db::Table kinds(&temp->db, "Kinds");
        Db::Table other(&temp->db, "Kinds");
        kinds.open();
        other.open();
        addRow(kinds, {{"Name", "a"}, {"Count", "1"}, {"Ratio", "2.5"}, {"Day", "29.02.2024"}, {"Data", "xy"}});
        addRow(kinds, {{"Name", "b"}, {"Count", "2"}});
        // Changes Count of row "a" to 7 through the second cursor. A QVERIFY failing inside this
        // lambda only returns from the lambda; the test still reports the failure.
        auto otherWrite = [&] {
            QVERIFY(other.locate("Name", "a"));
            other.edit();
            other.fieldByName("Count").setAsString("7");
            other.post();
        };
        QVERIFY(kinds.locate("Name", "a"));
        if (otherWrites == 1)
            otherWrite();
        kinds.edit();
        if (otherWrites == 2)
            otherWrite();
        // Only Small and Note are set, so Count in kinds' buffer after post shows whether the
        // other cursor's write of 7 was taken in or an older 1 was kept.
        kinds.fieldByName("Small").setAsString("-3");
        kinds.fieldByName("Note").setAsString("edited");
        kinds.post();
        QVERIFY(other.moveToRowId(kinds.currentRowId()));
        // After moving to the row, refresh() makes other read it again, since kinds wrote it after
        // other last stood on it.
        other.refresh();
        // For otherWrites 1 and 2 Count must read 7: the other cursor's write made before edit(),
        // or even between edit() and post(), survives kinds' post of Small and Note.
        QCOMPARE(kinds.fieldByName("Count").asString(), QString::fromLatin1(otherWrites ? "7" : "1"));
        for (int c = 0; c < kinds.fieldCount(); ++c) {
            QCOMPARE(kinds.field(c).asString(), other.field(c).asString());
            QCOMPARE(kinds.value(c).typeId(), other.value(c).typeId());
            QCOMPARE(kinds.value(c), other.value(c));
        }
    }

    // Cursors are dropped before the database they use.
    void cleanup()
    {
        log.reset();
        temp.reset();
    }

    // Calls A1, M1, K1 and Z1. In entry order the new row is fourth and last. By call it sorts as
    // A1, K1, M1, Z1, so r2, which holds M1, follows it.
    void postStandsOnTheRow_data()
    {
        QTest::addColumn<bool>("useInsert");
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("following"); // tag after the new row; "" = it is the last
        QTest::newRow("append, entry order") << false << "" << "";
        QTest::newRow("insert, entry order") << true << "" << "";
        QTest::newRow("append, by call") << false << "ByCall" << "r2";
        QTest::newRow("insert, by call") << true << "ByCall" << "r2";
    }
    void postStandsOnTheRow()
    {
        QFETCH(bool, useInsert);
        QFETCH(QString, order);
        QFETCH(QString, following);
        addCalls({"A1", "M1", "Z1"});
        log->setIndexName(order);
        log->first();
        // Both calls must enter Insert state. Where the posted row lands depends only on the
        // order, not on which call began it.
        useInsert ? log->insert() : log->append();
        QCOMPARE(log->state(), Db::Table::State::Insert);
        log->fieldByName("LogCall").setAsString("K1");
        log->fieldByName("LogName").setAsString("new");
        log->post();
        QCOMPARE(log->state(), Db::Table::State::Browse);
        QCOMPARE(text(*log, "LogName"), "new");
        QCOMPARE(log->recordCount(), 4);
        log->next();
        // On the last row next() sets eof and keeps the cursor on that row, so LogName still reads
        // "new".
        if (following.isEmpty()) {
            QVERIFY(log->eof());
            QCOMPARE(text(*log, "LogName"), "new");
        } else {
            QCOMPARE(text(*log, "LogName"), following);
        }
    }

    // Name is cut to 10 characters. For example, "Привет, мир! Ещё" keeps its first 10 characters,
    // "Привет, ми". Twelve smileys keep 10, which is 20 UTF-16 units, so the width counts code
    // points and never splits a pair. Floats show a comma and accept a point. Dates and times are
    // padded ("5.3.2024" gives "05.03.2024", "7:05" gives "07:05:00"). A date-time given only a
    // date gets midnight.
    void roundTrips_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        const QString smile = QString::fromUtf8("\xF0\x9F\x98\x80"); // one code point, two UTF-16 units
        QTest::newRow("text cut in characters") << "Name" << "Привет, мир! Ещё" << "Привет, ми";
        QTest::newRow("text cut between code points") << "Name" << repeated(smile, 12) << repeated(smile, 10);
        QTest::newRow("text of full width") << "Name" << "exactly10!" << "exactly10!";
        QTest::newRow("empty text") << "Name" << "" << "";
        QTest::newRow("integer") << "Count" << "2147483647" << "2147483647";
        QTest::newRow("negative integer") << "Count" << "-7" << "-7";
        QTest::newRow("small integer top") << "Small" << "32767" << "32767";
        QTest::newRow("small integer bottom") << "Small" << "-32768" << "-32768";
        QTest::newRow("float, comma") << "Ratio" << "50,45" << "50,45";
        QTest::newRow("float, point") << "Ratio" << "50.45" << "50,45";
        QTest::newRow("negative float") << "Ratio" << "-0,5" << "-0,5";
        QTest::newRow("whole float") << "Ratio" << "3" << "3";
        QTest::newRow("empty float") << "Ratio" << "" << "";
        QTest::newRow("leap day") << "Day" << "29.02.2024" << "29.02.2024";
        QTest::newRow("short date") << "Day" << "5.3.2024" << "05.03.2024";
        QTest::newRow("empty date") << "Day" << "" << "";
        QTest::newRow("time") << "Clock" << "23:59:59" << "23:59:59";
        QTest::newRow("time without seconds") << "Clock" << "7:05" << "07:05:00";
        QTest::newRow("midnight") << "Clock" << "00:00:00" << "00:00:00";
        QTest::newRow("date-time") << "Stamp" << "05.03.2024 14:30:15" << "05.03.2024 14:30:15";
        QTest::newRow("date-time, date only") << "Stamp" << "05.03.2024" << "05.03.2024 00:00:00";
        // Forty copies of a line with CR LF make a memo far longer than any text width. It must
        // come back whole, line breaks included.
        const QString memo = repeated("Заметка about the QSO,\r\nline two; ", 40);
        QTest::newRow("memo kept whole") << "Note" << memo << memo;
    }
    // Checks the buffer right after post() and again after reopen. A conversion made only on
    // writing, or only on reading the file, would make one of the two comparisons fail.
    void roundTrips()
    {
        QFETCH(QString, field);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        Db::Table kinds(&temp->db, "Kinds");
        kinds.open();
        kinds.append();
        kinds.fieldByName(field).setAsString(input);
        kinds.post();
        QCOMPARE(text(kinds, field), expected);
        reopen(kinds);
        QCOMPARE(text(kinds, field), expected);
    }

    // Each row sets a valid value first, then one that must be refused. "2024-03-05" is the form
    // dates take in the file, yet it is refused as input. Small stops at 32767 and -32768, so
    // 40000 and -32769 fall outside it. Trailing characters such as "12a" are refused rather than
    // cut off.
    void invalidValues_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("valid");
        QTest::addColumn<QString>("invalid");
        QTest::newRow("31 February") << "Day" << "01.03.2024" << "31.02.2024";
        QTest::newRow("stored date form") << "Day" << "01.03.2024" << "2024-03-05";
        QTest::newRow("letters for a date") << "Day" << "01.03.2024" << "abc";
        QTest::newRow("hour 25") << "Clock" << "10:00:00" << "25:00:00";
        QTest::newRow("minute 60") << "Clock" << "10:00:00" << "12:60";
        QTest::newRow("day 32 in a date-time") << "Stamp" << "05.03.2024 10:00:00" << "32.03.2024 10:00:00";
        QTest::newRow("letters for a float") << "Ratio" << "1,5" << "abc";
        QTest::newRow("float with a tail") << "Ratio" << "1,5" << "1,5x";
        QTest::newRow("letters for an integer") << "Count" << "7" << "abc";
        QTest::newRow("integer with a tail") << "Count" << "7" << "12a";
        QTest::newRow("small integer too big") << "Small" << "5" << "40000";
        QTest::newRow("small integer too small") << "Small" << "5" << "-32769";
    }
    // The refused write must leave the earlier valid value in the buffer and the row in Insert.
    // The post that follows therefore stores exactly one row holding the valid value.
    void invalidValues()
    {
        QFETCH(QString, field);
        QFETCH(QString, valid);
        QFETCH(QString, invalid);
        Db::Table kinds(&temp->db, "Kinds");
        kinds.open();
        kinds.append();
        kinds.fieldByName(field).setAsString(valid);
        const QString shown = text(kinds, field);
        QVERIFY_THROWS_EXCEPTION(Db::TableError, kinds.fieldByName(field).setAsString(invalid));
        QCOMPARE(text(kinds, field), shown);
        QCOMPARE(kinds.state(), Db::Table::State::Insert);
        kinds.post();
        reopen(kinds);
        QCOMPARE(kinds.recordCount(), 1);
        QCOMPARE(text(kinds, field), shown);
    }

    // Typed setters and getters go through the same checks as text. Count takes -40000, but Small
    // refuses 40000 by throwing, just as it refuses the text "40000".
    void typedAccess()
    {
        Db::Table kinds(&temp->db, "Kinds");
        kinds.open();
        kinds.append();
        kinds.fieldByName("Ratio").setAsFloat(-12.375);
        kinds.fieldByName("Count").setAsInteger(-40000);
        kinds.fieldByName("Small").setAsInteger(-3);
        kinds.fieldByName("Day").setAsDate(QDate(2023, 12, 31));
        kinds.fieldByName("Stamp").setAsDateTime(QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        kinds.fieldByName("Clock").setAsString("21:09:08");
        // The throw does not end the insert: the -3 set before stays in Small, and post() stores
        // the row.
        QVERIFY_THROWS_EXCEPTION(Db::TableError, kinds.fieldByName("Small").setAsInteger(40000));
        kinds.post();
        reopen(kinds);
        QCOMPARE(kinds.fieldByName("Ratio").asFloat(), -12.375);
        QCOMPARE(text(kinds, "Ratio"), "-12,375");
        QCOMPARE(kinds.fieldByName("Count").asInteger(), qint64(-40000));
        QCOMPARE(kinds.fieldByName("Small").asInteger(), qint64(-3));
        QCOMPARE(kinds.fieldByName("Day").asDate(), QDate(2023, 12, 31));
        QCOMPARE(text(kinds, "Day"), "31.12.2023");
        QCOMPARE(kinds.fieldByName("Stamp").asDateTime(), QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        QCOMPARE(kinds.fieldByName("Clock").asTime(), QTime(21, 9, 8));

        // Empty values read as zero.
        kinds.append();
        kinds.fieldByName("Name").setAsString("empty");
        kinds.post();
        // The new row is the one under the cursor after post(). Its unset float and integer read
        // as zero, while its unset date reads as an invalid QDate rather than a zero date.
        QCOMPARE(kinds.fieldByName("Ratio").asFloat(), 0.0);
        QCOMPARE(kinds.fieldByName("Count").asInteger(), qint64(0));
        QVERIFY(!kinds.fieldByName("Day").asDate().isValid());
    }

    // Ten thousand bytes from a fixed seed repeat across runs. Byte 17 is forced to zero so that a
    // loader stopping at a zero byte would lose the rest and fail the comparison.
    void blobs()
    {
        QByteArray bytes(10000, '\0');
        QRandomGenerator generator(1160);
        for (auto &byte : bytes)
            byte = char(generator.bounded(256));
        bytes[17] = '\0';
        const QString source = temp->path("picture.bin");
        QVERIFY(writeFile(source, bytes));

        Db::Table kinds(&temp->db, "Kinds");
        kinds.open();
        kinds.append();
        kinds.fieldByName("Name").setAsString("blob");
        kinds.fieldByName("Data").loadFromFile(source);
        // Six bytes with a zero in the middle go into Fixed, which keeps four. The zero byte
        // survives the cut, giving "ab", a zero and "d".
        kinds.fieldByName("Fixed").setAsBytes(QByteArray("ab\0def", 6));
        kinds.post();
        reopen(kinds);
        QCOMPARE(kinds.fieldByName("Data").asBytes(), bytes);
        QCOMPARE(kinds.fieldByName("Fixed").asBytes(), QByteArray("ab\0d", 4)); // cut to its width
        const QString copy = temp->path("copy.bin");
        // saveToFile must write the stored bytes unchanged, as loadFromFile read them.
        kinds.fieldByName("Data").saveToFile(copy);
        QCOMPARE(fileBytes(copy), bytes);

        kinds.edit();
        // Replacing a large blob with three bytes, including zero and 0xff, checks that an edit
        // shrinks the stored value instead of leaving old bytes behind.
        kinds.fieldByName("Data").setAsBytes(QByteArray("\x00\x01\xff", 3));
        kinds.post();
        reopen(kinds);
        QCOMPARE(kinds.fieldByName("Data").asBytes(), QByteArray("\x00\x01\xff", 3));
    }

    // Both file errors must name the file involved. The failed load leaves the row in Insert, so
    // setAsBytes and post() still work afterwards. The failed save leaves the stored value
    // unchanged.
    void blobFileErrorsNameTheFile()
    {
        Db::Table kinds(&temp->db, "Kinds");
        kinds.open();
        kinds.append();
        const auto missing = errorOf([&] { kinds.fieldByName("Data").loadFromFile(temp->path("nowhere.bin")); });
        QVERIFY(missing);
        QVERIFY2(namesFile(*missing, "nowhere.bin"), qPrintable(missing->message()));
        kinds.fieldByName("Data").setAsBytes("xyz");
        kinds.post();
        const QString target = temp->path("no/such/folder/out.bin");
        const auto unwritable = errorOf([&] { kinds.fieldByName("Data").saveToFile(target); });
        QVERIFY(unwritable);
        QVERIFY2(namesFile(*unwritable, "out.bin"), qPrintable(unwritable->message()));
        QCOMPARE(kinds.fieldByName("Data").asBytes(), QByteArray("xyz"));
    }

    // LogNom numbers are checked to rise with each added row. After the highest row is deleted,
    // the next number is still higher, both in the same session and after reopen. So A1, B1, C1,
    // then delete C1 and add D1, then delete D1, reopen and add E1, leaves A1, B1 and E1.
    void autoIncrementNeverReuses()
    {
        QList<qint64> numbers;
        for (const char *call : {"A1", "B1", "C1"}) {
            addRow(*log, {{"LogCall", call}});
            numbers << log->fieldByName("LogNom").asInteger();
        }
        QVERIFY(numbers[0] > 0);
        QVERIFY(numbers[0] < numbers[1] && numbers[1] < numbers[2]);

        // With no index set, last() stands on the most recent row, the one with the highest
        // LogNom.
        log->last();
        log->deleteRecord(); // the highest number
        addRow(*log, {{"LogCall", "D1"}});
        const qint64 afterDelete = log->fieldByName("LogNom").asInteger();
        QVERIFY2(afterDelete > numbers[2], qPrintable(QString::number(afterDelete)));

        log->last();
        log->deleteRecord();
        reopen(*log);
        addRow(*log, {{"LogCall", "E1"}});
        QVERIFY(log->fieldByName("LogNom").asInteger() > afterDelete);
        QCOMPARE(walkForward(*log, "LogCall"), tags("A1 B1 E1"));
    }

    void autoIncrementIsNotWritten_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    // LogNom refuses writes as text and as an integer, in a new row and in an edited one alike.
    // cancel() then drops the pending row, so one row remains with its number unchanged.
    void autoIncrementIsNotWritten()
    {
        QFETCH(bool, newRow);
        addCalls({"A1"});
        const qint64 number = log->fieldByName("LogNom").asInteger();
        newRow ? log->append() : log->edit();
        QVERIFY_THROWS_EXCEPTION(Db::TableError, log->fieldByName("LogNom").setAsString("999"));
        QVERIFY_THROWS_EXCEPTION(Db::TableError, log->fieldByName("LogNom").setAsInteger(999));
        log->cancel();
        QCOMPARE(log->recordCount(), 1);
        log->first();
        QCOMPARE(log->fieldByName("LogNom").asInteger(), number);
    }

    // After a delete the cursor stands on the next row of the order, or on the previous one when
    // the deleted row was last. In a range, only that range counts. For example, range A1 to K1 by
    // call shows r2, r4 and r1; deleting r4 leaves the cursor on r1, and deleting r1 leaves it on
    // r4.
    void deletePositions_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("range"); // low, high; empty = none
        QTest::addColumn<QString>("victim");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QStringList>("remaining");
        // Calls K1 A1 M1 B1 Z1 for r1..r5; by call: r2 r4 r1 r3 r5.
        QTest::newRow("entry order, middle") << "" << QStringList() << "r3" << "r4" << tags("r1 r2 r4 r5");
        QTest::newRow("entry order, first") << "" << QStringList() << "r1" << "r2" << tags("r2 r3 r4 r5");
        QTest::newRow("entry order, last") << "" << QStringList() << "r5" << "r4" << tags("r1 r2 r3 r4");
        QTest::newRow("by call, middle") << "ByCall" << QStringList() << "r1" << "r3" << tags("r2 r4 r3 r5");
        QTest::newRow("by call, first") << "ByCall" << QStringList() << "r2" << "r4" << tags("r4 r1 r3 r5");
        QTest::newRow("by call, last") << "ByCall" << QStringList() << "r5" << "r3" << tags("r2 r4 r1 r3");
        QTest::newRow("range, middle") << "ByCall" << tags("A1 K1") << "r4" << "r1" << tags("r2 r1");
        QTest::newRow("range, its last") << "ByCall" << tags("A1 K1") << "r1" << "r4" << tags("r2 r4");
        QTest::newRow("range, its first") << "ByCall" << tags("B1 M1") << "r4" << "r1" << tags("r1 r3");
    }
    // Checks the cursor's row and the rows visible right after the delete, then drops the range to
    // show that exactly one of the five rows is gone from the table.
    void deletePositions()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, range);
        QFETCH(QString, victim);
        QFETCH(QString, after);
        QFETCH(QStringList, remaining);
        addCalls({"K1", "A1", "M1", "B1", "Z1"});
        log->setIndexName(order);
        if (!range.isEmpty())
            log->setRange(range.at(0), range.at(1));
        QVERIFY(goTo(*log, "LogName", victim));
        log->deleteRecord();
        QCOMPARE(text(*log, "LogName"), after);
        QCOMPARE(log->recordCount(), int(remaining.size()));
        QCOMPARE(walkForward(*log, "LogName"), remaining);
        log->cancelRange();
        // Four rows remain of the five in every case, whatever order or range the delete ran
        // under.
        QCOMPARE(log->recordCount(), 4);
        QVERIFY(!goTo(*log, "LogName", victim));
    }

    void deleteTheOnlyRow_data()
    {
        QTest::addColumn<bool>("inRange");
        QTest::newRow("only row of the table") << false;
        QTest::newRow("only row of a range") << true;
    }
    // Deleting the only visible row must leave an empty cursor: bof and eof are both true and
    // fields read empty. With range M1 to M1 over K1, M1 and Z1, dropping the range shows K1 and
    // Z1 are still there.
    void deleteTheOnlyRow()
    {
        QFETCH(bool, inRange);
        addCalls(inRange ? tags("K1 M1 Z1") : tags("M1"));
        log->setIndexName("ByCall");
        if (inRange)
            log->setRange("M1", "M1");
        else
            log->first();
        log->deleteRecord();
        QVERIFY(log->isEmpty());
        QCOMPARE(log->recordCount(), 0);
        QVERIFY(log->eof() && log->bof());
        QCOMPARE(text(*log, "LogCall"), QString());
        log->cancelRange();
        QCOMPARE(walkForward(*log, "LogCall"), inRange ? tags("K1 Z1") : QStringList());
    }

    // isModified() is false right after edit() and true once a field is written. cancel() restores
    // the empty LogQth on r2. A later post() writes Lviv into r2 only, as the reopened walk shows.
    void editThenCancelOrPost()
    {
        addCalls({"A1", "B1", "C1"});
        QVERIFY(goTo(*log, "LogName", "r2"));
        log->edit();
        QCOMPARE(log->state(), Db::Table::State::Edit);
        QVERIFY(!log->isModified());
        log->fieldByName("LogQth").setAsString("Kyiv");
        QVERIFY(log->isModified());
        log->cancel();
        QCOMPARE(log->state(), Db::Table::State::Browse);
        QCOMPARE(text(*log, "LogName"), "r2");
        QCOMPARE(text(*log, "LogQth"), QString());

        log->edit();
        log->fieldByName("LogQth").setAsString("Lviv");
        log->post();
        QCOMPARE(text(*log, "LogName"), "r2");
        reopen(*log);
        QCOMPARE(walkForward(*log, "LogQth"), QStringList({"", "Lviv", ""}));
        QCOMPARE(log->recordCount(), 3);
    }

    // Changing the key from A1 to N1 moves the row in the ByCall order to between M1 and Z1. The
    // cursor goes with it and stays on r1, so next() reaches r3 (Z1), not r2.
    void editedKeyMovesTheRow()
    {
        addCalls({"A1", "M1", "Z1"});
        log->setIndexName("ByCall");
        log->first();
        log->edit();
        log->fieldByName("LogCall").setAsString("N1");
        log->post();
        QCOMPARE(text(*log, "LogName"), "r1"); // the cursor moved with its row
        log->next();
        QCOMPARE(text(*log, "LogName"), "r3");
        QCOMPARE(walkForward(*log, "LogCall"), tags("M1 N1 Z1"));
    }

    // On an empty table edit() enters Insert rather than Edit, so the post adds the first row.
    void editOfAnEmptyTableInserts()
    {
        log->edit();
        QCOMPARE(log->state(), Db::Table::State::Insert);
        log->fieldByName("LogCall").setAsString("UT0AA");
        log->post();
        QCOMPARE(log->recordCount(), 1);
        QCOMPARE(text(*log, "LogCall"), "UT0AA");
    }

    // Eight rows: each of the four moves, once with an appended row pending and once with an
    // edited one.
    void movingPostsThePendingRow_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::addColumn<QString>("move");
        for (bool added : {false, true})
            for (const char *move : {"first", "last", "next", "prior"})
                QTest::addRow("%s, %s", added ? "appended" : "edited", move) << added << move;
    }
    // Any move with a row pending posts it first: the state returns to Browse, the count grows
    // only for an appended row, and LogQth "moved" is in the file after reopen. moves.at() throws
    // for a move name the map lacks, instead of inserting an empty function.
    void movingPostsThePendingRow()
    {
        QFETCH(bool, newRow);
        QFETCH(QString, move);
        addCalls({"A1", "B1", "C1"});
        QVERIFY(goTo(*log, "LogName", "r2"));
        if (newRow) {
            log->append();
            log->fieldByName("LogName").setAsString("r4");
        } else {
            log->edit();
        }
        log->fieldByName("LogQth").setAsString("moved");
        const std::map<QString, std::function<void()>> moves = {
            {"first", [&] { log->first(); }},
            {"last", [&] { log->last(); }},
            {"next", [&] { log->next(); }},
            {"prior", [&] { log->prior(); }},
        };
        moves.at(move)();
        QCOMPARE(log->state(), Db::Table::State::Browse);
        QCOMPARE(log->recordCount(), newRow ? 4 : 3);
        reopen(*log);
        QVERIFY(log->locate("LogName", newRow ? "r4" : "r2"));
        QCOMPARE(text(*log, "LogQth"), "moved");
    }

    // In Browse both setAsString and clear() throw. Neither switches the cursor into Edit nor
    // changes the buffer or the file.
    void writingNeedsEditMode()
    {
        addCalls({"A1"});
        QVERIFY_THROWS_EXCEPTION(Db::TableError, log->fieldByName("LogCall").setAsString("B1"));
        QVERIFY_THROWS_EXCEPTION(Db::TableError, log->fieldByName("LogCall").clear());
        QCOMPARE(log->state(), Db::Table::State::Browse);
        QCOMPARE(text(*log, "LogCall"), "A1");
        reopen(*log);
        QCOMPARE(text(*log, "LogCall"), "A1");
    }

    void keyViolation_data()
    {
        QTest::addColumn<bool>("newRow");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    // The second prefix UA must be refused with a KeyViolation naming Prefix.db, whether it comes
    // from a new row or from editing DL. The KeyViolation handler comes first; any other
    // TableError reaching the second handler fails the test. After cancel the file still holds DL
    // and UA with their countries.
    void keyViolation()
    {
        QFETCH(bool, newRow);
        Db::Table prefixes(&temp->db, "Prefix");
        prefixes.open();
        addRow(prefixes, {{"Prefix", "UA"}, {"Country", "European Russia"}});
        addRow(prefixes, {{"Prefix", "DL"}, {"Country", "Germany"}});
        if (newRow) {
            prefixes.append();
            prefixes.fieldByName("Country").setAsString("Twin");
        } else {
            QVERIFY(prefixes.locate("Prefix", "DL"));
            prefixes.edit();
        }
        prefixes.fieldByName("Prefix").setAsString("UA");
        try {
            prefixes.post();
            QFAIL("a second key UA was posted");
        } catch (const Db::KeyViolation &error) {
            QVERIFY2(namesFile(error, "Prefix.db"), qPrintable(error.message()));
        } catch (const Db::TableError &error) {
            QFAIL(qPrintable("not a KeyViolation: " + error.message()));
        }
        // The row is still being edited, so it can be corrected.
        QCOMPARE(prefixes.state(), newRow ? Db::Table::State::Insert : Db::Table::State::Edit);
        prefixes.cancel();
        reopen(prefixes);
        QCOMPARE(walkForward(prefixes, "Prefix"), tags("DL UA"));
        QCOMPARE(walkForward(prefixes, "Country"), QStringList({"Germany", "European Russia"}));
    }

    // After the refused post the row is still in Insert, so changing its key to UA9 and posting
    // again succeeds. UA sorts before UA9.
    void keyViolationCanBeCorrected()
    {
        Db::Table prefixes(&temp->db, "Prefix");
        prefixes.open();
        addRow(prefixes, {{"Prefix", "UA"}});
        prefixes.append();
        prefixes.fieldByName("Prefix").setAsString("UA");
        QVERIFY_THROWS_EXCEPTION(Db::KeyViolation, prefixes.post());
        prefixes.fieldByName("Prefix").setAsString("UA9");
        prefixes.post();
        reopen(prefixes);
        QCOMPARE(walkForward(prefixes, "Prefix"), tags("UA UA9"));
    }

    // Walk operations: one field written on many rows by row id, and the rows
    // another table shows copied in (one statement, or row by row inside a
    // walk's transaction or into narrower fields). Rows end as "call|name|date"
    // in entry order; -1 for an operation that fails and changes nothing.
    void batchWalks_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("rows");
        // Rows r1 to r3 as "call|name|date". Copied rows come in the range's call order, with the
        // name's digit showing each row's place in the source.
        const QStringList before{"A1|r1|", "M1|r2|", "Z1|r3|"};
        const QStringList copied{"DL1AB|s2|", "G4XYZ|s3|06.01.2024", "K1LONGCALL|s1|05.01.2024"};
        // Writes r3 "new", skips id 99 (no such row) and cuts thirty x's to twenty on r1. The
        // result is 2 rows written.
        QTest::newRow("write names") << "write" << 2
                                     << QStringList{"A1|" + repeated("x", 20) + "|", "M1|r2|", "Z1|new|"};
        // The invalid date on r1 fails the whole write, so r3's valid date written just before is
        // not kept either.
        QTest::newRow("write an invalid date") << "write date" << -1 << before;
        // Three writes touch two rows: r3 first gets "first" and then "new", and "new" stays. The
        // result is 2.
        QTest::newRow("write out of order, a row twice: the last value stays")
            << "write twice" << 2 << QStringList{"A1|a|", "M1|r2|", "Z1|new|"};
        QTest::newRow("copy in one statement") << "copy" << 3 << before + copied;
        QTest::newRow("copy inside a walk") << "copy nested" << 3 << before + copied;
        // Into the copy of the schema with field 1 cut to width 4, the calls keep four characters
        // each.
        QTest::newRow("copy into narrower fields")
            << "copy narrow" << 3 << QStringList{"DL1A|s2|", "G4XY|s3|06.01.2024", "K1LO|s1|05.01.2024"};
        // The tick throws on its second call, and the rows copied so far are not kept.
        QTest::newRow("copy stopped by its tick") << "copy stopped" << -1 << before;
        // A log from elsewhere: a text field is one line, a memo keeps its lines and tabs.
        QStringList blanked = before + copied;
        // The text field becomes one line: each of the three control characters in s2's name
        // becomes a space, giving "s 2  ".
        blanked[3] = "DL1AB|s 2  |";
        QTest::newRow("copy of control characters") << "copy controls" << 3 << blanked;
        QTest::newRow("copy of line separators and bidirectional controls") << "copy separators" << 3 << blanked;
    }
    void batchWalks()
    {
        QFETCH(QString, mode);
        QFETCH(int, result);
        QFETCH(QStringList, rows);
        addCalls({"A1", "M1", "Z1"});
        // The test takes rows r1 to r3 of the fresh table to have row ids 1 to 3.
        const QList<qint64> ids{1, 2, 3};
        TempDatabase other;
        Db::TableSchema narrow = logSchema();
        // Only the "copy narrow" mode uses this schema, in a separate database.
        narrow.fields[1].width = 4;
        other.db.createTable(mode == "copy narrow" ? narrow : logSchema());
        Db::Table target(&other.db, "Tarnel");
        target.open();
        Db::Table &into = mode == "copy narrow" ? target : *log;
        // A second cursor parked on r3 and never refreshed. It shows whether a successful write is
        // seen through another cursor and a failed one is not.
        Db::Table watcher(&temp->db, "Tarnel");
        watcher.open();
        watcher.last(); // stands on r3
        int done = -1;
        std::optional<Db::TableError> error;
        if (mode.startsWith("write")) {
            const QString field = mode == "write date" ? "LogDate" : "LogName";
            const QString good = mode == "write date" ? "01.01.2024" : "new";
            const QString bad = mode == "write date" ? "31.02.2024" : repeated("x", 30);
            using Rows = std::vector<std::pair<qint64, QString>>;
            const Rows written = mode == "write twice" ? Rows{{ids[2], "first"}, {ids[0], "a"}, {ids[2], good}}
                                                       : Rows{{ids[2], good}, {99, "gone"}, {ids[0], bad}};
            error = errorOf([&] { done = log->writeTexts(field, written); });
            // A successful write shows the good value on r3. A failed one leaves that field empty,
            // as it was before.
            QCOMPARE(text(watcher, field), error ? QString() : good);
        } else {
            TempDatabase from;
            from.db.createTable(logSchema());
            Db::Table source(&from.db, "Tarnel");
            source.open();
            addRow(source, {{"LogCall", "K1LONGCALL"}, {"LogName", "s1"}, {"LogDate", "05.01.2024"}});
            addRow(source, {{"LogCall", "DL1AB"}, {"LogName", "s2"}});
            addRow(source, {{"LogCall", "G4XYZ"}, {"LogName", "s3"}, {"LogDate", "06.01.2024"}});
            // ZZ9 sorts after the range's upper end, so it is never copied.
            addRow(source, {{"LogCall", "ZZ9"}, {"LogName", "outside the range"}});
            if (mode == "copy controls")
                QCOMPARE(sqliteRows(source.filePath(), "UPDATE Tarnel SET LogName = 's' || char(9) || '2' || char(0)"
                                                       " || char(127), LogNotepad = 'a' || char(13) || char(10)"
                                                       " || char(9) || char(27) || char(31) || 'b' WHERE LogCall = 'DL1AB'"),
                         QStringList());
            if (mode == "copy separators")
                QCOMPARE(sqliteRows(source.filePath(), "UPDATE Tarnel SET LogName = 's' || char(8232) || '2' || char(133)"
                                                       " || char(8238), LogNotepad = 'a' || char(13) || char(10)"
                                                       " || char(8233) || char(8294) || 'b' WHERE LogCall = 'DL1AB'"),
                         QStringList());
            source.setIndexName("ByCall");
            // By call the range covers DL1AB, G4XYZ and K1LONGCALL, in that order, which is the
            // order they are appended.
            source.setRange("DL1AB", "K1LONGCALL");
            int ticks = 0;
            const auto tick = [&] {
                // The tick is called once per copied row, so a full copy ticks 3 times. The
                // stopped copy throws on the second tick and ticks no more.
                if (++ticks == 2 && mode == "copy stopped")
                    throw Db::TableError("stopped");
            };
            const QStringList fields{"LogCall", "LogName", "LogDate", "LogNotepad"};
            error = errorOf([&] {
                // Copying inside an open walk transaction must give the same rows as copying in
                // one statement, and the outer commit keeps them.
                if (mode == "copy nested") {
                    Db::TableTransaction walk(into);
                    done = into.appendCopies(source, fields, tick);
                    walk.commit();
                } else {
                    done = into.appendCopies(source, fields, tick);
                }
            });
            QCOMPARE(ticks, mode == "copy stopped" ? 2 : 3);
            if (!error) {
                // After the copy the cursor stands on the last appended row. Its LogNom equals the
                // row count: 6 after the log's own 3 rows, or 3 in the narrow table.
                QCOMPARE(text(into, "LogCall"), rows.last().section('|', 0, 0));
                QCOMPARE(text(into, "LogNom"), QString::number(rows.size()));
            }
        }
        QCOMPARE(error.has_value(), result < 0);
        if (!error)
            QCOMPARE(done, result);
        QStringList stored;
        for (into.first(); !into.eof(); into.next())
            stored << text(into, "LogCall") + '|' + text(into, "LogName") + '|' + text(into, "LogDate");
        QCOMPARE(stored, rows);
        QCOMPARE(into.recordCount(), rows.size());
        if (mode == "copy controls" || mode == "copy separators")
            QCOMPARE(sqliteRows(into.filePath(), "SELECT LogNotepad FROM Tarnel WHERE LogCall = 'DL1AB'"),
                     QStringList{mode == "copy controls" ? "a\r\n\t  b" : "a\r\n  b"});
        // Neither written nor copied rows may hold SQL NULL in LogDate or LogQth, even where no
        // value was given.
        QCOMPARE(sqliteRows(into.filePath(), "SELECT count(*) FROM Tarnel WHERE LogDate IS NULL OR LogQth IS NULL"),
                 QStringList{"0"});
    }
};

QTEST_GUILESS_MAIN(TestTableEditing)
#include "TestTableEditing.moc"
