#pragma once

#include <QLoggingCategory>
#include <QString>

// Debug output by area. Nothing written here may hold a token, a password or
// an identity number: replies are named by category, byte count and error code,
// and addresses are printed without their query.
Q_DECLARE_LOGGING_CATEGORY(lcHttp)
Q_DECLARE_LOGGING_CATEGORY(lcState)
Q_DECLARE_LOGGING_CATEGORY(lcPicture)

// A personal number (phone, identity number) as a debug line may show it:
// enough of its ends to tell two apart while reading, never the number.
QString maskedNumber(const QString& number);
