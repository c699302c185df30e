#include "DiskBudget.h"

#include <sqlcipher/sqlite3.h>
#include <sys/stat.h>

#include <algorithm>
#include <list>
#include <utility>

// A disk with little room left, shared by every file SQLite writes in this process: a write or
// a truncation that would grow a file past the room left fails with SQLITE_FULL, as the
// engine's own file layer answers a full disk. The room counts the growth of each file from
// the size it had when opened; shrinking or deleting a file gives its bytes back.
//
// Each file is the engine's own, with its writes and truncations passed through here first:
// what is kept of it follows the engine's part of the file.

namespace {

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs budgetVfs;
sqlite3_int64 roomLeft = 0;

struct Kept {
    const sqlite3_io_methods* real;
    sqlite3_int64 size;
};

// Right after the engine's part of the file, aligned.
int keptOffset()
{
    constexpr int align = int(alignof(Kept));
    return (realVfs->szOsFile + align - 1) / align * align;
}

Kept& kept(sqlite3_file* file)
{
    return *reinterpret_cast<Kept*>(reinterpret_cast<char*>(file) + keptOffset());
}

// Takes the room a file growing to `end` needs; false when there is not enough.
bool takeRoom(Kept& k, sqlite3_int64 end)
{
    const sqlite3_int64 grow = std::max<sqlite3_int64>(0, end - k.size);
    if (grow > roomLeft)
        return false;
    roomLeft -= grow;
    k.size = std::max(k.size, end);
    return true;
}

int budgetWrite(sqlite3_file* file, const void* data, int amount, sqlite3_int64 offset)
{
    Kept& k = kept(file);
    if (!takeRoom(k, offset + amount))
        return SQLITE_FULL;
    return k.real->xWrite(file, data, amount, offset);
}

int budgetTruncate(sqlite3_file* file, sqlite3_int64 size)
{
    Kept& k = kept(file);
    if (!takeRoom(k, size))
        return SQLITE_FULL;
    const int rc = k.real->xTruncate(file, size);
    if (rc == SQLITE_OK && size < k.size) {
        roomLeft += k.size - size;
        k.size = size;
    }
    return rc;
}

// The engine's methods with the two above in place, one table for each kind of file it has.
const sqlite3_io_methods* budgetMethodsFor(const sqlite3_io_methods* real)
{
    static std::list<std::pair<const sqlite3_io_methods*, sqlite3_io_methods>> tables;
    for (const auto& [from, table] : tables) {
        if (from == real)
            return &table;
    }
    sqlite3_io_methods table = *real;
    table.xWrite = budgetWrite;
    table.xTruncate = budgetTruncate;
    return &tables.emplace_back(real, table).second;
}

int budgetOpen(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags)
{
    const int rc = realVfs->xOpen(realVfs, name, file, flags, outFlags);
    if (rc != SQLITE_OK || !file->pMethods)
        return rc;
    Kept& k = kept(file);
    k.real = file->pMethods;
    k.size = 0;
    k.real->xFileSize(file, &k.size);
    file->pMethods = budgetMethodsFor(k.real);
    return SQLITE_OK;
}

int budgetDelete(sqlite3_vfs*, const char* name, int syncDir)
{
    struct stat info {};
    const sqlite3_int64 size = ::stat(name, &info) == 0 ? info.st_size : 0;
    const int rc = realVfs->xDelete(realVfs, name, syncDir);
    if (rc == SQLITE_OK)
        roomLeft += size;
    return rc;
}

}  // namespace

bool installDiskWithRoomFor(qint64 bytes)
{
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs)
        return false;
    roomLeft = bytes;
    budgetVfs = *realVfs;
    budgetVfs.zName = "disk_budget";
    budgetVfs.pNext = nullptr;
    budgetVfs.szOsFile = keptOffset() + int(sizeof(Kept));
    budgetVfs.xOpen = budgetOpen;
    budgetVfs.xDelete = budgetDelete;
    return sqlite3_vfs_register(&budgetVfs, 1) == SQLITE_OK;
}
