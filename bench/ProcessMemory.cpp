/*
 * Measures how far a piece of work raises the process's peak resident memory, using Linux's
 * /proc/self files. statusBytes reads one field of status, and resetPeak writes to clear_refs.
 * measure trims the heap, resets the peak, samples VmRSS, runs the work and then reads VmHWM.
 */
#include "bench/ProcessMemory.h"

#include <malloc.h>

#include <QFile>

namespace ProcessMemory {

namespace {

// A "Vm…:   1234 kB" line of /proc/self/status, in bytes; -1 when missing.
qint64 statusBytes(const char* field)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray key = QByteArray(field) + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

bool resetPeak()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    // Writing "5" to clear_refs resets the peak (VmHWM) to the current resident size; this returns
    // true only when that one byte was written.
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

}  // namespace

Peak measure(const std::function<void()>& work)
{
    malloc_trim(0);  // memory freed earlier would otherwise be reused without showing
    const bool reset = resetPeak();
    const qint64 baseline = statusBytes("VmRSS");
    work();
    const qint64 peak = statusBytes("VmHWM");
    Peak result;
    result.measured = reset && baseline >= 0 && peak >= 0;
    // When any of the three steps failed, the result reports 0 bytes and measured is false.
    result.bytesOverBaseline = result.measured ? peak - baseline : 0;
    return result;
}

}  // namespace ProcessMemory
