// Every screen a test pictures is also read as a screen reader reads it: each control in sight
// has a role, a name and a press, and each text in sight is said. The table of screens read is
// printed when the tests end.

#include <gtest/gtest.h>

#include <QMap>
#include <cstdio>

#include "Platform/UI/testing/AccessibilityProbe.h"
#include "Platform/UI/testing/UIDriver.h"

namespace {

class ScreenAudit : public ::testing::Environment {
public:
    void SetUp() override
    {
        UIDriver::setScreenshotHook([this](const QString& name, Window* window) {
            const AccessibilityProbe::Audit audit = AccessibilityProbe(window).audit();
            _rows[name] = audit;
            for (const QString& problem : audit.problems)
                ADD_FAILURE() << "screen " << name.toStdString() << ": " << problem.toStdString();
        });
    }
    void TearDown() override
    {
        UIDriver::setScreenshotHook(nullptr);
        if (_rows.isEmpty())
            return;
        std::printf("\n%-36s %6s %9s %9s %6s %9s\n", "screen", "nodes", "elements", "controls", "texts", "problems");
        for (auto it = _rows.cbegin(); it != _rows.cend(); ++it)
            std::printf("%-36s %6d %9d %9d %6d %9lld\n", qPrintable(it.key()), it->nodes, it->elements, it->controls,
                        it->texts, static_cast<long long>(it->problems.size()));
    }

private:
    QMap<QString, AccessibilityProbe::Audit> _rows;
};

const auto* const registered = ::testing::AddGlobalTestEnvironment(new ScreenAudit());

}  // namespace
