#pragma once
// Signs the client in by phone against the stand-in and calls then() once it
// holds a token; shared by the benchmarks that measure a signed-in client.
#include "core/AsynMgr.h"
#include "mainwindow/Brevanta.h"
#include "tests/support/PhoneSignIn.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>

inline void signInByPhone(Brevanta& window, const char* label, std::function<void()> then)
{
    pressPhoneSignIn(window);

    auto* poll = new QTimer(&window);
    auto waited = std::make_shared<QElapsedTimer>();
    waited->start();
    QObject::connect(poll, &QTimer::timeout, &window, [&window, poll, waited, label, then] {
        if (!qob::AsynMgr::instance()->isLoggedIn() || window.getToken().isEmpty()) {
            if (waited->elapsed() > 60000) {
                poll->stop();
                std::fprintf(stderr, "%s: not signed in within 60 s\n", label);
                QCoreApplication::exit(1);
            }
            return;
        }
        poll->deleteLater();
        then();
    });
    poll->start(100);
}
