/*
 * Tests a name-keyed observer registry. addObserver ties a QObject and a name to a callback, and
 * postNotificationName calls every callback registered under that name, passing the sender and a
 * user-info map. removeObserver unregisters an object, for one name or for all of them. An
 * observer whose object has been deleted is no longer called.
 */
#include <gtest/gtest.h>

#include <QObject>

#include "Platform/Core/NotificationCenter.h"

namespace {

TEST(NotificationCenterTest, ObserversHearTheirNameUntilRemovedOrGone)
{
    NotificationCenter center;
    QObject sender;
    QStringList heard;
    auto screen = std::make_unique<QObject>();
    QObject other;

    center.addObserver(screen.get(), QStringLiteral("caller"), [&](const Notification& n) {
        heard << QStringLiteral("screen:") + n.name + QLatin1Char(':')
                + n.userInfo.value(QStringLiteral("id")).toString();
        EXPECT_EQ(n.object, &sender);
    });
    center.addObserver(&other, QStringLiteral("caller"),
                       [&](const Notification&) { heard << QStringLiteral("other"); });
    center.addObserver(&other, QStringLiteral("else"), [&](const Notification&) { heard << QStringLiteral("else"); });

    center.postNotificationName(QStringLiteral("caller"), &sender, {{QStringLiteral("id"), QStringLiteral("7")}});
    // Both "caller" observers run in the order they were added, and the "else" observer is not
    // called for another name.
    EXPECT_EQ(heard, (QStringList{"screen:caller:7", "other"}));

    heard.clear();
    screen.reset();  // a screen that went away is forgotten without removing itself
    // This removes other only for "caller", so its "else" registration stays and still fires on
    // the last post.
    center.removeObserver(&other, QStringLiteral("caller"));
    center.postNotificationName(QStringLiteral("caller"), &sender);
    center.postNotificationName(QStringLiteral("else"));
    EXPECT_EQ(heard, (QStringList{"else"}));
    EXPECT_EQ(center.observerCount(QStringLiteral("caller")), 0);
}

TEST(NotificationCenterTest, AnObserverRemovedDuringAPostIsNotCalled)
{
    NotificationCenter center;
    QObject first;
    QObject second;
    int secondCalls = 0;
    // first removes second while the post is running; second was added after first and is not
    // called for that same post.
    center.addObserver(&first, QStringLiteral("n"), [&](const Notification&) { center.removeObserver(&second); });
    center.addObserver(&second, QStringLiteral("n"), [&](const Notification&) { ++secondCalls; });
    center.postNotificationName(QStringLiteral("n"));
    EXPECT_EQ(secondCalls, 0);
}

}  // namespace
