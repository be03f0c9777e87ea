/*
 * Fills one task row and sends the claim for its reward. setTask() writes the labels, the bar and
 * the button page, keeps the type and reward for a later claim, and starts the picture download.
 * RW_lingqu() sends the claim unless one is already under way. That state is shared by all rows:
 * it ends with claimAnswered() or when the deadline passes.
 */
#include "dialogs/activities/RW_Dialog.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/ActivitiesResources.h"
#include "net/HttpMgr.h"
#include "net/WidgetPictureDownload.h"
#include "platform/Logging.h"
#include "ui_RW_Dialog.h"

#include <QDeadlineTimer>

using qob::WidgetPictureDownload;

namespace {
int g_claimHoldMs = 10000;
bool g_claimInFlight = false;
QDeadlineTimer g_claimDeadline;
} // namespace

RW_Dialog::RW_Dialog(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_RW_Dialog)
{
    ensureActivitiesResources();
    ui->setupUi(this);
    connect(ui->pushButton, &QAbstractButton::clicked, this, &RW_Dialog::RW_lingqu);
    setAttribute(Qt::WA_TranslucentBackground);
}

RW_Dialog::~RW_Dialog()
{
    delete ui;
}

void RW_Dialog::setTask(const QString& name, int reward, int done, int target, int taskType, int taskStatus,
                        const QString& pictureUrl)
{
    ui->RW_wenan->setText(name);
    ui->RW_yundou->setText(QString::number(reward));
    ui->RW_fenmu->setText(QStringLiteral("/%1").arg(target));
    ui->RW_fenzi->setText(QString::number(done));

    // Single precision on purpose: the figures follow 32-bit arithmetic
    // (53 of 100 shows 52, 57 of 100 shows 57).
    if (target != 0) {
        // A target of 0 never gets here and leaves the bar at its earlier value. Otherwise the
        // fraction is cut off, so 2 of 3 shows 66.
        const float quotient = float(done) / float(target);
        const float percent = quotient * 100.0f;
        // Judged before the truncation: a percentage beyond an int has no
        // value to convert to, and the bar refuses it anyway.
        if (percent > -1.0f && percent < 101.0f)
            ui->progressBar->setValue(int(percent));
    }

    // The page number differs from the status: 0 opens page 1, 1 opens page 0 and 2 opens page 2.
    // An unknown status keeps the page already shown.
    switch (taskStatus) {
    case 0:
        ui->stackedWidget->setCurrentIndex(1);
        break;
    case 1:
        ui->stackedWidget->setCurrentIndex(0);
        break;
    case 2:
        ui->stackedWidget->setCurrentIndex(2);
        break;
    default:
        break;
    }

    m_taskType = taskType;
    m_reward = reward;
    WidgetPictureDownload::start(this, pictureUrl, this, &RW_Dialog::replyFinished);
}

void RW_Dialog::replyFinished(QNetworkReply* reply)
{
    WidgetPictureDownload::finishStillLater(reply, this, [this](const QString& path) {
        if (path.isEmpty())
            return;
        ui->rw_label->setStyleSheet(QStringLiteral("border-image: url(%1);").arg(path));
        update();
    });
}

void RW_Dialog::RW_lingqu()
{
    if (claimInFlight()) {
        qCDebug(lcState) << "claim under way, press ignored";
        return;
    }
    g_claimInFlight = true;
    g_claimDeadline.setRemainingTime(g_claimHoldMs);
    // Stored before the request goes out, so that the amount is in place whenever the reply comes.
    qob::AsynMgr::instance()->setClaimedReward(m_reward);
    qob::HttpMgr::instance()->postYundouTaskYundouReward(qob::AsynMgr::instance()->sessionToken(),
                                                         QString::number(m_taskType));
}

bool RW_Dialog::claimInFlight()
{
    // An expired hold is cleared here, on the next query, as no timer runs. With a hold of 10000
    // ms, a press after 4 s is ignored and one after 10 s starts a new claim.
    if (g_claimInFlight && g_claimDeadline.hasExpired())
        g_claimInFlight = false;
    return g_claimInFlight;
}

void RW_Dialog::claimAnswered()
{
    g_claimInFlight = false;
}

int RW_Dialog::claimHoldMs()
{
    return g_claimHoldMs;
}

// Counts from the next claim on; a deadline already running keeps its length.
void RW_Dialog::setClaimHoldMs(int ms)
{
    g_claimHoldMs = ms;
}

void RW_Dialog::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
}
