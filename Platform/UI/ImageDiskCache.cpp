/*
 * Stores fetched picture bytes on disk, one file per address, and keeps the folder under a byte
 * limit. Each public call holds the one mutex, so reads, writes and trimming never interleave. A
 * write goes through a save file and then trims while still locked, removing the files with the
 * oldest modification times first; every read that finds a file refreshes that time.
 */
#include "Platform/UI/ImageDiskCache.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {
const QString kSuffix = QStringLiteral(".img");
}  // namespace

ImageDiskCache::ImageDiskCache(const QString& folder, qint64 maxBytes) : _folder(folder), _maxBytes(maxBytes)
{
}

QString ImageDiskCache::fileNameOf(const QString& url)
{
    // The hex SHA-1 of the UTF-8 address is 40 characters, plus the suffix. The same address
    // always maps to the same file, and only files with this suffix are counted or trimmed.
    return QString::fromLatin1(QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex()) + kSuffix;
}

QByteArray ImageDiskCache::read(const QString& url)
{
    QMutexLocker lock(&_mutex);
    QFile file(QDir(_folder).filePath(fileNameOf(url)));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The modification time is the last use, so trimming keeps what is still shown.
    file.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    return bytes;
}

void ImageDiskCache::write(const QString& url, const QByteArray& bytes)
{
    // This check runs before locking. A picture larger than the whole limit could never be trimmed
    // under it, because trimming skips the file just stored.
    if (bytes.isEmpty() || bytes.size() > _maxBytes)
        return;
    QMutexLocker lock(&_mutex);
    if (!QDir().mkpath(_folder))
        return;
    QSaveFile file(QDir(_folder).filePath(fileNameOf(url)));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return;
    trimLocked(file.fileName());
}

qint64 ImageDiskCache::totalBytes() const
{
    QMutexLocker lock(&_mutex);
    qint64 total = 0;
    for (const QFileInfo& info : QDir(_folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files))
        total += info.size();
    return total;
}

void ImageDiskCache::trimLocked(const QString& keep)
{
    QFileInfoList files = QDir(_folder).entryInfoList({QStringLiteral("*") + kSuffix}, QDir::Files);
    qint64 total = 0;
    for (const QFileInfo& info : files)
        total += info.size();
    if (total <= _maxBytes)
        return;
    // Files are sorted oldest first. For example, with a limit of 100 and files of 40 (oldest), 50
    // and 30 (just stored), the total of 120 drops to 80 after the first removal and the loop
    // stops.
    std::stable_sort(files.begin(), files.end(), [](const QFileInfo& a, const QFileInfo& b) {
        return a.lastModified() < b.lastModified();
    });
    for (const QFileInfo& info : files) {
        if (total <= _maxBytes)
            break;
        // The file just stored stays even when others were used at the same instant.
        if (info.filePath() == keep)
            continue;
        if (QFile::remove(info.filePath()))
            total -= info.size();
    }
}
