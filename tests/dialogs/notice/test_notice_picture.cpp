// The activity picture of stack index 21: fetched from web addresses only,
// bounded, stored as a new file, shown on pushButton_30; only the newest
// request counts and a replaced picture's file goes.
#include "DecodeWatch.h"
#include "TestSupport.h"

#include "core/PictureFiles.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "net/WidgetPictureDownload.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;

namespace {

// The buffer writes straight into bytes, so the picture is encoded in memory and leaves no file
// that picturesOnDisk could count.
QByteArray encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QByteArray solidPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(0xd4, 0xaf, 0x37));
    return encoded(image, "PNG");
}

// Lists bare file names directly in the temporary directory, without descending into
// subdirectories. QDir matches name filters without regard to case by default, so a .jpg file
// would be listed too.
QStringList picturesOnDisk()
{
    return QDir(QDir::tempPath()).entryList({"*.png", "*.JPG"}, QDir::Files);
}

QString pictureSheet(LoginUseDialog& dialog)
{
    return dialog.findChild<QPushButton*>(QStringLiteral("pushButton_30"))->styleSheet();
}

// The stored file a sheet "border-image: url(<path>);" names, or empty.
QString shownFile(LoginUseDialog& dialog)
{
    // The pattern is anchored at both ends, so a sheet with any further rule gives an empty path.
    // For "border-image: url(/tmp/a.png);" the capture is /tmp/a.png.
    static const QRegularExpression sheet(QStringLiteral("^border-image: url\\((.+)\\);$"));
    const auto match = sheet.match(pictureSheet(dialog));
    return match.hasMatch() ? match.captured(1) : QString();
}

// Answers one plain-HTTP request with a PNG and closes.
class PlainHttpServer : public QTcpServer
{
public:
    explicit PlainHttpServer(const QByteArray& body)
        : m_body(body)
    {
        connect(this, &QTcpServer::newConnection, this, [this] {
            QTcpSocket* socket = nextPendingConnection();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                // The request may arrive in several pieces, so they are gathered until the blank
                // line that ends the headers; only then is the answer written.
                m_request += socket->readAll();
                if (!m_request.contains("\r\n\r\n"))
                    return;
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: "
                              + QByteArray::number(m_body.size()) + "\r\nConnection: close\r\n\r\n" + m_body);
                // disconnectFromHost lets the pending bytes go out before it closes, so the whole
                // picture is delivered. The socket deletes itself once disconnected.
                socket->disconnectFromHost();
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
    }

private:
    QByteArray m_body;
    QByteArray m_request;
};

} // namespace

class TestNoticePicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void stored_data();
    void stored();
    void plainHttpIsFetched();
    void addressAsTheServiceWritesIt();
    void refusedAddresses_data();
    void refusedAddresses();
    void onlyTheNewestIsShown();
    void laterRefusalSupersedesAnEarlierRequest();
    void pictureStoredAfterANewerRequestIsDropped_data();
    void pictureStoredAfterANewerRequestIsDropped();
    void replacedPictureFileGoes();
    void silentTransferEnds();
    void closingWithADownloadUnderWay();
    void addressQueryStaysOutOfTheLog();
    void randomStrings_data();
    void randomStrings();

private:
    // Waits until every reply the dialog's one manager started has finished.
    bool waitForReplies(LoginUseDialog& dialog, int count);
    // A request of the test's own to the stand-in, answered after anything sent before it.
    bool marker();

    ServiceFixture m_fixture;
};

void TestNoticePicture::initTestCase()
{
    // QSignalSpy can record the reply argument of QNetworkAccessManager::finished only if its
    // pointer type is known to the meta-type system.
    qRegisterMetaType<QNetworkReply*>();
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
}

void TestNoticePicture::init()
{
    // Removes every matching picture from the temporary directory, so that a count of 1 later
    // means the one file this test stored. The names are relative, hence the directory is put in
    // front.
    for (const QString& f : picturesOnDisk())
        QFile::remove(QDir::tempPath() + "/" + f);
    m_fixture.service().clearScripts();
    m_fixture.service().clearRequests();
}

void TestNoticePicture::cleanup()
{
    // Stalled answers leave connections open on the service side; they are dropped here so that
    // none carries over into the next test.
    m_fixture.service().abortConnections();
}

// Counts only replies that finish after this call, so it must follow loadImage without the event
// loop running in between. A second call on the same dialog starts again from zero. With a count
// of 0 it skips the replies and waits for storing alone. It returns false if the dialog has no
// manager or if either wait runs out.
bool TestNoticePicture::waitForReplies(LoginUseDialog& dialog, int count)
{
    auto* manager = dialog.findChild<QNetworkAccessManager*>();
    if (!manager)
        return false;
    QSignalSpy finished(manager, &QNetworkAccessManager::finished);
    // Each round ends at the next finished signal or after one second, so the loop gives up after
    // at most 30 rounds instead of hanging on a reply that never ends.
    for (int waited = 0; finished.count() < count && waited < 30; ++waited)
        finished.wait(1000);
    // Let replyFinished run for the last one, and its picture be stored and
    // handed back, before the caller looks.
    QCoreApplication::processEvents();
    // A finished reply is not yet a shown picture, because storing goes on after it. The counter
    // is not tied to one dialog, so it has to reach zero for all pictures being stored.
    if (!QTest::qWaitFor([] { return qob::picturesBeingStored() == 0; }, 30000))
        return false;
    return finished.count() >= count;
}

// Used where nothing is expected from the dialog and there is thus no reply to wait for. Once the
// marker is answered, a request the dialog had sent would already be recorded. The marker itself
// is recorded too, so callers that count requests must allow for it.
bool TestNoticePicture::marker()
{
    m_fixture.service().script("/marker", standin::Reply::raw("ok"));
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(m_fixture.service().origin() + "/marker")));
    QSignalSpy done(reply, &QNetworkReply::finished);
    // The error is read only if the reply finished within 15 seconds; a timeout alone already
    // gives false.
    const bool ok = done.wait(15000) && reply->error() == QNetworkReply::NoError;
    delete reply;
    QCoreApplication::processEvents();
    return ok;
}

void TestNoticePicture::stored_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("suffix"); // empty: nothing stored or shown

    QImage poster(60, 40, QImage::Format_RGB32);
    poster.fill(QColor(0x23, 0x28, 0x33));
    // A picture must not pass through padding alone: trailing bytes after a
    // PNG's end still decode, so only the body bound refuses this one.
    const QByteArray padded = solidPng(24, 16) + QByteArray(10 * 1024 * 1024 + 1, '\0');

    QTest::newRow("png") << encoded(poster, "PNG") << 200 << ".png";
    QTest::newRow("jpeg") << encoded(poster, "JPG") << 200 << ".JPG";
    // This row and the next two fix the limit on both sides: 4096 pixels is still accepted, 4097
    // is refused in either direction. The other side is 2 pixels, so the body stays small and only
    // the dimension can be the cause.
    QTest::newRow("4096 px wide") << solidPng(4096, 2) << 200 << ".png";
    QTest::newRow("4097 px wide") << solidPng(4097, 2) << 200 << "";
    QTest::newRow("4097 px high") << solidPng(2, 4097) << 200 << "";
    QTest::newRow("body above 10 MB") << padded << 200 << "";
    QTest::newRow("gif") << standin::samplePicture("gif") << 200 << "";
    QTest::newRow("no picture") << standin::samplePicture("garbage") << 200 << "";
    // The body is a valid picture, so the status alone must cause the refusal.
    QTest::newRow("not found") << encoded(poster, "PNG") << 404 << "";
}

void TestNoticePicture::stored()
{
    QFETCH(QByteArray, body);
    QFETCH(int, status);
    QFETCH(QString, suffix);

    standin::Reply reply = standin::Reply::raw(body, "image/png");
    reply.status = status;
    m_fixture.service().script("/activity/pic", reply);
    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + "/activity/pic");
    QVERIFY(waitForReplies(dialog, 1));
    QCOMPARE(m_fixture.service().requestsFor("/activity/pic").size(), 1);

    // A refused picture must leave no trace in either place: no sheet on the button and no file on
    // disk.
    if (suffix.isEmpty()) {
        QCOMPARE(pictureSheet(dialog), QString());
        QVERIFY(picturesOnDisk().isEmpty());
        return;
    }
    const QString path = shownFile(dialog);
    QVERIFY2(path.endsWith(suffix), qPrintable(pictureSheet(dialog)));
    // The first side is the directory that holds the file, the second the temporary directory
    // itself; both are made absolute so that they compare as equal text.
    QCOMPARE(QFileInfo(path).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    QVERIFY(QFileInfo(path).completeBaseName().contains(QRegularExpression("^[A-Za-z0-9]{20}$")));
    QCOMPARE(picturesOnDisk().size(), 1);
    QImageReader stored(path);
    // The suffix comes from the stored name, while the reader reports the picture format it finds,
    // so a PNG saved as .JPG would fail here. Reading the image then shows that the file is
    // complete enough to decode.
    QCOMPARE(stored.format(), suffix == ".png" ? QByteArray("png") : QByteArray("jpeg"));
    QVERIFY(!stored.read().isNull());
}

void TestNoticePicture::plainHttpIsFetched()
{
    // Listening without a port lets the system pick a free one, which is why the address is built
    // from serverPort().
    PlainHttpServer server(solidPng(30, 20));
    QVERIFY(server.listen(QHostAddress::LocalHost));
    LoginUseDialog dialog;
    dialog.loadImage(QStringLiteral("http://127.0.0.1:%1/pic.png").arg(server.serverPort()));
    QVERIFY(waitForReplies(dialog, 1));
    QVERIFY2(shownFile(dialog).endsWith(".png"), qPrintable(pictureSheet(dialog)));
}

// Service addresses are not always encoded: blanks and Chinese go out encoded.
void TestNoticePicture::addressAsTheServiceWritesIt()
{
    // The UTF-8 bytes of the two Chinese characters and the blank, percent-encoded. The service is
    // scripted and queried by this encoded path, so an address sent in another form would find
    // neither the picture nor the count.
    const QByteArray sent = "/activity/%E5%85%83%E6%97%A6%20banner.png";
    m_fixture.service().script(sent, standin::Reply::picture("png"));
    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + QStringLiteral("/activity/元旦 banner.png"));
    QVERIFY(waitForReplies(dialog, 1));
    QCOMPARE(m_fixture.service().requestsFor(sent).size(), 1);
    QVERIFY2(shownFile(dialog).endsWith(".png"), qPrintable(pictureSheet(dialog)));
}

void TestNoticePicture::refusedAddresses_data()
{
    QTest::addColumn<QString>("address");
    // A real picture on disk and in the resources, so that fetching them would show something.
    static QTemporaryDir folder;
    // The folder is static because the rows are built before the test runs; a local one would
    // delete the planted picture on return. As a subdirectory it also stays out of picturesOnDisk,
    // which must be empty for these rows.
    const QString local = folder.filePath("planted.png");
    QFile file(local);
    if (!file.exists() && file.open(QIODevice::WriteOnly))
        file.write(solidPng(20, 20));
    file.close();

    QTest::newRow("file url") << QUrl::fromLocalFile(local).toString();
    QTest::newRow("plain path") << local;
    QTest::newRow("qrc url") << "qrc:/ui/RW-bj.png";
    QTest::newRow("resource path") << ":/ui/RW-bj.png";
    QTest::newRow("data url") << "data:image/png;base64," + QString::fromLatin1(solidPng(20, 20).toBase64());
    QTest::newRow("ftp") << "ftp://127.0.0.1/pic.png";
    // The scheme is an accepted one, so only the empty host can cause the refusal.
    QTest::newRow("no host") << "https:///pic.png";
    QTest::newRow("empty") << "";
}

void TestNoticePicture::refusedAddresses()
{
    QFETCH(QString, address);
    LoginUseDialog dialog;
    dialog.loadImage(address);
    // A refused address starts no reply, so the marker takes the place of waitForReplies.
    QVERIFY(marker());
    QCOMPARE(pictureSheet(dialog), QString());
    QVERIFY(picturesOnDisk().isEmpty());
    QCOMPARE(m_fixture.service().requests().size(), 1); // the marker only
}

void TestNoticePicture::onlyTheNewestIsShown()
{
    standin::Reply older = standin::Reply::picture("png");
    // The delay makes the older answer the late one, so showing whichever picture arrives last
    // would fail. The two formats differ so that the suffix tells which one is shown.
    older.delayMs = 1500;
    m_fixture.service().script("/older", older);
    m_fixture.service().script("/newer", standin::Reply::picture("jpg"));

    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + "/older");
    dialog.loadImage(m_fixture.service().origin() + "/newer");
    QVERIFY(waitForReplies(dialog, 2));
    // The older request did reach the service, so it was really superseded and not merely left
    // unsent.
    QCOMPARE(m_fixture.service().requestsFor("/older").size(), 1);
    QVERIFY2(shownFile(dialog).endsWith(".JPG"), qPrintable(pictureSheet(dialog)));
    QCOMPARE(picturesOnDisk().size(), 1); // the older picture was never stored
    QVERIFY(QFile::exists(shownFile(dialog)));
}

void TestNoticePicture::laterRefusalSupersedesAnEarlierRequest()
{
    standin::Reply older = standin::Reply::picture("png");
    // The delay keeps the first download under way while the refused address is handed over. Only
    // the first makes a reply, hence the wait for one below.
    older.delayMs = 300;
    m_fixture.service().script("/older", older);

    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + "/older");
    dialog.loadImage(QStringLiteral("file:///etc/hostname"));
    QVERIFY(waitForReplies(dialog, 1));
    QCOMPARE(pictureSheet(dialog), QString());
    QVERIFY(picturesOnDisk().isEmpty());
}

void TestNoticePicture::pictureStoredAfterANewerRequestIsDropped_data()
{
    QTest::addColumn<QString>("newer"); // empty: a refused address
    QTest::newRow("a newer picture") << "/newer";
    QTest::newRow("a refused address") << QString();
}

// The older picture is still being stored when the newer request is made:
// it never shows, and its file goes.
void TestNoticePicture::pictureStoredAfterANewerRequestIsDropped()
{
    QFETCH(QString, newer);
    m_fixture.service().script("/older", standin::Reply::picture("png"));
    m_fixture.service().script("/newer", standin::Reply::picture("jpg"));
    testsupport::DecodeWatch watch;
    // The hold must be set before the first loadImage, or the decoding could be over before the
    // newer request is made.
    watch.holdNext();
    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + "/older");
    // Once one decode is held, the older picture has been fetched but not yet stored, which is the
    // moment this test needs. The release must come after the second loadImage.
    QTRY_COMPARE_WITH_TIMEOUT(watch.held(), 1, 30000);
    dialog.loadImage(newer.isEmpty() ? QStringLiteral("file:///etc/hostname")
                                     : m_fixture.service().origin() + newer);
    watch.release();
    QVERIFY(waitForReplies(dialog, newer.isEmpty() ? 0 : 1)); // the older one has ended
    // Decoding has to stay off the GUI thread; a held decode there would also block this test
    // before it could release it.
    QVERIFY(!watch.anyOnGuiThread());
    if (newer.isEmpty()) {
        QCOMPARE(pictureSheet(dialog), QString());
        QVERIFY(picturesOnDisk().isEmpty());
        return;
    }
    QVERIFY2(shownFile(dialog).endsWith(".JPG"), qPrintable(pictureSheet(dialog)));
    QCOMPARE(picturesOnDisk().size(), 1);
}

void TestNoticePicture::replacedPictureFileGoes()
{
    m_fixture.service().script("/first", standin::Reply::picture("png"));
    m_fixture.service().script("/second", standin::Reply::picture("jpg"));
    m_fixture.service().script("/broken", standin::Reply::picture("garbage"));

    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + "/first");
    QVERIFY(waitForReplies(dialog, 1));
    // The path is kept now because the next picture overwrites the sheet, and the old file's
    // removal can only be checked by its name.
    const QString first = shownFile(dialog);
    QVERIFY(QFile::exists(first));

    dialog.loadImage(m_fixture.service().origin() + "/second");
    QVERIFY(waitForReplies(dialog, 1));
    const QString second = shownFile(dialog);
    QVERIFY(second.endsWith(".JPG"));
    QVERIFY(QFile::exists(second));
    QVERIFY(!QFile::exists(first));

    // A failed picture leaves the shown one, and its file, in place.
    dialog.loadImage(m_fixture.service().origin() + "/broken");
    // The garbage body still arrives as a finished reply, so one is awaited here; the picture
    // fails only when it is decoded.
    QVERIFY(waitForReplies(dialog, 1));
    QCOMPARE(shownFile(dialog), second);
    QVERIFY(QFile::exists(second));
    QCOMPARE(picturesOnDisk().size(), 1);
}

void TestNoticePicture::silentTransferEnds()
{
    m_fixture.service().script("/silent", standin::Reply::stalled());
    // The limits are static and would affect later tests, so they are saved and put back by the
    // guard. The guard also runs when a failed QVERIFY returns early.
    const qob::PictureLimits saved = qob::WidgetPictureDownload::limits();
    qob::PictureLimits shortened = saved;
    shortened.idleTimeoutMs = 300;
    qob::WidgetPictureDownload::setLimits(shortened);
    const auto restore = qScopeGuard([saved] { qob::WidgetPictureDownload::setLimits(saved); });
    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + "/silent");
    auto* manager = dialog.findChild<QNetworkAccessManager*>();
    QVERIFY(manager);
    QList<QNetworkReply::NetworkError> errors;
    // The error is noted inside the signal, while the reply certainly still exists, instead of
    // being looked up after waiting.
    connect(manager, &QNetworkAccessManager::finished, this,
            [&errors](QNetworkReply* reply) { errors.append(reply->error()); });
    QTRY_COMPARE_WITH_TIMEOUT(errors.size(), 1, 20000);
    QCOMPARE(errors.first(), QNetworkReply::OperationCanceledError);
    QCOMPARE(pictureSheet(dialog), QString());
    // The lambda writes to errors, which is destroyed before the dialog declared above it.
    // Disconnecting keeps a later finished signal from reaching a list that is gone.
    QVERIFY(disconnect(manager, nullptr, this, nullptr));

    // The dialog still takes the next picture.
    m_fixture.service().script("/after", standin::Reply::picture("png"));
    dialog.loadImage(m_fixture.service().origin() + "/after");
    QVERIFY(waitForReplies(dialog, 1));
    QVERIFY(shownFile(dialog).endsWith(".png"));
}

void TestNoticePicture::closingWithADownloadUnderWay()
{
    m_fixture.service().script("/silent", standin::Reply::stalled());
    QSignalSpy arrived(&m_fixture.service(), &standin::StandIn::requestReceived);
    {
        // The inner scope destroys the dialog once the service has the request but has not
        // answered it, so the download is surely under way at that moment.
        LoginUseDialog dialog;
        dialog.loadImage(m_fixture.service().origin() + "/silent");
        QVERIFY(arrived.wait(15000));
    }
    // Also runs the event loop after the dialog is gone, so that anything the cut-off download
    // left queued is delivered within this test.
    QVERIFY(marker());
    QVERIFY(picturesOnDisk().isEmpty());
}

void TestNoticePicture::addressQueryStaysOutOfTheLog()
{
    m_fixture.service().script("/pic", standin::Reply::picture("png"));
    // The capture is set up before the dialog so that messages from the whole download are caught.
    MessageCapture capture;
    LoginUseDialog dialog;
    dialog.loadImage(m_fixture.service().origin() + "/pic?token=SecretToken42");
    QVERIFY(waitForReplies(dialog, 1));
    QVERIFY(shownFile(dialog).endsWith(".png"));
    // The token must reach the service unchanged: it is kept out of the log, not out of the
    // request.
    QCOMPARE(m_fixture.service().requestsFor("/pic").first().queryValue("token"),
             QStringLiteral("SecretToken42"));
    // Without at least one captured message the next check would pass without proving anything.
    QVERIFY(!capture.messages().isEmpty());
    QVERIFY(!capture.contains("SecretToken42"));
}

void TestNoticePicture::randomStrings_data()
{
    QTest::addColumn<int>("length");
    QTest::newRow("none") << 0;
    QTest::newRow("one") << 1;
    QTest::newRow("file name") << 20;
    QTest::newRow("long") << 200;
}

void TestNoticePicture::randomStrings()
{
    QFETCH(int, length);
    const QRegularExpression shape(QStringLiteral("^[A-Za-z0-9]*$"));
    // Whether the draws differ is checked only from length 20 on. With 62 possible characters, 50
    // draws of length 1 are almost certain to repeat, and length 0 gives the same empty string
    // each time.
    QSet<QString> drawn;
    for (int i = 0; i < 50; ++i) {
        const QString s = LoginUseDialog::randomString(length);
        QCOMPARE(s.size(), length);
        QVERIFY(shape.match(s).hasMatch());
        drawn.insert(s);
    }
    // Fifty names drawn within the same few milliseconds all differ.
    if (length >= 20)
        QCOMPARE(drawn.size(), 50);
}

QTEST_MAIN(TestNoticePicture)
#include "test_notice_picture.moc"
