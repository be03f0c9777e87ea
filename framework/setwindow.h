#pragma once

#include "ui_setwindow.h"

#include <QWidget>

// Popup with the account menu, the cumulative sign-in rules or the
// cloud-bean note; the creator wires it, picks the page and shows it.
class setwindow : public QWidget
{
    Q_OBJECT
public:
    explicit setwindow(QWidget* parent = nullptr);

    Ui_setwindow ui;

signals:
    void hide_login_btn();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
