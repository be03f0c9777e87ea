#pragma once

#include "StandIn.h"

#include <QByteArray>
#include <QJsonObject>
#include <QObject>
#include <QString>

#include <memory>

class BalanceListDialog;

namespace recordtests {

// One of the four record lists as the tests see it: where it is asked for,
// under which category its replies come, and a text cell that tells which
// record a row shows.
struct ListInfo
{
    QByteArray path;   // "/orvessa/..."
    int category;      // qob::MessageCatetory
    QString probeStem; // a text column of the list
    QString suffix;    // "", "_2" or "_3"
    QString probeKey;  // the record key shown in that column
};

ListInfo listInfo(int category);

// Record `index` of a list: every text field names the index.
QJsonObject record(int category, int index);
// The text the probe column shows for record `index`.
QString probeText(int category, int index);
// {"pageNum","pages","size","list"} for page `page` of `total` records.
QJsonObject pageOf(int category, int total, int page);

// Answers every request for the list's path with the asked page of `total`
// records, for as long as it lives.
class PagedList : public QObject
{
public:
    PagedList(standin::StandIn& service, int category, int total);
};

// Hands every record-list reply of the web API client to the dialog, as the
// main window does, for as long as it lives.
class ReplyFeed : public QObject
{
public:
    explicit ReplyFeed(BalanceListDialog* dialog);
};

} // namespace recordtests
