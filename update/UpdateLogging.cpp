/*
 * Defines the category whose name Qt's logging rules filter by.
 */
#include "update/UpdateLogging.h"

Q_LOGGING_CATEGORY(lcUpdate, "lumora.update")
