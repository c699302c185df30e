#pragma once

#include <QString>
#include <cstddef>
#include <variant>

// One value bound to a statement. A null QString binds as SQL NULL; an empty but non-null
// QString binds as ''.
using SqlValue = std::variant<std::nullptr_t, int, qint64, double, QString>;
