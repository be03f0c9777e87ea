// Renders the main window's views into PNG files for a visual check: the
// signed-out home page, the signed-in home page with its feature cards, and
// every inner page under its title.
// Usage: mainwindow_shots <output folder>
#include "mainwindow/Brevanta.h"
#include "platform/Fonts.h"

#include "ShotSupport.h"

#include <QApplication>
#include <QTest>

using namespace testsupport;

namespace {
void save(Brevanta& window, const QString& name)
{
    QTest::qWait(50);
    window.grab().save(shotPath(name));
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    platform::installFontSubstitutions();
    setShotFolder(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());

    Brevanta window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    save(window, "main_home_signed_out");

    Ui_BrevantaClass& ui = window.ui;
    ui.widget_15->hide();
    ui.widget_20->show();
    ui.free_time_label->show();
    for (QWidget* member : std::initializer_list<QWidget*>{ui.pushButton_2, ui.pushButton_13, ui.DuiHuanbt, ui.RW_bt,
                                                            ui.SC_bt, ui.QianDaobt, ui.ZhouKabt})
        member->show();
    ui.stackedWidget_9->setCurrentIndex(1);
    ui.stackedWidget_2->setCurrentIndex(0);
    save(window, "main_home_signed_in");
    ui.stackedWidget_11->setCurrentIndex(0);
    ui.stackedWidget_10->setCurrentIndex(1);
    ui.zhece_error_label->show();
    save(window, "main_home_cards_other_pages");

    const int titles[] = {1, 2, 3, 5, 6, 6, 2};
    ui.stackedWidget_3->setCurrentIndex(1);
    for (int page = 0; page < ui.stackedWidget_4->count(); ++page) {
        ui.stackedWidget_4->setCurrentIndex(page);
        ui.stackedWidget_6->setCurrentIndex(titles[page]);
        save(window, QStringLiteral("main_inner_%1_%2").arg(page).arg(ui.stackedWidget_4->currentWidget()->objectName()));
    }

    // The configuration detail in session with a week card, and the top-up
    // page offering points.
    ui.stackedWidget_4->setCurrentIndex(0);
    ui.stackedWidget_6->setCurrentIndex(1);
    ui.stackedWidget_5->setCurrentIndex(1);
    ui.stackedWidget_13->setCurrentIndex(1);
    save(window, "main_inner_0_page_3_in_session");
    ui.stackedWidget_4->setCurrentIndex(1);
    ui.stackedWidget_6->setCurrentIndex(2);
    ui.stackedWidget->setCurrentIndex(1);
    save(window, "main_inner_1_page_4_points");
    return 0;
}
