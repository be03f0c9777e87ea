#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QVBoxLayout;
class mailbtui;

namespace testsupport {

// The envelope of a notice that was read.
extern const QString kMailReadMark;

// The mail rows of one of the mail box's lists, top to bottom.
QList<mailbtui*> mailRows(QVBoxLayout* layout);

// The notice rows as the user reads them: title, then " read" or " unread"
// by the envelope.
QStringList noticeRowsRead(QVBoxLayout* layout);

} // namespace testsupport
