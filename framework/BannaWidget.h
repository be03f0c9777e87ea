#pragma once

#include <QWidget>

class Ui_BannaWidget;

// A dark panel holding one banner carousel of fixed size in its middle.
class BannaWidget : public QWidget
{
    Q_OBJECT
public:
    explicit BannaWidget(QWidget* parent = nullptr);
    ~BannaWidget() override;

    Ui_BannaWidget* form() const { return ui; }

private:
    Ui_BannaWidget* ui;
};
