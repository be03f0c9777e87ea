#pragma once

#include "framework/CFramelessDialog.h"

#include <QMap>
#include <QString>

class QRadioButton;
class Ui_ForgetWordDialog;

// The cloud-coin receipt list, eleven records a page. A view: its paging
// controls ask the web API client for a page, and the main window fills the
// rows from the reply through clearRecords() and setRecords().
class ForgetWordDialog : public CFramelessDialog
{
    Q_OBJECT
public:
    static const int RowsPerPage = 11;

    explicit ForgetWordDialog(QWidget* parent = nullptr);
    ~ForgetWordDialog() override;

    void setRecords(int row, int pageCount, int pageNum, const QString& coins, const QString& time);
    void clearRecords();

private slots:
    void click_button1();
    void click_button2();
    void click_button3();
    void click_button4();
    void click_button5();
    void click_zuo();
    void click_you();
    void click_shou();
    void click_wei();

private:
    void initPaging();
    void showPageButtons();
    void clickPageButton(int k);
    void checkButton(int k);
    void showOnBar(int page);
    void checkAmongFirstFive(int page);
    QRadioButton* checkedButton() const;
    void relabelFrom(int page);
    void resetLabels();
    void requestPage(int page);

    int currentPage = 0;
    int pageCount = 0;
    int windowEnd = 5;
    QMap<int, QRadioButton*> pageButtons;

public:
    // The generated form; the main window connects the close button pushButton.
    Ui_ForgetWordDialog* ui;
};
