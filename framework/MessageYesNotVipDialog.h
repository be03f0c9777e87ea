#pragma once

#include "framework/CFramelessDialog.h"

#include <QPoint>
#include <QString>

class Ui_MessageYesNotVipDialog;

// A small waiting picture with one line of text at the right edge of the
// screen: dragging moves it, a click without moving announces itself.
class MessageYesNotVipDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit MessageYesNotVipDialog(QWidget* parent = nullptr);
    ~MessageYesNotVipDialog() override;

    void setMessage(const QString& text);
    Ui_MessageYesNotVipDialog* form() const { return ui; }

signals:
    void labelSignal();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    bool moved = false;
    QPoint lastGlobalPos;
    Ui_MessageYesNotVipDialog* ui;
};
