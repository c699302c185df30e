#pragma once

#include <QColor>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

// A hub point: a named place with a kind, either one the server sends for the city or one the
// rider made (home, work, ...), and the "add" tile of the hub-point grid.
class CustomPoi {
public:
    enum Type : unsigned { Train = 1, Airport = 2, Coach = 3, School = 4, Home = 5, Work = 6, Other = 7, Add = 8 };

    unsigned type = 0;
    QJsonArray sta;  // the stations of a server hub point, as the server sends them
    int action = 0;
    bool isSystemType = false;

    // A server hub point: "train" 1, "airport" 2, "coach" 3, any other kind 7.
    static CustomPoi initWithDictonary(const QJsonObject& dictionary);
    // A rider's place, or the "add" tile (type 8, which counts as the system's).
    static CustomPoi initWithName(const QString& name, unsigned type);

    const QString& name() const { return _name; }
    const QString& oldName() const { return _oldName; }
    // A rename keeps the name it replaces in oldName.
    void setName(const QString& name);

    // The tile colour and image name by type; the empty text when a type has no image.
    QColor getBackgroundColor() const;
    QString getImage(bool big) const;

    // A copy for editing: name, type, action, kind and stations, without the rename history.
    CustomPoi copyWithZone() const;

private:
    QString _name;
    QString _oldName;
};
