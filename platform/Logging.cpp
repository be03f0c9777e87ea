/*
 * Defines the logging categories that the header declares, and masks personal numbers before they
 * reach a log line.
 */
#include "platform/Logging.h"

// The string is the name that Qt's filter rules match, so a rule such as "lumora.*=false" covers
// the whole group. Renaming one silently detaches the rules written for it.
Q_LOGGING_CATEGORY(lcHttp, "lumora.http")
Q_LOGGING_CATEGORY(lcState, "lumora.state")
Q_LOGGING_CATEGORY(lcPicture, "lumora.picture")
Q_LOGGING_CATEGORY(lcBrowser, "lumora.browser")
Q_LOGGING_CATEGORY(lcWebEngine, "lumora.webengine")

Q_LOGGING_CATEGORY(lcLink, "lumora.link")
Q_LOGGING_CATEGORY(lcPush, "lumora.push")

Q_LOGGING_CATEGORY(lcUpdate, "lumora.update")

Q_LOGGING_CATEGORY(lcAccount, "lumora.account")
Q_LOGGING_CATEGORY(lcActivity, "lumora.activity")
Q_LOGGING_CATEGORY(lcDispatch, "lumora.dispatch")
Q_LOGGING_CATEGORY(lcGameActions, "lumora.gameactions")
Q_LOGGING_CATEGORY(lcInvite, "lumora.invite")
Q_LOGGING_CATEGORY(lcLogin, "lumora.login")
Q_LOGGING_CATEGORY(lcMail, "lumora.mail")
Q_LOGGING_CATEGORY(lcNodes, "lumora.nodes")
Q_LOGGING_CATEGORY(lcPayment, "lumora.payment")
Q_LOGGING_CATEGORY(lcPeriodCards, "lumora.periodcards")
Q_LOGGING_CATEGORY(lcRecords, "lumora.records")
Q_LOGGING_CATEGORY(lcSession, "lumora.session")
Q_LOGGING_CATEGORY(lcSignIn, "lumora.signin")
Q_LOGGING_CATEGORY(lcTasks, "lumora.tasks")
Q_LOGGING_CATEGORY(lcTopUp, "lumora.topup")
Q_LOGGING_CATEGORY(lcWebLogin, "lumora.weblogin")
Q_LOGGING_CATEGORY(lcWindow, "lumora.window")
Q_LOGGING_CATEGORY(lcZones, "lumora.zones")

QString maskedNumber(const QString& number)
{
    constexpr int kHead = 3;
    constexpr int kTail = 2;
    // Shorter than this, the ends would be most of it.
    constexpr int kShortest = 8;
    // Seven characters become seven stars, and an empty number stays empty. From eight on the
    // length is kept: "12345678" gives "123***78" and "12345678901" gives "123******01". kShortest
    // must not fall below kHead + kTail, or the two ends would overlap.
    const int length = number.size();
    if (length < kShortest)
        return QString(length, QLatin1Char('*'));
    return number.left(kHead) + QString(length - kHead - kTail, QLatin1Char('*')) + number.right(kTail);
}
