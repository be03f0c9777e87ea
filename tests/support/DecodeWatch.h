#pragma once

#include <QThread>

#include <atomic>

namespace testsupport {

// Watches the picture decoder while it lives: how often it ran, whether any
// run was on the GUI thread, and holds the next runs on their thread until
// released. One at a time.
class DecodeWatch
{
public:
    DecodeWatch();
    // Lets every held run go and waits until none is inside the watch.
    ~DecodeWatch();
    DecodeWatch(const DecodeWatch&) = delete;
    DecodeWatch& operator=(const DecodeWatch&) = delete;

    // The next `count` runs wait, each until release() or a minute.
    void holdNext(int count = 1);
    void release(int count = 1);

    int decodes() const { return m_decodes; }
    int held() const { return m_held; }
    bool anyOnGuiThread() const { return m_onGui; }
    QThread* lastThread() const { return m_last; }

private:
    static void watch();
    void decoding();

    std::atomic<int> m_decodes{0};
    std::atomic<int> m_held{0};
    std::atomic<int> m_toHold{0};
    std::atomic<int> m_releases{0};
    std::atomic<bool> m_onGui{false};
    std::atomic<QThread*> m_last{nullptr};
    QThread* m_gui;
};

} // namespace testsupport
