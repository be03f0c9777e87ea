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

// A main window that writes every box it would show into one list, in the
// order shown: "message:<text>" (answered "yes") and "yesno:<line 1>|<line 2>"
// (answered "no").
class ShowingWindow : public Brevanta
{
public:
    QStringList shown;

    int showMessageDialog(const QString&, const QString& text, const QString&) override
    {
        shown << QStringLiteral("message:") + text;
        return 1;
    }
    int showYesNoDialog(const QString&, const QString& line1, const QString& line2, const QString&) override
    {
        shown << QStringLiteral("yesno:%1|%2").arg(line1, line2);
        return 0;
    }
};

} // namespace testsupport
