// Message boxes, confirmations and page setters over the dimmed window.
// Bodies come with their feature; until then each one leaves everything as it is.

#include "mainwindow/Brevanta.h"

int Brevanta::showMessageDialog(const QString&, const QString&, const QString&)
{
    return 0;
}

int Brevanta::showConfirmDialog(const QString&)
{
    return 0;
}

int Brevanta::showYesNoDialog(const QString&, const QString&, const QString&, const QString&)
{
    return 0;
}

int Brevanta::showCoinBillingConfirm(const QString&, const QString&)
{
    return 0;
}

int Brevanta::showCycleCardConfirm(const QString&, const QString&)
{
    return 0;
}

int Brevanta::showGoOnlineConfirm(const QString&, const QString&, const QString&)
{
    return 0;
}

int Brevanta::showBillModelSwitchDialog(const QString&, const QString&)
{
    return 0;
}

int Brevanta::showQueueReadyDialog()
{
    return 0;
}

void Brevanta::showRestartDialog() {}

void Brevanta::closeRestartDialog() {}

int Brevanta::showLeaveConfirm()
{
    return 0;
}

void Brevanta::showSessionSummary(const QString&, const QString&) {}

void Brevanta::showPhoneLoginDialog() {}

void Brevanta::showProfileError(const QString&) {}

void Brevanta::showGameListPage() {}

void Brevanta::showFirstPage() {}
