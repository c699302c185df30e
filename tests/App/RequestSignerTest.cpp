/*
 * Checks that a `RequestSigner` joins its values and the configured salt in call order and signs
 * the result, matching the MD5 digests worked out in the comments below. The second case shows
 * that empty values contribute nothing. The shared config is swapped for one holding a test salt
 * and restored at the end.
 */
#include <gtest/gtest.h>

#include "Classes/App/RequestSigner.h"
#include "Platform/Core/Config.h"

namespace {

TEST(RequestSignerTest, SignsValuesAndSaltInTheRequestsOrder)
{
    // Saved so that later tests see the shared config as it was before this test.
    const Config saved = Config::shared();
    Config config;
    config.set(Config::kSignSalt, QStringLiteral("Rz7#demoSalt1"));
    Config::setShared(config);

    // printf '%s' 'tolvo1.1Rz7#demoSalt1ios42嵘洲' | md5sum
    const RequestSigner signer = RequestSigner()
                                     .add(QStringLiteral("tolvo"))
                                     .add(QStringLiteral("1.1"))
                                     .addSalt()
                                     .add(QStringLiteral("ios"))
                                     .add(42)
                                     .add(QStringLiteral("嵘洲"));
    EXPECT_EQ(signer.sign(), QStringLiteral("20E45532EF3B8E328A034A3E423A9B71"));
    // An empty value (no carrier, say) adds nothing; printf '%s' 'Rz7#demoSalt1' | md5sum
    EXPECT_EQ(RequestSigner().add(QString()).addSalt().add(QStringLiteral("")).sign(),
              QStringLiteral("EB50F41F7D240E15CCAB5208F26A892D"));
    Config::setShared(saved);
}

}  // namespace
