// Saving a contact as at a real station: the main window shown on a log of
// 100,000 contacts (BENCH_CONTACTS) with the installed prefix and award
// tables, the program idle for a second before each save, and each save timed
// from the button to the moment the event loop is idle again (the grid's
// catch-up and every other piece of work the save causes). The disk's own
// sync is measured in the same run at the saves' pace: a save that must reach
// the disk cannot beat it, so the median is also held as a multiple of it and
// the p99 allows what the disk's slowest syncs add. The machine's own wake-up
// is measured too: on a virtual machine whose host runs other work while the
// guest is idle, any work is slower after a pause than back to back, and the
// goals after the idle second allow the time it adds to a fixed piece of
// work. The same saves with the caches emptied just before each show how much
// of the idle figure is the caches'.

#include "DiskSync.h"
#include "SaveSteps.h"
#include "core/GlavnMod.h"
#include "core/Unit2.h"
#include "core/Unit3.h"
#include "platform/ui/Dialogs.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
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

// Every cache line of memory the size of the largest caches written over:
// what the machine does to the program's data and code when it sits idle.
void emptyCaches()
{
    static std::vector<unsigned char> scratch(size_t(128) << 20, 1);
    for (size_t i = 0; i < scratch.size(); i += 64)
        scratch[i] = static_cast<unsigned char>(scratch[i] + i);
}

void printPainting(const std::string &what, const std::vector<double> &painting)
{
    std::printf("%-56s median %.3f ms, p99 %.3f ms (no goal: Qt's drawing)\n", (what + ", its painting").c_str(),
                Bench::median(painting) / 1000.0, Bench::percentile99(painting) / 1000.0);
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

    const QString logDir = dir.path() + QStringLiteral("/Log/Log1");
    const int asked = qEnvironmentVariableIntValue("BENCH_SAVES");
    const int saves = asked > 0 ? asked : 60;
    // As many pauses as saves, so the two tails are alike.
    const WakeUp machine = wakeUp(saves);
    std::printf("%-56s median %.3f ms, p99 %.3f ms; back to back %.3f ms (no goal: the machine's own)\n",
                "8 MB of memory touched, 1 s idle before", machine.idleMedian, machine.idleP99, machine.backToBack);

    std::vector<double> painting;
    const std::string idleWhat = "save with award marks, window shown, 1 s idle before";
    const auto idle = Bench::saveContacts(saves, [] { Bench::pause(1000); }, clock, painting);
    const auto idleDisk = Bench::diskSync(logDir, Bench::pagesPerPost(DM->Table1.schema()), saves, 1000000);
    if (!idle || !idleDisk)
        return 1;
    printPainting(idleWhat, painting);
    Bench::reportSaves(idleWhat, {*idle, *idleDisk}, Bench::goal(1.5, 2), Bench::goal(5, 8), machine.medianExtra(),
                       machine.p99Extra());
    const double syncMs = idleDisk->median;
    Bench::figureAllowing(idleWhat + ", median in disk syncs", Bench::median(*idle) / 1000.0 / syncMs, "syncs", 3.0,
                          {{machine.medianExtra() / syncMs, "the machine's own wake-up"}},
                          "one save's sync " + std::to_string(syncMs).substr(0, 5) + " ms");

    // The same saves with the caches emptied just before each and no idle
    // moment: how much of the idle figure the empty caches explain.
    painting.clear();
    const auto cold = Bench::saveContacts(
        saves,
        [] {
            Bench::pause(200);
            emptyCaches();
        },
        clock, painting);
    if (!cold)
        return 1;
    std::printf("%-56s median %.3f ms, p99 %.3f ms (no goal: what empty caches cost it)\n",
                "save, window shown, caches emptied before it, no idle", Bench::median(*cold) / 1000.0,
                Bench::percentile99(*cold) / 1000.0);

    painting.clear();
    const std::string busyWhat = "save with award marks, window shown, back to back";
    const auto backToBack = Bench::savesBackToBack(300, clock, painting, logDir);
    if (!backToBack)
        return 1;
    printPainting(busyWhat, painting);
    Bench::reportSaves(busyWhat, *backToBack, Bench::goal(1.5, 2), Bench::goal(5, 8));
    destroyWindowSet();
    return 0;
}
