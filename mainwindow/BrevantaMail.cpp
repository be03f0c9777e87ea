// The mail box: its opening, the activity and notice lists, the notice text,
// paging as the notice list reaches its end, and the mail button's picture.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/SelectionState.h"
#include "core/WebAddress.h"
#include "dialogs/activities/mailDialog.h"
#include "dialogs/activities/mailbtui.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"
#include "platform/WebBrowser.h"
#include "ui_mailDialog.h"
#include "ui_mailbtui.h"

#include <QJsonArray>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>
#include <utility>

namespace {

// Read anew at each call, so a request made after a log-out goes out with the emptied token and
// not with a remembered one.
QString sessionToken()
{
    return qob::AsynMgr::instance()->sessionToken();
}

// Takes the first item until takeAt() gives null, so an empty layout ends the loop at once.
// Deleting a layout item does not delete its widget, hence the two deletes; a stretch has no
// widget, and deleting the null it gives does nothing. The layout itself stays for the next rows.
void emptyList(QVBoxLayout* layout)
{
    while (QLayoutItem* item = layout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

// The opening every mail reply shares: a failed reply goes to the shared
// reply-code handling and ends there.
bool opened(Brevanta* window, const char* name, const QByteArray& bytes, qob::ReplyEnvelope& reply)
{
    qCDebug(lcMail) << name << "reply," << bytes.size() << "bytes";
    reply = qob::readEnvelope(bytes);
    // passOnFailure() answers true once it has dealt with a failed reply, hence the negation: true
    // from here means that the caller may read reply.data.
    return !window->passOnFailure(reply);
}

// Both lists back at their tops, as on a first page.
void scrollListsToTop(mailDialog* box)
{
    box->ui->scrollArea_2->verticalScrollBar()->setValue(0);
    box->ui->scrollArea->verticalScrollBar()->setValue(0);
}

} // namespace

void Brevanta::setMailIconNew()
{
    ui.pushButton_2->setStyleSheet(QStringLiteral("border-image: url(:/ui/new_email.png);"));
}

void Brevanta::setMailIconNormal()
{
    ui.pushButton_2->setStyleSheet(QStringLiteral("border-image: url(:/ui/icon_home_message.png);"));
}

void Brevanta::on_show_email()
{
    // Set before the request goes out: handleNoticesReply() goes by this number, not by the reply,
    // to tell a page that replaces the rows from one that is appended.
    noticePage = 1;
    // 130 pixels left of the button and 50 below it: a button at (900, 20) gives (770, 70), which
    // mapToGlobal() turns into a screen position further down.
    const QPoint anchor = ui.pushButton_2->pos() + QPoint(-130, 50);
    // Made at the first opening and kept, so the tab's signal is connected once. It has to exist
    // before the replies come, since rows are dropped without it.
    if (!mailBox) {
        mailBox = new mailDialog(this);
        connect(mailBox->ui->radioButton_2, &QRadioButton::clicked, this, &Brevanta::on_informs_mail);
    }
    auto* http = qob::HttpMgr::instance();
    http->getIndexActivitys(QString(), QString(), sessionToken());
    http->getIndexNotices(noticePage, noticePageSize, sessionToken());
    mailBox->move(mapToGlobal(anchor));
    mailBox->ui->radioButton->setChecked(true);
    // The box opens on page 1; on_informs_mail() turns to page 0 and get_MailNotices2() to page 2,
    // which shows the text of one notice.
    mailBox->ui->stackedWidget->setCurrentIndex(1);
    mailBox->ui->widget_3->hide();
    mailBox->show();
}

// Starts over at page 1, so pages added by scrolling are thrown away when the reply comes. The two
// requests go out even without a box; only the page change needs one.
void Brevanta::on_informs_mail()
{
    noticePage = 1;
    auto* http = qob::HttpMgr::instance();
    http->getIndexNotices(noticePage, noticePageSize, sessionToken());
    http->getIndexUnreadCount(sessionToken());
    if (!mailBox)
        return;
    mailBox->ui->stackedWidget->setCurrentIndex(0);
    mailBox->ui->widget_3->show();
}

void Brevanta::handleNoticesReply(const QByteArray& bytes)
{
    // Page 1 replaces the list, even when it fails.
    if (noticePage == 1 && noticeListLayout)
        emptyList(noticeListLayout);
    qob::ReplyEnvelope reply;
    if (!opened(this, "notices", bytes, reply))
        return;
    const QJsonObject data = reply.data.toObject();
    // The limit m_Email_Mix() checks before it asks for another page. A failed reply returns above
    // and leaves the last known count.
    noticePageCount = records::number(data, QStringLiteral("pages"));
    for (const QJsonValue element : qob::listEntries(data.value(QLatin1String("list")))) {
        const QJsonObject notice = element.toObject();
        get_MailNotices(QString::number(records::number(notice, QStringLiteral("noticeId"))),
                        records::text(notice, QStringLiteral("title")),
                        records::text(notice, QStringLiteral("createTime")),
                        records::text(notice, QStringLiteral("content")),
                        records::number(notice, QStringLiteral("readFlag")));
    }
    // Each page adds a stretch of its own, so the rows of page 2 follow the stretch of page 1;
    // emptyList() removes both. The layout is still null if no notice has ever made a row.
    if (noticeListLayout) {
        noticeListLayout->addStretch(0);
        noticeListLayout->setSpacing(0);
    }
    qob::HttpMgr::instance()->getIndexUnreadCount(sessionToken());
    // A later page leaves the bar alone: the user has just scrolled to the end and would be thrown
    // back to the top.
    if (noticePage == 1 && mailBox)
        scrollListsToTop(mailBox);
}

void Brevanta::get_MailNotices(QString noticeId, const QString& title, const QString& createTime,
                               const QString& content, int readFlag)
{
    // Rows live in the box; a reply before the box exists has nowhere to go.
    if (!mailBox)
        return;
    // Made without a parent; addWidget() below hands it to the widget that carries the layout.
    // From then on it goes with the box, unless emptyList() deletes it first.
    auto* row = new mailbtui;
    row->setNotice(std::move(noticeId), title, createTime, content, readFlag);
    if (!noticeListLayout)
        noticeListLayout = new QVBoxLayout(mailBox->ui->widget_4);
    noticeListLayout->addWidget(row);
    connect(row->ui->pushButton, &QPushButton::clicked, this, &Brevanta::get_MailNoticeDetail);
}

// The click does not say which row it came from: g_noticeId must already hold that row's id when
// this slot runs.
void Brevanta::get_MailNoticeDetail()
{
    qob::HttpMgr::instance()->getIndexNoticeDetail(g_noticeId, getToken());
    if (mailBox)
        mailBox->ui->pushTopupx->hide();
}

void Brevanta::handleNoticeDetailReply(const QByteArray& bytes)
{
    qob::ReplyEnvelope reply;
    if (!opened(this, "notice detail", bytes, reply))
        return;
    const QJsonObject data = reply.data.toObject();
    get_MailNotices2(records::text(data, QStringLiteral("title")),
                     records::text(data, QStringLiteral("content")));
    // The unread count decides whether pushTopupx, hidden at the click, comes back: it does while
    // other notices are unread.
    auto* http = qob::HttpMgr::instance();
    http->getUserNowinfo(userInfo[QStringLiteral("token")]);
    http->getIndexUnreadCount(sessionToken());
}

void Brevanta::get_MailNotices2(const QString& title, const QString& content)
{
    if (!mailBox)
        return;
    mailBox->ui->label->setText(title);
    mailBox->ui->label_2->setText(QStringLiteral("<p style = line-height:25px > %1").arg(content));
    mailBox->ui->stackedWidget->setCurrentIndex(2);
}

// There is no paging here, so each reply replaces the whole list, and a failed one leaves it
// empty.
void Brevanta::handleActivitiesReply(const QByteArray& bytes)
{
    if (activityListLayout)
        emptyList(activityListLayout);
    qob::ReplyEnvelope reply;
    if (!opened(this, "activities", bytes, reply))
        return;
    const QJsonObject data = reply.data.toObject();
    for (const QJsonValue element : qob::listEntries(data.value(QLatin1String("list")))) {
        const QJsonObject activity = element.toObject();
        QString picture = records::text(activity, QStringLiteral("floatingWindowUrl"));
        if (picture.isEmpty())
            picture = records::text(activity, QStringLiteral("imgUrl"));
        get_MailActivitys(records::text(activity, QStringLiteral("uniqueCode")), picture,
                          records::text(activity, QStringLiteral("summary")),
                          records::text(activity, QStringLiteral("activityUrl")));
    }
    qob::HttpMgr::instance()->getIndexUnreadCount(sessionToken());
}

void Brevanta::get_MailActivitys(const QString& noticeId, const QString& pictureUrl, const QString& summary,
                                 QString link)
{
    // The parameter holds the activity's code.
    const QString& code = noticeId;
    // The registration activity gets no row in the list, and without a box there is no place for
    // one.
    if (code == QLatin1String("activityRegister") || !mailBox)
        return;
    auto* row = new mailbtui;
    row->setActivity(code, pictureUrl, summary, std::move(link));
    if (!activityListLayout)
        activityListLayout = new QVBoxLayout(mailBox->ui->widget_6);
    activityListLayout->addWidget(row);
    // The period card is sold inside the program, so its row leads to on_jumpCycle_card(); the
    // other rows open their link in get_MailActivitys2().
    if (code == QStringLiteral("周期卡"))
        connect(row->ui->pushButton, &QPushButton::clicked, this, &Brevanta::on_jumpCycle_card);
    else
        connect(row->ui->pushButton, &QPushButton::clicked, this, &Brevanta::get_MailActivitys2);
}

void Brevanta::get_MailActivitys2()
{
    if (g_activityCode == QLatin1String("activityRegister")) {
        platform::openWebPage(
            sitePageUrl(QStringLiteral("/InvitationRegister"), QStringLiteral("inviteCode"), inviteLinkCode));
        return;
    }
    const QUrl link(g_activityLink, QUrl::TolerantMode);
    // The link comes from the server's reply, so it is tested before it is handed to the system. A
    // refused one is logged by its scheme alone.
    if (!qob::isWebAddress(link)) {
        qCDebug(lcMail) << "activity link refused, scheme" << link.scheme();
        return;
    }
    platform::openWebPage(link);
}

void Brevanta::handleOneButtonReadReply(const QByteArray& bytes)
{
    qob::ReplyEnvelope reply;
    if (!opened(this, "mark all read", bytes, reply))
        return;
    // The list is loaded again from its first page, because the rows on show still carry their old
    // read flags.
    noticePage = 1;
    qob::HttpMgr::instance()->getIndexNotices(noticePage, noticePageSize, sessionToken());
    if (mailBox)
        scrollListsToTop(mailBox);
    // Set without waiting for the server; the notices reply then asks for the unread count, whose
    // answer has the last word on the picture.
    setMailIconNormal();
}

void Brevanta::handleUnreadCountReply(const QByteArray& bytes)
{
    qob::ReplyEnvelope reply;
    if (!opened(this, "unread count", bytes, reply))
        return;
    // Here "data" is the number itself, not an object: 3 gives the new-mail picture and shows
    // pushTopupx, 0 gives the normal one and hides it.
    const bool unread = records::number(reply.data) > 0;
    if (unread)
        setMailIconNew();
    else
        setMailIconNormal();
    if (mailBox)
        mailBox->ui->pushTopupx->setVisible(unread);
}

void Brevanta::m_Email_Mix()
{
    if (!mailBox)
        return;
    const QScrollBar* bar = mailBox->ui->scrollArea->verticalScrollBar();
    // A list that fits its area has maximum 0 and value 0, which would pass for the end of the
    // list; hence the first test.
    if (bar->maximum() == 0 || bar->value() != bar->maximum())
        return;
    if (noticePage >= noticePageCount)
        return;
    // Raised before the request, so that the reply is appended. With 3 pages, the ends of pages 1
    // and 2 ask for pages 2 and 3, and the end of page 3 asks for nothing.
    ++noticePage;
    qob::HttpMgr::instance()->getIndexNotices(noticePage, noticePageSize, sessionToken());
}
