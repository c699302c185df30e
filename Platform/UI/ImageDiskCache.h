#pragma once

#include <QByteArray>
#include <QMutex>
#include <QString>
#include <QtGlobal>

// The bytes of fetched pictures, one file per address in a folder of their own, kept under a
// size limit: storing past it removes the files used least recently. Safe to use from several
// threads at once.
class ImageDiskCache {
public:
    ImageDiskCache(const QString& folder, qint64 maxBytes);

    QString folder() const { return _folder; }
    qint64 maxBytes() const { return _maxBytes; }

    // The stored bytes for the address, or empty; reading counts as a use.
    QByteArray read(const QString& url);
    // Stores (replaces) the bytes, then trims. Bytes larger than the limit are not stored.
    void write(const QString& url, const QByteArray& bytes);
    // The bytes of every file in the folder.
    qint64 totalBytes() const;

    // The file name of an address: a hash, so no address can name a path.
    static QString fileNameOf(const QString& url);

private:
    void trimLocked(const QString& keep);

    QString _folder;
    qint64 _maxBytes;
    mutable QMutex _mutex;
};
