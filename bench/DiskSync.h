#pragma once
// The disk's own floor under a durable write: the time it takes to sync the
// pages one post writes. A post that must be on the disk when it returns
// cannot beat it, so the benchmarks of such posts print it and hold their
// goals above it.

#include "Timing.h"
#include "platform/table/Schema.h"

#include <QElapsedTimer>
#include <QFile>
#include <QString>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <vector>

namespace Bench {

// The disk's own sync: its median and 99th percentile, in milliseconds.
struct SyncTimes {
    double median = -1, p99 = -1;
    // What the disk's slowest syncs add to a typical one.
    double tail() const { return std::max(0.0, p99 - median); }
};

// `pages` table pages appended to a log of changes in `dir` and synced,
// `runs` times, each after `pauseMicros` (the pace of the saves measured
// beside it: how long the disk sat idle changes how long its sync takes);
// nothing when the disk refused. With `roomAhead` the blocks are written
// beforehand, as the program keeps the log's at idle moments, and a sync only
// overwrites them; without, each sync also writes the file's new size, as for
// posts that come faster than idle moments.
inline std::optional<SyncTimes> diskSync(const QString &dir, int pages, int runs, qint64 pauseMicros,
                                         bool roomAhead = true)
{
    const QByteArray path = QFile::encodeName(dir + QStringLiteral("/sync.probe"));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return std::nullopt;
    constexpr qint64 frame = 4096 + 24;
    const std::vector<char> frames(size_t(frame * pages), 'x');
    const std::vector<char> room(roomAhead ? size_t(frame * pages * runs) : 0, 0);
    std::vector<double> times;
    bool ok = ::pwrite(fd, room.data(), room.size(), 0) == ssize_t(room.size()) && ::fsync(fd) == 0;
    for (int i = 0; ok && i < runs; ++i) {
        if (pauseMicros > 0)
            QThread::usleep(pauseMicros);
        QElapsedTimer t;
        t.start();
        ok = ::pwrite(fd, frames.data(), frames.size(), off_t(i) * off_t(frames.size())) == ssize_t(frames.size()) &&
             ::fdatasync(fd) == 0;
        times.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    ::close(fd);
    ::unlink(path.constData());
    if (!ok) {
        std::fprintf(stderr, "the disk's sync time could not be measured\n");
        return std::nullopt;
    }
    return SyncTimes{median(times), percentile99(times)};
}

// The pages one new row changes in a table file: the row's, one in each
// index, and the counter of row numbers.
inline int pagesPerPost(const Db::TableSchema &schema)
{
    int pages = 2;
    for (const Db::IndexDef &index : schema.indexes)
        pages += index.kind == Db::IndexKind::Primary ? 0 : 1;
    return pages;
}

} // namespace Bench
