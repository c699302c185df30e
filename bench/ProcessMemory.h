#pragma once

#include <QtGlobal>
#include <functional>

// The peak resident memory a piece of work adds to the process, read from the kernel's own
// counters: the peak is reset to the current size, the work runs, and the new peak is compared
// with the size before it.
namespace ProcessMemory {

struct Peak {
    bool measured = false;  // false where the kernel's counters cannot be read or reset
    qint64 bytesOverBaseline = 0;
};

Peak measure(const std::function<void()>& work);

}  // namespace ProcessMemory
