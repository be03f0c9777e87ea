/*
 * Builds the generated form and deletes it with the widget.
 */
#include "framework/BannaWidget.h"

#include "ui_BannaWidget.h"

BannaWidget::BannaWidget(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui_BannaWidget)
{
    ui->setupUi(this);
}

BannaWidget::~BannaWidget()
{
    delete ui;
}
