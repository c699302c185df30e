// The yardstick of the cold-start benchmark: the least a Qt Widgets program does to show a
// window, one label in a window of the app's size, under the same first-frame switch.
#include <QApplication>
#include <QLabel>

#include "app/FirstFrameProbe.h"

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    FirstFrameProbe firstFrame;
    QLabel label(QStringLiteral("嵘洲公交"));
    label.resize(320, 568);
    label.show();
    return QApplication::exec();
}
