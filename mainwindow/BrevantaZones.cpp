// The home page's configuration zones, the product list's time-package lock,
// the deployment detail with its prices, and the billing model choice.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/Floating_activity.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/Logging.h"

#include <QJsonArray>
#include <QLabel>
#include <QLoggingCategory>
#include <QTimer>

namespace {

// Indexed by zone like the arrays below: 0 standard, 1 professional, 2 premium, the order of the
// product list's entries. The texts are UTF-8 bytes, so openZonePage reads them with fromUtf8.
const char* const kMaintenance[3] = {"标准配置区维护中，敬请期待", "专业配置区维护中，敬请期待",
                                     "尊享配置区维护中，敬请期待"};
// Title pages of stackedWidget_6 for the standard, professional and premium zone.
const int kTitlePage[3] = {1, 4, 0};
// Plain declarations without a selector, so a locked tile looks the same in every state, hover
// included. The picture number is the zone plus one.
const char* const kGreyZone[3] = {"border-image: url(:/ui/pic_home_configure1_disabled.png);",
                                  "border-image: url(:/ui/pic_home_configure2_disabled.png);",
                                  "border-image: url(:/ui/pic_home_configure3_disabled.png);"};

// n runs from 1 to 4: the zone plus one, or 4 for the game library. One arg() call replaces every
// %1, so n = 2 gives pic_home_configure2_n.png at rest and pic_home_configure2_p.png under the
// mouse or pressed.
QString tileStyle(int n)
{
    return QStringLiteral("QPushButton{border-image: url(:/ui/pic_home_configure%1_n.png);border-radius:2px;}"
                          "QPushButton:hover{border-image: url(:/ui/pic_home_configure%1_p.png);}"
                          "QPushButton:pressed{border-image: url(:/ui/pic_home_configure%1_p.png);}")
        .arg(n);
}

QString perHour(const QString& price)
{
    return price + QStringLiteral("云币/小时");
}

// Both texts go in with one arg() call, so a percent sign in the first is not taken for a place
// marker: "08:00" and "12:00" give "08:00-12:00".
QString period(const QString& begin, const QString& end)
{
    return QStringLiteral("%1-%2").arg(begin, end);
}

} // namespace

// The three tiles set the same module code and differ only in the zone they open. The code is set
// before the jump and stays set even when openZonePage turns the user away.
void Brevanta::on_change_moduleType1()
{
    moduleCode = QStringLiteral("7");
    on_jumpdetailspage();
}

void Brevanta::on_change_moduleType2()
{
    moduleCode = QStringLiteral("7");
    on_jumpdetailspage2();
}

void Brevanta::on_change_moduleType3()
{
    moduleCode = QStringLiteral("7");
    on_jumpdetailspage3();
}

void Brevanta::on_jumpdetailspage()
{
    openZonePage(0);
}

void Brevanta::on_jumpdetailspage2()
{
    openZonePage(1);
}

void Brevanta::on_jumpdetailspage3()
{
    openZonePage(2);
}

// zone must be 0, 1 or 2; it indexes the arrays unchecked. The page is switched before the two
// requests are answered, so until handleProductDeployDetailReply runs the labels show what they
// held before.
void Brevanta::openZonePage(int zone)
{
    auto* state = qob::AsynMgr::instance();
    // Signed out, even a zone in maintenance asks for the log-in first.
    if (!state->isLoggedIn()) {
        showPhoneLoginDialog();
        return;
    }
    // An id of 0 means the zone has no product to open, so the notice replaces both the page and
    // the requests. The ids come from handleProductListReply.
    if (zoneProductIds[zone] == 0) {
        showMessageDialog(QString(), QString::fromUtf8(kMaintenance[zone]), QString());
        return;
    }
    ui.label_64->hide();
    ui.stackedWidget_3->setCurrentIndex(1);
    ui.stackedWidget_4->setCurrentIndex(0);
    ui.stackedWidget_6->setCurrentIndex(kTitlePage[zone]);
    // Page 1 goes with billing type 1 and page 0 with the package, type 2. With type 2 the page
    // stays as it is until the deployment detail puts both back to normal billing.
    if (state->useType() == 1)
        ui.stackedWidget_7->setCurrentIndex(1);
    // on_CheckBtn1 and on_CheckBtn2 read the product id from this shared state, so it has to name
    // the opened zone before the user can change the billing there.
    state->setProductId(zoneProductIds[zone]);
    const QString productId = QString::number(zoneProductIds[zone]);
    qob::HttpMgr* http = qob::HttpMgr::instance();
    http->postMachineGetNetWorkServerNames(productId);
    http->getProductDeployDetail(productId, state->sessionToken());
}

void Brevanta::on_jumpdetailspagevideo()
{
    ui.label_64->hide();
    ui.stackedWidget_3->setCurrentIndex(1);
    ui.stackedWidget_4->setCurrentIndex(4);
}

void Brevanta::getBaoShition()
{
    qob::HttpMgr::instance()->postProductProducts(getToken());
}

// An entry's position in the list, not a field in it, decides its zone. A failed reply, or one
// without a list, leaves the ids, the statuses and the lock as they were.
void Brevanta::handleProductListReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (passOnFailure(reply))
        return;
    const QJsonValue list = reply.data.toObject().value(QStringLiteral("list"));
    if (!list.isArray())
        return;
    const QJsonArray entries = list.toArray();
    auto* state = qob::AsynMgr::instance();
    // Entries after the third are ignored. With fewer than three, the zones left over keep their
    // earlier id and status, and those still count in the check below.
    for (int zone = 0; zone < 3 && zone < entries.size(); ++zone) {
        const QJsonObject entry = entries.at(zone).toObject();
        zoneProductIds[zone] = records::number(entry, QStringLiteral("id"));
        zoneStatus[zone] = records::number(entry, QStringLiteral("status"));
        state->productTierIds[zone] = zoneProductIds[zone];
    }
    qCDebug(lcZones) << "zones" << zoneProductIds[0] << zoneProductIds[1] << zoneProductIds[2] << "statuses"
                     << zoneStatus[0] << zoneStatus[1] << zoneStatus[2];
    // One zone with status 3 is enough to lock the page: 1, 3, 1 locks it and badges the
    // professional zone. Without one the lock is lifted and the refresh timer stops; the locking
    // branch does not touch that timer.
    if (zoneStatus[1] == 3 || zoneStatus[2] == 3 || zoneStatus[0] == 3) {
        applyProductListState();
    } else {
        resetZoneButtonStyles();
        productRefreshTimer->stop();
    }
}

// Can run again while the page is already locked: the ticker label is made once and reused, the
// badge is replaced, and starting the ticker timer again only restarts its interval.
void Brevanta::applyProductListState()
{
    // The label doubles as the mark that a lock has ever been applied: resetZoneButtonStyles does
    // nothing while it is null.
    if (!tickerLabel)
        tickerLabel = new QLabel(this);
    tickerLabel->setGeometry(990, 80, 260, 20);
    tickerLabel->setStyleSheet(QStringLiteral("color: #ffcf2d;"));
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(18);
    tickerLabel->setFont(font);
    tickerLabel->show();
    tickerTimer->start(500);

    QPushButton* const zones[3] = {ui.With_low_bt, ui.professional_bt, ui.Honour_enjoy_bt};
    // Professional comes before standard, and standard before premium: statuses 3, 3, 1 badge zone
    // 1, and 3, 1, 1 badge zone 0. Zone 2 is taken without a test, which holds because the caller
    // has already found a 3 somewhere.
    const int badged = zoneStatus[1] == 3 ? 1 : zoneStatus[0] == 3 ? 0 : 2;
    // The badge is a child of the tile it marks, and that tile may differ from last time, so a new
    // label is made on the one picked now. On the first lock there is nothing to delete.
    delete zoneBadge;
    zoneBadge = new QLabel(zones[badged]);
    // The badged zone keeps its own style and state: the user goes on there.
    for (int zone = 0; zone < 3; ++zone) {
        if (zone == badged)
            continue;
        zones[zone]->setEnabled(false);
        zones[zone]->setStyleSheet(QString::fromLatin1(kGreyZone[zone]));
    }
    // Locked whichever zone carries the badge, as is pushButton_10 below.
    ui.game_library_bt->setEnabled(false);
    ui.game_library_bt->setStyleSheet(
        QStringLiteral("border-image: url(:/ui/pic_home_configure4_disabled.png);"));
    zoneBadge->setStyleSheet(QStringLiteral("border-image: url(:/ui/pic_time.png);"));
    zoneBadge->setGeometry(322, 0, 79, 78);
    zoneBadge->show();
    ui.pushButton_10->setStyleSheet(QStringLiteral("border-image: url(:/ui/btn_home_n.png);"));
    ui.pushButton_10->setEnabled(false);
}

// Undoes applyProductListState. Called when no listed zone has status 3 and when the view goes
// back to signed out.
void Brevanta::resetZoneButtonStyles()
{
    // Never locked: the page is as the form made it.
    if (!tickerLabel)
        return;
    // Hidden but kept, so the next lock reuses it and each later call here runs the full reset.
    tickerLabel->hide();
    if (zoneBadge) {
        zoneBadge->hide();
        delete zoneBadge;
        // Must be null again: the next lock deletes whatever this points at.
        zoneBadge = nullptr;
    }
    tickerTimer->stop();
    ui.pushButton_10->setStyleSheet(QStringLiteral("border-image: url(:/ui/btn_home_Use.png);"));
    ui.With_low_bt->setStyleSheet(tileStyle(1));
    ui.professional_bt->setStyleSheet(tileStyle(2));
    ui.Honour_enjoy_bt->setStyleSheet(tileStyle(3));
    ui.game_library_bt->setStyleSheet(tileStyle(4));
    for (QPushButton* button :
         {ui.pushButton_10, ui.With_low_bt, ui.Honour_enjoy_bt, ui.professional_bt, ui.game_library_bt})
        button->setEnabled(true);
}

// Puts the home page into its signed-out look, and lifts the time-package lock too, since that
// came from the user's product list.
void Brevanta::resetLoggedOutView()
{
    ui.widget_20->hide();
    ui.widget_15->show();
    for (QWidget* button : std::initializer_list<QWidget*>{ui.pushButton_2, ui.pushButton_13, ui.DuiHuanbt,
                                                           ui.QianDaobt, ui.RW_bt, ui.SC_bt, ui.ZhouKabt})
        button->hide();
    if (signFloatIcon)
        signFloatIcon->hide();
    ui.stackedWidget_2->setCurrentIndex(1);
    ui.stackedWidget_9->setCurrentIndex(0);
    popupActivityRequested = false;
    // The activity is the signed-in user's: a later reply builds it afresh,
    // wired by its own kind. Hidden now, freed once the loop turns, in case a
    // press of one of them led here.
    for (QWidget* activity : std::initializer_list<QWidget*>{activityNotice, activityFloatIcon}) {
        if (!activity)
            continue;
        activity->hide();
        activity->deleteLater();
    }
    activityNotice = nullptr;
    activityFloatIcon = nullptr;
    resetZoneButtonStyles();
}

// Stores the deployments and the product first, then draws from them; showProductPrice reads
// productInfo, so it has to come after fillProduct.
void Brevanta::handleProductDeployDetailReply(const QByteArray& bytes)
{
    const std::optional<QJsonObject> reply = replyObject(bytes);
    if (!reply)
        return;
    const QJsonObject& data = *reply;
    deploys = records::deploysFrom(data);
    deployCount = deploys.size();
    // Back to the first deployment: an index kept from a longer list could lie past the end of
    // this one.
    deployIndex = 0;
    // The three lists run in parallel: position i in each belongs to deployment i, so nothing may
    // be skipped while filling them.
    QStringList cpus;
    QStringList graphics;
    QStringList rams;
    for (const DeployInfo& deploy : qAsConst(deploys)) {
        cpus << deploy.cpu;
        graphics << deploy.graphics;
        rams << deploy.ram;
    }

    records::fillProduct(productInfo, data);
    cycleCardDuration = productInfo.cycleDuration;

    // Type 0 is no card and shows the price pages. Types 2, 3 and 4 caption the balance as week,
    // month or quarter card; another non-zero type still shows the card pages but leaves the
    // caption as it was.
    if (productInfo.cardType != 0) {
        ui.stackedWidget_13->setCurrentIndex(1);
        ui.stackedWidget_15->setCurrentIndex(1);
        if (productInfo.cardType == 2)
            ui.label_116->setText(QStringLiteral("周卡余额："));
        else if (productInfo.cardType == 3)
            ui.label_116->setText(QStringLiteral("月卡余额："));
        else if (productInfo.cardType == 4)
            ui.label_116->setText(QStringLiteral("季卡余额："));
        const QString minutes = productInfo.cycleDuration + QStringLiteral("分钟");
        ui.label_117->setText(minutes);
        ui.label_159->setText(minutes);
        ui.label_118->setText(productInfo.useEndTime);
        ui.label_157->setText(productInfo.useEndTime);
        ui.label_124->setText(perHour(productInfo.price));
    } else {
        ui.stackedWidget_13->setCurrentIndex(0);
        ui.stackedWidget_15->setCurrentIndex(0);
    }

    changeBalanceUpdate();
    // Only the texts are set here; showProductPrice below decides which of these labels are
    // visible.
    ui.label_113->setText(perHour(productInfo.price));
    ui.label_153->setText(perHour(productInfo.price));
    showProductPrice();
    ui.label_59->setText(period(productInfo.discountBeginTime, productInfo.discountEndTime));

    // Every new detail starts on normal billing; a programmatic check sends nothing.
    qob::AsynMgr::instance()->setUseType(1);
    ui.radioButton_8->setChecked(true);
    ui.stackedWidget_7->setCurrentIndex(1);

    ui.m_label_46->setTexts(cpus);
    ui.m_label_48->setTexts(graphics);
    ui.m_label_50->setTexts(rams);
}

// Sets the price labels' visibility in both branches, so it can follow any earlier state, the
// package view included. Price "5" with original price "8" shows "5云币/小时" in label_113 and
// "8云币/小时" in label_97; with original price "0", label_53 shows "5云币/小时" and label_155 a slash.
void Brevanta::showProductPrice()
{
    auto* state = qob::AsynMgr::instance();
    const QString listPrice = perHour(productInfo.price);
    // Compared as text: only exactly "0" means there is no original price.
    if (productInfo.originalPrice != QLatin1String("0")) {
        for (QLabel* label : {ui.label_53, ui.label_152, ui.label_113, ui.label_153})
            label->setText(listPrice);
        ui.label_97->setText(perHour(productInfo.originalPrice));
        ui.label_155->setText(perHour(productInfo.originalPrice));
        state->setPrice(productInfo.originalPrice);
        for (QLabel* label : {ui.label_113, ui.label_153, ui.label_94, ui.label_97, ui.label_155})
            label->show();
        ui.label_53->hide();
        ui.label_152->hide();
    } else {
        ui.label_53->setText(listPrice);
        ui.label_152->setText(listPrice);
        state->setPrice(productInfo.price);
        ui.label_94->hide();
        ui.label_97->hide();
        ui.label_155->setText(QStringLiteral("/"));
        ui.label_113->hide();
        ui.label_153->show();
        ui.label_53->show();
        ui.label_152->hide();
    }
    // Returns a card holder to the card page after on_CheckBtn2 has switched to the prices.
    if (productInfo.cardType != 0)
        ui.stackedWidget_13->setCurrentIndex(1);
}

// The type changes before the server answers; handleUpdateBillModelReply sets it again on success.
void Brevanta::on_CheckBtn1(bool)
{
    auto* state = qob::AsynMgr::instance();
    state->setUseType(1);
    qob::HttpMgr::instance()->getProductUpdateBillModelNormal(
        state->sessionToken(), QString::number(state->productId()), QStringLiteral("1"));
}

// Type 2 is likewise set ahead of the answer. handleUpdateBillModelReply2 confirms it, or goes
// back to 1 when the package cannot be had in this period.
void Brevanta::on_CheckBtn2(bool)
{
    auto* state = qob::AsynMgr::instance();
    // A card holder asking for the package sees prices again, not the card.
    if (productInfo.cardType != 0)
        ui.stackedWidget_13->setCurrentIndex(0);
    state->setUseType(2);
    qob::HttpMgr::instance()->getProductUpdateBillModelPackage(
        state->sessionToken(), QString::number(state->productId()), QStringLiteral("2"));
}

// Only the period is read from this reply. The prices are redrawn from the kept productInfo,
// because the package view had overwritten the labels and hidden some.
void Brevanta::handleUpdateBillModelReply(const QByteArray& bytes)
{
    const std::optional<QJsonObject> reply = replyObject(bytes);
    if (!reply)
        return;
    const QJsonObject& data = *reply;
    changeBalanceUpdate();
    showProductPrice();
    ui.label_59->setText(period(records::text(data, QStringLiteral("discountBeginTime")),
                                records::text(data, QStringLiteral("discountEndTime"))));
    qob::AsynMgr::instance()->setUseType(1);
    ui.stackedWidget_7->setCurrentIndex(1);
}

void Brevanta::handleUpdateBillModelReply2(const QByteArray& bytes)
{
    auto* state = qob::AsynMgr::instance();
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    // Code 0 with the message "0": the package cannot be had in this period.
    const bool outOfPeriod = reply.failed && reply.code == 0 && reply.message == QLatin1String("0");
    // The out-of-period answer is marked as failed too, so it is held back from passOnFailure and
    // gets its own question below.
    if (!outOfPeriod && passOnFailure(reply))
        return;
    if (outOfPeriod) {
        ui.label_53->setText(productInfo.discountPrice + QStringLiteral("云币"));
        ui.label_152->setText(productInfo.discountPrice + QStringLiteral("云币"));
        ui.label_94->hide();
        ui.label_97->hide();
        ui.label_155->setText(QStringLiteral("/"));
        ui.label_59->setText(period(productInfo.discountBeginTime, productInfo.discountEndTime));
        ui.stackedWidget_7->setCurrentIndex(0);
        state->setUseType(1);
        // An answer of 1 takes the user back to normal billing: button, page and prices change
        // together.
        if (showBillModelSwitchDialog(QString(), QString()) == 1) {
            ui.radioButton_8->setChecked(true);
            ui.radioButton_9->setChecked(false);
            ui.stackedWidget_7->setCurrentIndex(1);
            showProductPrice();
        }
        showProductPrice();
        state->setUseType(1);
        return;
    }
    if (!reply.data.isObject())
        return;
    const QJsonObject data = reply.data.toObject();
    const QString packagePrice = records::numberText(data, QStringLiteral("discountPrice"));
    state->setPrice(packagePrice);
    changeBalanceUpdate();
    // A package has one price rather than an hourly one, so perHour is not used: "30" shows as
    // "30云币".
    ui.label_53->setText(packagePrice + QStringLiteral("云币"));
    ui.label_152->setText(productInfo.discountPrice + QStringLiteral("云币"));
    ui.label_152->show();
    ui.label_53->show();
    for (QLabel* label : {ui.label_113, ui.label_153, ui.label_97})
        label->hide();
    ui.label_155->setText(QStringLiteral("/"));
    ui.label_94->hide();
    ui.label_59->setText(period(records::text(data, QStringLiteral("discountBeginTime")),
                                records::text(data, QStringLiteral("discountEndTime"))));
    // Type and page change as a pair: 2 with page 0 here, 1 with page 1 for normal billing.
    state->setUseType(2);
    ui.stackedWidget_7->setCurrentIndex(0);
}
