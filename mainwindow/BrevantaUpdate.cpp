// Version check and self-update.

#include "mainwindow/Brevanta.h"

#include "core/AsynMgr.h"
#include "framework/setwindow.h"
#include "net/HttpMgr.h"
#include "net/ReplyEnvelope.h"
#include "platform/KeptToken.h"
#include "platform/Logging.h"
#include "session/TesselServer.h"
#include "update/UpdateDialog.h"
#include "update/UpdateboxDialog.h"
#include "update/WatchServer.h"

#include <memory>

namespace {

// The client's own version; a release changes both together.
constexpr int kBuildNumber = 155;
// Display text, shown as the current version in the forced-update box; comparisons go by
// kBuildNumber.
const QString kVersionName = QStringLiteral("V1.5.5");
// From this build on a patch may replace the full installer.
constexpr int kFirstPatchableBuild = 114;

const QString kDownloadFailed = QStringLiteral("下载更新安装包失败");

} // namespace

// Stores the version record in userInfo, then takes one of three ways. A newer build that is
// forced and has an address opens the update box. A newer build lacking either stays in userInfo,
// where showVersionCheckResult finds it. A build that is not newer goes on to the automatic
// log-in.
void Brevanta::handleVersionReply(const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    if (reply.failed)
        return;
    const QJsonObject data = reply.data.toObject();
    // Addresses stay out of the trace: they may carry a query.
    qCDebug(lcUpdate) << "version record: build" << records::number(data, QStringLiteral("versionNum"))
                      << "forced" << records::flag(data, QStringLiteral("forced")) << "updateType"
                      << records::number(data, QStringLiteral("updateType"));

    // userInfo is how the record reaches the later steps: openUpdateDialog takes downloadUrl and
    // downloadSha256 from here, and showVersionCheckResult takes versionNum and updateContent.
    userInfo[QStringLiteral("downloadUrl")] = records::text(data, QStringLiteral("downloadUrl"));
    userInfo[QStringLiteral("patchUrl")] = records::text(data, QStringLiteral("patchUrl"));
    userInfo[QStringLiteral("version_id")] = records::numberText(data, QStringLiteral("id"));
    // Kept as text and turned back with toInt() where it is compared; text that is no number gives
    // 0 there and so counts as not newer.
    userInfo[QStringLiteral("versionNum")] = records::numberText(data, QStringLiteral("versionNum"));
    userInfo[QStringLiteral("versionName")] = records::text(data, QStringLiteral("versionName"));
    // "type" is sent too; nothing reads it.
    const bool forced = records::flag(data, QStringLiteral("forced"));
    userInfo[QStringLiteral("createTime")] = records::text(data, QStringLiteral("createTime"));
    userInfo[QStringLiteral("updateTime")] = records::text(data, QStringLiteral("updateTime"));
    userInfo[QStringLiteral("remark")] = records::text(data, QStringLiteral("remark"));
    userInfo[QStringLiteral("valid")] = records::text(data, QStringLiteral("valid"));
    userInfo[QStringLiteral("updateContent")] = records::text(data, QStringLiteral("updateContent"));
    const int updateType = records::number(data, QStringLiteral("updateType"));
    // The packages' digests, where the service gives them.
    userInfo[QStringLiteral("downloadSha256")] = records::text(data, QStringLiteral("downloadSha256"));
    userInfo[QStringLiteral("patchSha256")] = records::text(data, QStringLiteral("patchSha256"));

    userInfo[QStringLiteral("V_1")] = QString::number(kBuildNumber);
    auto* state = qob::AsynMgr::instance();
    // Mode 1 goes with the full installer and is set first, so that a mode 0 left by an earlier
    // patch reply does not last.
    state->setUpdateMode(1);

    // Strictly greater: a record with 155 leads to the log-in, one with 156 to the update branch.
    if (userInfo.value(QStringLiteral("versionNum")).toInt() > kBuildNumber) {
        if (userInfo.value(QStringLiteral("downloadUrl")).isEmpty() || !forced)
            return;
        // With updateType 2 and build 155, which is at least 114, the patch is taken; another
        // updateType keeps the full installer.
        if (updateType == 2 && kBuildNumber >= kFirstPatchableBuild) {
            // The patch takes the installer's place under the same key, so openUpdateDialog needs
            // no case of its own. The digest has to change with the address, or the patch would be
            // paired with the installer's digest.
            userInfo[QStringLiteral("downloadUrl")] = userInfo.value(QStringLiteral("patchUrl"));
            userInfo[QStringLiteral("downloadSha256")] = userInfo.value(QStringLiteral("patchSha256"));
            state->setUpdateMode(0);
        }
        showUpdateBox(kVersionName, userInfo.value(QStringLiteral("versionName")),
                      userInfo.value(QStringLiteral("updateContent")));
        // The box has been answered by now, since showUpdateBox blocks in exec(). Returning here
        // keeps the automatic log-in from starting beside an update or a closing window.
        return;
    }
    logInWithKeptToken();
}

void Brevanta::logInWithKeptToken()
{
    // Only a token that was kept is tried; with none the user signs in by hand.
    platform::keptToken::read(this, [this](bool found, const QString& token) {
        // Both are checked because a token can be reported as found and still be empty, which
        // would send a log-in request without a token.
        if (!found || token.isEmpty()) {
            qCDebug(lcUpdate) << "no kept token: no automatic log-in";
            return;
        }
        userInfo[QStringLiteral("token")] = token;
        // Stored before the request goes out, because loadAccountExtras takes the token for its
        // own requests from sessionToken().
        qob::AsynMgr::instance()->setSessionToken(token);
        qob::HttpMgr::instance()->getUserInfoAutoLogin(token);
    });
}

// Builds the download dialog and starts the transfer, but leaves showing it to the caller.
// userInfo must already hold the chosen address and digest, after any change to the patch. The
// window is the dialog's parent and so owns it.
void Brevanta::openUpdateDialog()
{
    updateDialog = new qob::UpdateDialog(this);
    // Connected before startDownload so that a failure reported while starting is not missed.
    connect(updateDialog, &qob::UpdateDialog::updateFailed, this, &Brevanta::showUpdateDownloadFailure);
    // The digest goes in ahead of the transfer, so it is in place when the package is complete.
    updateDialog->setExpectedDigest(userInfo.value(QStringLiteral("downloadSha256")));
    updateDialog->startDownload(userInfo.value(QStringLiteral("downloadUrl")));
}

// The forced form of the question: accepting starts the download, while refusing or closing the
// box ends the client. Compare showUpdateBoxManual, where a refusal changes nothing.
void Brevanta::showUpdateBox(const QString& current, const QString& latest, const QString& content)
{
    // The box has the window as parent, yet is freed at the end of this method; without the
    // unique_ptr, boxes would pile up as children until the window goes.
    auto box = std::make_unique<qob::UpdateboxDialog>(this);
    // Set before showMask() and cleared once after both branches, so the flag does not outlast the
    // question.
    flagMap[QStringLiteral("zhemu")] = true;
    showMask();
    box->setVersionInfo(current, latest, content);
    if (box->exec() == QDialog::Accepted) {
        openUpdateDialog();
        showMask();
        updateDialog->show();
    } else {
        checkVesionAndClose();
    }
    flagMap[QStringLiteral("zhemu")] = false;
}

// Ends the client; no version is compared here. The quitting flag is raised before close(), so
// that code run by the closing can tell it from an ordinary close.
void Brevanta::checkVesionAndClose()
{
    qob::AsynMgr::instance()->setQuitting(true);
    if (localServer)
        localServer->closeAll();
    close();
}

void Brevanta::handleUpdateDownloadFailed(const QByteArray& bytes)
{
    // The body reached the dialog in pieces as it arrived; its end carries
    // what is left of it, if anything. Without a dialog nothing waits for it.
    if (!updateDialog) {
        qCDebug(lcUpdate) << "package end without a download";
        return;
    }
    // Takes both counts together: with 4096 bytes received earlier and an empty rest the sum is
    // 4096 and the dialog finishes the package. A sum of 0 means nothing came at all, which is
    // treated as a failed download.
    if (bytes.size() + updateDialog->receivedBytes() > 0) {
        updateDialog->downloadFinished(bytes);
        return;
    }
    qCDebug(lcUpdate) << "empty package";
    showUpdateDownloadFailure();
}

void Brevanta::handleUpdateDownloadError(qob::MessageCatetory category, const QString& text)
{
    // Errors of other request categories end here, as does a download error when no dialog exists.
    if (category != qob::MsgFileDownload || !updateDialog)
        return;
    qCDebug(lcUpdate).noquote() << "package transfer failed:" << text;
    showUpdateDownloadFailure();
}

// The common end for three failures: the dialog's updateFailed signal, an empty package and a
// transfer error.
void Brevanta::showUpdateDownloadFailure()
{
    // The client goes on; the dialog stays hidden until the next start.
    if (updateDialog) {
        updateDialog->hide();
        updateDialog->dropUpdate();
    }
    showMessageDialog(QString(), kDownloadFailed, QString());
}

void Brevanta::on_version_Clicked(bool)
{
    if (accountPopup)
        accountPopup->hide();
    showVersionCheckResult();
}

// Answers from the record handleVersionReply kept, without a new request. The box gets build
// numbers here, such as 155 and 156, where the forced one gets version names.
void Brevanta::showVersionCheckResult()
{
    userInfo[QStringLiteral("V_1")] = QString::number(kBuildNumber);
    if (userInfo.value(QStringLiteral("versionNum")).toInt() > kBuildNumber)
        showUpdateBoxManual(userInfo.value(QStringLiteral("V_1")),
                            userInfo.value(QStringLiteral("versionNum")),
                            userInfo.value(QStringLiteral("updateContent")));
    else
        showMessageDialog(QString(), QStringLiteral("您当前已是最新版本"), QString());
}

// The question after the user's own check: a refusal simply returns and the client goes on.
// Acceptance takes the same download path as the forced update.
void Brevanta::showUpdateBoxManual(const QString& current, const QString& latest, const QString& content)
{
    auto box = std::make_unique<qob::UpdateboxDialog>(this);
    box->setVersionInfo(current, latest, content);
    if (box->exec() != QDialog::Accepted)
        return;
    openUpdateDialog();
    updateDialog->show();
}

void Brevanta::showUpdateBoxTimed(const QString& current, const QString& latest, const QString& content)
{
    auto box = std::make_unique<qob::UpdateboxDialog>(this);
    box->setVersionInfo(current, latest, content);
    // A refusal ends the client, as in showUpdateBox.
    if (box->exec() != QDialog::Accepted) {
        checkVesionAndClose();
        return;
    }
    updateDialog = new qob::UpdateDialog(this);
    updateDialog->startTimerProgress();
    updateDialog->show();
}

// Nothing in the client calls it: the watcher is built, never started.
void Brevanta::startWatchServer()
{
    // Owned by the window, so the watchdog stops with it.
    if (!watchServer)
        watchServer = new WatchServer(this);
    watchServer->startServer();
}
