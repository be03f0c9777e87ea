#include "DecodeWatch.h"

#include "core/PictureFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

namespace testsupport {

namespace {
std::atomic<DecodeWatch*> g_watch{nullptr};
// Runs inside the watch: counted before the watch is looked up, so that the
// watch's end waits for every run that could have seen it.
std::atomic<int> g_inside{0};
} // namespace

DecodeWatch::DecodeWatch()
    : m_gui(QCoreApplication::instance()->thread())
{
    g_watch = this;
    qob::pictureDecodeWatcher = &DecodeWatch::watch;
}

DecodeWatch::~DecodeWatch()
{
    qob::pictureDecodeWatcher = nullptr;
    g_watch = nullptr;
    m_toHold = 0;
    m_releases = 1 << 20;
    while (g_inside > 0)
        QThread::yieldCurrentThread();
}

void DecodeWatch::holdNext(int count)
{
    m_toHold += count;
}

void DecodeWatch::release(int count)
{
    m_releases += count;
}

void DecodeWatch::watch()
{
    ++g_inside;
    if (DecodeWatch* watch = g_watch)
        watch->decoding();
    --g_inside;
}

void DecodeWatch::decoding()
{
    QThread* here = QThread::currentThread();
    m_last = here;
    if (here == m_gui)
        m_onGui = true;
    ++m_decodes;
    int toHold = m_toHold;
    while (toHold > 0 && !m_toHold.compare_exchange_weak(toHold, toHold - 1)) {
    }
    if (toHold > 0 && here != m_gui) {
        ++m_held;
        // A held run on the GUI thread would wait for a release nobody can give.
        const QDeadlineTimer bound(60000);
        for (;;) {
            int releases = m_releases;
            if (releases > 0 && m_releases.compare_exchange_weak(releases, releases - 1))
                break;
            if (bound.hasExpired())
                break;
            QThread::msleep(1);
        }
    }
}

} // namespace testsupport
