// Table engine timings on a generated 100,000-contact log (BENCH_CONTACTS).
// Prints medians.

#include "DiskSync.h"
#include "LogGenerator.h"
#include "Timing.h"
#include "core/TableSchemas.h"
#include "platform/table/Database.h"
#include "platform/table/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

using Bench::callOf;
using Bench::countryOf;
using Bench::logSize;

// Runs body once per index 0..runs-1, timing each call in microseconds (nanoseconds / 1000), and
// returns the median of those times.
double medianMicros(int runs, const std::function<void(int)> &body)
{
    std::vector<double> times;
    times.reserve(size_t(runs));
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer t;
        t.start();
        body(i);
        times.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    // nth_element only places the value sorted order would put at runs / 2, which is cheaper than
    // a full sort. For 2000 runs this takes element 1000, the upper of the two middle ones; for
    // the walks' 3 runs it takes the middle one.
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[size_t(runs / 2)];
}

// One move, look-up or post: well under a millisecond.
void report(const char *what, double micros)
{
    Bench::figure(what, micros / 1000.0, "ms", 0.2, "median");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    // Both cursors are on the same "Tarnel" table, so each keeps its own index order and position
    // while the other moves.
    Db::Database database(QStringLiteral("Log1"));
    database.setDirectory(dir.path());
    database.createTable(TableSchemas::log());
    Db::Table table1(&database, QStringLiteral("Tarnel"));
    Db::Table table7(&database, QStringLiteral("Tarnel"));
    table1.open();
    QElapsedTimer fill;
    fill.start();
    Bench::generateLog(table1);
    // Every later check and figure assumes the full log, so a short fill stops the bench with exit
    // code 1.
    if (table1.recordCount() != logSize) {
        std::fprintf(stderr, "the log holds %d of %d contacts\n", table1.recordCount(), logSize);
        return 1;
    }
    // elapsed() is in milliseconds, so / 1000 gives seconds; the report below converts nanoseconds
    // to milliseconds instead.
    std::printf("generated %d contacts in %.1f s\n", logSize, double(fill.elapsed()) / 1000.0);
    // As many posts as an import of the log makes, without its other work.
    Bench::report("post " + Bench::contactsText() + " rows in one transaction", double(fill.nsecsElapsed()) / 1e6,
                  Bench::goal(3000, 30000), 1);
    table7.open();
    table1.setIndexName(QStringLiteral("ByDatTim"));
    table1.last();
    table7.setIndexName(QStringLiteral("ByCall"));

    const int runs = 2000;
    // Spreads the run index over the log. The 64-bit product keeps i * 2654435761 from
    // overflowing, since 1999 times that is about 5.3e12. With logSize 100,000, i = 1 gives 35761.
    auto rnd = [](int i) { return int((quint64(i) * 2654435761u) % logSize); };
    report("locate LogCall, hit (ByDatTim order)",
           medianMicros(runs, [&](int i) { table1.locate(QStringLiteral("LogCall"), callOf(rnd(i))); }));
    report("locate LogCall, miss (ByDatTim order)",
           medianMicros(runs, [&](int i) { table1.locate(QStringLiteral("LogCall"), callOf(rnd(i)) + u'Q'); }));
    report("locate LogObl, hit (ByDatTim order)",
           medianMicros(runs, [&](int i) { table1.locate(QStringLiteral("LogObl"), countryOf(i)); }));
    report("locate LogObl, miss (ByDatTim order)",
           medianMicros(runs, [&](int i) { table1.locate(QStringLiteral("LogObl"), countryOf(i) + u'x'); }));
    report("locate LogCall, hit (ByCall order)",
           medianMicros(runs, [&](int i) { table7.locate(QStringLiteral("LogCall"), callOf(rnd(i))); }));
    report("range on ByCall + record count (one call)", medianMicros(runs, [&](int i) {
               const QString call = callOf(rnd(i));
               // A range from a call to itself restricts ByCall to that call's rows, so
               // recordCount counts only them.
               table7.setRange(call, call);
               (void)table7.recordCount();
           }));
    report("range on ByCall + record count (prefix)", medianMicros(runs, [&](int i) {
               const QString call = callOf(rnd(i)).left(4);
               // The range runs from the call's first four characters to those characters plus
               // "ZZZZ".
               table7.setRange(call, call + QStringLiteral("ZZZZ"));
               (void)table7.recordCount();
           }));
    // The range must go before the ByCall walk, whose check requires all logSize rows.
    table7.cancelRange();
    table1.first();
    report("next (ByDatTim)", medianMicros(runs, [&](int) { table1.next(); }));
    // These prior() calls run back over the rows the next() calls above moved across.
    report("prior (ByDatTim)", medianMicros(runs, [&](int) { table1.prior(); }));
    table1.setIndexName(QStringLiteral("ByBand"));
    table1.first();
    report("next (ByBand, many equal keys)", medianMicros(runs, [&](int) { table1.next(); }));
    // Sets the index, then takes the median of three full walks and converts it to milliseconds. A
    // walk that sees any count other than logSize ends the process with exit code 1.
    auto walk = [](Db::Table &t, const QString &index) {
        t.setIndexName(index);
        return medianMicros(3, [&](int) {
                   int rows = 0;
                   for (t.first(); !t.eof(); t.next())
                       ++rows;
                   if (rows != logSize) {
                       std::fprintf(stderr, "walk saw only %d rows\n", rows);
                       std::exit(1);
                   }
               }) / 1000.0;
    };
    // A cursor walk over the log, held to the goal of the log's walks.
    const std::string rows = Bench::contactsText();
    Bench::report("walk " + rows + " rows with next() (ByDatTim)", walk(table1, QStringLiteral("ByDatTim")),
                  Bench::goal(1000, 8000), 3);
    Bench::report("walk " + rows + " rows with next() (ByCall)", walk(table7, QStringLiteral("ByCall")),
                  Bench::goal(1000, 8000), 3);
    table1.setIndexName(QStringLiteral("ByDatTim"));
    // A post that is on the disk when it returns pays the disk's sync of its
    // pages: its goal is the engine's own 0.2 ms above that floor. Posts back
    // to back outrun the room the log keeps written ahead at idle moments,
    // so each one's sync also writes the file's new size.
    const int pages = Bench::pagesPerPost(table1.schema());
    // The 50 samples give the median printed below. With no result, the bench exits with code 1
    // before any post is timed.
    const auto sync = Bench::diskSync(dir.path(), pages, 50, 0, false);
    if (!sync)
        return 1;
    const double syncMs = sync->median;
    std::printf("%-56s %9.3f ms  (median of 50, no goal: the disk's own)\n",
                ("a post's " + std::to_string(pages) + " pages appended and synced").c_str(), syncMs);
    // Each post is a new row with the call of its index and a fixed date, time and band.
    const auto postRow = [&](int i) {
        table1.append();
        table1.fieldByName(QStringLiteral("LogCall")).setAsString(callOf(i));
        table1.fieldByName(QStringLiteral("LogDate")).setAsString(QStringLiteral("08.12.2026"));
        table1.fieldByName(QStringLiteral("LogTime")).setAsString(QStringLiteral("12:00:00"));
        table1.fieldByName(QStringLiteral("LogBand")).setAsString(QStringLiteral("14"));
        table1.post();
    };
    const double postMs = medianMicros(500, postRow) / 1000.0;
    // The goal is 0.2 ms on top of the measured disk sync time.
    Bench::figure("post of a new row (durable on return)", postMs, "ms", 0.2 + syncMs,
                  "median; the goal 0.2 + the disk's sync");
    // The count a post leaves behind, timed alone: the post is not the count's.
    int expected = 0;
    bool counted = true;
    const double countMs = Bench::medianMillis(
        200, [&] { counted = counted && table1.recordCount() == expected; },
        [&] {
            // The post lambda records the count plus one as expected. counted turns false, and
            // stays false, once any timed count differs from it.
            expected = table1.recordCount() + 1;
            table1.append();
            table1.fieldByName(QStringLiteral("LogCall")).setAsString(QStringLiteral("X"));
            table1.post();
        });
    if (!counted) {
        std::fprintf(stderr, "a post did not add one to the count\n");
        return 1;
    }
    // report divides by 1000, so the milliseconds are turned back into microseconds.
    report("record count, whole log (after a post)", countMs * 1000.0);
    return 0;
}
