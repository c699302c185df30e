#include "Classes/Data/Model/StartScreen.h"

#include "Classes/Data/Json.h"

StartScreen StartScreen::initWithDictionary(const QJsonObject& dictionary)
{
    StartScreen screen;
    screen.copyright = Json::text(dictionary, QLatin1StringView("copyright"));
    screen.bg = Json::records<Bg_Logo>(dictionary, QLatin1StringView("bg"));
    screen.logo = Json::records<Bg_Logo>(dictionary, QLatin1StringView("logo"));
    return screen;
}
