// The update notice and the download dialog as a user meets them, and the
// checks a downloaded package passes before anything is started: its name,
// its size and digest, and the entries of a patch archive.
#include "core/AsynMgr.h"
#include "core/ProcessEnd.h"
#include "platform/Fonts.h"
#include "ui_UpdateDialog.h"
#include "ui_UpdateboxDialog.h"
#include "update/PackageCheck.h"
#include "update/UpdateDialog.h"
#include "update/UpdateboxDialog.h"

#include "Archives.h"
#include "SiteSettings.h"
#include "TestSupport.h"
#include "UrlCatcher.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDesktopWidget>
#include <QProcess>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <climits>

namespace {

// Shared with the recorder that initTestCase installs. A dialog that ends the program adds its
// exit code here instead of stopping the test run, so a test can go on and compare the list: {0}
// after one click on a close button, empty when nothing may end.
QList<int>& g_endings = testsupport::processEndings();

// Gives 64 lower-case hex digits, for empty input too, so a digest made here is never mistaken for
// "no digest".
QString sha256Of(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Truncates first, because several data rows write to the same path and a shorter content must not
// keep the tail of a longer one. A failed open or a short write gives false.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// An unreadable file and an empty one both give an empty array, so a caller that needs the content
// has to check for that.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot ending in _data is no test of its own: it fills the table for the slot of the same name,
// which then runs once per row.
class TestUpdateDialogs : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before each test function and, where there is a table, before each of its rows.
    void init();
    void cleanupTestCase();

    void noticeForm();
    void noticeShowsTheVersions_data();
    void noticeShowsTheVersions();
    void longChangeTextScrollsInsideTheNotice();
    void noticeButtons();

    void downloadDialogAfterConstruction();
    void progressFollowsTheTransfer_data();
    void progressFollowsTheTransfer();
    void simulatedProgressReachesTheDonePage();
    void downloadDialogCloseEndsTheProgram();
    void refusedAddressStartsNothing_data();
    void refusedAddressStartsNothing();
    void packageThatFailsItsCheckStartsNothing();

    void packageFileName_data();
    void packageFileName();
    void plainFileName_data();
    void plainFileName();
    void wholeFile_data();
    void wholeFile();
    void wholeFileByCountedDigest_data();
    void wholeFileByCountedDigest();
    void listingVerdict_data();
    void listingVerdict();
    void realArchivesAreListed_data();
    void realArchivesAreListed();

private:
    // Deleted from disk together with the test object. It serves as the dialog's program folder
    // and holds the archives and the files the size and digest tests write.
    QTemporaryDir folder;
    // Set in initTestCase; realArchivesAreListed builds its paths from it.
    QString archives;
};

// A check that fails here makes Qt Test skip all the tests, so missing tools or archives show up
// once, at the start, and not as a string of wrong verdicts.
void TestUpdateDialogs::initTestCase()
{
    platform::installFontSubstitutions();
    // Has to be in place before a test clicks a close button, or that click would reach the real
    // end of the process.
    setProcessEndFunction(testsupport::recordProcessEnding);
    QVERIFY(folder.isValid());
    qob::UpdateDialog::setProgramFolder(folder.path());

    // Archives made by the same program the client lists them with.
    QVERIFY2(!packagecheck::ArchiveLister::listingProgram().isEmpty(),
             "the 7-Zip console program (7zz) is missing");
    // The work folder lies inside the archives folder, so the relative names below land where the
    // tests look: "../plain.7z" from work, and "../../dotdot.7z" from work/sub, are both files
    // directly in archives.
    archives = folder.filePath("archives");
    const QString work = archives + "/work";
    QVERIFY(QDir().mkpath(work + "/sub"));
    QVERIFY(writeFile(work + "/Brevanta.exe", "new program"));
    QVERIFY(writeFile(work + "/sub/data.txt", "data"));
    // The link points outside the packed folder, the case the listing check has to refuse.
    QVERIFY(QFile::link("/etc/hostname", work + "/link"));
    // Each format gets the same four archives, since 7-Zip lists links and modes differently for
    // 7z, zip and tar. One is acceptable; the others hold a link, an absolute path and a path
    // through the parent folder.
    for (const char* type : {"7z", "zip", "tar"}) {
        const QString t = QString("-t") + type;
        QVERIFY(testsupport::packArchive(work, QString("../plain.") + type, {"Brevanta.exe", "sub"},
                                         {t, "-snl"}));
        // The -snl switch stores the link as a link; without it the archive would hold a plain
        // copy of the target's content and the row would test nothing.
        QVERIFY(testsupport::packArchive(work, QString("../link.") + type, {"Brevanta.exe", "link"},
                                         {t, "-snl"}));
        // By default 7-Zip cuts the leading path off a name. The -spf switch keeps it, so the
        // entry stays absolute.
        QVERIFY(testsupport::packArchive(work, QString("../absolute.") + type, {work + "/Brevanta.exe"},
                                         {t, "-spf"}));
        // Packed from the sub folder so that "../Brevanta.exe" names a file that exists; -spf
        // again keeps the ".." in the stored name.
        QVERIFY(testsupport::packArchive(work + "/sub", QString("../../dotdot.") + type, {"../Brevanta.exe"},
                                         {t, "-spf"}));
    }
    // Made from the plain.zip of the loop above, so it has to come after it. An empty result means
    // the file could not be read or changed.
    const QByteArray windowsZip = testsupport::withoutUnixModes(fileBytes(archives + "/plain.zip"));
    QVERIFY(!windowsZip.isEmpty());
    QVERIFY(writeFile(archives + "/windows.zip", windowsZip));
    // The name says archive and the content does not, so the refusal has to come from the attempt
    // to list it.
    QVERIFY(writeFile(archives + "/text.7z", "this is no archive\n"));
}

// Undoes what an earlier test or row may have left in shared state. Without the clear, an ending
// recorded by one test would break the next one that expects none; without the last line, the
// program path set by the "no listing program" row would stay in force.
void TestUpdateDialogs::init()
{
    g_endings.clear();
    qob::AsynMgr::instance()->setUpdateMode(1);
    qob::AsynMgr::instance()->setQuitting(false);
    packagecheck::ArchiveLister::setListingProgram(QString());
}

void TestUpdateDialogs::cleanupTestCase()
{
    setProcessEndFunction(nullptr);
}

// Reads the form through the dialog's own ui pointer, so it sees the widgets after the constructor
// has worked on them, not just the values in the form.
void TestUpdateDialogs::noticeForm()
{
    qob::UpdateboxDialog notice;
    Ui_UpdateboxDialog* ui = notice.ui;
    // Equal minimum and maximum fix the window size; longChangeTextScrollsInsideTheNotice relies
    // on this when the text is too long for it.
    QCOMPARE(notice.minimumSize(), QSize(420, 500));
    QCOMPARE(notice.maximumSize(), QSize(420, 500));
    QCOMPARE(notice.windowTitle(), QStringLiteral("Form"));
    QVERIFY(notice.windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(ui->label_8->text(), QStringLiteral("Lumora-升级"));
    QCOMPARE(ui->mian_label_5->text(), QStringLiteral("更新内容"));
    QCOMPARE(ui->label->text(), QStringLiteral("当前版本过低，请更新后使用，如遇更新失败请到官网下载！"));
    QCOMPARE(ui->pushButton->text(), QStringLiteral("立即更新"));
    QCOMPARE(ui->pushButton_2->text(), QStringLiteral("官网下载"));
    QCOMPARE(ui->btnMenu_Close_2->maximumSize(), QSize(20, 15));
    QCOMPARE(ui->pushButton->maximumSize(), QSize(208, 57));
    QCOMPARE(ui->scrollArea->maximumSize(), QSize(380, 205));
    QCOMPARE(ui->scrollArea->frameShape(), QFrame::NoFrame);
    // The content follows the width of the area, so wrapped text grows downwards and not sideways.
    QVERIFY(ui->scrollArea->widgetResizable());
    QCOMPARE(ui->label_37->maximumSize(), QSize(130, 1));
    QCOMPARE(ui->widget_11->minimumSize(), QSize(301, 30));
    for (QPushButton* button : {ui->pushButton, ui->pushButton_2, ui->btnMenu_Close_2})
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
}

void TestUpdateDialogs::noticeShowsTheVersions_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("latest");
    QTest::addColumn<QString>("content");
    QTest::newRow("names") << "V1.5.5"
                           << "V1.5.6"
                           << "修复已知问题";
    QTest::newRow("no change text") << "V1.5.5"
                                    << "V1.6.0"
                                    << "";
    QTest::newRow("build numbers") << "155"
                                   << "160"
                                   << "1.新增功能\n2.修复问题";
    // Texts that look like place markers must come out unchanged. Building the label with chained
    // arg() calls could replace a "%2" that came in as part of a version.
    QTest::newRow("placeholders kept") << "%1"
                                       << "%2"
                                       << "<b>%1</b>";
}

void TestUpdateDialogs::noticeShowsTheVersions()
{
    QFETCH(QString, current);
    QFETCH(QString, latest);
    QFETCH(QString, content);
    qob::UpdateboxDialog notice;
    notice.setVersionInfo(current, latest, content);
    QCOMPARE(notice.ui->label_1->text(), QStringLiteral("当前版本是") + current);
    QCOMPARE(notice.ui->label_4->text(), QStringLiteral("最新版本是") + latest);
    QCOMPARE(notice.ui->label_6->text(), content);
}

// The 15 characters repeated 40 times make 600, far more than the scroll area can show at once.
// The notice must keep its size and let the area scroll.
void TestUpdateDialogs::longChangeTextScrollsInsideTheNotice()
{
    qob::UpdateboxDialog notice;
    notice.setVersionInfo("V1.5.5", "V1.6.0", QString("修复已知问题，提升连接稳定性。").repeated(40));
    notice.show();
    QVERIFY(QTest::qWaitForWindowExposed(&notice));
    // The scroll range is worked out by the layout, which may still be pending when the window is
    // first exposed, so the condition is polled and not checked once.
    QTRY_VERIFY(notice.ui->scrollArea->verticalScrollBar()->maximum() > 0);
    QVERIFY(notice.ui->label_6->wordWrap());
    // Narrower than the 380 pixels of the area: the text wraps and is not cut off at the side.
    QVERIFY(notice.ui->label_6->width() <= 360);
    QCOMPARE(notice.size(), QSize(420, 500));
}

void TestUpdateDialogs::noticeButtons()
{
    testsupport::UrlCatcher catcher;
    {
        qob::UpdateboxDialog notice;
        // exec() blocks in its own event loop, so the clicks are queued beforehand and run once
        // that loop has started. The notice as context object drops the call if the notice is gone
        // by then.
        QTimer::singleShot(0, &notice, [&] {
            notice.ui->pushButton_2->click();
            // The site opens and the notice stays.
            QVERIFY(notice.isVisible());
            notice.ui->pushButton->click();
        });
        QCOMPARE(notice.exec(), int(QDialog::Accepted));
    }
    // Exactly one address: the download button opened the site, and the update button, which
    // closes the notice with Accepted, opened nothing.
    QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral(LUMORA_SITE_URL "/"))});
    QVERIFY(g_endings.isEmpty());
    {
        qob::UpdateboxDialog notice;
        // Escape rejects the dialog but does not end the program, unlike the close button tested
        // below.
        QTimer::singleShot(0, &notice, [&] { QTest::keyClick(&notice, Qt::Key_Escape); });
        QCOMPARE(notice.exec(), int(QDialog::Rejected));
    }
    QVERIFY(g_endings.isEmpty());
    qob::UpdateboxDialog notice;
    notice.show();
    // The recorder returns, so the click comes back here and the exit code can be compared.
    notice.ui->btnMenu_Close_2->click();
    QCOMPARE(g_endings, QList<int>{0});
}

void TestUpdateDialogs::downloadDialogAfterConstruction()
{
    qob::UpdateDialog dialog;
    // Compared with the whole mask on purpose: Qt::Tool consists of several bits, some of them
    // shared with other window types, so a test for non-zero would pass for an ordinary window as
    // well.
    QCOMPARE(dialog.windowFlags() & (Qt::FramelessWindowHint | Qt::Tool), Qt::FramelessWindowHint | Qt::Tool);
    QCOMPARE(dialog.windowModality(), Qt::ApplicationModal);
    QVERIFY(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QCOMPARE(dialog.size(), QSize(420, 250));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Widget"));
    // Page 1 shows the running download and page 0 the finished one.
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 1);
    // The bar starts with 24 although progressValue is 0; startTimerProgress sets it to 0.
    QCOMPARE(dialog.ui->progressBar->value(), 24);
    QCOMPARE(dialog.ui->label_21->text(), QStringLiteral("更新下载中..."));
    QCOMPARE(dialog.ui->label_2->text(), QStringLiteral("下载完成"));
    QVERIFY(!dialog.launched);
    QVERIFY(!dialog.file);
    QCOMPARE(dialog.progressValue, 0);
    const QRect desktop = QApplication::desktop()->geometry();
    // Centred on the whole desktop: with 1920 x 1080 the corner is at (1920 - 420) / 2 = 750 and
    // (1080 - 250) / 2 = 415.
    QCOMPARE(dialog.pos(), QPoint((desktop.width() - 420) / 2, (desktop.height() - 250) / 2));
    QCOMPARE(dialog.ui->pushButton->cursor().shape(), Qt::PointingHandCursor);
}

void TestUpdateDialogs::progressFollowsTheTransfer_data()
{
    QTest::addColumn<qint64>("received");
    QTest::addColumn<qint64>("total");
    QTest::addColumn<double>("fraction"); // negative: busy
    QTest::newRow("start") << qint64(0) << qint64(4096) << 0.0;
    QTest::newRow("half") << qint64(2048) << qint64(4096) << 0.5;
    QTest::newRow("all") << qint64(4096) << qint64(4096) << 1.0;
    // A server may send more than it announced; 5000 of 4096 has to stop at a full bar.
    QTest::newRow("more than announced") << qint64(5000) << qint64(4096) << 1.0;
    // Qt reports -1 as the total when the length is unknown. Like a total of 0, it leaves no
    // fraction to show.
    QTest::newRow("no length announced") << qint64(2048) << qint64(-1) << -1.0;
    QTest::newRow("zero length") << qint64(0) << qint64(0) << -1.0;
    // 2.5 GiB of 5 GiB. Both numbers exceed INT_MAX, while a progress bar takes int, so they must
    // be scaled down together to keep the half.
    QTest::newRow("5 GB, half") << qint64(5) * 512 * 1024 * 1024 << qint64(5) * 1024 * 1024 * 1024 << 0.5;
    QTest::newRow("past 32 bits, a quarter") << qint64(1) << qint64(4) << 0.25;
    // The total is 2147483648, the first one that no longer fits an int. One byte missing from
    // that is far below the tolerance, so a full bar is expected.
    QTest::newRow("just past INT_MAX") << qint64(INT_MAX) << qint64(INT_MAX) + 1 << 1.0;
}

void TestUpdateDialogs::progressFollowsTheTransfer()
{
    QFETCH(qint64, received);
    QFETCH(qint64, total);
    QFETCH(double, fraction);
    qob::UpdateDialog dialog;
    dialog.setDownloadProgress(received, total);
    QProgressBar* bar = dialog.ui->progressBar;
    // A QProgressBar whose minimum and maximum are both 0 shows a busy indicator.
    if (fraction < 0) {
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 0);
        return;
    }
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->minimum(), 0);
    // Compares the ratio and not the value, because a large total is scaled; the tolerance takes
    // up the rounding of that.
    QVERIFY(qAbs(double(bar->value()) / bar->maximum() - fraction) < 1e-6);
    // A total that fits goes into the bar as it is: 4096 bytes give a maximum of 4096.
    if (total <= INT_MAX)
        QCOMPARE(qint64(bar->maximum()), total);
}

void TestUpdateDialogs::simulatedProgressReachesTheDonePage()
{
    qob::UpdateDialog dialog;
    dialog.startTimerProgress();
    QVERIFY(dialog.progressTimer && dialog.progressTimer->isActive());
    QCOMPARE(dialog.progressTimer->interval(), 1000);
    QCOMPARE(dialog.ui->progressBar->value(), 0);
    // The slot is called directly, so the test need not wait ten seconds for the timer. Nine ticks
    // bring the bar to 10, 20 and so on up to 90 with the page unchanged; the tenth, after the
    // loop, turns to the done page.
    for (int tick = 1; tick < 10; ++tick) {
        dialog.on_time_update();
        QCOMPARE(dialog.ui->progressBar->value(), tick * 10);
        QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 1);
    }
    dialog.on_time_update();
    QCOMPARE(dialog.ui->stackedWidget->currentIndex(), 0);
    // No further tick can reach the dialog after this.
    delete dialog.progressTimer;
}

void TestUpdateDialogs::downloadDialogCloseEndsTheProgram()
{
    qob::UpdateDialog dialog;
    dialog.show();
    dialog.ui->btnMenu_Close->click();
    QCOMPARE(g_endings, QList<int>{0});
}

// The first two rows fail by their scheme, the others by the file name left after decoding:
// "..%5C" becomes "..\" and "%2E%2E" becomes "..". The addresses with a host point to port 1 of
// this machine, so no outside server is involved.
void TestUpdateDialogs::refusedAddressStartsNothing_data()
{
    QTest::addColumn<QString>("url");
    QTest::newRow("plain http") << "http://127.0.0.1:1/download/Tavrix_Win.msi";
    QTest::newRow("file address") << "file:///tmp/Tavrix_Win.msi";
    QTest::newRow("backslash in the name") << "https://127.0.0.1:1/download/..%5CTavrix_Win.msi";
    QTest::newRow("dot dot") << "https://127.0.0.1:1/download/%2E%2E";
    QTest::newRow("dot") << "https://127.0.0.1:1/download/%2E";
}

void TestUpdateDialogs::refusedAddressStartsNothing()
{
    QFETCH(QString, url);
    // Clears away a package left by an earlier run, so that the exists() check below speaks about
    // this address.
    QFile::remove(qob::UpdateDialog::packagePath(1));
    qob::UpdateDialog dialog;
    dialog.show();
    QSignalSpy failed(&dialog, &qob::UpdateDialog::updateFailed);
    dialog.startDownload(url);
    // wait() counts signals that arrive while it runs. The failure therefore has to come through
    // the event loop, after startDownload has returned.
    QVERIFY(failed.wait(10000));
    QVERIFY(dialog.isHidden());
    // Tells a refusal from a failed transfer: an accepted address has its file open as soon as
    // startDownload returns, as the next test checks.
    QVERIFY(!dialog.file);
    QVERIFY(!QFile::exists(qob::UpdateDialog::packagePath(1)));
    QVERIFY(g_endings.isEmpty());
}

// Plays a complete transfer by hand: the digest is set first, startDownload opens the file, the
// progress call reports 17 of 17 bytes, and downloadFinished delivers them. Size and end are in
// order, so the digest is what makes the check fail.
void TestUpdateDialogs::packageThatFailsItsCheckStartsNothing()
{
    const QByteArray package = "#!/bin/sh\nexit 0\n";
    qob::UpdateDialog dialog;
    QSignalSpy failed(&dialog, &qob::UpdateDialog::updateFailed);
    dialog.setExpectedDigest(sha256Of("another package"));
    // A transfer to nowhere: only the file matters here.
    dialog.startDownload(QStringLiteral("https://127.0.0.1:%1/download/Tavrix_Win.msi").arg(1));
    QVERIFY(dialog.file);
    dialog.show();
    dialog.setDownloadProgress(package.size(), package.size());
    // Called before failed.wait() runs the event loop, so these bytes come in ahead of a network
    // error from the address that leads nowhere.
    dialog.downloadFinished(package);
    QVERIFY(failed.wait(10000));
    QVERIFY(dialog.isHidden());
    // Set although the check failed: it records that the start was attempted, not that it
    // succeeded.
    QVERIFY(dialog.launched);
    QVERIFY(g_endings.isEmpty());
    // After a failed update the program has to go on running, so it must not be marked as
    // quitting.
    QVERIFY(!qob::AsynMgr::instance()->isQuitting());
    // The start runs once per dialog.
    dialog.on_update_clicked();
    QVERIFY(!failed.wait(200));
    QCOMPARE(failed.size(), 1);
}

// The name is the last part of the path, percent-decoded, without query and fragment; "index.html"
// stands in when there is no such part. Decoding can bring out a backslash, as the last row shows.
// This function passes it on, and isPlainFileName refuses it.
void TestUpdateDialogs::packageFileName_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("name");
    QTest::newRow("query and fragment") << "https://h/dl/Tavrix_Win.msi?v=156&t=x#top"
                                        << "Tavrix_Win.msi";
    QTest::newRow("folder address") << "https://h/dl/"
                                    << "index.html";
    QTest::newRow("no path") << "https://h"
                             << "index.html";
    QTest::newRow("empty") << ""
                           << "index.html";
    QTest::newRow("encoded space") << "https://h/dl/Tavrix%20Win.msi"
                                   << "Tavrix Win.msi";
    QTest::newRow("encoded Chinese") << "https://h/dl/%E6%9B%B4%E6%96%B0.7z"
                                     << "更新.7z";
    QTest::newRow("encoded backslash") << "https://h/dl/..%5Cevil.msi"
                                       << "..\\evil.msi";
}

void TestUpdateDialogs::packageFileName()
{
    QFETCH(QString, url);
    QFETCH(QString, name);
    QCOMPARE(packagecheck::packageFileName(url), name);
}

// Two dots matter only as the entire name: "a..b.7z" and "..." are ordinary names. The backslash
// is refused on all platforms because Windows takes it as a separator.
void TestUpdateDialogs::plainFileName_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("plain");
    QTest::newRow("installer") << "Tavrix_Win.msi" << true;
    QTest::newRow("archive") << "up.7z" << true;
    QTest::newRow("dots inside") << "a..b.7z" << true;
    QTest::newRow("three dots") << "..." << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("dot") << "." << false;
    QTest::newRow("dot dot") << ".." << false;
    QTest::newRow("slash") << "a/b.msi" << false;
    QTest::newRow("backslash") << "..\\b.msi" << false;
    QTest::newRow("absolute") << "/tmp/x.msi" << false;
}

void TestUpdateDialogs::plainFileName()
{
    QFETCH(QString, name);
    QFETCH(bool, plain);
    QCOMPARE(packagecheck::isPlainFileName(name), plain);
}

// An expectedSize of -1 means that no length was announced, and endMarked tells whether the
// transfer itself marked its end, as a chunked one does. The body has 15 bytes, so the rows
// announcing 16 and 14 must fail.
void TestUpdateDialogs::wholeFile_data()
{
    const QByteArray body = "installer bytes";
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<qint64>("expectedSize");
    QTest::addColumn<bool>("endMarked");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<bool>("whole");
    QTest::newRow("size announced, no digest") << body << qint64(body.size()) << true << "" << true;
    QTest::newRow("chunked end, no digest") << body << qint64(-1) << true << "" << true;
    // With no length, no end mark and no digest, a broken connection looks just like a finished
    // one, so the file is refused. In the next row a matching digest settles the matter.
    QTest::newRow("ended by close, no digest") << body << qint64(-1) << false << "" << false;
    QTest::newRow("ended by close, digest matches") << body << qint64(-1) << false << sha256Of(body) << true;
    QTest::newRow("ended by close, digest differs") << body << qint64(-1) << false << sha256Of("x") << false;
    QTest::newRow("shorter than announced") << body << qint64(body.size() + 1) << true << "" << false;
    QTest::newRow("longer than announced") << body << qint64(body.size() - 1) << true << "" << false;
    QTest::newRow("empty") << QByteArray() << qint64(-1) << true << "" << false;
    QTest::newRow("digest matches") << body << qint64(body.size()) << true << sha256Of(body) << true;
    QTest::newRow("digest in capitals") << body << qint64(-1) << true << sha256Of(body).toUpper() << true;
    QTest::newRow("digest differs") << body << qint64(body.size()) << true << sha256Of("other") << false;
    // A digest that cannot be read counts as a mismatch, not as a missing one.
    QTest::newRow("digest malformed") << body << qint64(body.size()) << true << "not-a-digest" << false;
}

// The digest is the one counted as the bytes were written, not one of the
// file read again: bytes other than those that arrived fail, whatever the file.
void TestUpdateDialogs::wholeFileByCountedDigest_data()
{
    const QByteArray body = "installer bytes";
    QTest::addColumn<QByteArray>("counted");
    QTest::addColumn<QString>("digest");
    QTest::addColumn<bool>("whole");
    QTest::newRow("counted the bytes announced") << body << sha256Of(body) << true;
    // The file on disk does match the digest in this row; it fails because the bytes counted on
    // arrival differ in the last letter.
    QTest::newRow("counted other bytes") << QByteArray("installer byteZ") << sha256Of(body) << false;
    QTest::newRow("nothing counted") << QByteArray() << sha256Of(body) << false;
}

void TestUpdateDialogs::wholeFileByCountedDigest()
{
    QFETCH(QByteArray, counted);
    QFETCH(QString, digest);
    QFETCH(bool, whole);
    const QString path = folder.filePath("counted.bin");
    QVERIFY(writeFile(path, "installer bytes"));
    const QByteArray sum = QCryptographicHash::hash(counted, QCryptographicHash::Sha256);
    // Unknown size and a marked end raise no objection, so the verdict hangs on the digest alone.
    QCOMPARE(packagecheck::fileIsWhole(path, -1, true, digest, sum), whole);
}

void TestUpdateDialogs::wholeFile()
{
    QFETCH(QByteArray, content);
    QFETCH(qint64, expectedSize);
    QFETCH(bool, endMarked);
    QFETCH(QString, digest);
    QFETCH(bool, whole);
    const QString path = folder.filePath("whole.bin");
    QVERIFY(writeFile(path, content));
    // Stands for a transfer in which the bytes counted are the bytes written, so the rows differ
    // in size, end mark and digest only.
    const QByteArray counted = QCryptographicHash::hash(content, QCryptographicHash::Sha256);
    QCOMPARE(packagecheck::fileIsWhole(path, expectedSize, endMarked, digest, counted), whole);
    // Nothing else in this call gives a reason to refuse, so the missing file itself has to.
    QVERIFY(!packagecheck::fileIsWhole(folder.filePath("missing.bin"), -1, true, QString(), counted));
}

// The listings copy the form of 7-Zip's technical output: "Key = Value" lines, with a blank line
// between entries. Several rows put a good entry before the bad one, since one bad entry has to
// refuse the whole archive.
void TestUpdateDialogs::listingVerdict_data()
{
    QTest::addColumn<QByteArray>("listing");
    QTest::addColumn<bool>("safe");
    const QByteArray file = "Path = Brevanta.exe\nSize = 3\nAttributes = A -rw-r--r--\nBlock = 0\n\n";
    QTest::newRow("files and a folder")
        << QByteArray("Path = sub\nAttributes = D drwxr-xr-x\nCRC = \n\n" + file + "Path = sub/a..b.txt\n\n")
        << true;
    // Carriage returns at the line ends and backslashes between folders are accepted.
    QTest::newRow("Windows attributes only")
        << QByteArray("Path = lib\\Qt5Core.dll\r\nAttributes = A\r\n\r\n") << true;
    QTest::newRow("parent folder") << QByteArray(file + "Path = ../Brevanta.exe\n") << false;
    QTest::newRow("parent inside") << QByteArray("Path = sub/../../x\n") << false;
    QTest::newRow("parent, backslashes") << QByteArray("Path = sub\\..\\..\\x\n") << false;
    QTest::newRow("absolute") << QByteArray("Path = /etc/profile.d/x.sh\n") << false;
    QTest::newRow("absolute, backslash") << QByteArray("Path = \\\\server\\share\\x\n") << false;
    QTest::newRow("drive") << QByteArray("Path = C:\\Windows\\x.dll\n") << false;
    QTest::newRow("Unix link") << QByteArray(file + "Path = link\nAttributes = A lrwxrwxrwx\n") << false;
    QTest::newRow("Windows link") << QByteArray("Path = link\nAttributes = AL\n") << false;
    QTest::newRow("symbolic link property") << QByteArray("Path = link\nSymbolic Link = /etc\n") << false;
    QTest::newRow("hard link property") << QByteArray("Path = copy\nHard Link = ../x\n") << false;
    QTest::newRow("copy link property") << QByteArray("Path = copy\nCopy Link = x\n") << false;
    // 7zz leaves the Windows letters out where a ZIP has none.
    QTest::newRow("link, no Windows letters")
        << QByteArray(file + "Path = link\nAttributes =  lrwxrwxrwx\n") << false;
    // The link properties are there but empty, so the leading "l" of the mode has to be enough.
    QTest::newRow("link in the tar mode")
        << QByteArray("Path = link\nMode = lrwxrwxrwx\nSymbolic Link = \nHard Link = \n") << false;
    // The mode is not always the second word of the attributes; here another group stands before
    // it.
    QTest::newRow("link after leftover bits")
        << QByteArray("Path = link\nAttributes = A 00010000 lrwxrwxrwx\n") << false;
    QTest::newRow("pipe") << QByteArray("Path = fifo\nMode = prw-r--r--\n") << false;
    QTest::newRow("device") << QByteArray("Path = null\nAttributes =  crw-rw-rw-\n") << false;
    QTest::newRow("socket") << QByteArray("Path = s\nAttributes = A srwxr-xr-x\n") << false;
    // Tar entries carry the link fields even when they are no links, so an empty value must not
    // count as one.
    QTest::newRow("tar file and folder")
        << QByteArray("Path = sub\nMode = drwxr-xr-x\nSymbolic Link = \nHard Link = \n\n"
                      "Path = sub/x\nMode = -rwxr-xr-x\nSymbolic Link = \nHard Link = \n")
        << true;
    QTest::newRow("mode without a type")
        << QByteArray("Path = x\nAttributes = VvPM 01A40000 0rwxr-xr-x\n") << true;
    // The "s" and "t" here stand among the permissions. Only the first character of the mode gives
    // the type, where "s" would mean a socket.
    QTest::newRow("set-user-id and sticky")
        << QByteArray("Path = d\nAttributes = D drwxrwxrwt\n\nPath = d/x\nAttributes =  -rwsr-xr-x\n")
        << true;
    // A listing that names nothing or cannot be fully understood is refused, not taken as
    // harmless.
    QTest::newRow("no entries") << QByteArray("\n\n") << false;
    QTest::newRow("line that is no field") << QByteArray(file + "garbage\n") << false;
    QTest::newRow("entry without a name") << QByteArray("Path = \n") << false;
}

void TestUpdateDialogs::listingVerdict()
{
    QFETCH(QByteArray, listing);
    QFETCH(bool, safe);
    // The result is the reason for a refusal, so an empty string means the listing is accepted.
    const QString refusal = packagecheck::refusalOfListing(listing);
    QCOMPARE(refusal.isEmpty(), safe);
}

// An empty program column keeps the default listing program.
void TestUpdateDialogs::realArchivesAreListed_data()
{
    QTest::addColumn<QString>("archive");
    QTest::addColumn<QString>("program");
    QTest::addColumn<bool>("safe");
    for (const char* type : {"7z", "zip", "tar"}) {
        QTest::addRow("%s, plain", type) << QString("plain.") + type << "" << true;
        QTest::addRow("%s, link", type) << QString("link.") + type << "" << false;
        QTest::addRow("%s, absolute", type) << QString("absolute.") + type << "" << false;
        QTest::addRow("%s, parent folder", type) << QString("dotdot.") + type << "" << false;
    }
    QTest::newRow("zip made on Windows") << "windows.zip"
                                         << "" << true;
    QTest::newRow("no archive") << "text.7z"
                                << "" << false;
    QTest::newRow("missing archive") << "missing.7z"
                                     << "" << false;
    // The archive is the good one from the first row; the refusal must come from the program that
    // cannot be started.
    QTest::newRow("no listing program") << "plain.7z"
                                        << "/nonexistent/7zz" << false;
}

void TestUpdateDialogs::realArchivesAreListed()
{
    QFETCH(QString, archive);
    QFETCH(QString, program);
    QFETCH(bool, safe);
    if (!program.isEmpty())
        packagecheck::ArchiveLister::setListingProgram(program);
    packagecheck::ArchiveLister lister;
    QSignalSpy listed(&lister, &packagecheck::ArchiveLister::listed);
    lister.list(archives + "/" + archive);
    // The listing runs in a separate process, so the verdict arrives later by signal; the generous
    // limit allows for a slow machine.
    QVERIFY(listed.wait(60000));
    // One verdict per call, also when the program fails to start or the archive is missing.
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().first().toString().isEmpty(), safe);
}

// Creates the QApplication that the widgets need. The moc file is included at the end because the
// class with Q_OBJECT is defined in this source file and must be known before the generated code.
QTEST_MAIN(TestUpdateDialogs)
#include "test_update_dialogs.moc"
