#pragma once

#include <QProgressBar>

// VIP progress bar: the empty groove stretched over the bar and the left
// part of the gold fill at one-to-one scale. No percentage is drawn.
class VIPpar : public QProgressBar
{
    Q_OBJECT
public:
    explicit VIPpar(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
