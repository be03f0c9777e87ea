#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class Ui_UpdateboxDialog;

namespace qob {

// The notice of a mandatory update: current and newest version, the changes,
// "立即更新" (Accepted) or "官网下载". Its close button ends the program.
class UpdateboxDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit UpdateboxDialog(QWidget* parent = nullptr);
    ~UpdateboxDialog() override;

    void setVersionInfo(const QString& current, const QString& latest, const QString& content);

    Ui_UpdateboxDialog* ui = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_btnMenu_Close_clicked();
    void on_ok_clicked();
    void on_jump_velkor();

private:
    void initConnections();
};

} // namespace qob
