// libFuzzer target: arbitrary reply bodies handed to the main window's
// dispatcher, for every category. The first byte picks the category, the
// second the answers the popups give, the rest is the body. The window is
// built offscreen once; its popups answer from the input instead of building
// and running a dialog (their own tests drive the real ones), so a run of a
// million inputs takes minutes; nothing leaves the machine.
#include "core/ProcessEnd.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkProxy>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

namespace {

// Answers the popups from the input's second byte, one bit per popup shown.
class QuietWindow : public Brevanta
{
public:
    void setAnswers(quint8 bits)
    {
        answers = bits;
        asked = 0;
    }

    int showMessageDialog(const QString&, const QString&, const QString&) override { return answer(); }
    int showConfirmDialog(const QString&) override { return answer(); }
    int showYesNoDialog(const QString&, const QString&, const QString&, const QString&) override
    {
        return answer();
    }
    int showCoinBillingConfirm(const QString&, const QString&) override { return answer(); }
    int showCycleCardConfirm(const QString&, const QString&) override { return answer(); }
    int showGoOnlineConfirm(const QString&, const QString&, const QString&) override { return answer(); }
    int showBillModelSwitchDialog(const QString&, const QString&) override { return answer(); }
    int showQueueReadyDialog() override { return answer(); }
    void showRestartDialog() override {}
    int showLeaveConfirm() override { return answer(); }
    int showSessionSummary(const QString&, const QString&) override { return answer(); }
    void showPhoneLoginDialog() override {}
    void showNoticeDialog(const QString&, const QString&) override {}
    void showLogoutConfirm(const QString&, const QString&, const QString&, const QString&) override {}
    void showBlankMessageBox() override {}
    // The log-in page's address comes from the input: no web engine is started.
    void openWebLoginWindow(bool, const QString&) override {}

private:
    int answer() { return (answers >> (asked++ % 8)) & 1; }

    quint8 answers = 0;
    int asked = 0;
};

QuietWindow* window = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // Replies remove desktop shortcuts and the window keeps settings: in a
    // home of the fuzzer's own, beside it, never that of whoever runs it.
    const QByteArray home = QFile::encodeName(QFileInfo(QFile::decodeName((*argv)[0])).absolutePath()
                                              + QStringLiteral("/dispatch-fuzz-home"));
    QDir().mkpath(QFile::decodeName(home));
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // Never destroyed: tearing Qt down in the exit handlers, after its thread
    // storage is gone, crashes; the process ends with the fuzzer.
    auto* app = new QApplication(*argc, *argv);
    // Picture and captcha addresses come from the input: every download goes
    // to a closed local port instead of the network.
    QNetworkProxy::setApplicationProxy(
        QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
    // Requests to the web API fail at once on a scheme nobody serves, so each
    // input's requests are settled before the next input instead of piling up.
    qob::HttpMgr::setOriginForTesting(QStringLiteral("lumora-fuzz://nowhere"));
    // A reply that would end the program must not end the fuzzer.
    setProcessEndFunction([](int) {});
    window = new QuietWindow();
    // Node addresses come from the input too: no echo leaves the machine, and
    // each address answers at once in a time of its own.
    window->latencyProbe = [](const QStringList& addresses, QObject*, const nodechoice::LatenciesDone& done) {
        nodechoice::Latencies times;
        for (const QString& address : addresses)
            times << (address.size() % 3 ? std::optional<quint32>(qHash(address) % 200) : std::nullopt);
        done(times);
    };
    auto* closer = new QTimer(app);
    QObject::connect(closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer->start(0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 2)
        return 0;
    const int routable = qob::MsgIndexUnreadCount - qob::MsgUserBindInviteCode + 1;
    const int category = qob::MsgUserBindInviteCode + data[0] % routable;
    window->setAnswers(data[1]);
    const QByteArray body(reinterpret_cast<const char*>(data + 2), int(size - 2));
    window->userInfo.remove(QStringLiteral("versionName"));
    window->dispatchReply(category, body);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
