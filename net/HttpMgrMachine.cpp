// Request builders: machines and nodes.
#include "net/HttpMgr.h"

namespace qob {

// Builds the requests that ask for a machine, follow its state and price, and read the nodes for a
// product or a game. Required values are checked first: 1 means nothing was sent, 0 only that the
// request was handed to the sender. Values that may be missing, such as gameId, ip or type, are
// passed on empty. Two pairs of methods send the same address under two categories, so the choice
// of method settles how the reply is read.
int HttpMgr::postMachineCancel(const QString& token, const QString& productId, const QString& nodeId)
{
    if (token.isEmpty() || productId.isEmpty() || nodeId.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/machine/cancel?productId=%2&nodeId=%3", {productId, nodeId}), token,
                  MsgMachineCancel);
    return 0;
}

// Sent without a token; machineId alone says which machine is meant.
int HttpMgr::postMachineChangeStatus(const QString& machineId)
{
    if (machineId.isEmpty())
        return 1;
    post(address("%1/orvessa/machine/change-status?machineId=%2", {machineId}), MsgMachineChangeStatus);
    return 0;
}

// Distribution (MsgMachineDistribution) asks for a machine; the same keys on
// get-istribution (MsgMachineGetIstribution) poll the queue.
int HttpMgr::postMachineDistribution(const QString& token, const QString& productId, const QString& gameId,
                                     const QString& nodeId, const QString& useType, const QString& ip)
{
    // gameId and ip are left out of the check, so a machine can be asked for without naming a
    // game.
    if (token.isEmpty() || productId.isEmpty() || useType.isEmpty() || nodeId.isEmpty())
        return 1;
    // The list must follow the markers: productId is %2, gameId %3, nodeId %4, useType %5 and ip
    // %6. All are strings, so a swap would compile and send wrong keys.
    postWithToken(address("%1/orvessa/machine/distribution?productId=%2&gameId=%3&nodeId=%4&useType=%5&ip=%6",
                          {productId, gameId, nodeId, useType, ip}),
                  token, MsgMachineDistribution);
    return 0;
}

// Requires the same values as postMachineDistribution, so arguments accepted there can be reused
// for polling. Change the two checks and patterns together.
int HttpMgr::postMachineGetIstribution(const QString& token, const QString& productId, const QString& gameId,
                                       const QString& nodeId, const QString& useType, const QString& ip)
{
    if (token.isEmpty() || productId.isEmpty() || useType.isEmpty() || nodeId.isEmpty())
        return 1;
    postWithToken(
        address("%1/orvessa/machine/get-istribution?productId=%2&gameId=%3&nodeId=%4&useType=%5&ip=%6",
                {productId, gameId, nodeId, useType, ip}),
        token, MsgMachineGetIstribution);
    return 0;
}

// Two tokens are in play: token goes to the sender, while queryToken fills the token key of the
// address. Only the first is checked; the other values may be empty.
int HttpMgr::postMachineRemoveJumpTip(const QString& jumpQueue, const QString& userId, const QString& token,
                                      const QString& queryToken, const QString& productId,
                                      const QString& nodeId)
{
    if (token.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/machine/remove-jump-tip?jumpQueue=%2&userId=%3&token=%4&productId=%5"
                          "&nodeId=%6",
                          {jumpQueue, userId, queryToken, productId, nodeId}),
                  token, MsgMachineRemoveJumpTip);
    return 0;
}

// Looks a machine up by its ip, without a token.
int HttpMgr::postMachineInfo(const QString& ip)
{
    if (ip.isEmpty())
        return 1;
    post(address("%1/orvessa/machine/info?ip=%2", {ip}), MsgMachineInfo);
    return 0;
}

// The address has no keys, so only the token can tell the service whose machine is meant.
int HttpMgr::getMachineResetStatus(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/machine/reset-status"), token, MsgMachineResetStatus);
    return 0;
}

int HttpMgr::postMachinePrice(const QString& token, const QString& productId, const QString& type)
{
    // type may be empty; the token and the product may not.
    if (token.isEmpty() || productId.isEmpty())
        return 1;
    postWithToken(address("%1/orvessa/machine/price?productId=%2&type=%3", {productId, type}), token,
                  MsgMachinePrice);
    return 0;
}

// MsgMachineNetWorkServer reads the full node list, MsgMachineNetWorkServerNames
// only ids and names; the request is the same.
int HttpMgr::postMachineGetNetWorkServer(const QString& productId)
{
    if (productId.isEmpty())
        return 1;
    post(address("%1/orvessa/machine/getNetWorkServer?productId=%2", {productId}), MsgMachineNetWorkServer);
    return 0;
}

// Must keep the same address as postMachineGetNetWorkServer; only the category differs.
int HttpMgr::postMachineGetNetWorkServerNames(const QString& productId)
{
    if (productId.isEmpty())
        return 1;
    post(address("%1/orvessa/machine/getNetWorkServer?productId=%2", {productId}),
         MsgMachineNetWorkServerNames);
    return 0;
}

// Only gameId is required. An empty token is handed to the sender, whereas the machine methods
// that take a token refuse one.
int HttpMgr::getGameLibraryGameNodeIdInfo(const QString& token, const QString& gameId)
{
    if (gameId.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/game_library/game_node_id_info?gameId=%2", {gameId}), token,
                 MsgGameLibraryGameNodeIdInfo);
    return 0;
}

// Same request as getGameLibraryGameNodeIdInfo, token rule included, under the category for names.
int HttpMgr::getGameLibraryGameNodeIdInfoNames(const QString& token, const QString& gameId)
{
    if (gameId.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/game_library/game_node_id_info?gameId=%2", {gameId}), token,
                 MsgGameLibraryGameNodeIdInfoNames);
    return 0;
}

// Like getMachineResetStatus, it depends on the token alone and is refused without one.
int HttpMgr::getMachineRunningStatus(const QString& token)
{
    if (token.isEmpty())
        return 1;
    getWithToken(address("%1/orvessa/machine/running_status"), token, MsgMachineRunningStatus);
    return 0;
}

} // namespace qob
