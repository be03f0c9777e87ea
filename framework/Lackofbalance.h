#pragma once

#include "ui_Lackofbalance.h"

#include <QDialog>
#include <QString>

class QTimer;

// Banner centred at the top of the desktop that closes itself after a delay.
class Lackofbalance : public QDialog
{
    Q_OBJECT
public:
    explicit Lackofbalance(const QString& text, QWidget* parent = nullptr);
    Lackofbalance(const QString& text, int msec, QWidget* parent = nullptr);
    ~Lackofbalance() override;

    void restartCloseTimer();
    QTimer* timer() const { return closeTimer; }

    Ui_LackofbalanceClass ui;

public slots:
    void myclose();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QTimer* closeTimer;
    bool opaque = false;
};
