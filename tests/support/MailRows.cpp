/*
 * Reads mail rows back from their layout and tells read notices from unread ones by an exact match
 * of the style sheet with kMailReadMark.
 */
#include "MailRows.h"

#include "dialogs/activities/mailbtui.h"
#include "ui_mailbtui.h"

#include <QVBoxLayout>

namespace testsupport {

const QString kMailReadMark = QStringLiteral("background-image: url(:/ui/icon_news_p.png);");

QList<mailbtui*> mailRows(QVBoxLayout* layout)
{
    QList<mailbtui*> rows;
    // A null layout gives an empty list, and items that hold no mailbtui, such as spacers, are
    // skipped.
    for (int i = 0; layout && i < layout->count(); ++i)
        if (auto* row = qobject_cast<mailbtui*>(layout->itemAt(i)->widget()))
            rows << row;
    return rows;
}

QStringList noticeRowsRead(QVBoxLayout* layout)
{
    QStringList seen;
    for (mailbtui* row : mailRows(layout))
        seen << row->ui->label_2->text()
                    + (row->ui->label->styleSheet() == kMailReadMark ? " read" : " unread");
    return seen;
}

} // namespace testsupport
