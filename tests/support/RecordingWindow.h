#pragma once

#include "mainwindow/Brevanta.h"

#include <QStringList>

namespace testsupport {

// A main window whose message boxes answer "yes" at once and are recorded,
// and whose phone log-in dialog is counted instead of opened.
class RecordingWindow : public Brevanta
{
public:
    QStringList messages;
    int phoneLoginShown = 0;

    int showMessageDialog(const QString&, const QString& text, const QString&) override
    {
        messages << text;
        return 1;
    }
    void showPhoneLoginDialog() override { ++phoneLoginShown; }
};

} // namespace testsupport
