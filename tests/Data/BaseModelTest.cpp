#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Classes/Data/BaseModel.h"

namespace {

TEST(BaseModelTest, ReadsSuccessAndMessageInAnyShape)
{
    struct Case {
        const char* json;
        int success;
        QString message;
        bool messageNull;
    };
    const Case cases[] = {
        {R"({"success":1,"message":"ok"})", 1, QStringLiteral("ok"), false},
        {R"({"success":"1","message":12})", 1, QStringLiteral("12"), false},
        {R"({"success":"0","message":"签名错误"})", 0, QStringLiteral("签名错误"), false},
        {R"({"success":null,"message":null})", 0, QString(), true},
        {R"({})", 0, QString(), true},
    };
    for (const Case& c : cases) {
        const QJsonObject o = QJsonDocument::fromJson(c.json).object();
        const BaseModel m = BaseModel::initWithDictionary(o);
        EXPECT_EQ(m.success, c.success) << c.json;
        EXPECT_EQ(m.message, c.message) << c.json;
        EXPECT_EQ(m.message.isNull(), c.messageNull) << c.json;
        EXPECT_EQ(BaseModel::successOf(o), c.success) << c.json;
    }
}

}  // namespace
