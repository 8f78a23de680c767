#pragma once
// Saving contacts through the shown main window as an operator does, shared
// by the benchmarks that time saves: each save is timed from the button to
// the idle event loop, its painting kept apart.

#include "DiskSync.h"
#include "LogGenerator.h"
#include "Timing.h"
#include "core/Unit2.h"
#include "core/Unit3.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cstdio>
#include <functional>
#include <optional>
#include <vector>

namespace Bench {

// Lets the program sit for `ms` as an operator's pause would: its timers
// (the idle checkpoint among them) fire meanwhile.
inline void pause(int ms)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < ms) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    untilIdle();
}

// Saves `count` contacts through the save button, each after `pauseFirst`
// (an operator's pause; none back to back); nothing when a save is refused.
inline std::optional<std::vector<double>> saveContacts(int count, const std::function<void()> &pauseFirst,
                                                       PaintClock &paintClock, std::vector<double> &painting)
{
    std::vector<double> times;
    Form3->MaskEditDate->setText(QStringLiteral("08.12.2026"));
    Form3->MaskEditTime->setText(QStringLiteral("20:00:00"));
    const int before = DM->Table1.recordCount();
    for (int i = 0; i < count; ++i) {
        Form3->MaskEditCall->setText(callOf(i * 53 % logSize));
        if (pauseFirst)
            pauseFirst();
        const auto save = paintClock.time([] { Form3->ButtonSaveClick(); });
        times.push_back(save.unpainted());
        painting.push_back(save.paintedMicros);
        if (DM->Table1.recordCount() != before + i + 1) {
            std::fprintf(stderr, "save %d of %d was refused\n", i + 1, count);
            return std::nullopt;
        }
    }
    return times;
}

// Saves timed beside the disk's own sync at their pace.
struct PacedSaves {
    std::vector<double> micros;
    SyncTimes disk;
};

// Saves back to back, then the disk's own sync as often as they came: each
// save's painting and the rest of its work leave the disk idle for a few
// milliseconds, which makes its sync slower than one right after another.
inline std::optional<PacedSaves> savesBackToBack(int count, PaintClock &paintClock, std::vector<double> &painting,
                                                 const QString &dir)
{
    QElapsedTimer took;
    took.start();
    auto times = saveContacts(count, {}, paintClock, painting);
    if (!times)
        return std::nullopt;
    const qint64 pace = took.nsecsElapsed() / 1000 / count;
    const auto disk = diskSync(dir, pagesPerPost(DM->Table1.schema()), count, pace);
    if (!disk)
        return std::nullopt;
    return PacedSaves{std::move(*times), *disk};
}

// A run of saves: the disk's own sync beside it, the median against its goal
// and the p99 against its goal plus what the disk's slowest syncs add, each
// also plus what the machine adds after a pause (`wakeMedian`, `wakeP99`).
inline void reportSaves(const std::string &what, const PacedSaves &saves, double medianGoalMs, double p99GoalMs,
                        double wakeMedian = 0, double wakeP99 = 0)
{
    std::printf("%-56s median %.3f ms, p99 %.3f ms (no goal: the disk's own)\n",
                (what + ", the disk's sync at its pace").c_str(), saves.disk.median, saves.disk.p99);
    const std::string runs = "of " + std::to_string(saves.micros.size());
    const char *wake = "the machine's own wake-up";
    figureAllowing(what + ", median", median(saves.micros) / 1000.0, "ms", medianGoalMs, {{wakeMedian, wake}}, runs);
    figureAllowing(what + ", p99", percentile99(saves.micros) / 1000.0, "ms", p99GoalMs,
                   {{wakeP99, wake}, {saves.disk.tail(), "the disk's own slowest syncs"}}, runs);
}

} // namespace Bench
