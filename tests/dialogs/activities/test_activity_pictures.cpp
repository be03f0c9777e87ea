// The widget picture rule, one table of cases run on the download helper and
// on each activity widget that fetches its own picture: only PNG and JPEG are
// stored and shown, from trusted http(s) addresses, within the body bound.
#include "PictureSamples.h"
#include "TestSupport.h"

#include "dialogs/activities/Floating_activity.h"
#include "dialogs/activities/RW_Dialog.h"
#include "dialogs/activities/mailbtui.h"
#include "net/WidgetPictureDownload.h"
#include "ui_RW_Dialog.h"
#include "ui_mailbtui.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace testsupport;
using qob::WidgetPictureDownload;

namespace {

// The sheet the task row must still carry when no picture was stored. The icon and the mail row
// have no such placeholder: their sheets are expected to stay empty.
const QString kTaskPlaceholder = QStringLiteral("border-image: url(:/ui/icon_activity.png);");

// The helper on its own, as a widget uses it.
struct HelperProbe : QObject
{
    // The bytes are taken out before the reply is released, and the release happens whether or not
    // there were any. An empty path therefore stands for "nothing stored", whichever step turned
    // the picture down.
    void finished(QNetworkReply* reply)
    {
        const auto bytes = WidgetPictureDownload::takeBytes(reply);
        WidgetPictureDownload::release(reply);
        if (bytes)
            path = WidgetPictureDownload::storeStill(*bytes);
    }
    QString path;
};

// Lists whatever plain files lie in the temporary directory, not pictures alone, so its counts
// hold only because init() empties that directory first. Subdirectories are not listed.
QStringList storedPictures()
{
    return QDir(QDir::tempPath()).entryList(QDir::Files);
}

QString sheetFor(const QString& path)
{
    return QStringLiteral("border-image: url(%1);").arg(path);
}

// A download is followed through the QNetworkAccessManager that hangs below its owner while it
// runs. None left means finished or never begun, so the answer alone does not tell success from
// refusal.
bool downloadsDone(QObject& owner)
{
    return owner.findChildren<QNetworkAccessManager*>().isEmpty();
}

// One valid picture serves the accepted row and the 404, oversized, untrusted and file rows alike.
// Those can then fail only for their status, length or address, not for their content.
QByteArray pngBytes()
{
    return encodedPicture("PNG", QSize(24, 16), QColor("#ffcf2d"));
}

} // namespace

class TestActivityPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void pictureRule_data();
    void pictureRule();
    void mailRowFetchesOnlyUntilShown();

private:
    ServiceFixture m_fixture;
    standin::StandIn m_stranger; // its CA is trusted by nobody
    // A directory of its own, so that storedPictures() does not count planted.png and init() does
    // not remove it.
    QTemporaryDir m_elsewhere;
};

void TestActivityPictures::initTestCase()
{
    QVERIFY2(m_fixture.start(), qPrintable(m_fixture.error()));
    QVERIFY2(m_stranger.start(), qPrintable(m_stranger.errorString()));
    m_stranger.script("/pic", standin::Reply::raw(pngBytes(), "image/png"));
    // A real picture on disk: the file address is refused although reading it would succeed. The
    // data is flushed when the QFile goes out of scope at the end of this function.
    QFile planted(m_elsewhere.filePath("planted.png"));
    QVERIFY(planted.open(QIODevice::WriteOnly));
    planted.write(pngBytes());
}

// Runs before each data row too, so a picture stored by one row is gone before the next one
// counts.
void TestActivityPictures::init()
{
    for (const QString& file : storedPictures())
        QFile::remove(QDir::tempPath() + "/" + file);
    m_fixture.service().clearRequests();
    m_fixture.service().clearScripts();
    // Only the requests are cleared on this server. Its "/pic" script is set once, in
    // initTestCase(), and has to last through the whole table.
    m_stranger.clearRequests();
}

void TestActivityPictures::pictureRule_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("where"); // "service", "stranger" or "file"
    QTest::addColumn<standin::Reply>("reply");
    QTest::addColumn<QString>("suffix"); // empty: nothing stored, nothing shown

    // The body is a good PNG, so the status is the only ground for refusing it.
    standin::Reply notFound = standin::Reply::raw(pngBytes(), "image/png");
    notFound.status = 404;
    // A good PNG followed by 10 * 1024 * 1024 + 1 = 10485761 zero bytes. The padding alone is
    // already one byte above 10 MB, whatever the length of the picture before it.
    const standin::Reply oversized =
        standin::Reply::raw(pngBytes() + QByteArray(10 * 1024 * 1024 + 1, '\0'), "image/png");
    struct Case
    {
        const char* name;
        const char* where;
        standin::Reply reply;
        const char* suffix;
    };
    const Case cases[] = {
        {"png", "service", standin::Reply::raw(pngBytes(), "image/png"), ".png"},
        {"jpeg", "service",
         standin::Reply::raw(encodedPicture("JPG", QSize(24, 16), Qt::darkCyan), "image/jpeg"), ".JPG"},
        {"gif", "service", standin::Reply::picture("gif"), ""},
        {"text", "service", standin::Reply::raw("no picture here", "text/plain"), ""},
        {"404", "service", notFound, ""},
        {"body above 10 MB", "service", oversized, ""},
        {"untrusted https", "stranger", standin::Reply(), ""},
        {"file address", "file", standin::Reply(), ""},
    };
    // Crosses the four targets with the eight cases, giving 32 rows named like "icon: gif".
    for (const char* target : {"helper", "icon", "task row", "mail row"})
        for (const Case& c : cases)
            QTest::addRow("%s: %s", target, c.name) << target << c.where << c.reply << c.suffix;
}

// Sends one address through one target, waits for the download to end, then checks in turn what
// went over the network, what lies on disk and what the target shows.
void TestActivityPictures::pictureRule()
{
    QFETCH(QString, target);
    QFETCH(QString, where);
    QFETCH(standin::Reply, reply);
    QFETCH(QString, suffix);

    QString address;
    if (where == "service") {
        m_fixture.service().script("/pic", reply);
        address = m_fixture.service().origin() + "/pic";
    } else if (where == "stranger") {
        address = m_stranger.origin() + "/pic";
    } else {
        address = QUrl::fromLocalFile(m_elsewhere.filePath("planted.png")).toString();
    }

    // Start the download on the target; `shown` reads what it shows afterwards.
    HelperProbe probe;
    Floating_activity icon;
    RW_Dialog task;
    mailbtui mail;
    QObject* owner = nullptr;
    std::function<QString()> shown;
    QString before;
    if (target == "helper") {
        owner = &probe;
        WidgetPictureDownload::start(&probe, address, &probe, &HelperProbe::finished);
        shown = [&probe] { return probe.path.isEmpty() ? QString() : sheetFor(probe.path); };
    } else if (target == "icon") {
        owner = &icon;
        icon.setImageUrl(address);
        shown = [&icon] { return icon.styleSheet(); };
    } else if (target == "task row") {
        owner = &task;
        before = kTaskPlaceholder;
        task.setTask("t", 1, 0, 1, 1, 1, address);
        shown = [&task] { return task.ui->rw_label->styleSheet(); };
    } else {
        owner = &mail;
        mail.setActivity("c", address, "s", "https://example.com/a");
        // The row puts a stored picture on its button at the next paint.
        shown = [&mail] {
            mail.grab();
            return mail.ui->pushButton_2->styleSheet();
        };
    }
    QTRY_VERIFY_WITH_TIMEOUT(downloadsDone(*owner), 20000);

    // Asked for every target and case: in the "untrusted https" row this is the proof that the
    // connection ended before a request reached the stranger.
    QVERIFY(m_fixture.nothingSentTo(m_stranger));
    if (where == "service") {
        const QList<standin::Request> sent = m_fixture.service().requests();
        QCOMPARE(sent.size(), 2); // the picture's and the marker's
        QCOMPARE(sent.first().path, QByteArray("/pic"));
        // The session token must not go out to picture addresses, which can name any host.
        QVERIFY(!sent.first().hasHeader("token"));
    } else {
        QVERIFY(m_fixture.nothingSent());
    }

    // A refused picture must leave both sides untouched: the sheet equals the one from before the
    // download and no file remains, not even a partial one.
    if (suffix.isEmpty()) {
        QCOMPARE(shown(), before);
        QVERIFY(storedPictures().isEmpty());
        return;
    }
    const QStringList stored = storedPictures();
    QCOMPARE(stored.size(), 1);
    const QString path = QDir::tempPath() + "/" + stored.first();
    QCOMPARE(shown(), sheetFor(path));
    // The anchors make this a match of the whole base name: exactly 20 letters or digits, with no
    // part of the address in between.
    QVERIFY(QFileInfo(path).completeBaseName().contains(QRegularExpression("^[A-Za-z0-9]{20}$")));
    QVERIFY(path.endsWith(suffix));
    // Reads the stored file back through Qt's decoder. Qt calls the format "jpeg" while the stored
    // suffix is ".JPG", hence the mapping.
    QCOMPARE(QImageReader(path).format(), suffix == ".png" ? QByteArray("png") : QByteArray("jpeg"));
}

void TestActivityPictures::mailRowFetchesOnlyUntilShown()
{
    m_fixture.service().script("/pic", standin::Reply::raw(pngBytes(), "image/png"));
    mailbtui row;
    row.setActivity("a", m_fixture.service().origin() + "/pic", "s", "https://example.com/a");
    QTRY_VERIFY(downloadsDone(row));
    // Painting is what moves the stored picture onto the button; without this grab the sheet would
    // still be empty below.
    row.grab();
    const QString sheet = row.ui->pushButton_2->styleSheet();
    QVERIFY(sheet.startsWith("border-image: url("));

    row.setActivity("b", m_fixture.service().origin() + "/pic", "新的说明", "https://example.com/b");
    // Checked at once, without waiting: a second fetch would already have left its manager below
    // the row. The new code and link are taken over while the picture on the button stays.
    QVERIFY(downloadsDone(row));
    QCOMPARE(row.uniqueCode(), QStringLiteral("b"));
    QCOMPARE(row.activityUrl(), QStringLiteral("https://example.com/b"));
    QCOMPARE(row.ui->pushButton_2->styleSheet(), sheet);
    QCOMPARE(m_fixture.service().requests().size(), 1);
}

QTEST_MAIN(TestActivityPictures)
#include "test_activity_pictures.moc"
