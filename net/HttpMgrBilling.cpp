// Request builders: billing and session.
#include "net/HttpMgr.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace qob {

namespace {
// "0000" stands for no token or no bill.
bool isNone(const QString& value)
{
    // Matches exactly these four characters, so "000" and "00000" count as real values. An empty
    // string does not match either, which is why callers test isEmpty as well.
    return value == QLatin1String("0000");
}
} // namespace

int HttpMgr::postMachineNewsReceiveNews(const QString& token, const QString& billNo)
{
    if (token.isEmpty())
        return 1;
    // Token "abc" and bill "42" give "abc_42". Both values go in through one arg call, so a "%2"
    // inside the token is not taken for the second marker. The bill number is not checked: an
    // empty one leaves "abc_".
    const QString message = QStringLiteral("%1_%2").arg(token, billNo);
    postWithToken(address("%1/orvessa/machineNews/receiveNews?message=%2", {message}), token,
                  MsgMachineNewsReceiveNews);
    return 0;
}

int HttpMgr::postBillBegin(const QString& token, const QString& userId, const QString& machineId,
                           const QString& productId, const QString& useType, bool byGame,
                           const QString& gameId)
{
    // gameId is not tested because a desktop bill has none, and clientIp is not tested either:
    // while it is empty, ipAddress goes out without a value.
    if (token.isEmpty() || userId.isEmpty() || machineId.isEmpty() || productId.isEmpty()
        || useType.isEmpty())
        return 1;
    // A desktop bill sends gameId empty whatever the caller passes.
    const QString beginMethod = byGame ? QStringLiteral("2") : QStringLiteral("1");
    const QString game = byGame ? gameId : QString();
    // Values fill the markers by position, from %2 for userId to %8 for clientIp, so the list and
    // the template must change together. With byGame true and gameId "15" the address has
    // "&gameId=15&beginMethod=2"; with false it has "&gameId=&beginMethod=1".
    const QString url = address("%1/orvessa/bill/begin?userId=%2&machineId=%3&productId=%4&useType=%5"
                                "&gameId=%6&beginMethod=%7&ipAddress=%8",
                                {userId, machineId, productId, useType, game, beginMethod, clientIp});
    // Logged after the checks and before sending, so a call refused with 1 leaves no entry. The
    // token is not among the logged values.
    writeLog(QStringLiteral("shangjiLog"));
    writeLog(userId);
    writeLog(machineId);
    writeLog(productId);
    writeLog(useType);
    postWithToken(url, token, MsgBillBegin);
    return 0;
}

// Takes the machine's address from the caller and requires it, where postBillBegin reads the
// clientIp member.
int HttpMgr::postBillDiscountBegin(const QString& token, const QString& userId, const QString& machineId,
                                   const QString& productId, const QString& ipAddress)
{
    if (token.isEmpty() || userId.isEmpty() || machineId.isEmpty() || productId.isEmpty()
        || ipAddress.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/bill/discount_begin?userId=%2&machineId=%3&productId=%4&ipAddress=%5",
                          {userId, machineId, productId, ipAddress}),
                  token, MsgBillDiscountBegin);
    return 0;
}

int HttpMgr::postBillDiscountOperating(const QString& token, const QString& billNo)
{
    // The "0000" placeholder is refused like an empty value, so a call made without a sign-in or a
    // bill ends here with 1.
    if (token.isEmpty() || billNo.isEmpty() || isNone(token) || isNone(billNo))
        return 1;
    postWithToken(address("%1/orvessa/bill/discount_operating?billNo=%2", {billNo}), token,
                  MsgBillDiscountOperating);
    return 0;
}

int HttpMgr::postBillDiscountCutBegin(const QString& token, const QString& billNo, const QString& productId,
                                      const bool& isAdvance)
{
    if (token.isEmpty() || billNo.isEmpty() || productId.isEmpty() || isNone(token) || isNone(billNo))
        return 1;
    // The flag travels as "1" or "0": bill "42", product "7" and true give
    // "billNo=42&productId=7&isAdvance=1".
    postWithToken(address("%1/orvessa/bill/discount_cut_begin?billNo=%2&productId=%3&isAdvance=%4",
                          {billNo, productId, isAdvance ? QStringLiteral("1") : QStringLiteral("0")}),
                  token, MsgBillDiscountCutBegin);
    return 0;
}

int HttpMgr::postBillOperating(const QString& token, const QString& billNo, const QString& status)
{
    // status only has to be non-empty; its value is passed on as given.
    if (token.isEmpty() || billNo.isEmpty() || status.isEmpty() || isNone(token) || isNone(billNo))
        return 1;
    postWithToken(address("%1/orvessa/bill/operating?billNo=%2&status=%3", {billNo, status}), token,
                  MsgBillOperating);
    return 0;
}

int HttpMgr::postBillSufficient(const QString& token, const QString& userId, const QString& productId,
                                const QString& useType)
{
    // Asks by user, product and use type, with no bill number, so it can be sent before a bill
    // exists.
    if (token.isEmpty() || userId.isEmpty() || productId.isEmpty() || useType.isEmpty())
        return 1;
    postWithToken(
        address("%1/orvessa/bill/sufficient?userId=%2&productId=%3&useType=%4", {userId, productId, useType}),
        token, MsgBillSufficient);
    return 0;
}

// Relink, restart, down_return and restart-status carry only the bill number.
int HttpMgr::postBillByNumber(const QString& pathTemplate, const QString& billNo, MessageCatetory category)
{
    // The one check for the four callers below, which return this result unchanged: 1 for a
    // missing bill, 0 once the request is handed on.
    if (billNo.isEmpty() || isNone(billNo))
        return 1;
    // The template needs "%1" for the origin and "%2" for the bill number. This goes through post,
    // so no token is involved.
    post(address(pathTemplate, {billNo}), category);
    return 0;
}

int HttpMgr::postBillRelink(const QString& billNo)
{
    return postBillByNumber("%1/orvessa/bill/relink?billNo=%2", billNo, MsgBillRelink);
}

int HttpMgr::postBillRestart(const QString& billNo)
{
    return postBillByNumber("%1/orvessa/bill/restart?billNo=%2", billNo, MsgBillRestart);
}

int HttpMgr::postBillDownReturn(const QString& billNo)
{
    return postBillByNumber("%1/orvessa/bill/down_return?billNo=%2", billNo, MsgBillDownReturn);
}

int HttpMgr::postBillRestartStatus(const QString& billNo)
{
    return postBillByNumber("%1/orvessa/bill/restart-status?billNo=%2", billNo, MsgBillRestartStatus);
}

int HttpMgr::postBillGetlimitDateTime(const QString& token)
{
    if (token.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/bill/getlimitDateTime"), token, MsgBillGetlimitDateTime);
    return 0;
}

int HttpMgr::postBillLimitDateAdopt(const QString& token)
{
    if (token.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/bill/limitDateAdopt"), token, MsgBillLimitDateAdopt);
    return 0;
}

// page and pageSize are passed on as text without a check; only an empty token stops the request.
int HttpMgr::getBillUseBill(const QString& page, const QString& pageSize, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/bill/use_bill?page=%2&pageSize=%3", {page, pageSize}), token,
                 MsgBillUseBill);
    return 0;
}

int HttpMgr::getBillFlows(const QString& page, const QString& pageSize, const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/bill/bill_flows?page=%2&pageSize=%3", {page, pageSize}), token,
                 MsgBillFlows);
    return 0;
}

// Posts the given bytes as the request body and returns 0 at once; the outcome arrives in
// onFileSendFinash.
int HttpMgr::postFileSaveWinLog(int size, const char* bytes)
{
    QNetworkRequest request = makeRequest(address("%1/orvessa/file/save_win_log"));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json; charset=UTF-8");
    request.setRawHeader("Content-Type", "application/json");
    // Copies the bytes, so the caller may release its buffer on return while the upload is still
    // running. The size test matters because QByteArray reads a negative size as "up to the
    // terminating zero". With no usable bytes an empty body is still posted.
    const QByteArray body = (size > 0 && bytes) ? QByteArray(bytes, size) : QByteArray();
    // A manager of its own: the upload is not a categorised request.
    auto* manager = new QNetworkAccessManager(this);
    // Posted directly rather than through a generic sender, so this function gives the upload no
    // message category.
    QNetworkReply* reply = manager->post(request, body);
    // Connected before the bounds are applied, so that an end caused by either of them also
    // reaches the slot.
    connect(reply, &QNetworkReply::finished, this, &HttpMgr::onFileSendFinash);
    limitBody(reply, transferBounds().replyBytes);
    // The bounds are read at this call, so a later setTransferBounds does not change an upload
    // already started. By default it gets 60000 ms in all.
    limitDuration(reply, transferBounds().totalMs);
    return 0;
}

} // namespace qob
