#pragma once

#include <QJsonObject>
#include <QString>

// One start-screen image and the days it is shown. An empty end day marks the default image.
class Bg_Logo {
public:
    int _id = 0;
    QString url;
    QString start;
    QString end;
    QString path;  // the downloaded file; set by the download, not by the server

    static Bg_Logo initWithDictionary(const QJsonObject& dictionary);
};
