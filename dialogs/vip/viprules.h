#pragma once

#include "framework/CFramelessDialog.h"

#include <QString>

class QPaintEvent;
class Ui_vip_rules;

// The VIP rules window: the level table (page 0) and how to upgrade with the
// one-off top-up tiers (page 1). The main window fills and switches it
// through ui and the two setters.
class viprules : public CFramelessDialog
{
    Q_OBJECT
public:
    explicit viprules(QWidget* parent = nullptr);
    ~viprules() override;

    // Row of level index + 1 (index 0 to 11); "0" and an empty reward show "无".
    void setLevelRow(int index, const QString& level, const QString& discount, const QString& draws,
                     const QString& points, const QString& reward);
    // Amount of the V1, V3, V5 or V9 tier (index 0, 2, 4 or 8), followed by "元".
    void setOneOffTier(int index, const QString& amount);

    Ui_vip_rules* ui;

protected:
    void paintEvent(QPaintEvent* event) override;
};
