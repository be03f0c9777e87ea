// A day of use in minutes: the resident memory of a signed-in client.
//   soak_memory <origin> <ca file> <label> [requests|pages] [count] [rest s] [warm-up count]
// Starts the client's own entry against the stand-in service at <origin> and
// signs in by phone. "requests" then sends what a session sends, in turn: the
// balance, a bill report, the user's information and a picture (through the
// web API client and through a widget's own download, alternately), four at
// a time. "pages" presses as a user does between the three zone pages and the
// game library, back home between them, each press once what it set off has
// been answered. Prints the resident memory after the warm-up, five times
// while the steps run, once they are done and after the rest, each with its
// growth since the warm-up. bench/soak_memory.sh runs it against both
// connection modes of the stand-in.
#include "sign_in.h"

#include "app/Entry.h"
#include "core/CDatabind.h"
#include "net/HttpMgr.h"
#include "net/WidgetPictureDownload.h"
#include "ui_Brevanta.h"

#include <QApplication>
#include <QFile>
#include <QHash>
#include <QNetworkAccessManager>
#include <QSet>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>

namespace {

// Resident set, and the heap in use (what the C library has handed out and
// not had back: the resident set also holds what it keeps for later), in kB.
struct Memory
{
    long long rssKb = -1;
    long long heapKb = -1;
};

Memory memoryNow()
{
    Memory m;
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n'))
            if (line.startsWith("VmRSS:"))
                m.rssKb = line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    const struct mallinfo2 info = mallinfo2();
    m.heapKb = static_cast<long long>((info.uordblks + info.hblkhd) / 1024);
    return m;
}

class Soak : public QObject, public CPictureUpdata
{
public:
    Soak(Brevanta& window, QString label, bool pages, int count, int restS, int warmUp)
        : m_window(window)
        , m_label(std::move(label))
        , m_pages(pages)
        , m_count(count)
        , m_restS(restS)
        , m_warmUp(warmUp)
    {
        auto* http = qob::HttpMgr::instance();
        connect(http, &qob::HttpMgr::handleMessage, this,
                [this, http](qob::MessageCatetory, const QByteArray&) {
                    finished(http->deliveringRequest(), false);
                });
        connect(http, &qob::HttpMgr::errorMessage, this, [this, http](qob::MessageCatetory, const QString&) {
            finished(http->deliveringRequest(), true);
        });
        connect(http, &qob::HttpMgr::pictureErrorMessage, this,
                [this](QObjectUserData* binding, const QString&) {
                    // Compared only: the window has released it already.
                    const int tag = m_pictures.key(binding, 0);
                    if (tag != 0 && m_pictures.remove(tag))
                        done(true);
                });
    }

    void start()
    {
        std::printf("%s: signed in; settling 5 s, then %d %s to warm up\n", qPrintable(m_label), m_warmUp,
                    m_pages ? "presses" : "requests");
        std::fflush(stdout);
        QTimer::singleShot(5000, this, [this] {
            run(m_warmUp, [this] {
                settle([this] {
                    m_base = memoryNow();
                    print(QStringLiteral("after warm-up"), m_base);
                    m_doneCount = 0;
                    m_progressEvery = std::max(1, m_count / 5);
                    run(m_count, [this] {
                        m_progressEvery = 0;
                        settle([this] { rest(); });
                    });
                });
            });
        });
    }

    void updatePicture(QString, int tag) override
    {
        if (m_pictures.remove(tag))
            done(false);
    }

private:
    static constexpr int kInFlight = 4;
    // Quiet polls in a row before a press counts as answered, and the bound
    // on the wait.
    static constexpr int kQuietPolls = 3;
    static constexpr int kPressBoundMs = 60000;

    void rest()
    {
        print(steps(m_count), memoryNow());
        QTimer::singleShot(m_restS * 1000, this, [this] {
            print(QStringLiteral("after %1 s at rest").arg(m_restS), memoryNow());
            std::printf("%s: %d failed, %llu web API requests sent in all\n", qPrintable(m_label), m_errors,
                        static_cast<unsigned long long>(qob::HttpMgr::instance()->lastRequest()));
            std::fflush(stdout);
            QCoreApplication::exit(m_errors == 0 ? 0 : 1);
        });
    }

    // Once what the last requests set off has been answered, and a moment
    // for the replies' leftovers to be released.
    void settle(const std::function<void()>& then)
    {
        auto* poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [poll, then] {
            if (!qob::HttpMgr::instance()->hasNoPending())
                return;
            poll->deleteLater();
            QTimer::singleShot(2000, then);
        });
        poll->start(50);
    }

    // Takes count steps, at most kInFlight requests or one press at a time,
    // then calls then.
    void run(int count, std::function<void()> then)
    {
        m_left = count;
        m_running = 0;
        m_then = std::move(then);
        fill();
    }

    void fill()
    {
        while (m_running < (m_pages ? 1 : kInFlight) && m_left > 0) {
            --m_left;
            ++m_running;
            sendNext();
        }
        if (m_running == 0 && m_left == 0 && m_then)
            QTimer::singleShot(0, this, [then = std::exchange(m_then, nullptr)] { then(); });
    }

    void sendNext()
    {
        if (m_pages) {
            pressNext();
            return;
        }
        auto* http = qob::HttpMgr::instance();
        const QString token = m_window.getToken();
        const QString origin = qob::HttpMgr::origin();
        switch (m_sent++ % 4) {
        case 0:
            http->getUserBalance(token);
            break;
        case 1:
            http->postBillOperating(token, QStringLiteral("B-SOAK-1"), QStringLiteral("1"));
            break;
        case 2:
            http->getUserInformation(token);
            break;
        default:
            if (m_sent % 8 == 0) {
                qob::WidgetPictureDownload::start(this, origin + "/banners/1.png", this,
                                                  &Soak::widgetPictureDone);
            } else {
                auto* binding = new CDatabind;
                binding->init(this, ++m_lastTag);
                m_pictures.insert(m_lastTag, binding);
                http->downloadPicture(origin + "/banners/2.png", binding);
            }
            return;
        }
        m_mine.insert(http->lastRequest());
    }

    // A zone, home, the next zone, home, the third, home, the library, home.
    void pressNext()
    {
        Ui_BrevantaClass& ui = m_window.ui;
        QAbstractButton* const presses[] = {ui.With_low_bt,     ui.pzreturn, ui.professional_bt, ui.pzreturn,
                                            ui.Honour_enjoy_bt, ui.pzreturn, ui.game_library_bt, ui.pzreturn};
        QAbstractButton* button = presses[m_sent % 8];
        const int page = button == ui.pzreturn ? 0 : 1;
        ++m_sent;
        button->click();
        auto* poll = new QTimer(this);
        auto quiet = std::make_shared<int>(0);
        auto waited = std::make_shared<QElapsedTimer>();
        waited->start();
        connect(poll, &QTimer::timeout, this, [this, poll, quiet, waited, page, button] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                std::fprintf(stderr, "%s: a box came up (%s): stopped\n", qPrintable(m_label),
                             box->metaObject()->className());
                QCoreApplication::exit(1);
                poll->deleteLater();
                return;
            }
            // The web API client's replies and the widgets' own downloads.
            const bool idle = qob::HttpMgr::instance()->hasNoPending()
                              && m_window.findChildren<QNetworkAccessManager*>().isEmpty();
            *quiet = idle ? *quiet + 1 : 0;
            const bool late = waited->elapsed() > kPressBoundMs;
            if (*quiet < kQuietPolls && !late)
                return;
            poll->deleteLater();
            const bool wrongPage = m_window.ui.stackedWidget_3->currentIndex() != page;
            if (late || wrongPage)
                std::fprintf(stderr, "%s: press on %s %s\n", qPrintable(m_label),
                             qPrintable(button->objectName()),
                             late ? "not answered within the bound" : "left the wrong page");
            done(late || wrongPage);
        });
        poll->start(20);
    }

    void widgetPictureDone(QNetworkReply* reply)
    {
        const bool failed = qob::WidgetPictureDownload::finishStill(reply).isEmpty();
        done(failed);
    }

    void finished(quint64 request, bool failed)
    {
        if (m_mine.remove(request))
            done(failed);
    }

    void done(bool failed)
    {
        m_errors += failed;
        --m_running;
        if (m_progressEvery > 0 && ++m_doneCount % m_progressEvery == 0 && m_doneCount < m_count)
            print(steps(m_doneCount), memoryNow());
        fill();
    }

    QString steps(int n) const { return QString::fromLatin1(m_pages ? "%1 presses" : "%1 requests").arg(n); }

    void print(const QString& what, const Memory& m) const
    {
        std::printf("%s: %-20s resident %7.1f MB (%+6.1f MB)   heap in use %7.1f MB (%+6.1f MB)\n",
                    qPrintable(m_label), qPrintable(what), m.rssKb / 1024.0,
                    (m.rssKb - m_base.rssKb) / 1024.0, m.heapKb / 1024.0,
                    (m.heapKb - m_base.heapKb) / 1024.0);
        std::fflush(stdout);
    }

    Brevanta& m_window;
    QString m_label;
    bool m_pages;
    int m_count;
    int m_restS;
    int m_warmUp;
    int m_left = 0;
    int m_running = 0;
    int m_sent = 0;
    int m_errors = 0;
    int m_doneCount = 0;
    int m_progressEvery = 0; // while the measured requests run
    std::function<void()> m_then;
    QSet<quint64> m_mine;
    QHash<int, QObjectUserData*> m_pictures; // by tag, while on their way
    int m_lastTag = 0;
    Memory m_base;
};

} // namespace

int main(int argc, char** argv)
{
    const bool pages = argc > 4 && qstrcmp(argv[4], "pages") == 0;
    if (argc < 4 || (argc > 4 && !pages && qstrcmp(argv[4], "requests") != 0)) {
        std::fprintf(
            stderr,
            "usage: soak_memory <origin> <ca file> <label> [requests|pages] [count] [rest s] [warm-up]\n");
        return 2;
    }
    const QString label = QString::fromLocal8Bit(argv[3]);
    const int count = argc > 5 ? atoi(argv[5]) : (pages ? 800 : 10000);
    const int restS = argc > 6 ? atoi(argv[6]) : 60;
    const int warmUp = argc > 7 ? atoi(argv[7]) : (pages ? 80 : 1000);
    app::EntryOptions options;
    options.serviceOrigin = QString::fromLocal8Bit(argv[1]);
    options.caFile = QString::fromLocal8Bit(argv[2]);
    options.beforeEventLoop = [=](Brevanta& window) {
        QTimer::singleShot(0, &window, [=, &window] {
            auto* soak = new Soak(window, label, pages, count, restS, warmUp);
            soak->setParent(&window);
            signInByPhone(window, "soak_memory", [soak] { soak->start(); });
        });
    };
    int qtArgc = 1;
    return app::runEntry(qtArgc, argv, options);
}
