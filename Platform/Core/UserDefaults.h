#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// The app's small persistent state under its own key names. An absent key reads as 0, NO or
// the empty text. One instance per process; safe to call from any thread.
class UserDefaults {
public:
    static UserDefaults& standard();

    QString stringForKey(const QString& key) const;
    int integerForKey(const QString& key) const;
    bool boolForKey(const QString& key) const;
    double doubleForKey(const QString& key) const;
    QByteArray dataForKey(const QString& key) const;
    QStringList stringListForKey(const QString& key) const;
    QVariant objectForKey(const QString& key) const;  // invalid QVariant when absent
    bool hasKey(const QString& key) const;

    void setString(const QString& key, const QString& value);
    void setInteger(const QString& key, int value);
    void setBool(const QString& key, bool value);
    void setDouble(const QString& key, double value);
    void setData(const QString& key, const QByteArray& value);
    void setStringList(const QString& key, const QStringList& value);
    void setObject(const QString& key, const QVariant& value);
    void removeObjectForKey(const QString& key);

    // Writes pending changes to the file.
    void synchronize();

    // Re-reads the backing file (tests that switch KAVRI_HOME call this).
    void reload();

private:
    UserDefaults();
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    QSettings* settings() const;
};
