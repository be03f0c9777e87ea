#pragma once

#include <QLoggingCategory>
#include <QString>

// Debug output by area, every category of the client in this one place (the
// lowest layer, so that every layer reaches it). Nothing written in them may
// hold a token, a password or an identity number: replies are named by
// category, byte count and error code, and addresses are printed without
// their query.

// The services and the transport.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
Q_DECLARE_LOGGING_CATEGORY(lcState)
Q_DECLARE_LOGGING_CATEGORY(lcPicture)
Q_DECLARE_LOGGING_CATEGORY(lcBrowser)
Q_DECLARE_LOGGING_CATEGORY(lcWebEngine)

// The session's links: the local link to the streaming client and the push
// channel. Never a token, never the push text.
Q_DECLARE_LOGGING_CATEGORY(lcLink)
Q_DECLARE_LOGGING_CATEGORY(lcPush)

// The update road: no address query, no package bytes.
Q_DECLARE_LOGGING_CATEGORY(lcUpdate)

// The main window, by feature.
Q_DECLARE_LOGGING_CATEGORY(lcAccount)
Q_DECLARE_LOGGING_CATEGORY(lcActivity)
Q_DECLARE_LOGGING_CATEGORY(lcDispatch)
Q_DECLARE_LOGGING_CATEGORY(lcGameActions)
Q_DECLARE_LOGGING_CATEGORY(lcInvite)
Q_DECLARE_LOGGING_CATEGORY(lcLogin)
Q_DECLARE_LOGGING_CATEGORY(lcMail)
Q_DECLARE_LOGGING_CATEGORY(lcNodes)
Q_DECLARE_LOGGING_CATEGORY(lcPayment)
Q_DECLARE_LOGGING_CATEGORY(lcPeriodCards)
Q_DECLARE_LOGGING_CATEGORY(lcRecords)
Q_DECLARE_LOGGING_CATEGORY(lcSession)
Q_DECLARE_LOGGING_CATEGORY(lcSignIn)
Q_DECLARE_LOGGING_CATEGORY(lcTasks)
Q_DECLARE_LOGGING_CATEGORY(lcTopUp)
Q_DECLARE_LOGGING_CATEGORY(lcWebLogin)
Q_DECLARE_LOGGING_CATEGORY(lcWindow)
Q_DECLARE_LOGGING_CATEGORY(lcZones)

// A personal number (phone, identity number) as a debug line may show it:
// enough of its ends to tell two apart while reading, never the number.
QString maskedNumber(const QString& number);
