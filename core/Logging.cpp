/*
 * Defines the debug categories and hides the middle of personal numbers.
 */
#include "core/Logging.h"

Q_LOGGING_CATEGORY(lcHttp, "lumora.http")
Q_LOGGING_CATEGORY(lcState, "lumora.state")
Q_LOGGING_CATEGORY(lcPicture, "lumora.picture")

QString maskedNumber(const QString& number)
{
    constexpr int kHead = 3;
    constexpr int kTail = 2;
    // Shorter than this, the ends would be most of it.
    constexpr int kShortest = 8;
    const int length = number.size();
    if (length < kShortest)
        return QString(length, QLatin1Char('*'));
    // The length is kept: "12345678901" becomes "123******01", while "1234567" becomes seven
    // stars.
    return number.left(kHead) + QString(length - kHead - kTail, QLatin1Char('*')) + number.right(kTail);
}
