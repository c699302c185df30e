#include <gtest/gtest.h>

#include <QJsonDocument>

#include "Platform/Core/JsonScanner.h"

namespace {

// The strict reader decides which bodies count and Qt's reader builds their values: a number no
// double holds must be refused here as Qt refuses it, or a reader that takes its values from the
// bytes would read what Qt's values of the same body refuse.
TEST(JsonScannerTest, RefusesExactlyTheNumbersQtCannotHold)
{
    QList<QByteArray> numbers = QByteArray("1e999 -1e999 1E400 1e+999 1e-999 -1e-999 123456789e-999 "
                                           "1e99999999999999999999 1e-99999999999999999999 "
                                           "1.7976931348623157e308 1.7976931348623159e308 "
                                           "2.4703282292062328e-324 2.4703282292062327e-324 "
                                           "-2.4703282292062328e-324 0e999 -0e-999 0.000E400 "
                                           "0e-99999999999999999999 9223372036854775808 -9223372036854775809")
                                    .split(' ');
    // Around the edges of a double, with an exponent and without one.
    for (const char* mantissa : {"1", "9.99", "-2.5", "0.001"})
        for (int exponent : {-330, -325, -324, -323, -310, -308, 300, 307, 308, 309, 310})
            numbers.append(mantissa + QByteArray("e") + QByteArray::number(exponent));
    for (int length : {298, 299, 300, 301, 308, 309, 310, 330})
        numbers += {QByteArray(length, '9'), "0." + QByteArray(length - 3, '0') + '1', "-1" + QByteArray(length, '0'),
                    "0." + QByteArray(length, '0')};
    int refused = 0;
    for (const QByteArray& number : numbers) {
        const QByteArray body = '[' + number + ']';
        QJsonParseError error{};
        QJsonDocument::fromJson(body, &error);
        const bool qtTakes = error.error == QJsonParseError::NoError;
        EXPECT_EQ(JsonScanner::isValid(body), qtTakes)
            << number.left(40).toStdString() << " (" << number.size() << " characters)";
        refused += qtTakes ? 0 : 1;
    }
    EXPECT_GE(refused, 20);  // the table does reach past what a double holds, both ways
}

}  // namespace
