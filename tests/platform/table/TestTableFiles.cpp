// Table files on disk: finding them by name, refusing what is not a table of
// ours without damaging it, the plain SQLite form of the rows, transactions,
// and what survives a killed process.

#include "TableFixture.h"
#include "../../core/FileSizeLimit.h"
#include "platform/table/FileCheck.h"
#include "platform/table/TableFile.h"

#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QtTest>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <memory>

#ifndef TABLE_CHILD
#error "TABLE_CHILD must name the table_child helper"
#endif

using namespace TableFixture;

namespace {

QByteArray randomBytes(int size, quint32 seed)
{
    QByteArray bytes(size, '\0');
    QRandomGenerator generator(seed);
    for (auto &byte : bytes)
        byte = char(generator.bounded(256));
    return bytes;
}

// A file made by plain SQLite, with a table named like the log but none of
// the engine's own description.
QByteArray foreignSqliteFile(const QString &path)
{
    sqlite3 *handle = nullptr;
    sqlite3_open(QFile::encodeName(path).constData(), &handle);
    sqlite3_exec(handle,
                 "CREATE TABLE Tarnel (LogCall TEXT, LogDate TEXT);"
                 "INSERT INTO Tarnel VALUES ('UR5AAA', '2024-03-05');",
                 nullptr, nullptr, nullptr);
    sqlite3_close(handle);
    const QByteArray bytes = fileBytes(path);
    QFile::remove(path);
    return bytes;
}

// A real log file whose pages after the header are overwritten.
QByteArray damagedTableFile(const QString &path)
{
    {
        // The schema lives only in this block, before the file's bytes are read.
        Db::TableSchema schema = logSchema();
        Db::createTableFile(path, schema);
    }
    QByteArray bytes = fileBytes(path);
    QFile::remove(path);
    // A file under 200 bytes gives empty bytes, which fails notATable's non-empty check instead of
    // being damaged at a wrong offset.
    if (bytes.size() < 200)
        return {};
    // Everything after the first 100 bytes, the size of SQLite's file header, becomes random
    // bytes. The header still says SQLite, but no page can be read.
    const QByteArray garbage = randomBytes(int(bytes.size()) - 100, 7);
    bytes.replace(100, garbage.size(), garbage);
    return bytes;
}

int countRows(const QString &directory, const QString &tableName = "Tarnel")
{
    // A Database and Table of its own read the file afresh, so the count does not come from any
    // cursor the test still holds.
    Db::Database db;
    db.setDirectory(directory);
    Db::Table table(&db, tableName);
    table.open();
    return table.recordCount();
}

} // namespace

class TestTableFiles : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDatabase> temp;

private slots:
    // Each test gets an empty temporary directory as its database.
    void init() { temp = std::make_unique<TempDatabase>(); }
    void cleanup() { temp.reset(); }

    // ".db" is added only when the name has no such extension. A name that already ends in ".DB"
    // or ".db" keeps its own case.
    void tableFileNames_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("plain name") << "Tarnel" << "Tarnel.db";
        QTest::newRow("extension kept") << "Cbook2.DB" << "Cbook2.DB";
        QTest::newRow("own extension") << "Pict.db" << "Pict.db";
    }
    void tableFileNames()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, fileName);
        QCOMPARE(Db::tableFileName(tableName), fileName);
    }

    void filesMatchedWhateverTheirCase_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("tableName");
        QTest::newRow("lower-case file") << "tarnel.db" << "Tarnel";
        QTest::newRow("upper-case file") << "TARNEL.DB" << "Tarnel";
        QTest::newRow("lower-case name") << "Tarnel.db" << "tarnel";
        QTest::newRow("name with extension") << "Cbook2.DB" << "Cbook2.DB";
        QTest::newRow("name with extension, other case") << "Cbook2.DB" << "cbook2.db";
        QTest::newRow("file in lower case, name with extension") << "cbook2.db" << "Cbook2.DB";
    }
    void filesMatchedWhateverTheirCase()
    {
        QFETCH(QString, onDisk);
        QFETCH(QString, tableName);
        Db::TableSchema schema = logSchema();
        // The table's name inside the file follows the file name on disk, so only the case differs
        // from the name asked for.
        schema.name = QFileInfo(onDisk).completeBaseName();
        Db::createTableFile(temp->path(onDisk), schema);

        QCOMPARE(Db::findFileCaseInsensitive(temp->dir.path(), Db::tableFileName(tableName)), temp->path(onDisk));
        QCOMPARE(QFileInfo(temp->db.resolveTableFile(tableName)).fileName(), onDisk);
        {
            Db::Table table(&temp->db, tableName);
            table.open();
            QCOMPARE(QFileInfo(table.filePath()).fileName(), onDisk);
            addRow(table, {{"LogCall", "UR5AAA"}});
        }
        // Written into that file; no second file beside it.
        QCOMPARE(temp->fileNames(), QStringList{onDisk});
        QCOMPARE(countRows(temp->dir.path(), tableName), 1);
    }

    void missingTable_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("fileName");
        QTest::newRow("log") << "Tarnel" << "Tarnel.db";
        QTest::newRow("callbook") << "Cbook2.DB" << "Cbook2.DB";
    }
    // Opening a table with no file must fail, name the expected file, leave the cursor inactive
    // and create nothing. The Prefix table already there must not be taken in its place.
    void missingTable()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, fileName);
        temp->db.createTable(prefixSchema()); // another table does not stand in
        Db::Table table(&temp->db, tableName);
        const auto error = errorOf([&] { table.open(); });
        QVERIFY2(error, "opened a table that does not exist");
        QVERIFY2(namesFile(*error, fileName), qPrintable(error->message()));
        QVERIFY(!table.isActive());
        QCOMPARE(temp->fileNames(), QStringList{"Prefix.db"});
    }

    void notATable_data()
    {
        QTest::addColumn<QString>("kind");
        for (const char *kind :
             {"random bytes", "text", "empty file", "foreign SQLite file", "damaged table", "link to a FIFO"})
            QTest::newRow(kind) << kind;
    }
    void notATable()
    {
        QFETCH(QString, kind);
        const QString path = temp->path("Tarnel.db");
        QByteArray bytes;
        if (kind == "random bytes")
            bytes = randomBytes(8192, 1160);
        else if (kind == "text")
            bytes = QByteArray("LogCall;LogDate\r\nUR5AAA;05.03.2024\r\n").repeated(50);
        else if (kind == "foreign SQLite file")
            bytes = foreignSqliteFile(path);
        else if (kind == "damaged table")
            bytes = damagedTableFile(path);
        // Only the empty file and the FIFO link may have empty bytes; for every other kind an
        // empty result means the file could not be built.
        QVERIFY(kind == "empty file" || kind == "link to a FIFO" || !bytes.isEmpty());
        if (kind == "link to a FIFO") {
            // Opening it for reading would wait for a writer forever.
            const QString fifo = temp->path("pipe");
            QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
            // A link named as the table points at the FIFO, so the table must be refused without
            // being opened for reading.
            QVERIFY(QFile::link(fifo, path));
        } else {
            QVERIFY(writeFile(path, bytes));
        }

        Db::Table table(&temp->db, "Tarnel");
        // first() is inside the checked call, so a file that opens but fails on its first read
        // still counts as refused.
        const auto error = errorOf([&] {
            table.open();
            table.first();
        });
        QVERIFY2(error, "opened a file that is not a table of ours");
        QVERIFY2(namesFile(*error, "Tarnel.db"), qPrintable(error->message()));
        QVERIFY(!table.isActive());
        // The refused file must still hold its exact bytes. The FIFO is not read back, since
        // reading it would block.
        if (kind != "link to a FIFO")
            QCOMPARE(fileBytes(path), bytes);
    }

    // Files that carry our description but not the layout asked for, or a
    // description that contradicts the table inside: each is refused by name,
    // unchanged, and never crashes the program.
    void layoutChecked_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same layout") << "same" << true;
        QTest::newRow("older version") << "older" << false;
        QTest::newRow("newer version") << "newer" << false;
        QTest::newRow("another table of the same version") << "foreign" << false;
        QTest::newRow("index naming a missing field") << "index" << false;
        QTest::newRow("field without a column") << "column" << false;
    }
    // Layout versions one below and one above the required one are both refused, as is a table of
    // the same version with other fields. The last two kinds tamper with the stored description
    // (_indexes, _fields) so that it no longer matches the table. The bytes are taken after
    // tampering, so a refused open must leave them exactly as they are.
    void layoutChecked()
    {
        QFETCH(QString, kind);
        QFETCH(bool, opens);
        Db::TableSchema stored = logSchema();
        if (kind == "older")
            stored.layoutVersion = 0;
        else if (kind == "newer")
            stored.layoutVersion += 1;
        else if (kind == "foreign")
            stored = Db::TableSchema{"Tarnel", stored.layoutVersion, {{"Prefix", Db::FieldType::Text, 5}}, {}};
        temp->db.createTable(stored);
        const QString path = temp->path("Tarnel.db");
        const char *tamper = kind == "index"    ? "UPDATE _indexes SET fields = 'LogCall,Nowhere' WHERE name = 'ByCall'"
                             : kind == "column" ? "INSERT INTO _fields VALUES (99, 'LogGhost', 'text', 10)"
                                                : nullptr;
        if (tamper) {
            sqlite3 *handle = nullptr;
            sqlite3_open(QFile::encodeName(path).constData(), &handle);
            QCOMPARE(sqlite3_exec(handle, tamper, nullptr, nullptr, nullptr), SQLITE_OK);
            sqlite3_close(handle);
        }
        const QByteArray bytes = fileBytes(path);
        Db::Table table(&temp->db, "Tarnel");
        // The layout asked for is the log's. Only the "same" file may open against it.
        table.setRequiredSchema(logSchema());
        const auto error = errorOf([&] { table.open(); });
        QCOMPARE(table.isActive(), opens);
        if (!opens) {
            QVERIFY2(error, "a file of another layout was opened");
            QVERIFY2(namesFile(*error, "Tarnel.db"), qPrintable(error->message()));
            QCOMPARE(fileBytes(path), bytes);
        }
    }

    // Everything is read from the file's own description rather than from the schema used to
    // create it: 20 fields, LogTxRst at position 11, LogBand 6 wide, and ByCall over call, date
    // and time.
    void schemaTravelsWithTheFile()
    {
        temp->db.createTable(logSchema());
        Db::Table table(&temp->db, "Tarnel");
        table.open();
        const Db::TableSchema &schema = table.schema();
        QCOMPARE(schema.fields.size(), logSchema().fields.size());
        QCOMPARE(schema.field("LogQth")->width, 25);
        QCOMPARE(schema.field("LogDate")->type, Db::FieldType::Date);
        QCOMPARE(schema.fieldIndex("LogTxRst"), 11);
        QVERIFY(schema.index("ByCall"));
        QCOMPARE(schema.index("ByCall")->fields, QStringList({"LogCall", "LogDate", "LogTime"}));
        QCOMPARE(table.fieldCount(), 20);
        QCOMPARE(table.field(5).name(), "LogTime");
        QCOMPARE(table.fieldByName("LogBand").size(), 6);
    }

    // The block closes the cursor before the bytes are taken. A second create of the same table
    // must fail, name the file and leave those bytes untouched.
    void createRefusesAnExistingFile()
    {
        temp->db.createTable(logSchema());
        {
            Db::Table table(&temp->db, "Tarnel");
            table.open();
            addRow(table, {{"LogCall", "UR5AAA"}});
        }
        const QByteArray bytes = fileBytes(temp->path("Tarnel.db"));
        const auto again = errorOf([&] { temp->db.createTable(logSchema()); });
        QVERIFY2(again, "created a table over an existing one");
        QVERIFY2(namesFile(*again, "Tarnel.db"), qPrintable(again->message()));
        QCOMPARE(fileBytes(temp->path("Tarnel.db")), bytes);
    }

    // Creating TARNEL is refused because of the existing Tarnel.db, and the error names the file
    // already there.
    void createMatchesNamesWhateverTheirCase()
    {
        temp->db.createTable(logSchema());
        // A second "tarnel.db" beside "Tarnel.db" would leave the log's name ambiguous.
        Db::TableSchema schema = logSchema();
        schema.name = "TARNEL";
        const auto error = errorOf([&] { temp->db.createTable(schema); });
        QVERIFY2(error, "created TARNEL.db beside Tarnel.db");
        QVERIFY2(namesFile(*error, "Tarnel.db"), qPrintable(error->message()));
        QCOMPARE(temp->fileNames(), QStringList{"Tarnel.db"});
    }

    // Creation in a directory that does not exist fails, names the file and leaves nothing behind.
    void failedCreationLeavesNoFile()
    {
        const QString path = temp->path("missing/Tarnel.db");
        const auto error = errorOf([&] { Db::createTableFile(path, logSchema()); });
        QVERIFY(error);
        QVERIFY2(namesFile(*error, "Tarnel.db"), qPrintable(error->message()));
        QVERIFY(!QFileInfo::exists(path));
        QVERIFY(temp->fileNames().isEmpty());
    }

    // Shows what plain SQLite reads from the stored rows. Columns follow the schema order, dates
    // are stored as year-month-day and times as hours:minutes:seconds. "Satellite" is cut to
    // LogBand's 6 characters, and the Cyrillic memo comes back unchanged.
    void rowsReadableByPlainSqlite()
    {
        temp->db.createTable(logSchema());
        temp->db.createTable(kindsSchema());
        {
            Db::Table log(&temp->db, "Tarnel");
            log.open();
            addRow(log, {{"LogCall", "UR5AAA"}, {"LogDate", "05.03.2024"}, {"LogTime", "07:05:09"},
                         {"LogBand", "Satellite"}, {"LogNotepad", "Заметка"}});
            Db::Table kinds(&temp->db, "Kinds");
            kinds.open();
            addRow(kinds, {{"Stamp", "05.03.2024 14:30:15"}, {"Ratio", "50,45"}, {"Count", "12"},
                           {"Day", "29.02.2024"}});
        }
        const QString logFile = temp->path("Tarnel.db");
        QStringList columns;
        for (const auto &def : logSchema().fields)
            columns << def.name;
        QCOMPARE(sqliteRows(logFile, "SELECT name FROM pragma_table_info('Tarnel') ORDER BY cid"), columns);
        QCOMPARE(sqliteRows(logFile, "SELECT LogCall, LogDate, LogTime, LogBand, LogNotepad FROM Tarnel"),
                 QStringList{"UR5AAA|2024-03-05|07:05:09|Satell|Заметка"});

        // Empty texts are '' so ranges and orders treat them alike.
        QStringList nullChecks;
        for (const auto &def : logSchema().fields)
            if (def.type == Db::FieldType::Text || def.type == Db::FieldType::Memo)
                nullChecks << def.name + " IS NULL";
        QCOMPARE(sqliteRows(logFile, "SELECT count(*) FROM Tarnel WHERE " + nullChecks.join(" OR ")),
                 QStringList{"0"});
        // The unset LogQth is an empty text value of length 0, not NULL.
        QCOMPARE(sqliteRows(logFile, "SELECT typeof(LogQth), length(LogQth) FROM Tarnel"), QStringList{"text|0"});

        // Arithmetic in SQL gives 5045.0 and 13 from the ratio and count, and the date-time and
        // date show the same stored forms as the log's.
        QCOMPARE(sqliteRows(temp->path("Kinds.db"), "SELECT Stamp, Day, Ratio * 100, Count + 1 FROM Kinds"),
                 QStringList{"2024-03-05 14:30:15|2024-02-29|5045.0|13"});
    }

    // Two sort orders on the same keys share one index in the file (every
    // post writes it once), and each still sorts as its name says.
    void sortOrdersWithEqualKeysShareOneIndex()
    {
        // ByCDT names the same three fields as ByCall. The query then finds exactly one SQLite
        // index over those columns, and ByCDT still sorts UR5A before UR5B.
        Db::TableSchema schema = logSchema();
        schema.indexes << index("ByCDT", {"LogCall", "LogDate", "LogTime"});
        temp->db.createTable(schema);
        const QString file = temp->path("Tarnel.db");
        QCOMPARE(sqliteRows(file, "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND tbl_name = 'Tarnel' "
                                  "AND sql LIKE '%\"LogCall\", \"LogDate\", \"LogTime\"%'"),
                 QStringList{"1"});
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        addRow(log, {{"LogCall", "UR5B"}});
        addRow(log, {{"LogCall", "UR5A"}});
        log.setIndexName("ByCDT");
        log.first();
        QCOMPARE(text(log, "LogCall"), QString("UR5A"));
    }

    // Another program (here a second connection) posts a row: counts and a
    // refreshed cursor see it, as they see this program's own posts.
    void anotherConnectionsPostSeenAfterRefresh()
    {
        temp->db.createTable(logSchema());
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        addRow(log, {{"LogCall", "UR5AAA"}, {"LogDate", "05.03.2024"}});
        QCOMPARE(log.recordCount(), 1);
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(temp->path("Tarnel.db")).constData(), &other);
        // The other connection writes the date in the stored form, as plain SQLite would.
        QCOMPARE(sqlite3_exec(other, "INSERT INTO Tarnel (LogCall, LogDate) VALUES ('DL4BDF', '2024-03-06')", nullptr,
                              nullptr, nullptr),
                 SQLITE_OK);
        sqlite3_close(other);
        // After refresh() the count includes the other connection's row, and with no index set
        // last() stands on it.
        log.refresh();
        QCOMPARE(log.recordCount(), 2);
        log.last();
        QCOMPARE(log.fieldByName("LogCall").asString(), QString("DL4BDF"));
    }

    // A file another program holds for writing: the post waits, then says who
    // holds it, and nothing is written.
    void heldByAnotherProgram()
    {
        temp->db.createTable(logSchema());
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(temp->path("Tarnel.db")).constData(), &other);
        // BEGIN IMMEDIATE takes the write lock on the second connection, so this program's post
        // has to wait and then fail.
        QCOMPARE(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        const auto error = errorOf([&] { addRow(log, {{"LogCall", "UR5AAA"}}); });
        // The other connection rolls back and closes before the first check, so a failing check
        // cannot leave the lock held.
        sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(other);
        QVERIFY(error);
        QCOMPARE(error->message(), temp->path("Tarnel.db") +
                                       " is held by another program (for instance a second copy of this one): "
                                       "nothing was written");
        // The failed post leaves the row pending, and cancel() drops it. The count of 0 shows
        // nothing reached the file.
        log.cancel(); // as a failed save does
        QCOMPARE(log.recordCount(), 0);
    }

    // A failed write names the system's reason, also where SQLite kept no
    // error number for it (a disk the kernel made read-only under the log).
    void failedWriteNamesTheSystemsReason_data()
    {
        QTest::addColumn<int>("systemError");
        QTest::addColumn<bool>("readOnlyDisk");
        QTest::addColumn<QString>("reason");
        QTest::newRow("number kept") << int(ENOSPC) << false << QString::fromLocal8Bit(std::strerror(ENOSPC));
        QTest::newRow("number lost, disk read-only") << 0 << true << QString::fromLocal8Bit(std::strerror(EROFS));
        QTest::newRow("number kept, disk read-only") << int(EIO) << true << QString::fromLocal8Bit(std::strerror(EIO));
        QTest::newRow("nothing known") << 0 << false << "disk I/O error";
    }
    // A kept error number wins, even on a read-only disk. With the number lost, a read-only disk
    // gives EROFS's text. With neither known, the library's own message is kept.
    void failedWriteNamesTheSystemsReason()
    {
        QFETCH(int, systemError);
        QFETCH(bool, readOnlyDisk);
        QFETCH(QString, reason);
        QCOMPARE(Db::systemReason(systemError, readOnlyDisk, "disk I/O error"), reason);
    }

    // The error number a failed write of the log of changes left is named,
    // whatever later calls did to the library's own.
    void failedWriteOfTheLogOfChangesNamesItsReason()
    {
        // The probe reports no free space for any path, and the guard puts the default back
        // however the test ends.
        Db::setFreeSpaceProbe([](const QString &) { return 0; }); // no room written ahead
        const auto probeBack = qScopeGuard([] { Db::setFreeSpaceProbe({}); });
        temp->db.createTable(logSchema());
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        addRow(log, {{"LogCall", "UR5AAA"}});
        std::optional<Db::TableError> error;
        {
            // The limit is built from the current size of the -wal file and ends with the block.
            // The 9000-character name makes the next post write more than that, and the message
            // must name EFBIG's reason.
            FileSizeLimit limit(QFileInfo(temp->path("Tarnel.db-wal")).size());
            error = errorOf([&] { addRow(log, {{"LogCall", "UR5BBB"}, {"LogName", QString(9000, u'x')}}); });
        }
        QVERIFY(error);
        QCOMPARE(error->message(), "Input/output error on " + temp->path("Tarnel.db") + ": " +
                                       QString::fromLocal8Bit(std::strerror(EFBIG)));
    }

    // The whole file read for damage on a connection of its own: a damaged
    // page is reported by the file's name, nothing in the file changes. A
    // stopped check reports nothing.
    void fileCheckFindsDamage_data()
    {
        QTest::addColumn<int>("damagedPage"); // 0: none
        QTest::addColumn<bool>("stopped");
        QTest::addColumn<bool>("reported");
        QTest::newRow("sound") << 0 << false << false;
        QTest::newRow("a page of contacts overwritten") << 6 << false << true;
        QTest::newRow("damaged, the check stopped") << 6 << true << false;
    }
    void fileCheckFindsDamage()
    {
        QFETCH(int, damagedPage);
        QFETCH(bool, stopped);
        QFETCH(bool, reported);
        temp->db.createTable(logSchema());
        {
            Db::Table log(&temp->db, "Tarnel");
            log.open();
            Db::TableTransaction walk(log);
            // Two thousand rows in one transaction make the file span many 4096-byte pages.
            for (int i = 0; i < 2000; ++i)
                addRow(log, {{"LogCall", QStringLiteral("UR%1AA").arg(i)}, {"LogName", QString(40, u'n')}});
            walk.commit();
        }
        const QString path = temp->path("Tarnel.db");
        QByteArray bytes = fileBytes(path);
        if (damagedPage > 0)
            bytes.replace((damagedPage - 1) * 4096, 4096, QByteArray(4096, '\x55'));
        QVERIFY(writeFile(path, bytes));
        Db::CheckStop stop;
        if (stopped)
            stop.stop();
        // A stop requested before the check starts makes it report nothing, even on a damaged
        // file. In every case the file's bytes stay as written.
        const std::optional<Db::TableError> error = Db::checkFile(path, &stop);
        QCOMPARE(bool(error), reported);
        if (error)
            QVERIFY2(error->message().startsWith(path + " is damaged: "), qPrintable(error->message()));
        QCOMPARE(fileBytes(path), bytes);
    }

    // A row read inside a transaction is already the transaction's to write:
    // another program's change cannot slip in between and be overwritten.
    void transactionKeepsOthersOutFromItsFirstRead_data()
    {
        QTest::addColumn<bool>("row");
        QTest::newRow("walk") << false;
        QTest::newRow("row") << true;
    }
    void transactionKeepsOthersOutFromItsFirstRead()
    {
        QFETCH(bool, row);
        const auto scope = row ? Db::TableTransaction::Scope::Row : Db::TableTransaction::Scope::Walk;
        temp->db.createTable(logSchema());
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        addRow(log, {{"LogCall", "ZL1AB"}});
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(temp->path("Tarnel.db")).constData(), &other);
        // Returns the other connection's result code for an update of every row.
        const auto otherWrites = [other] {
            return sqlite3_exec(other, "UPDATE Tarnel SET LogName = 'other'", nullptr, nullptr, nullptr);
        };
        {
            Db::TableTransaction transaction(log, scope);
            QVERIFY(log.locate("LogCall", "ZL1AB"));
            // Just after locate(), within either scope, the other connection's write is already
            // refused as SQLITE_BUSY.
            QCOMPARE(otherWrites(), SQLITE_BUSY);
            log.edit();
            log.fieldByName("LogName").setAsString("mine");
            log.post();
            transaction.commit();
        }
        // After commit the transaction holds nothing, so the same update succeeds.
        QCOMPARE(otherWrites(), SQLITE_OK);
        sqlite3_close(other);
    }

    // Reads in a scope share one read transaction; a post in it is still
    // written at once, over another program's commit made meanwhile, and
    // the scope's end leaves nothing held.
    void readScopeNeverHoldsAWrite()
    {
        temp->db.createTable(logSchema());
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        addRow(log, {{"LogCall", "ZL1AB"}});
        sqlite3 *other = nullptr;
        sqlite3_open(QFile::encodeName(temp->path("Tarnel.db")).constData(), &other);
        // The callback stores the first column of the one result row. The result stays -1 if the
        // query returns no row.
        const auto othersCount = [other] {
            int rows = -1;
            sqlite3_exec(
                other, "SELECT count(*) FROM Tarnel",
                [](void *out, int, char **values, char **) { return *static_cast<int *>(out) = atoi(values[0]), 0; },
                &rows, nullptr);
            return rows;
        };
        {
            Db::ReadScope scope;
            QCOMPARE(log.recordCount(), 1);
            QVERIFY(log.locate("LogCall", "ZL1AB"));
            // The scope holds no write lock, so the other connection can commit inside it.
            QCOMPARE(sqlite3_exec(other, "INSERT INTO Tarnel (LogCall) VALUES ('DL4BDF')", nullptr, nullptr, nullptr),
                     SQLITE_OK);
            addRow(log, {{"LogCall", "UR5A"}});
            // Both connections count 3: the first row, the other connection's insert and this
            // post. The scope's own cursor sees the other's row too.
            QCOMPARE(othersCount(), 3);
            QCOMPARE(log.recordCount(), 3);
            QVERIFY(log.locate("LogCall", "DL4BDF"));
        }
        // A TRUNCATE checkpoint and an update from the other connection both succeed, so the
        // scope's end left no transaction open.
        QCOMPARE(sqlite3_wal_checkpoint_v2(other, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr), SQLITE_OK);
        QCOMPARE(sqlite3_exec(other, "UPDATE Tarnel SET LogName = 'other'", nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(other);
    }

    // With both cursors closed, Tarnel.db is the only file in the directory, and a copy of it
    // alone holds all three rows.
    void closingLeavesOnePlainFile()
    {
        temp->db.createTable(logSchema());
        {
            Db::Table first(&temp->db, "Tarnel");
            Db::Table second(&temp->db, "Tarnel");
            first.open();
            second.open();
            for (const char *call : {"A1", "B1", "C1"})
                addRow(first, {{"LogCall", call}});
            second.first();
            first.close();
            second.close();
            QCOMPARE(temp->fileNames(), QStringList{"Tarnel.db"});
        }
        // A copy of the closed file is the whole table.
        QTemporaryDir copyDir;
        QVERIFY(QFile::copy(temp->path("Tarnel.db"), copyDir.filePath("Tarnel.db")));
        QCOMPARE(countRows(copyDir.path()), 3);
    }

    void databaseParameters()
    {
        temp->db.createTable(logSchema());
        QTemporaryDir otherDir;
        Db::createTableFile(otherDir.filePath("Tarnel.db"), logSchema());
        {
            Db::Database other;
            other.setDirectory(otherDir.path());
            Db::Table table(&other, "Tarnel");
            table.open();
            addRow(table, {{"LogCall", "B1"}});
            addRow(table, {{"LogCall", "C1"}});
        }
        // The parameters are the single PATH entry naming the directory.
        QCOMPARE(temp->db.params(), QStringList{"PATH=" + temp->dir.path()});
        QCOMPARE(temp->db.directory(), temp->dir.path());

        temp->db.open();
        QVERIFY(temp->db.isConnected());
        // While connected, the directory can be changed neither directly nor through the
        // parameters, and it stays as it was.
        QVERIFY_THROWS_EXCEPTION(Db::TableError, temp->db.setDirectory(otherDir.path()));
        QVERIFY_THROWS_EXCEPTION(Db::TableError, temp->db.setParams({"PATH=" + otherDir.path()}));
        QCOMPARE(temp->db.directory(), temp->dir.path());

        Db::Table table(&temp->db, "Tarnel");
        table.open();
        QCOMPARE(table.recordCount(), 0);

        // The data module's switch of logs: close, new parameter, open again.
        temp->db.close();
        QVERIFY(!temp->db.isConnected());
        QVERIFY(!table.isActive());
        QVERIFY_THROWS_EXCEPTION(Db::TableError, table.first());
        // After the database opens on the other directory, the table reads that directory's two
        // rows.
        temp->db.setParams({"PATH=" + otherDir.path()});
        QCOMPARE(temp->db.directory(), otherDir.path());
        temp->db.open();
        table.open();
        QCOMPARE(table.recordCount(), 2);
    }

    void closingTheDatabaseCancelsEdits()
    {
        temp->db.createTable(logSchema());
        Db::Table table(&temp->db, "Tarnel");
        table.open();
        addRow(table, {{"LogCall", "A1"}});
        table.edit();
        table.fieldByName("LogCall").setAsString("CHANGED");
        // Closing the database drops the pending edit: CHANGED is never written, and the one row
        // still holds A1.
        temp->db.close();
        QVERIFY(!table.isActive());
        table.open();
        table.first();
        QCOMPARE(text(table, "LogCall"), "A1");
        QCOMPARE(table.recordCount(), 1);
    }

    void transactions_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("kept");
        QTest::newRow("committed") << "commit" << true;
        QTest::newRow("destroyed without commit") << "drop" << false;
        QTest::newRow("rolled back") << "rollback" << false;
        QTest::newRow("inner dropped, outer committed") << "inner dropped" << false;
    }
    // Walks nest. An inner transaction dropped without commit discards its rows, even when the
    // outer one commits. Dropping or rolling back the outer transaction discards them too.
    void transactions()
    {
        QFETCH(QString, ending);
        QFETCH(bool, kept);
        temp->db.createTable(logSchema());
        Db::Table log(&temp->db, "Tarnel");
        Db::Table other(&temp->db, "Tarnel");
        log.open();
        other.open();
        addRow(log, {{"LogCall", "A1"}});
        addRow(log, {{"LogCall", "B1"}});
        {
            Db::TableTransaction walk(log);
            {
                Db::TableTransaction inner(log);
                for (const char *call : {"W1", "W2", "W3"})
                    addRow(log, {{"LogCall", call}});
                if (ending != "inner dropped")
                    inner.commit();
            }
            // The second cursor stands on W3 while the walk is open, so after a discard it must
            // move to a row that still exists.
            other.last(); // on a row of the walk while it is still open
            if (ending == "commit" || ending == "inner dropped")
                walk.commit();
            else if (ending == "rollback")
                walk.rollback();
        }
        const QStringList expected = kept ? QStringList{"A1", "B1", "W1", "W2", "W3"} : QStringList{"A1", "B1"};
        // Both cursors read their rows again: none stands on a row that is gone.
        QVERIFY(expected.contains(text(log, "LogCall")));
        QVERIFY(expected.contains(text(other, "LogCall")));
        QCOMPARE(log.recordCount(), int(expected.size()));
        QCOMPARE(walkForward(other, "LogCall"), expected);
        log.close();
        other.close();
        QCOMPARE(countRows(temp->dir.path()), int(expected.size()));
    }

    // --- a real process killed while it writes ---

    void killedInTheMiddleOfAWalk()
    {
        temp->db.createTable(logSchema());
        QProcess child;
        // The child works in the test's directory and prints "ready". The test waits up to 120 s
        // for that line, then kills it.
        child.start(TABLE_CHILD, {"walk", temp->dir.path()});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        while (!out.contains("ready\n") && child.waitForReadyRead(120000))
            out += child.readAllStandardOutput();
        QVERIFY2(out.contains("ready\n"), child.readAllStandardError().constData());
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);

        const QString path = temp->path("Tarnel.db");
        // The file passes SQLite's integrity check both before and after this program opens it.
        QCOMPARE(sqliteRows(path, "PRAGMA integrity_check"), QStringList{"ok"});
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        // 300 rows numbered 0 to 299 survive, and no row named "pending" does: the walk's rows
        // pending at the kill are not in the file.
        QCOMPARE(log.recordCount(), 300);
        QVERIFY(!log.locate("LogName", "pending"));
        QStringList calls = walkForward(log, "LogCall");
        QCOMPARE(calls.first(), "0");
        QCOMPARE(calls.last(), "299");
        log.close();
        QCOMPARE(sqliteRows(path, "PRAGMA integrity_check"), QStringList{"ok"});
    }

    void killedBetweenPosts()
    {
        temp->db.createTable(logSchema());
        QProcess child;
        child.start(TABLE_CHILD, {"posts", temp->dir.path()});
        QVERIFY(child.waitForStarted());
        QByteArray out;
        // Reading goes on until at least 200 lines arrived, each a returned post, or until a wait
        // of 120 s ends without output.
        while (out.count('\n') < 200 && child.waitForReadyRead(120000))
            out += child.readAllStandardOutput();
        child.kill();
        QVERIFY(child.waitForFinished());
        QCOMPARE(child.exitStatus(), QProcess::CrashExit);
        out += child.readAllStandardOutput();
        // Only whole lines: each stands for a post that had returned.
        const int returned = int(out.left(out.lastIndexOf('\n') + 1).count('\n'));
        QVERIFY2(returned >= 200, child.readAllStandardError().constData());

        const QString path = temp->path("Tarnel.db");
        QCOMPARE(sqliteRows(path, "PRAGMA integrity_check"), QStringList{"ok"});
        Db::Table log(&temp->db, "Tarnel");
        log.open();
        const QStringList calls = walkForward(log, "LogCall");
        // Every returned post is there, in order; at most one more was on its way.
        QVERIFY2(calls.size() == returned || calls.size() == returned + 1,
                 qPrintable(QStringLiteral("%1 rows, %2 posts returned").arg(calls.size()).arg(returned)));
        // The calls must run 0, 1, 2 and so on in entry order, with no gap and no duplicate.
        for (int i = 0; i < calls.size(); ++i)
            QCOMPARE(calls.at(i), QString::number(i));
    }

    // A disk that fills up while contacts are posted: the operator reads that
    // the disk is full (not that the log is damaged), and every row posted
    // before is still there.
    void fullDiskReportedAsSuch()
    {
        const QString mountPoint = temp->path("small");
        QVERIFY(QDir().mkpath(mountPoint));
        // Mounting needs privileges the test may lack, so it is skipped rather than failed.
        if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=256k", "tmpfs", mountPoint}) != 0)
            QSKIP("a small tmpfs cannot be mounted here");
        int posted = 0;
        std::optional<Db::TableError> error;
        {
            Db::Database db;
            db.setDirectory(mountPoint);
            db.createTable(logSchema());
            Db::Table log(&db, "Tarnel");
            log.open();
            error = errorOf([&] {
                // posted counts only the rows whose addRow returned, so it matches the count the
                // file must keep.
                for (; posted < 10000; ++posted)
                    addRow(log, {{"LogCall", QString::number(posted)}, {"LogNotepad", QString(200, u'x')}});
            });
            // A pending row left by the failed post is cancelled before the cursor is destroyed.
            if (log.state() != Db::Table::State::Browse)
                log.cancel();
        }
        const int kept = countRows(mountPoint);
        // The mount is removed before the checks, so a failing check does not leave it in place.
        QProcess::execute("umount", {mountPoint});
        QVERIFY2(error, "10000 rows fitted into 256 KiB");
        QVERIFY2(error->message().contains("disk is full") && !error->message().contains("not a table file") &&
                     namesFile(*error, "Tarnel.db"),
                 qPrintable(error->message()));
        QCOMPARE(kept, posted);
    }

    // A table that cannot be written is refused at opening, naming what stops
    // it; the child runs without root's privileges, which ignore permissions.
    void readOnlyTable_data()
    {
        QTest::addColumn<bool>("directoryWritable");
        QTest::addColumn<QString>("message"); // %1: the table file
        QTest::newRow("read-only directory") << false << "Cannot write in the directory of the table file %1";
        QTest::newRow("read-only file in a writable directory") << true << "The table file %1 is read-only";
    }
    void readOnlyTable()
    {
        QFETCH(bool, directoryWritable);
        QFETCH(QString, message);
        QTemporaryDir root;
        // The temporary root gets owner rights and read and execute for everyone, so the child can
        // reach the directory inside it whoever it runs as.
        QVERIFY(QFile::setPermissions(root.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner
                                                       | QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther
                                                       | QFile::ExeOther));
        const QString dir = root.filePath("readonly");
        QVERIFY(QDir().mkdir(dir));
        const QString path = dir + "/Tarnel.db";
        Db::createTableFile(path, logSchema());
        {
            Db::Database db;
            db.setDirectory(dir);
            Db::Table log(&db, "Tarnel");
            log.open();
            addRow(log, {{"LogCall", "UR5AAA"}});
        }
        // The table file becomes read-only for everyone before the child opens it.
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
        const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup
                            | QFile::ReadOther | QFile::ExeOther;
        // Writable by the child too, whoever it runs as.
        const auto writable = readOnly | QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
        QVERIFY(QFile::setPermissions(dir, directoryWritable ? writable : readOnly));
        const QByteArray bytes = fileBytes(path);

        QProcess child;
        child.start(TABLE_CHILD, {"open-readonly", dir});
        QVERIFY(child.waitForStarted());
        QVERIFY(child.waitForFinished(120000));
        const QByteArray out = child.readAllStandardOutput() + child.readAllStandardError();
        // Owner write is given back to the directory and the file before any check, so the
        // temporary directory can be removed even when a check fails.
        QFile::setPermissions(dir, readOnly | QFile::WriteOwner);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);

        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QVERIFY2(child.exitCode() == 0, out.constData());
        // The child's first line is the reason, naming the file. Its third line is the same reason
        // given as why the table is not open.
        QCOMPARE(QString::fromLocal8Bit(out).section(u'\n', 0, 0), message.arg(path));
        QCOMPARE(QString::fromLocal8Bit(out).section(u'\n', 2, 2),
                 QStringLiteral("The table Tarnel is not open: ") + message.arg(path));
        QCOMPARE(fileBytes(path), bytes);
        // The refused file keeps its bytes, and no other file appears beside it.
        QCOMPARE(QDir(dir).entryList(QDir::Files), QStringList{"Tarnel.db"});
    }
};

QTEST_GUILESS_MAIN(TestTableFiles)
#include "TestTableFiles.moc"
