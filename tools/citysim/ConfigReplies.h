#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

namespace citysim {

class City;
class SimContext;
struct FeedbackThread;
struct FeedbackReply;
struct Notice;

// The records of the configuration server's replies, built from the simulator's state.
namespace ConfigReplies {

// The country/province/city tree; with `withCities` false the same checksum and no country.
QJsonObject areaList(const City& city, bool withCities);
QString areaListMd5(const City& city);

QJsonObject areaDetail(const SimContext& context);
// The backgrounds are drawn for the screen the rider's app reported.
QJsonObject startScreen(const SimContext& context, int user);
QJsonArray find(const SimContext& context);
QJsonArray notices(const QList<Notice>& notices);
QJsonArray placeCategories(const City& city);
QJsonArray hubPoints(const City& city);
QJsonObject searchHistory();
// The version record: an update is offered when `clientVersion` is older than the latest.
QJsonObject version(const SimContext& context, const QString& clientVersion);
QJsonArray feedbackThreads(const QList<FeedbackThread>& threads);
QJsonObject feedbackReply(const FeedbackReply& reply);

}  // namespace ConfigReplies
}  // namespace citysim
