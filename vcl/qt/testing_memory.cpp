// The program's memory as a soak reads it (vcl/testing.h), on Linux.
#include "vcl/testing.h"

#include <QFile>

namespace vcltest {

uint64_t MemoryKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').first().toULongLong();
    return 0;
}

// Nothing beside the program grows here that Linux or the browser would not grow for a user.
uint64_t OwnMemoryKiB()
{
    return MemoryKiB();
}

} // namespace vcltest
