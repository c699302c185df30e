#pragma once

#include <optional>

#include "Classes/Data/Model/BaseStartUp.h"
#include "Classes/Data/Model/MUser.h"

// The reply of the first launch's handshake ("StartFirst.ashx").
class StartFirst : public BaseStartUp {
public:
    MUser muser;

    // The whole reply; none when its "success" is 0 or absent.
    static std::optional<StartFirst> initWithDictionary(const QJsonObject& reply);
};
