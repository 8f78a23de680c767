// Saving a contact as at a real station: the main window shown on a log of
// 100,000 contacts (BENCH_CONTACTS) with the installed prefix and award
// tables, the program idle for a second before each save, and each save timed
// from the button to the moment the event loop is idle again (the grid's
// catch-up and every other piece of work the save causes). The disk's own
// sync time is measured in the same run: a save that must reach the disk
// cannot beat it, so the goal is also held as a multiple of it. The machine's
// own wake-up is measured too: on a virtual machine whose host takes back
// memory a guest leaves idle, any work is slower after a pause than back to
// back, and the goals after the idle second allow the time it adds.

#include "DiskSync.h"
#include "SaveSteps.h"
#include "core/GlavnMod.h"
#include "core/Unit2.h"
#include "core/Unit3.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

// A fixed piece of work, timed after the saves' idle second and back to back:
// 8 MB of memory read and written a cache line at a time. Its own cost never
// changes, so what the pause adds to it is the machine's.
struct WakeUp {
    double idleMedian = 0, idleP99 = 0, backToBack = 0;
    // The time the pause adds to the same work: a stall, not a multiple.
    double medianExtra() const { return std::max(0.0, idleMedian - backToBack); }
    double p99Extra() const { return std::max(0.0, idleP99 - backToBack); }
};

WakeUp wakeUp(int runs)
{
    static std::vector<unsigned char> memory(size_t(8) << 20, 1);
    const auto work = [] {
        return Bench::millis([] {
            for (size_t i = 0; i < memory.size(); i += 64)
                memory[i] = static_cast<unsigned char>(memory[i] * 3 + 1);
        });
    };
    std::vector<double> idle, busy;
    for (int i = 0; i < runs; ++i) {
        Bench::pause(1000);
        idle.push_back(work());
    }
    for (int i = 0; i < runs; ++i)
        busy.push_back(work());
    return {Bench::median(idle), Bench::percentile99(idle), Bench::median(busy)};
}

// The goal plus `extra`, what the machine itself adds after the pause; the
// line says so.
void figurePlus(const std::string &what, double value, const char *unit, double goal, double extra,
                const std::string &note)
{
    if (extra <= 0.0) {
        Bench::figure(what, value, unit, goal, note);
        return;
    }
    char text[128];
    std::snprintf(text, sizeof text, "%s; the goal %g + %.3g %s, the machine's own wake-up", note.c_str(), goal, extra,
                  unit);
    Bench::figure(what, value, unit, goal + extra, text);
}

bool report(const std::string &what, const std::optional<std::vector<double>> &micros,
            const std::vector<double> &painting, double medianGoalMs, double p99GoalMs, double syncMs,
            const WakeUp *machine)
{
    if (!micros)
        return false;
    std::printf("%-56s median %.3f ms, p99 %.3f ms (no goal: Qt's drawing)\n", (what + ", its painting").c_str(),
                Bench::median(painting) / 1000.0, Bench::percentile99(painting) / 1000.0);
    const std::string runs = "of " + std::to_string(micros->size());
    const double median = Bench::median(*micros) / 1000.0;
    const double medianExtra = machine ? machine->medianExtra() : 0.0;
    figurePlus(what + ", median", median, "ms", medianGoalMs, medianExtra, runs);
    figurePlus(what + ", p99", Bench::percentile99(*micros) / 1000.0, "ms", p99GoalMs,
               machine ? machine->p99Extra() : 0.0, runs);
    if (syncMs > 0)
        figurePlus(what + ", median in disk syncs", median / syncMs, "syncs", 3.0, medianExtra / syncMs,
                   "one save's sync " + std::to_string(syncMs).substr(0, 5) + " ms");
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    Bench::installProgram(dir.path(), true);
    QDir::setCurrent(dir.path());
    Ui::ScriptedDialogs quiet;
    Bench::PaintClock clock;
    createWindowSet();
    Form3->showWindow();
    while (Form3->Label23->text() != QLatin1String("vse"))
        Bench::pause(50);
    Bench::pause(1500); // the start-up's own idle work done

    const int pages = Bench::pagesPerPost(DM->Table1.schema());
    const double syncMs = Bench::syncMicros(dir.path() + QStringLiteral("/Log/Log1"), pages, 20, 1000) / 1000.0;
    if (syncMs <= 0) {
        std::fprintf(stderr, "the disk's sync time could not be measured\n");
        return 1;
    }
    std::printf("%-56s %9.3f ms  (median of 20 after 1 s idle, no goal: the disk's own)\n",
                ("one save's " + std::to_string(pages) + " log pages written and synced").c_str(), syncMs);
    const int asked = qEnvironmentVariableIntValue("BENCH_SAVES");
    const int saves = asked > 0 ? asked : 60;
    // As many pauses as saves, so the two tails are alike.
    const WakeUp machine = wakeUp(saves);
    std::printf("%-56s median %.3f ms, p99 %.3f ms; back to back %.3f ms (no goal: the machine's own)\n",
                "8 MB of memory touched, 1 s idle before", machine.idleMedian, machine.idleP99, machine.backToBack);
    std::vector<double> painting;
    const auto idle = Bench::saveContacts(saves, 1000, clock, painting);
    bool ok = report("save with award marks, window shown, 1 s idle before", idle, painting, Bench::goal(1.5, 2),
                     Bench::goal(5, 8), syncMs, &machine);
    painting.clear();
    const auto backToBack = Bench::saveContacts(300, 0, clock, painting);
    ok = ok && report("save with award marks, window shown, back to back", backToBack, painting, Bench::goal(1.5, 2),
                      Bench::goal(5, 8), -1, nullptr);
    destroyWindowSet();
    return ok ? 0 : 1;
}
