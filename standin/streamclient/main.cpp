// Stand-in for the streaming client program. Takes the real program's
// command line, connects back to the client's local link on --tcpport, shows
// a window of its own and speaks the link's frames. What it does comes from
// the environment:
//   LUMORA_STREAMCLIENT_MODE      connect (default): {"Status":1}, then the
//                                 latency reports; fail: {"Status":0,"Retry":30,...};
//                                 silent: connects and sends nothing;
//                                 partial: the first 11 bytes of a status frame;
//                                 lost: {"Status":1}, then the failure frame of fail;
//                                 exit: ends on its own without connecting
//   LUMORA_STREAMCLIENT_DELAY_MS  wait this long before the mode's action
//   LUMORA_STREAMCLIENT_LATENCY   comma-separated "Delay" values sent after
//                                 {"Status":1}, one frame each
//   LUMORA_STREAMCLIENT_LOG       file that gets one line per event:
//                                 "args\t<arg>...", "connected", "frame\t<type>\t<body>",
//                                 "closed"
// It shares no code with the client: the frame codec below is its own.
#include <QGuiApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRasterWindow>
#include <QTcpSocket>
#include <QTimer>
#include <QtEndian>

#include <fcntl.h>
#include <unistd.h>

// AddressSanitizer: gcc says so by a macro, clang by a feature test.
#if defined(__SANITIZE_ADDRESS__)
#define STANDIN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STANDIN_ASAN 1
#endif
#endif

#if defined(STANDIN_ASAN)
#include <QScreen>
#include <sanitizer/lsan_interface.h>
#endif

namespace {

const char kMagic[4] = {'z', 'u', 'r', '.'};
constexpr int kHeader = 20;
constexpr quint32 kMaxFrame = 1 << 20;

QByteArray frame(quint16 type, const QByteArray& body)
{
    QByteArray out(kHeader, '\0');
    memcpy(out.data(), kMagic, 4);
    qToLittleEndian<quint32>(quint32(kHeader + body.size()), out.data() + 4);
    qToLittleEndian<quint16>(type, out.data() + 8);
    qToLittleEndian<quint16>(3, out.data() + 10);
    return out + body;
}

void logLine(const QByteArray& line)
{
    static const QByteArray path = qgetenv("LUMORA_STREAMCLIENT_LOG");
    if (path.isEmpty())
        return;
    const int fd = open(path.constData(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    const QByteArray whole = line + '\n';
    // One write per line: lines of two runs never mix.
    const ssize_t written = write(fd, whole.constData(), size_t(whole.size()));
    Q_UNUSED(written)
    close(fd);
}

class StreamWindow : public QRasterWindow
{
public:
    QString state = QStringLiteral("启动中");
    QString settings;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(QRect(0, 0, width(), height()), QColor(0x1d, 0x1b, 0x17));
        p.setPen(QColor(0xff, 0xcf, 0x2d));
        QFont font(QStringLiteral("Microsoft YaHei"));
        font.setPixelSize(22);
        p.setFont(font);
        p.drawText(QRect(0, 40, width(), 40), Qt::AlignCenter, QStringLiteral("云端画面（串流替身）"));
        font.setPixelSize(15);
        p.setFont(font);
        p.setPen(QColor(0xf7, 0xf3, 0xea));
        p.drawText(QRect(0, 100, width(), 30), Qt::AlignCenter, state);
        p.drawText(QRect(10, 140, width() - 20, 60), Qt::AlignCenter | Qt::TextWordWrap, settings);
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Without a display of any kind the window goes nowhere, quietly.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")
        && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#if defined(STANDIN_ASAN)
    // Qt's offscreen platform never frees its screen; the sanitizer run would
    // count it against a program that ends on its own.
    for (QScreen* screen : QGuiApplication::screens()) {
        __lsan_ignore_object(screen);
        __lsan_ignore_object(screen->handle());
    }
#endif

    QByteArray args = "args";
    for (int i = 1; i < argc; ++i)
        args += '\t' + QByteArray(argv[i]);
    logLine(args);

    const QStringList arguments = app.arguments();
    const int portAt = arguments.indexOf(QStringLiteral("--tcpport"));
    bool portOk = false;
    const quint16 port = quint16(arguments.value(portAt + 1).toUInt(&portOk));
    if (portAt < 0 || !portOk || port == 0) {
        logLine("no --tcpport");
        return 2;
    }
    const QByteArray mode = qgetenv("LUMORA_STREAMCLIENT_MODE").isEmpty()
                                ? QByteArray("connect")
                                : qgetenv("LUMORA_STREAMCLIENT_MODE");
    const int delayMs = qEnvironmentVariableIntValue("LUMORA_STREAMCLIENT_DELAY_MS");

    StreamWindow window;
    window.setTitle(QStringLiteral("qelvo"));
    window.resize(560, 220);
    window.show();

    if (mode == "exit") {
        QTimer::singleShot(delayMs, Qt::PreciseTimer, &app, [] {
            logLine("exit");
            QCoreApplication::exit(0);
        });
        return app.exec();
    }

    QTcpSocket link;
    QByteArray received;
    QObject::connect(&link, &QTcpSocket::connected, [&] {
        logLine("connected");
        window.state = QStringLiteral("已连接本地端口 %1").arg(port);
        window.update();
        QTimer::singleShot(delayMs, Qt::PreciseTimer, &link, [&] {
            if (mode == "connect") {
                link.write(frame(66, "{\"Status\":1}"));
                for (const QByteArray& delay : qgetenv("LUMORA_STREAMCLIENT_LATENCY").split(','))
                    if (!delay.trimmed().isEmpty())
                        link.write(frame(64, "{\"Delay\":" + delay.trimmed() + '}'));
            } else if (mode == "fail" || mode == "lost") {
                if (mode == "lost")
                    link.write(frame(66, "{\"Status\":1}"));
                link.write(
                    frame(66, "{\"Status\":0,\"Retry\":30,\"MSG\":\"connect failed\",\"VideoWnd\":0}"));
            } else if (mode == "partial") {
                link.write(frame(66, "{\"Status\":1}").left(11));
            }
            link.flush();
        });
    });
    QObject::connect(&link, &QTcpSocket::readyRead, [&] {
        received += link.readAll();
        while (received.size() >= kHeader) {
            const quint32 total = qFromLittleEndian<quint32>(received.constData() + 4);
            if (memcmp(received.constData(), kMagic, 4) != 0 || total < kHeader || total > kMaxFrame) {
                logLine("bad frame");
                link.abort();
                return;
            }
            if (quint32(received.size()) < total)
                break;
            const quint16 type = qFromLittleEndian<quint16>(received.constData() + 8);
            const QByteArray body = received.mid(kHeader, int(total) - kHeader);
            received.remove(0, int(total));
            logLine("frame\t" + QByteArray::number(type) + '\t' + body);
            if (type == 72) {
                const QJsonObject o = QJsonDocument::fromJson(body).object();
                window.settings = QStringLiteral("画面设置：码率 %1，%2×%3，%4 帧，鼠标灵敏度 %5，%6")
                                      .arg(o.value("bitrates").toInt())
                                      .arg(o.value("width").toInt())
                                      .arg(o.value("height").toInt())
                                      .arg(o.value("fps").toInt())
                                      .arg(o.value("sensity").toInt())
                                      .arg(o.value("mode").toInt() == 1 ? QStringLiteral("兼容鼠标")
                                                                        : QStringLiteral("标准鼠标"));
                window.update();
            }
        }
    });
    QObject::connect(&link, &QTcpSocket::disconnected, [&] {
        logLine("closed");
        QCoreApplication::exit(0);
    });
    QObject::connect(&link, &QAbstractSocket::errorOccurred, [&](QAbstractSocket::SocketError) {
        if (link.state() != QAbstractSocket::ConnectedState) {
            logLine("connect failed");
            QCoreApplication::exit(3);
        }
    });
    link.connectToHost(QHostAddress::LocalHost, port);
    return app.exec();
}
