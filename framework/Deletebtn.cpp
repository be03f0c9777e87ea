/*
 * Runs a frameless, translucent popup around a generated form. Qt sends a popup the presses made
 * outside it too, and mousePressEvent uses them to announce and carry out the closing.
 */
#include "framework/Deletebtn.h"

#include "framework/FrameworkResources.h"
#include "ui_Deletebtn.h"

#include <QApplication>
#include <QMouseEvent>

Deletebtn::Deletebtn(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_Deletebtn)
{
    ensureFrameworkResources();
    ui->setupUi(this);
    ui->pushButton->setCursor(Qt::PointingHandCursor);
    setWindowFlags(Qt::FramelessWindowHint | Qt::Popup);
    setAttribute(Qt::WA_TranslucentBackground);
}

Deletebtn::~Deletebtn()
{
    delete ui;
}

void Deletebtn::mousePressEvent(QMouseEvent* event)
{
    event->ignore();
    if (windowType() != Qt::Popup)
        return;
    event->accept();
    // Popups opened above this one go first.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        if (popup == this)
            break;
        // close() can be refused by the popup. Hiding it then takes it off the active popup list,
        // so the loop moves on.
        popup->close();
        if (QApplication::activePopupWidget() == popup)
            popup->hide();
    }
    if (!rect().contains(event->pos())) {
        // The signal goes out before close(), so directly connected slots run while the panel is
        // still open.
        emit hide_login_btn();
        close();
    }
}

void Deletebtn::paintEvent(QPaintEvent*) {}
