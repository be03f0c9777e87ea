// The pop-up activity after log-in: its picture popup and, for an ordinary
// activity, the floating icon that brings the popup back.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/WebAddress.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "net/HttpMgr.h"
#include "net/ReplyLists.h"
#include "platform/Logging.h"
#include "platform/WebBrowser.h"
#include "ui_LoginUseDialog.h"

#include <QDebug>
#include <QJsonArray>
#include <QUrl>

namespace {

// Index into the stackedWidget of LoginUseDialog. It must be changed together with the page order
// in that dialog's form.
constexpr int kActivityPage = 21;
const QPoint kIconHome(1100, 550);

// Only web pages open: the link comes from the service.
void openActivityPage(const QString& link)
{
    // Tolerant parsing accepts common slips such as a raw space in the link. The scheme check that
    // follows works on the parsed address, not on the raw text.
    const QUrl url(link, QUrl::TolerantMode);
    if (qob::isWebAddress(url))
        platform::openWebPage(url);
    else
        qCDebug(lcActivity) << "activity link is not a web address";
}

} // namespace

// Works through the entries in order, and they share one notice, one icon and one stored link. An
// entry with the period-card code leads to the card page inside this window; the others lead to a
// web page.
void Brevanta::handlePopupWindowActivityReply(const QByteArray& bytes)
{
    qCDebug(lcActivity) << "popup activity reply" << bytes.size() << "bytes";
    // Anything but an array, including a missing "data", returns here before a popup, icon or link
    // has been touched.
    const QJsonValue data = qob::HttpMgr::toJsonObject(bytes).value(QStringLiteral("data"));
    if (!data.isArray())
        return;
    for (const QJsonValue value : qob::listEntries(data)) {
        const QJsonObject entry = value.toObject();
        const QString uniqueCode = records::text(entry, QStringLiteral("uniqueCode"));
        const QString picture = records::text(entry, QStringLiteral("imgUrl"));
        const QString iconPicture = records::text(entry, QStringLiteral("floatingWindowUrl"));
        qCDebug(lcActivity) << "activity dateRange" << records::number(entry, QStringLiteral("dateRange"))
                            << "popupWindow" << records::number(entry, QStringLiteral("popupWindow"));
        currentActivityLink = records::text(entry, QStringLiteral("activityUrl"));

        if (uniqueCode == QStringLiteral("周期卡")) {
            // Read later by hide_activity: closing the period-card notice must not bring up the
            // floating icon.
            activityFloatsBack = false;
            if (!activityNotice) {
                activityNotice = new LoginUseDialog(this);
                connect(activityNotice->ui->pushButton_30, &QPushButton::clicked, this,
                        &Brevanta::on_jumpCycle_card);
                connect(activityNotice->ui->pushButton_31, &QPushButton::clicked, this,
                        &Brevanta::hide_activity);
            }
            activityNotice->loadImage(picture);
            show_YuanDan_box();
            ui.ZhouKabt->show();
            if (activityFloatIcon)
                activityFloatIcon->hide();
            continue;
        }

        activityFloatsBack = true;
        // The icon is made once and kept. It closes the circle: dismissing the popup shows the
        // icon, and the icon's signal runs show_activity, which shows the popup again.
        if (!activityFloatIcon) {
            activityFloatIcon = new Floating_activity(this);
            connect(activityFloatIcon, &Floating_activity::show_fuchuang, this, &Brevanta::show_activity);
        }
        if (!activityNotice) {
            activityNotice = new LoginUseDialog(this);
            connect(activityNotice->ui->pushButton_30, &QPushButton::clicked, this, &Brevanta::jump_activity);
            connect(activityNotice->ui->pushButton_31, &QPushButton::clicked, this, &Brevanta::hide_activity);
        }
        activityFloatIcon->setImageUrl(iconPicture);
        activityNotice->loadImage(picture);
        show_YuanDan_box();
    }
}

// Used for a new reply and for the way back from the icon. Position and page are set before the
// hidden check, so they are up to date even when nothing is shown.
void Brevanta::show_YuanDan_box()
{
    if (!activityNotice)
        activityNotice = new LoginUseDialog(this);
    placePopup(activityNotice, true);
    activityNotice->ui->stackedWidget->setCurrentIndex(kActivityPage);
    // Hidden in the tray: the activity waits for the next reply.
    if (isHidden())
        return;
    showMask();
    activityNotice->show();
}

// Swaps the popup for the icon without asking activityFloatsBack, unlike hide_activity. The swap
// also happens when the link was refused and just logged.
void Brevanta::jump_activity()
{
    openActivityPage(activityLink());
    if (activityNotice) {
        activityNotice->hide();
        shoe_float_activity();
    }
}

void Brevanta::hide_activity()
{
    if (activityNotice)
        activityNotice->hide();
    if (activityFloatsBack)
        shoe_float_activity();
}

// The reverse of hide_activity: the icon goes away before the popup returns, so the two are not on
// screen together.
void Brevanta::show_activity()
{
    if (activityFloatIcon)
        activityFloatIcon->hide();
    show_YuanDan_box();
}

void Brevanta::shoe_float_activity()
{
    // No icon exists until an ordinary activity has arrived, so this can be called without one.
    if (!activityFloatIcon)
        return;
    // Moving before showing puts the icon back at its home spot, wherever it was when it was
    // hidden.
    activityFloatIcon->move(kIconHome);
    activityFloatIcon->show();
}

// Serves bindInviteNotice, which carries its own link; currentActivityLink plays no part here.
void Brevanta::on_activity()
{
    if (!bindInviteNotice)
        return;
    openActivityPage(bindInviteNotice->activityUrl());
    bindInviteNotice->hide();
}
