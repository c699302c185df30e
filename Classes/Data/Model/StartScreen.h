#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

#include "Classes/Data/Model/Bg_Logo.h"

// The start-screen pictures and the copyright line under them.
class StartScreen {
public:
    QString copyright;
    QList<Bg_Logo> bg;
    QList<Bg_Logo> logo;

    static StartScreen initWithDictionary(const QJsonObject& dictionary);
};
