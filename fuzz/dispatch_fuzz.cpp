// libFuzzer target: arbitrary reply bodies handed to the main window's
// dispatcher, for every category. The first byte picks the category, the
// rest is the body. The window is built offscreen once; modal boxes the
// replies open are closed as soon as they show; nothing leaves the machine.
#include "mainwindow/Brevanta.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QTimer>

#include <cstdint>
#include <cstdlib>

namespace {

Brevanta* window = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_LOGGING_RULES", "*.debug=false");
    // Never destroyed: tearing Qt down in the exit handlers, after its thread
    // storage is gone, crashes; the process ends with the fuzzer.
    auto* app = new QApplication(*argc, *argv);
    // Picture and captcha addresses come from the input: every download goes
    // to a closed local port instead of the network.
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::HttpProxy, QStringLiteral("127.0.0.1"), 1));
    window = new Brevanta();
    // Node addresses come from the input too: no echo leaves the machine, and
    // each address answers at once in a time of its own.
    window->latencyProbe = [](const QString& address) {
        return address.size() % 3 ? std::optional<quint32>(qHash(address) % 200) : std::nullopt;
    };
    auto* closer = new QTimer(app);
    QObject::connect(closer, &QTimer::timeout, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    closer->start(0);
    // Both kinds of box once, so that the font caches Qt fills on first use
    // are not taken for a leak of the first input that opens a box.
    window->handleReplyCode(0, QStringLiteral("预热"));
    window->handleReplyCode(50011, QString());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int category = 4 + data[0] % 119;
    const QByteArray body(reinterpret_cast<const char*>(data + 1), int(size - 1));
    window->userInfo.remove(QStringLiteral("versionName"));
    window->dispatchReply(category, body);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return 0;
}
