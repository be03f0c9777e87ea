// The start-up version check and the update road of the main window against
// the stand-in service: which version records announce an update, the
// automatic log-in with and without a kept token, and the download of the
// package: what is started (a stand-in that records its start) and every way
// the package can be refused while the client goes on.
#include "core/AsynMgr.h"
#include "core/ProcessEnd.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "mainwindow/Brevanta.h"
#include "net/HttpMgr.h"
#include "platform/Fonts.h"
#include "platform/KeptToken.h"
#include "ui_Brevanta.h"
#include "ui_UpdateboxDialog.h"
#include "update/PackageCheck.h"
#include "update/UpdateDialog.h"
#include "update/UpdateboxDialog.h"

#include "ClientWatch.h"
#include "ModalDriver.h"
#include "StandIn.h"
#include "TestSupport.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using testsupport::DispatchedReplies;
using testsupport::ModalDriver;

namespace {

QList<int> g_endings;
// The process the patch launcher waits for, in place of this test's own.
QProcess* g_client = nullptr;
void recordEnding(int status)
{
    g_endings.append(status);
    if (g_client)
        g_client->kill();
}

const QByteArray kVersion = "/orvessa/index/version";
const QByteArray kUserInfo = "/orvessa/user/user/info";
const QString kFailed = QStringLiteral("下载更新安装包失败");

QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        return false;
    file.close();
    return !executable
           || QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
}

// A program that writes, once started, its own path, its working folder and
// its arguments, one a line, into marker.
QByteArray recordingProgram(const QString& marker)
{
    return "#!/bin/sh\n" + testsupport::shellRecord("'%s\\n%s\\n%s\\n' \"$0\" \"$PWD\" \"$*\"", marker);
}

QJsonObject record(int build, bool forced, const QString& downloadUrl, int updateType = 1)
{
    return QJsonObject{{"id", 8},
                       {"versionNum", build},
                       {"versionName", "V1.5.6"},
                       {"forced", forced},
                       {"type", 1},
                       {"updateType", updateType},
                       {"downloadUrl", downloadUrl},
                       {"patchUrl", ""},
                       {"createTime", "2026-12-10 00:00:00"},
                       {"updateTime", "2026-12-11 00:00:00"},
                       {"remark", "r"},
                       {"valid", "1"},
                       {"updateContent", "1.新增周期卡\n2.修复已知问题"}};
}

QByteArray body(const QJsonObject& object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

QByteArray success(const QJsonObject& data)
{
    return body({{"status", "success"}, {"code", 200}, {"message", "ok"}, {"data", data}});
}

// Answers the boxes the update road opens while its loops run: the notice
// (its versions read, then "立即更新", Escape or its close button) and the
// message boxes (their texts read, then closed).
class BoxAnswerer : public QObject
{
public:
    enum NoticeAnswer
    {
        Update,
        Escape
    };
    explicit BoxAnswerer(NoticeAnswer answer = Update)
        : noticeAnswer(answer)
    {
        connect(&timer, &QTimer::timeout, this, [this] { poll(); });
        timer.start(20);
    }
    NoticeAnswer noticeAnswer;
    QList<QStringList> notices;
    QStringList messages;

private:
    void poll()
    {
        QWidget* box = QApplication::activeModalWidget();
        if (auto* notice = qobject_cast<qob::UpdateboxDialog*>(box)) {
            if (notice == answered)
                return;
            answered = notice;
            notices.append(
                {notice->ui->label_1->text(), notice->ui->label_4->text(), notice->ui->label_6->text()});
            if (noticeAnswer == Update)
                notice->ui->pushButton->click();
            else
                QTest::keyClick(notice, Qt::Key_Escape);
        } else if (auto* message = qobject_cast<LoginUseDialog*>(box)) {
            messages.append(ModalDriver::texts(message).join(' '));
            message->done(0);
        }
    }
    QTimer timer;
    QPointer<QWidget> answered;
};

} // namespace

class TestBrevantaUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void updateAnnounced_data();
    void updateAnnounced();
    void noUpdateAndNoAutomaticLogIn_data();
    void noUpdateAndNoAutomaticLogIn();
    void currentClientSignsInWithTheKeptToken();
    void withoutAKeptTokenNothingIsSent();
    void refusedKeptTokenLeavesTheUserSignedOut();
    void secondVersionReplyIsIgnored();
    void escapeOnTheNoticeEndsTheProgram();
    void manualCheckOfACurrentClient();
    void manualCheckShowsTheBuildNumbers();
    void downloadRoad_data();
    void downloadRoad();
    void packageCutByAFullDisk_data();
    void packageCutByAFullDisk();
    void acceptedPatch_data();
    void acceptedPatch();
    void downloadCaughtMidway_data();
    void downloadCaughtMidway();
    void downloadEndingAfterItsDialogShowsNothing();

private:
    // A new window whose start-up version request gets versionReply; returns
    // once the reply has been handed to its handler.
    void makeWindow(const QByteArray& versionReply);
    void keepToken(const QString& token);
    // Once the kept token has been read after the window's own read, and a
    // marker request has arrived, every request of the version reply is in.
    bool nothingSentTo(const QByteArrayList& paths);

    testsupport::ServiceFixture fixture;
    std::unique_ptr<Brevanta> window;
    std::unique_ptr<BoxAnswerer> answerer;
    QTemporaryDir programFolder;
    QTemporaryDir archiveFolder;
    QString archives;
};

void TestBrevantaUpdate::initTestCase()
{
    platform::installFontSubstitutions();
    QVERIFY2(fixture.start(), qPrintable(fixture.error()));
    setProcessEndFunction(recordEnding);
    QVERIFY(programFolder.isValid());
    qob::UpdateDialog::setProgramFolder(programFolder.path());

    // Patch archives made by the program the client lists them with.
    const QString sevenZip = packagecheck::ArchiveLister::listingProgram();
    QVERIFY2(!sevenZip.isEmpty(), "the 7-Zip console program (7zz) is missing");
    QVERIFY(archiveFolder.isValid());
    archives = archiveFolder.path();
    const QString files = archives + "/files";
    QVERIFY(QDir().mkpath(files + "/sub"));
    QVERIFY(writeFile(files + "/Brevanta.exe", "new program"));
    QVERIFY(QFile::link("/etc/hostname", files + "/link"));
    auto pack = [&](const QString& folder, const QStringList& arguments) {
        QProcess process;
        process.setWorkingDirectory(folder);
        process.start(sevenZip, arguments);
        return process.waitForFinished(60000) && process.exitCode() == 0;
    };
    QVERIFY(pack(files, {"a", "../plain.7z", "Brevanta.exe"}));
    QVERIFY(pack(files, {"a", "-snl", "../link.7z", "Brevanta.exe", "link"}));
    QVERIFY(pack(files, {"a", "-tzip", "-snl", "../link.zip", "Brevanta.exe", "link"}));
    QVERIFY(pack(files, {"a", "-spf", "../absolute.7z", files + "/Brevanta.exe"}));
    QVERIFY(pack(files + "/sub", {"a", "-spf", "../../dotdot.7z", "../Brevanta.exe"}));

    // A patch of this very program: the launcher starts it by its file name.
    const QString patch = archives + "/patch";
    QVERIFY(QDir().mkpath(patch + "/lib"));
    QVERIFY(writeFile(patch + "/" + QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                      recordingProgram(programFolder.filePath("new-started.txt")), true));
    QVERIFY(writeFile(patch + "/data.txt", "new data"));
    QVERIFY(writeFile(patch + "/lib/added.txt", "added"));
    QVERIFY(pack(patch, {"a", "../patch.7z", QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                         "data.txt", "lib"}));
}

void TestBrevantaUpdate::init()
{
    g_endings.clear();
    auto* state = qob::AsynMgr::instance();
    state->setQuitting(false);
    state->setLoggedIn(false);
    state->setSessionToken(QString());
    state->setUpdateMode(1);
    fixture.service().clearScripts();
    fixture.service().clearRequests();
    for (const QString& name : QDir(programFolder.path()).entryList(QDir::Files))
        QFile::remove(programFolder.filePath(name));
    bool removed = false;
    platform::keptToken::remove(this, [&](bool) { removed = true; });
    QTRY_VERIFY_WITH_TIMEOUT(removed, 60000);
}

void TestBrevantaUpdate::cleanup()
{
    answerer.reset();
    // What the case's window sent (a log-in sends many) is in before the next case counts.
    QVERIFY(fixture.marker());
    window.reset();
    fixture.service().clearScripts();
    // Stalled downloads end with their window. The transfer may be sent
    // once more after the abort, and that one belongs to this case too.
    fixture.service().abortConnections();
    QTRY_VERIFY_WITH_TIMEOUT(!qob::HttpMgr::instance()->hasPending(qob::MsgFileDownload), 60000);
    QVERIFY(fixture.marker());
    fixture.service().clearRequests();
    qob::UpdateDialog::setClientPidForTesting(0);
    for (const QString& name : QDir(programFolder.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        QDir(programFolder.filePath(name)).removeRecursively();
}

void TestBrevantaUpdate::cleanupTestCase()
{
    setProcessEndFunction(nullptr);
}

void TestBrevantaUpdate::makeWindow(const QByteArray& versionReply)
{
    fixture.service().script(kVersion, standin::Reply::raw(versionReply, "application/json"));
    window = std::make_unique<Brevanta>();
    const DispatchedReplies dispatched(window.get());
    // A network change would ask for the version again.
    QVERIFY(QObject::disconnect(qob::HttpMgr::instance(), &qob::HttpMgr::restartnet, window.get(),
                                &Brevanta::on_restartNetWork));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QVERIFY(dispatched.wait(qob::MsgIndexVersion));
}

void TestBrevantaUpdate::keepToken(const QString& token)
{
    bool kept = false;
    platform::keptToken::store(token, this, [&](platform::keptToken::Stored result) {
        kept = result == platform::keptToken::Stored::Kept;
    });
    QTRY_VERIFY_WITH_TIMEOUT(kept, 60000);
}

bool TestBrevantaUpdate::nothingSentTo(const QByteArrayList& paths)
{
    bool read = false;
    platform::keptToken::read(this, [&](bool, const QString&) { read = true; });
    if (!QTest::qWaitFor([&] { return read; }, 60000))
        return false;
    return fixture.nothingSentToAny(paths);
}

void TestBrevantaUpdate::updateAnnounced_data()
{
    QTest::addColumn<int>("updateType");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QByteArray>("downloadPath");
    QTest::newRow("installer") << 1 << "V1.5.6" << 1 << QByteArray("/download/Tavrix_Win.msi");
    QTest::newRow("installer, other type") << 3 << "V1.5.6" << 1 << QByteArray("/download/Tavrix_Win.msi");
    QTest::newRow("patch") << 2 << "V1.5.6" << 0 << QByteArray("/download/up.7z");
}

void TestBrevantaUpdate::updateAnnounced()
{
    QFETCH(int, updateType);
    QFETCH(QString, latest);
    QFETCH(int, mode);
    QFETCH(QByteArray, downloadPath);
    keepToken("kept-token-8841");
    // The download stays under way: only the decision is looked at here.
    fixture.service().script(downloadPath, standin::Reply::stalled());
    QJsonObject data = record(156, true, fixture.service().origin() + "/download/Tavrix_Win.msi", updateType);
    data["patchUrl"] = fixture.service().origin() + "/download/up.7z";
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(data));

    QCOMPARE(answerer->notices.size(), 1);
    QCOMPARE(answerer->notices.first(),
             QStringList({"当前版本是V1.5.5", "最新版本是" + latest, "1.新增周期卡\n2.修复已知问题"}));
    QCOMPARE(qob::AsynMgr::instance()->updateMode(), mode);
    QCOMPARE(window->userInfo.value("downloadUrl"), fixture.service().origin() + downloadPath);
    QCOMPARE(window->userInfo.value("V_1"), QStringLiteral("155"));
    QCOMPARE(window->userInfo.value("version_id"), QStringLiteral("8"));
    QCOMPARE(window->userInfo.value("versionNum"), QStringLiteral("156"));
    QCOMPARE(window->userInfo.value("updateTime"), QStringLiteral("2026-12-11 00:00:00"));
    QVERIFY(window->updateDialog && window->updateDialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(downloadPath).size(), 1, 30000);
    QVERIFY(!fixture.service().requestsFor(downloadPath).first().hasHeader("token"));
    QVERIFY(!window->flagMap.value("zhemu"));
    // An announced update signs nobody in.
    QVERIFY(nothingSentTo({kUserInfo}));
    QVERIFY(g_endings.isEmpty());
}

void TestBrevantaUpdate::noUpdateAndNoAutomaticLogIn_data()
{
    QTest::addColumn<QByteArray>("reply");
    const QString address = "https://127.0.0.1:1/download/Tavrix_Win.msi";
    QTest::newRow("newer, not mandatory") << success(record(156, false, address));
    QTest::newRow("mandatory without address") << success(record(156, true, ""));
    QTest::newRow("failed reply") << body(
        {{"status", "fail"}, {"code", 500}, {"message", "x"}, {"data", record(155, false, "")}});
    QTest::newRow("forced sent as a number") << success([&] {
        QJsonObject data = record(156, true, address);
        data["forced"] = 1;
        return data;
    }());
}

void TestBrevantaUpdate::noUpdateAndNoAutomaticLogIn()
{
    QFETCH(QByteArray, reply);
    keepToken("kept-token-8841");
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(reply);
    QVERIFY(nothingSentTo({kUserInfo, "/download/Tavrix_Win.msi"}));
    QVERIFY(answerer->notices.isEmpty());
    QVERIFY(answerer->messages.filter(kFailed).isEmpty());
    QVERIFY(!window->updateDialog);
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
}

void TestBrevantaUpdate::currentClientSignsInWithTheKeptToken()
{
    keepToken("kept-token-8841");
    makeWindow(success(record(155, true, "https://127.0.0.1:1/download/Tavrix_Win.msi")));
    QTRY_VERIFY_WITH_TIMEOUT(!fixture.service().requestsFor(kUserInfo).isEmpty(), 30000);
    QCOMPARE(window->userInfo.value("token"), QStringLiteral("kept-token-8841"));
    QTRY_VERIFY_WITH_TIMEOUT(qob::AsynMgr::instance()->isLoggedIn(), 30000);
    QCOMPARE(qob::AsynMgr::instance()->sessionToken(), QStringLiteral("kept-token-8841"));
    QVERIFY(!window->updateDialog);
    // The automatic log-in asks with the kept token, and so does the phone
    // road's follow-up once it is in; the two may land together.
    QVERIFY(fixture.marker());
    const QList<standin::Request> asked = fixture.service().requestsFor(kUserInfo);
    QCOMPARE(asked.size(), 2);
    for (const standin::Request& request : asked)
        QCOMPARE(request.header("token"), QByteArray("kept-token-8841"));
}

void TestBrevantaUpdate::withoutAKeptTokenNothingIsSent()
{
    // A reply that is no JSON counts as a current client.
    makeWindow("not json");
    QCOMPARE(window->userInfo.value("V_1"), QStringLiteral("155"));
    QVERIFY(nothingSentTo({kUserInfo}));
    QVERIFY(window->userInfo.value("token").isEmpty());
    QCOMPARE(qob::AsynMgr::instance()->sessionToken(), QStringLiteral("0000"));
}

void TestBrevantaUpdate::refusedKeptTokenLeavesTheUserSignedOut()
{
    keepToken("expired-token-17");
    fixture.service().script(kUserInfo, standin::Reply::fail(-1, "登录已过期"));
    makeWindow(success(record(150, false, "")));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor(kUserInfo).size(), 1, 30000);
    QTRY_VERIFY_WITH_TIMEOUT(window->userInfo.value("token").isEmpty(), 30000);
    QCOMPARE(qob::AsynMgr::instance()->sessionToken(), QStringLiteral("0000"));
    QVERIFY(!qob::AsynMgr::instance()->isLoggedIn());
}

void TestBrevantaUpdate::secondVersionReplyIsIgnored()
{
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(record(155, false, "")));
    window->on_receiveUrlData(
        qob::MsgIndexVersion,
        success(record(160, true, fixture.service().origin() + "/download/Tavrix_Win.msi")));
    QVERIFY(fixture.marker());
    QVERIFY(answerer->notices.isEmpty());
    QCOMPARE(window->userInfo.value("versionNum"), QStringLiteral("155"));
    QVERIFY(!window->updateDialog);
}

void TestBrevantaUpdate::escapeOnTheNoticeEndsTheProgram()
{
    answerer = std::make_unique<BoxAnswerer>(BoxAnswerer::Escape);
    makeWindow(success(record(156, true, fixture.service().origin() + "/download/Tavrix_Win.msi")));
    QCOMPARE(answerer->notices.size(), 1);
    QVERIFY(qob::AsynMgr::instance()->isQuitting());
    QTRY_COMPARE_WITH_TIMEOUT(g_endings, QList<int>{0}, 30000);
    QVERIFY(!window->updateDialog);
    QVERIFY(fixture.nothingSentTo("/download/Tavrix_Win.msi"));
}

void TestBrevantaUpdate::manualCheckOfACurrentClient()
{
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(record(155, false, "")));
    window->on_version_Clicked();
    QCOMPARE(answerer->messages.filter("您当前已是最新版本").size(), 1);
    QVERIFY(answerer->notices.isEmpty());
}

void TestBrevantaUpdate::manualCheckShowsTheBuildNumbers()
{
    // Newer but not mandatory: nothing at start, the manual check offers it.
    fixture.service().script("/download/Tavrix_Win.msi", standin::Reply::stalled());
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(record(158, false, fixture.service().origin() + "/download/Tavrix_Win.msi")));
    QVERIFY(answerer->notices.isEmpty());
    window->on_version_Clicked();
    QCOMPARE(answerer->notices.size(), 1);
    QCOMPARE(answerer->notices.first().mid(0, 2), QStringList({"当前版本是155", "最新版本是158"}));
    QVERIFY(window->updateDialog && window->updateDialog->isVisible());
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().requestsFor("/download/Tavrix_Win.msi").size(), 1, 30000);
    QVERIFY(g_endings.isEmpty());
}

namespace {
// How the stand-in answers the package request.
// Puts the web API client's bounds back as they were.
struct HttpMgrBounds
{
    const qob::HttpMgr::TransferBounds saved = qob::HttpMgr::transferBounds();
    ~HttpMgrBounds() { qob::HttpMgr::setTransferBounds(saved); }
};

enum Answer
{
    Whole,
    Short, // a length announced, fewer bytes sent
    Empty,
    CutOff,      // the connection dropped, no answer
    ClosedWhole, // no length, no chunks: the whole body, then the close
    ClosedCut,   // the same, cut in half
    ChunkedWhole,
    ChunkedCut,    // chunked, the link closed before the last piece
    RedirectHttps, // to the package on the same origin
    RedirectHttp,  // to the package over plain http
    RedirectLoop,  // to itself, without end
    NotFound,      // 404 with the package as its body
};
} // namespace

void TestBrevantaUpdate::downloadRoad_data()
{
    QTest::addColumn<int>("updateType");
    QTest::addColumn<QString>("address");    // a path on the stand-in, or a whole address
    QTest::addColumn<QByteArray>("package"); // empty: the installer that records its start
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("digest"); // 0 right, 1 none given, 2 wrong
    QTest::addColumn<bool>("starts");

    const QString msi = "/download/Tavrix_Win.msi";
    QTest::newRow("installer") << 1 << msi << QByteArray() << int(Whole) << 0 << true;
    QTest::newRow("installer, query, no digest")
        << 1 << "/download/Tavrix_Win.msi?v=156" << QByteArray() << int(Whole) << 1 << true;
    QTest::newRow("installer, wrong digest") << 1 << msi << QByteArray() << int(Whole) << 2 << false;
    QTest::newRow("installer, short body") << 1 << msi << QByteArray() << int(Short) << 1 << false;
    QTest::newRow("installer, empty body") << 1 << msi << QByteArray() << int(Empty) << 1 << false;
    QTest::newRow("installer, transfer cut off") << 1 << msi << QByteArray() << int(CutOff) << 1 << false;
    QTest::newRow("installer, no length, whole, no digest")
        << 1 << msi << QByteArray() << int(ClosedWhole) << 1 << false;
    QTest::newRow("installer, no length, whole, digest")
        << 1 << msi << QByteArray() << int(ClosedWhole) << 0 << true;
    QTest::newRow("installer, no length, cut, no digest")
        << 1 << msi << QByteArray() << int(ClosedCut) << 1 << false;
    QTest::newRow("installer, no length, cut, digest")
        << 1 << msi << QByteArray() << int(ClosedCut) << 0 << false;
    QTest::newRow("installer, chunked, no digest")
        << 1 << msi << QByteArray() << int(ChunkedWhole) << 1 << true;
    QTest::newRow("installer, chunked cut short, no digest")
        << 1 << msi << QByteArray() << int(ChunkedCut) << 1 << false;
    QTest::newRow("installer, redirect to https")
        << 1 << "/download/moved/Tavrix_Win.msi" << QByteArray() << int(RedirectHttps) << 1 << true;
    QTest::newRow("installer, redirect to http")
        << 1 << "/download/moved/Tavrix_Win.msi" << QByteArray() << int(RedirectHttp) << 0 << false;
    QTest::newRow("installer, endless redirects")
        << 1 << "/download/moved/Tavrix_Win.msi" << QByteArray() << int(RedirectLoop) << 0 << false;
    QTest::newRow("installer, 404 with a body") << 1 << msi << QByteArray() << int(NotFound) << 0 << false;
    QTest::newRow("name with a backslash")
        << 1 << "/download/..%5CTavrix_Win.msi" << QByteArray() << int(Whole) << 0 << false;
    QTest::newRow("name is ..") << 1 << "/download/%2E%2E" << QByteArray() << int(Whole) << 0 << false;
    QTest::newRow("plain http") << 1 << "http" << QByteArray() << int(Whole) << 0 << false;

    auto archive = [this](const char* name) { return fileBytes(archives + "/" + name); };
    const QString up = "/download/up.7z";
    QTest::newRow("patch") << 2 << up << archive("plain.7z") << int(Whole) << 0 << true;
    QTest::newRow("patch, chunked, no digest")
        << 2 << up << archive("plain.7z") << int(ChunkedWhole) << 1 << true;
    QTest::newRow("patch, redirect to https")
        << 2 << "/download/moved/up.7z" << archive("plain.7z") << int(RedirectHttps) << 1 << true;
    QTest::newRow("patch, no length, cut, no digest")
        << 2 << up << archive("plain.7z") << int(ClosedCut) << 1 << false;
    QTest::newRow("patch, 404 with a body") << 2 << up << archive("plain.7z") << int(NotFound) << 1 << false;
    QTest::newRow("patch, wrong digest") << 2 << up << archive("plain.7z") << int(Whole) << 2 << false;
    QTest::newRow("patch with ../") << 2 << up << archive("dotdot.7z") << int(Whole) << 0 << false;
    QTest::newRow("patch with an absolute path")
        << 2 << up << archive("absolute.7z") << int(Whole) << 0 << false;
    QTest::newRow("patch with a link") << 2 << up << archive("link.7z") << int(Whole) << 0 << false;
    QTest::newRow("patch, zip with a link") << 2 << up << archive("link.zip") << int(Whole) << 0 << false;
    QTest::newRow("patch that is no archive")
        << 2 << up << QByteArray("no archive\n") << int(Whole) << 0 << false;
}

void TestBrevantaUpdate::downloadRoad()
{
    QFETCH(int, updateType);
    QFETCH(QString, address);
    QFETCH(QByteArray, package);
    QFETCH(int, answer);
    QFETCH(int, digest);
    QFETCH(bool, starts);

    const QString marker = programFolder.filePath("started.txt");
    const bool patch = updateType == 2;
    if (!patch)
        package = recordingProgram(marker);
    const QByteArray path = address == "http" ? QByteArray("/download/Tavrix_Win.msi")
                                              : QUrl(address).path(QUrl::FullyEncoded).toUtf8();
    // Where the package itself is served: a redirect leads from path to it.
    const QByteArray packagePath = QByteArray(path).replace("/moved/", "/");
    const QByteArray firstPath = QUrl(address).path(QUrl::FullyEncoded).toUtf8();
    const bool redirected = answer == RedirectHttps || answer == RedirectHttp || answer == RedirectLoop;
    standin::Reply reply =
        standin::Reply::raw(answer == Empty ? QByteArray() : package, "application/octet-stream");
    switch (Answer(answer)) {
    case Short:
        reply.announcedLength = package.size() + 100;
        break;
    case CutOff:
        reply = standin::Reply::dropped();
        break;
    case ClosedWhole:
        reply.endByClose = true;
        break;
    case ClosedCut:
        reply.endByClose = true;
        reply.body = package.left(package.size() / 2);
        break;
    case ChunkedWhole:
        reply.chunks = 4;
        break;
    case ChunkedCut:
        reply.chunks = 4;
        reply.cutChunks = true;
        break;
    case NotFound:
        reply.status = 404;
        break;
    default:
        break;
    }
    fixture.service().script(packagePath, reply);
    const QByteArray origin = fixture.service().origin().toUtf8();
    if (answer == RedirectHttps)
        fixture.service().script(firstPath, standin::Reply::redirect(origin + packagePath));
    if (answer == RedirectHttp)
        fixture.service().script(firstPath,
                                 standin::Reply::redirect("http://" + origin.mid(8) + packagePath));
    if (answer == RedirectLoop)
        fixture.service().script(firstPath, standin::Reply::redirect(origin + firstPath, 307));

    // The launcher the client writes is swapped for one that records its
    // start while the package is on its way.
    QString launcher;
    QObject swap; // the swap ends with the case, however it ends
    if (patch)
        connect(&fixture.service(), &standin::StandIn::requestReceived, &swap,
                [&](const standin::Request& request) {
                    if (request.path != packagePath || !window->updateDialog)
                        return;
                    launcher = window->updateDialog->toolsFolder() + "/up.exe";
                    QVERIFY(QFileInfo(launcher).isExecutable());
                    QVERIFY(writeFile(launcher, recordingProgram(marker), true));
                });

    const QString url = address == "http"
                            ? "http://" + fixture.service().origin().mid(8) + "/download/Tavrix_Win.msi"
                            : fixture.service().origin() + address;
    QJsonObject data = record(156, true, patch ? "https://127.0.0.1:1/unused.msi" : url, updateType);
    data["patchUrl"] = patch ? url : QString();
    const QString sum = digest == 0   ? sha256Of(package)
                        : digest == 2 ? sha256Of("another package")
                                      : QString();
    data[patch ? "patchSha256" : "downloadSha256"] = sum;

    const QStringList workingFolder = QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(data));
    QCOMPARE(answerer->notices.size(), 1);
    QVERIFY(window->updateDialog);

    if (starts) {
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(marker), 30000);
        const QStringList lines = QString::fromUtf8(fileBytes(marker)).split('\n');
        const QString started = patch ? launcher : programFolder.filePath("Tavrix_Win.msi");
        QCOMPARE(lines.value(0), started);
        QVERIFY(QFileInfo(lines.value(0)).isAbsolute());
        if (patch) {
            // From a folder of its own that only this user may enter, told
            // whom to wait for, where to unpack what, and whom to start.
            const QString tools = window->updateDialog->toolsFolder();
            QCOMPARE(QFileInfo(tools).path(), QDir::tempPath());
            QCOMPARE(QFileInfo(tools).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(lines.value(1), tools);
            QCOMPARE(lines.value(2),
                     QStringList({QString::number(QCoreApplication::applicationPid()), programFolder.path(),
                                  qob::UpdateDialog::packagePath(0),
                                  QFileInfo(QCoreApplication::applicationFilePath()).fileName(),
                                  packagecheck::ArchiveLister::listingProgram()})
                         .join(' '));
        } else {
            QCOMPARE(QFileInfo(lines.value(1)).canonicalFilePath(),
                     QFileInfo(programFolder.path()).canonicalFilePath());
            QCOMPARE(lines.value(2), QStringLiteral("update"));
        }
        QCOMPARE(fileBytes(qob::UpdateDialog::packagePath(patch ? 0 : 1)), package);
        QCOMPARE(g_endings, QList<int>{0});
        for (const QString& message : answerer->messages)
            QVERIFY2(!message.contains(kFailed), qPrintable(message));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(answerer->messages.filter(kFailed).size() == 1, 30000);
        if (address.contains("%") || address == "http")
            QVERIFY(fixture.nothingSentTo(path));
        else
            QVERIFY(fixture.marker());
        QVERIFY(!QFile::exists(marker));
        QVERIFY(g_endings.isEmpty());
        QVERIFY(!qob::AsynMgr::instance()->isQuitting());
        QVERIFY(window->isVisible());
        QVERIFY(window->updateDialog->isHidden());
        // A refused patch takes its tools along, and nothing of the package stays.
        QVERIFY(window->updateDialog->toolsFolder().isEmpty());
        QVERIFY(!QFile::exists(qob::UpdateDialog::packagePath(patch ? 0 : 1)));
    }
    if (redirected) {
        QCOMPARE(fixture.service().requestsFor(packagePath).size(), answer == RedirectHttps ? 1 : 0);
        QCOMPARE(fixture.service().requestsFor(firstPath).size(),
                 answer == RedirectLoop ? qob::HttpMgr::kMaxRedirects + 1 : 1);
    }
    // Nothing of the update lands in the working folder, and nothing of
    // the package stays under a name of its own.
    QCOMPARE(QDir::current().entryList(QDir::AllEntries | QDir::NoDotAndDotDot), workingFolder);
    QCOMPARE(QDir(programFolder.path()).entryList({"*.part"}, QDir::Files | QDir::Hidden), QStringList());
}

void TestBrevantaUpdate::packageCutByAFullDisk_data()
{
    QTest::addColumn<int>("packageSize");
    QTest::addColumn<int>("limit"); // the bytes a file of this process may hold
    // Larger than the file's write buffer: the write itself is cut short.
    QTest::newRow("cut in the write") << 256 * 1024 << 64 * 1024;
    // Within the write buffer: the write succeeds, the flush does not.
    QTest::newRow("cut in the flush") << 12 * 1024 << 4 * 1024;
}

void TestBrevantaUpdate::packageCutByAFullDisk()
{
    QFETCH(int, packageSize);
    QFETCH(int, limit);
    // A chunked body that ends properly and no digest: whole, as sent.
    const QString marker = programFolder.filePath("started.txt");
    QByteArray package = recordingProgram(marker) + "# ";
    package += QByteArray(packageSize - package.size() - 1, 'x') + '\n';
    standin::Reply reply = standin::Reply::raw(package, "application/octet-stream");
    reply.chunks = 4;
    const QByteArray path = "/download/Tavrix_Win.msi";
    fixture.service().hold(path, reply);
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(record(156, true, fixture.service().origin() + path)));
    QCOMPARE(answerer->notices.size(), 1);
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor(path), 1, 30000);

    // The disk is full once a file holds limit bytes; the write that would
    // pass it fails instead of ending the process. It is full only while the
    // package arrives: what else the window writes is not looked at here.
    struct rlimit saved;
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto savedAction = std::signal(SIGXFSZ, SIG_IGN);
    bool isFull = true;
    auto lift = [&] {
        if (!std::exchange(isFull, false))
            return;
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedAction);
    };
    auto liftAtEnd = qScopeGuard(lift);
    QObject written;
    // Connected after the main window's dispatcher: runs once the package has
    // been handled, before the failure it found is shown.
    connect(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage, &written,
            [&](qob::MessageCatetory category, const QByteArray&) {
                if (category == qob::MsgFileDownload)
                    lift();
            });
    struct rlimit full = saved;
    full.rlim_cur = rlim_t(limit);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &full), 0);
    QVERIFY(fixture.service().release(path));

    QTRY_VERIFY_WITH_TIMEOUT(answerer->messages.filter(kFailed).size() == 1, 30000);
    QVERIFY(fixture.marker());
    QCOMPARE(fixture.service().requestsFor(path).size(), 1);
    QVERIFY(!QFile::exists(marker));
    QVERIFY(g_endings.isEmpty());
    QVERIFY(!qob::AsynMgr::instance()->isQuitting());
    QVERIFY(window->isVisible());
    QVERIFY(window->updateDialog->isHidden());
    QVERIFY(!QFile::exists(qob::UpdateDialog::packagePath(1)));
    QCOMPARE(QDir(programFolder.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

void TestBrevantaUpdate::acceptedPatch_data()
{
    QTest::addColumn<bool>("damaged");
    QTest::newRow("whole archive: the new program starts") << false;
    // Its listing reads well; its data does not unpack.
    QTest::newRow("damaged archive: the old program starts") << true;
}

void TestBrevantaUpdate::acceptedPatch()
{
    QFETCH(bool, damaged);
    // The program as installed: this test's own name is the client's.
    const QString self = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString oldMarker = programFolder.filePath("old-started.txt");
    const QString newMarker = programFolder.filePath("new-started.txt");
    QVERIFY(writeFile(programFolder.filePath(self), recordingProgram(oldMarker), true));
    QVERIFY(writeFile(programFolder.filePath("data.txt"), "old data"));
    QVERIFY(writeFile(programFolder.filePath("keep.txt"), "kept"));

    // The client the launcher waits for: ended when this one "ends".
    QProcess client;
    client.start("sleep", {"600"});
    QVERIFY(client.waitForStarted(30000));
    g_client = &client;
    qob::UpdateDialog::setClientPidForTesting(client.processId());

    QByteArray archive = fileBytes(archives + "/patch.7z");
    if (damaged)
        archive[34] = char(archive[34] ^ 0xff); // in the packed data, after the 32-byte signature header
    fixture.service().script("/download/up.7z", standin::Reply::raw(archive, "application/octet-stream"));
    QJsonObject data = record(156, true, "https://127.0.0.1:1/unused.msi", 2);
    data["patchUrl"] = fixture.service().origin() + "/download/up.7z";
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(data));
    QCOMPARE(answerer->notices.size(), 1);

    const QString started = damaged ? oldMarker : newMarker;
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(started), 120000);
    g_client = nullptr;
    QCOMPARE(g_endings, QList<int>{0});
    QTRY_COMPARE_WITH_TIMEOUT(client.state(), QProcess::NotRunning, 30000);
    const QStringList lines = QString::fromUtf8(fileBytes(started)).split('\n');
    QCOMPARE(lines.value(0), programFolder.filePath(self));
    QCOMPARE(lines.value(1), programFolder.path());
    QVERIFY(!QFile::exists(damaged ? newMarker : oldMarker));
    QCOMPARE(fileBytes(programFolder.filePath("data.txt")),
             damaged ? QByteArray("old data") : QByteArray("new data"));
    QCOMPARE(QFile::exists(programFolder.filePath("lib/added.txt")), !damaged);
    QCOMPARE(fileBytes(programFolder.filePath("keep.txt")), QByteArray("kept"));
    QCOMPARE(fileBytes(programFolder.filePath("up.7z")), archive);
    // The launcher's own folders beside the program folder go, the old
    // files among them once the client it started has run.
    auto beside = [&] {
        return QDir(QFileInfo(programFolder.path()).path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
            .filter(QFileInfo(programFolder.path()).fileName() + "-");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(beside().isEmpty(), qPrintable(beside().join(' ')), 60000);
}

void TestBrevantaUpdate::downloadCaughtMidway_data()
{
    QTest::addColumn<int>("updateType");
    QTest::newRow("installer") << 1;
    QTest::newRow("patch") << 2;
}

// A download killed midway used to leave an empty file under the package's
// name, which no later start removed; what had arrived was nowhere on disk.
void TestBrevantaUpdate::downloadCaughtMidway()
{
    QFETCH(int, updateType);
    const bool patch = updateType == 2;
    const QString name = patch ? "up.7z" : "Tavrix_Win.msi";
    const QByteArray path = "/download/" + name.toUtf8();
    // Not a whole number of pieces: the last few bytes are what a buffered
    // file keeps back.
    const qint64 arrived = 1024 * 1024 + 100;
    standin::Reply reply = standin::Reply::raw(QByteArray(), "application/octet-stream");
    reply.generatedLength = 4 * arrived;
    reply.silentAfter = arrived;
    fixture.service().script(path, reply);
    // The silent link stays until this case cuts it, however slow the machine.
    const HttpMgrBounds bounds;
    qob::HttpMgr::TransferBounds patient = qob::HttpMgr::transferBounds();
    patient.inactivityMs = 600000;
    qob::HttpMgr::setTransferBounds(patient);
    const QString url = fixture.service().origin() + path;
    QJsonObject data = record(156, true, patch ? "https://127.0.0.1:1/unused.msi" : url, updateType);
    data["patchUrl"] = patch ? url : QString();
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(data));
    QVERIFY(window->updateDialog);

    // What is on disk midway is what a kill leaves there: the bytes that
    // arrived, under a name of their own beside the package's.
    const QDir folder(programFolder.path());
    auto onDisk = [&] { return folder.entryInfoList(QDir::Files | QDir::Hidden | QDir::System); };
    auto listing = [&] {
        QStringList files;
        for (const QFileInfo& file : onDisk())
            files << file.fileName() + ": " + QString::number(file.size());
        return files.join(", ");
    };
    QTRY_VERIFY2_WITH_TIMEOUT(onDisk().size() == 1 && onDisk().first().size() == arrived,
                              qPrintable(listing()), 120000);
    const QString left = onDisk().first().fileName();
    QVERIFY2(left.startsWith(name + ".") && left.endsWith(".part"), qPrintable(left));
    QVERIFY(!QFile::exists(folder.filePath(name)));
    QFile part(folder.filePath(left));
    QVERIFY(part.open(QIODevice::ReadOnly));
    const QByteArray bytes = part.readAll();
    part.close();
    QCOMPARE(bytes, standin::generatedBytes(0, int(arrived)));
    QVERIFY(answerer->messages.isEmpty());

    // Cut here, the download fails and what arrived goes with it. A reading
    // request may be sent once more after the cut: that one is not answered
    // by the silent body again.
    fixture.service().clearScripts();
    fixture.service().abortConnections();
    QTRY_VERIFY_WITH_TIMEOUT(answerer->messages.filter(kFailed).size() == 1, 30000);
    QVERIFY(onDisk().isEmpty());
    QVERIFY(g_endings.isEmpty());

    // A kill would have left it: the next start removes it, and only it.
    window.reset();
    QVERIFY(writeFile(folder.filePath(left), bytes));
    QVERIFY(writeFile(folder.filePath(name + ".part"), "someone else's"));
    makeWindow(success(record(155, false, QString())));
    QVERIFY(!QFile::exists(folder.filePath(left)));
    QVERIFY(QFile::exists(folder.filePath(name + ".part")));
    QVERIFY(!QFile::exists(folder.filePath(name)));
}

// The end of a download whose dialog has gone carries no bytes: nothing waits
// for it, and no failure is shown for it.
void TestBrevantaUpdate::downloadEndingAfterItsDialogShowsNothing()
{
    const QByteArray path = "/download/Tavrix_Win.msi";
    fixture.service().hold(path, standin::Reply::raw("package", "application/octet-stream"));
    answerer = std::make_unique<BoxAnswerer>();
    makeWindow(success(record(156, true, fixture.service().origin() + path)));
    QTRY_COMPARE_WITH_TIMEOUT(fixture.service().heldFor(path), 1, 30000);
    delete window->updateDialog;
    window->updateDialog = nullptr;
    QVERIFY(QDir(programFolder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    QSignalSpy ends(qob::HttpMgr::instance(), &qob::HttpMgr::handleMessage);
    QVERIFY(fixture.service().release(path));
    QTRY_VERIFY_WITH_TIMEOUT(!qob::HttpMgr::instance()->hasPending(qob::MsgFileDownload), 30000);
    QVERIFY(fixture.marker());
    bool ended = false;
    for (const auto& args : ends)
        ended = ended || args.at(0).value<qob::MessageCatetory>() == qob::MsgFileDownload;
    QVERIFY(ended);
    QCOMPARE(answerer->messages, QStringList());
    QVERIFY(g_endings.isEmpty());
    QVERIFY(window->isVisible());
    QVERIFY(QDir(programFolder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

QTEST_MAIN(TestBrevantaUpdate)
#include "test_brevanta_update.moc"
