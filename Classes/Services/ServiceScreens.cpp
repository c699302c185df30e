#include "Classes/Services/ServiceScreens.h"

#include <QHash>

namespace ServiceScreens {

namespace {
QHash<int, Maker>& makers()
{
    static QHash<int, Maker> table;
    return table;
}
ShareAction& shareAction()
{
    static ShareAction action;
    return action;
}
}  // namespace

void setMaker(Screen screen, Maker maker)
{
    makers().insert(static_cast<int>(screen), std::move(maker));
}

ViewController* make(Screen screen)
{
    const Maker maker = makers().value(static_cast<int>(screen));
    return maker ? maker() : nullptr;
}

void setShareAction(ShareAction action)
{
    shareAction() = std::move(action);
}

void share(ViewController* from)
{
    if (shareAction())
        shareAction()(from);
}

}  // namespace ServiceScreens
