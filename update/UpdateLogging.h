#pragma once

#include <QLoggingCategory>

// The update road's debug output: no address query, no package bytes.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)
