#pragma once

#include "net/MessageCatetory.h"

#include <QByteArray>

class BalanceListDialog;

// What the dialog's owner does with a record-list reply (MsgRechargeRecord,
// MsgRechargeCycleCardPurchase, MsgBillUseBill and MsgBillFlows; others are
// ignored): a "fail" reply changes nothing; otherwise
// the list's page comes to the front, its table is cut to the rows the reply
// holds, its pager bar shows while there are pages, the no-data label follows
// "size", the coin lists show only their own tab, and every element of
// "data"."list" goes to the list's row filler.
void applyRecordListReply(BalanceListDialog* dialog, qob::MessageCatetory category, const QByteArray& bytes);
