/*
 * Downloads banner pictures side by side, lists them in the order they were added and rotates
 * three slides through three places. A banner waits in pending from addImage until replyFinished
 * and the storing step mark it done; listArrivedBanners then moves it into imagePaths and links.
 * The third listed picture calls initSlides, which starts the timer. The items, imagePaths and
 * links lists share one index, and that is how a click finds the link of the slide in the centre.
 */
#include "framework/BannaControl.h"

#include "core/WebAddress.h"
#include "framework/FrameworkResources.h"
#include "net/WidgetPictureDownload.h"
#include "platform/Logging.h"
#include "platform/WebBrowser.h"
#include "ui_BannaControl.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPropertyAnimation>
#include <QTimer>

#include <algorithm>
#include <utility>

using qob::WidgetPictureDownload;

namespace {

bool isRunning(const QAbstractAnimation& animation)
{
    return animation.state() == QAbstractAnimation::Running;
}
} // namespace

BannaControl::BannaControl(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_BannaControl)
{
    ensureFrameworkResources();
    ui->setupUi(this);
    connect(ui->pushButtonRight, &QPushButton::clicked, this, &BannaControl::on_pushButtonRight_clicked);
    connect(ui->pushButtonLeft, &QPushButton::clicked, this, &BannaControl::on_pushButtonLeft_clicked);
    connect(ui->pushButton_url, &QPushButton::clicked, this, &BannaControl::on_pushButtonUrl_clicked);
}

// The disconnect is needed because pending is declared after network and so is destroyed before
// it: a reply reporting while the manager goes down would reach a list that no longer exists.
BannaControl::~BannaControl()
{
    // Downloads under way go with the manager; none may report back.
    for (const PendingBanner& banner : qAsConst(pending))
        if (banner.reply)
            disconnect(banner.reply, nullptr, this, nullptr);
    delete ui;
}

// A refused address adds no entry to pending, so it cannot hold up the banners after it.
void BannaControl::addImage(const QString& imageUrl, QString link)
{
    const QUrl url = QUrl::fromUserInput(imageUrl);
    if (!qob::isWebAddress(url)) {
        qCDebug(lcPicture) << "banner address is not a web address, nothing fetched:" << url.scheme();
        return;
    }
    if (!network)
        network = std::make_unique<QNetworkAccessManager>();
    QNetworkReply* reply = WidgetPictureDownload::get(network.get(), url);
    pending.append({reply, std::move(link), false, QString(), ++lastTicket});
    connect(reply, &QNetworkReply::finished, this, [this, reply] { replyFinished(reply); });
    // Bytes that keep trickling reset the transfer's own idle bound; the
    // banners after this one wait for it no longer than this.
    QTimer::singleShot(WidgetPictureDownload::limits().waitLimitMs, reply, [reply] {
        if (reply->isFinished())
            return;
        qCDebug(lcPicture) << "banner picture took too long, download ended";
        reply->abort();
    });
}

void BannaControl::replyFinished(QNetworkReply* reply)
{
    const auto banner = std::find_if(pending.begin(), pending.end(),
                                     [reply](const PendingBanner& entry) { return entry.reply == reply; });
    if (banner == pending.end() || banner->done)
        return;
    banner->reply = nullptr; // released below; a later reply may reuse its address
    const auto bytes = WidgetPictureDownload::takeBytes(reply);
    reply->readAll();
    reply->deleteLater();
    if (!bytes) {
        banner->done = true;
        listArrivedBanners();
        return;
    }
    // Stored on a worker; the banner keeps its place in the order meanwhile.
    const quint64 ticket = banner->ticket;
    WidgetPictureDownload::storeStillLater(*bytes, this, [this, ticket](const QString& path) {
        const auto stored =
            std::find_if(pending.begin(), pending.end(),
                         [ticket](const PendingBanner& entry) { return entry.ticket == ticket; });
        if (stored == pending.end())
            return;
        stored->done = true;
        stored->path = path;
        listArrivedBanners();
    });
}

// Stops at the first banner that is not done. If the second of three finishes first, it waits;
// once the first is done, both are listed. A failed banner has an empty path and is dropped
// without using up a slide.
void BannaControl::listArrivedBanners()
{
    while (!pending.isEmpty() && pending.first().done) {
        const PendingBanner banner = pending.takeFirst();
        if (banner.path.isEmpty())
            continue;
        imagePaths.append(banner.path);
        links.append(banner.link);
        // The list grows by one at a time and never shrinks, so this is true exactly once and the
        // slides are set up once.
        if (imagePaths.size() == 3)
            initSlides();
    }
}

void BannaControl::initSlides()
{
    setWindowFlags(Qt::FramelessWindowHint);

    changeTimer = new QTimer(this);
    connect(changeTimer, &QTimer::timeout, this, &BannaControl::slot_changeImageTimer);
    changeTimer->setInterval(3000);
    changeTimer->start();

    buttonGroup.addButton(ui->pushButtonSecond);
    buttonGroup.addButton(ui->pushButtonThird);
    buttonGroup.addButton(ui->pushButtonFourth);

    ui->labelThird->raise();
    ui->labelFourth->lower();

    // The targets form a ring: forward, labelFourth takes labelThird's place, labelThird takes
    // labelSecond's and labelSecond takes labelFourth's. As all slides move together, the same
    // targets stay right after every step, and three steps bring each slide home.
    items = {
        {ui->pushButtonFourth, ui->labelFourth, ui->labelSecond, ui->labelThird, nullptr},
        {ui->pushButtonSecond, ui->labelSecond, ui->labelThird, ui->labelFourth, nullptr},
        {ui->pushButtonThird, ui->labelThird, ui->labelFourth, ui->labelSecond, nullptr},
    };
    for (BannerItem& item : items) {
        // Created without a parent, as the group takes ownership when the animation is added.
        item.animation = new QPropertyAnimation(item.slide, kGeometryProperty);
        item.slide->installEventFilter(this);
        item.animation->setDuration(200);
        item.animation->setEasingCurve(QEasingCurve::BezierSpline);
        animationGroup.addAnimation(item.animation);
    }

    applyImages();

    ui->pushButton_url->raise();
    ui->pushButtonLeft->raise();
    ui->pushButtonRight->raise();
}

void BannaControl::applyImages()
{
    const int count = qMin(items.size(), imagePaths.size());
    for (int i = 0; i < count; ++i)
        items[i].slide->setStyleSheet(kPictureStyle.arg(imagePaths.at(i)));
}

// A step is refused while one runs: the end values are read from the other slides' current
// geometry, and places read halfway would move the slides off their three positions for good.
void BannaControl::startSlideAnimation()
{
    if (items.isEmpty() || isRunning(animationGroup))
        return;
    for (BannerItem& item : items) {
        item.animation->setStartValue(item.slide->geometry());
        item.animation->setEndValue(item.forwardTarget->geometry());
    }
    // Started only after every end value is read, before any target has left its place.
    animationGroup.start();
    restackSlides(true);
}

void BannaControl::startSlideAnimationBackward()
{
    if (items.isEmpty() || isRunning(animationGroup))
        return;
    for (BannerItem& item : items) {
        item.animation->setStartValue(item.slide->geometry());
        item.animation->setEndValue(item.backwardTarget->geometry());
    }
    animationGroup.start();
    restackSlides(false);
}

// For x values 0, 120 and 240 this returns 2. On equal values the first one wins, and if no x is
// above 0 the result is 0.
int BannaControl::rightmostIndex(const QList<BannerItem>& list)
{
    if (list.isEmpty())
        return -1;
    int best = 0;
    int bestX = 0;
    for (int i = 0; i < list.size(); ++i) {
        const int x = list.at(i).slide->geometry().x();
        if (x > bestX) {
            best = i;
            bestX = x;
        }
    }
    return best;
}

// The slides are ranked by where they stand when the step begins, as the callers have only just
// started the group. The item list is copied, but its pointers lead to the real slides and dots.
void BannaControl::restackSlides(bool forward)
{
    if (items.size() < 3)
        return;
    QList<BannerItem> rest = items;
    const BannerItem rightmost = rest.takeAt(rightmostIndex(rest));
    // With the rightmost slide taken out, the rightmost of the other two is the middle one.
    const BannerItem middle = rest.takeAt(rightmostIndex(rest));
    const BannerItem leftmost = rest.first();

    rightmost.slide->lower();
    middle.slide->raise();
    leftmost.slide->raise();
    if (forward) {
        middle.slide->raise();
        rightmost.dot->setChecked(true);
    } else {
        leftmost.dot->setChecked(true);
    }
    // Raised last, or the slides just raised would cover the buttons and take their clicks.
    ui->pushButton_url->raise();
    ui->pushButtonLeft->raise();
    ui->pushButtonRight->raise();
}

int BannaControl::centreItemIndex() const
{
    if (items.isEmpty())
        return -1;
    // While a step runs, the slide on its way into the centre counts.
    QList<QPair<int, int>> byX;
    for (int i = 0; i < items.size(); ++i) {
        const BannerItem& item = items.at(i);
        const QRect place =
            isRunning(*item.animation) ? item.animation->endValue().toRect() : item.slide->geometry();
        byX.append({place.x(), i});
    }
    std::sort(byX.begin(), byX.end());
    // For places x = 200, 0 and 100 the sorted pairs are (0, 1), (100, 2) and (200, 0); entry 3 /
    // 2 = 1 gives item 2.
    return byX.at(byX.size() / 2).second;
}

// A tick or a right-arrow click during a step is dropped, not queued.
void BannaControl::slot_changeImageTimer()
{
    if (!isRunning(animationGroup))
        startSlideAnimation();
}

void BannaControl::on_pushButtonRight_clicked()
{
    slot_changeImageTimer();
}

void BannaControl::on_pushButtonLeft_clicked() {}

// Before the slides are set up the centre index is -1, so a click does nothing.
void BannaControl::on_pushButtonUrl_clicked()
{
    const int index = centreItemIndex();
    if (index < 0 || index >= links.size())
        return;
    const QUrl url(links.at(index), QUrl::TolerantMode);
    if (!qob::isWebAddress(url)) {
        qCDebug(lcPicture) << "banner link is not a web address, not opened:" << url.scheme();
        return;
    }
    platform::openWebPage(url);
}
