#pragma once

#include "framework/CFramelessDialog.h"

#include <QPixmap>
#include <QString>

class QEvent;
class QPaintEvent;
class Ui_WeixinDialog;

// The WeChat Pay QR dialog: the amount to pay and the QR code of the stored pay
// link. It sends nothing itself; the main window connects the close and
// "请点击" buttons, places the dialog and shows it. Closing only hides it.
class WeixinDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit WeixinDialog(QWidget* parent = nullptr);
    ~WeixinDialog() override;

    void showPayInfo();
    static QPixmap makeQrPixmap(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_btnMenu_Close_clicked();

public:
    // The generated form; the main window reaches the two buttons through it.
    Ui_WeixinDialog* ui;
};
