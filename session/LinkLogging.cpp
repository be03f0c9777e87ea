/*
 * Defines the two logging categories that the link code writes to.
 */
#include "session/LinkLogging.h"

Q_LOGGING_CATEGORY(lcLink, "lumora.link")
Q_LOGGING_CATEGORY(lcPush, "lumora.push")
