#pragma once

#include <QLoggingCategory>

// Debug output of the session's links: the local link to the streaming
// client and the push channel. Never a token, never the push text.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcPush)
