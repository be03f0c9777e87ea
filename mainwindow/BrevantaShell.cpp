/*
 * Builds the main window, wires it up and takes it down again. The constructor puts the window
 * flags and the application's style sheet in place before the form creates its widgets, then
 * initUi() adds what the form lacks, initConnect() ties buttons, timers, network signals and the
 * streaming process to their slots, and the first page is chosen. The DPI code shares scaleFactor,
 * rescaleRatio and appliedRescales: screenScaled() sets the starting factor, a DPI change resizes
 * the widget tree by the ratio of new to old, and vipRules() replays the recorded ratios on a
 * dialog made late.
 */
#include "mainwindow/Brevanta.h"
#include "platform/UserSettings.h"
#include "platform/WindowManager.h"
#include "session/TesselServer.h"
#include "ui_Brevanta.h"

#include "core/AsynMgr.h"
#include "core/DataMgr.h"
#include "dialogs/login/LoginPhoneDialog.h"
#include "dialogs/notice/LoginUseDialog.h"
#include "dialogs/vip/viprules.h"
#include "dialogs/vip/viprulesInfo.h"
#include "framework/HiddenPagesPolish.h"
#include "framework/MaskWidget.h"
#include "framework/MessageYesNoVipDialog.h"
#include "framework/PixmapWarmup.h"
#include "framework/mylineedit.h"
#include "framework/zhemuwidget.h"
#include "mainwindow/MainWindowResources.h"
#include "net/HttpMgr.h"

#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QGuiApplication>
#include <QIcon>
#include <QLabel>
#include <QListView>
#include <QMovie>
#include <QPointer>
#include <QRegExpValidator>
#include <QScreen>
#include <QTimer>
#include <QtConcurrent>

#include <utility>

namespace {

// Takes the size of the rectangle around all screens of the primary screen's virtual desktop, not
// of that one screen. Without a screen the result is the invalid QSize, so the constructor stores
// -1 for both desktopWidth and desktopHeight.
QSize virtualDesktopSize()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->virtualGeometry().size() : QSize();
}

// Runs a label's movie only while the label shows: on a page not shown it
// would go on decoding frames for nothing.
class MovieWhileShown : public QObject
{
public:
    // The label is the parent, so it owns this object and deletes it; callers keep no pointer. The
    // movie has to be running already, because QMovie ignores a pause while it is not running.
    MovieWhileShown(QLabel* label, QMovie* movie)
        : QObject(label)
        , movie(movie)
    {
        label->installEventFilter(this);
        // Sets the state for a label whose Show event is still to come. During initUi() the window
        // is not visible yet, so the movie pauses here and resumes with the label's first Show
        // event.
        movie->setPaused(!label->isVisible());
    }

    // Qt also sends Show and Hide to a label when a page around it appears or goes, so switching a
    // stacked widget is enough to resume or pause the movie.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (movie && (event->type() == QEvent::Show || event->type() == QEvent::Hide))
            movie->setPaused(event->type() == QEvent::Hide);
        // The event is only observed: false lets the label go on to handle it itself.
        return false;
    }

private:
    // The movie belongs to the application object, not to the label, so either may go first. The
    // guarded pointer turns null when the movie is deleted and eventFilter() then does nothing.
    QPointer<QMovie> movie;
};

} // namespace

// The form object is allocated here and held by reference, which is why the destructor deletes the
// address of ui. The steps in the body depend on their order: flags and style sheet, then the
// form, then initUi() and initConnect(), which use its widgets.
Brevanta::Brevanta(QWidget* parent)
    : CFramelessWindow(parent)
    , ui(*new Ui_BrevantaClass)
{
    ensureMainWindowResources();
    // Every dialog and panel belongs to this window: one taskbar entry, its own.
    platform::keepOffTaskbarAllBut(this);
    // A modal box iconified with this window stays iconified with it.
    platform::keepModalFocusOnTheBox();
    setResizeable(false);
    // The flags before the form: set on a window full of widgets, they would
    // restyle every widget of every page once more.
    setWindowFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint);
    // The application's sheet before the widgets exist: set afterwards, it
    // restyles every widget of every page, shown or not.
    loadStyleSheet();
    // The decoding runs on a thread of the global pool while this thread goes on to build the
    // form.
    backgroundDecode = QtConcurrent::run(pixmapwarmup::decode, QStringLiteral(":/ui/bg_body.png"));
    // The VIP rules dialog is made on first use (vipRules()): hidden until
    // then, it would only cost start-up time and memory.
    // Widgets on pages the first frame does not show are polished, and the
    // pictures their sheets name decoded, when their page first shows.
    auto* pagePolish = new HiddenPagesPolish(this);
    ui.setupUi(this);
    pagePolish->settle();
    // The forms connect nothing by name: the title bar's two handlers first.
    connect(ui.btnMenu_Min, &QAbstractButton::clicked, this, &Brevanta::on_btnMenu_Min_clicked);
    // Connected only here, whereas btnMenu_Min gets a second slot in initConnect().
    connect(ui.btnMenu_Close, &QAbstractButton::clicked, this, &Brevanta::on_btnMenu_Close_clicked);
    // Every process started later (the streaming client among them) inherits it.
    qputenv("QT_FRACTIONAL_SCALE_FACTOR", "1.5");
    const QSize desktop = virtualDesktopSize();
    desktopWidth = desktop.width();
    desktopHeight = desktop.height();

    setResizeableAreaWidth(9);
    setTitleBar(ui.centralWidget);
    // Dragging still moves the window over these panels and title pictures.
    for (QWidget* widget : std::initializer_list<QWidget*>{
             ui.widget_36, ui.stackedWidget, ui.page_10, ui.stackedWidget_6, ui.widgetxxl,  ui.page_9,
             ui.page_11,   ui.page_13,       ui.page_15, ui.page_14,         ui.page_12,    ui.page_9,
             ui.page_11,   ui.page_13,       ui.page_15, ui.widget_20,       ui.widget_150, ui.label_150,
             ui.label_7,   ui.label_8,       ui.label_9, ui.label_10,        ui.label_12,   ui.page_34,
             ui.page_45,   ui.label_37})
        addIgnoreWidget(widget);

    windowMask = new zhemuwidget(this);
    // The combo box takes ownership of the view.
    ui.comboBox->setView(new QListView());

    for (QWidget* widget : std::initializer_list<QWidget*>{ui.radioButton,
                                                           ui.radioButton_weixin,
                                                           ui.radioButton_zhifubao,
                                                           ui.Confirmprepaid,
                                                           ui.agreementbtn,
                                                           ui.agreementbtn_2,
                                                           ui.agreementbtn_3,
                                                           ui.checkbottn,
                                                           ui.viprulesbt,
                                                           ui.m_pVipBt,
                                                           ui.pushTopupx,
                                                           ui.pushButton_3,
                                                           ui.pushButton_13,
                                                           ui.pushButton_2,
                                                           ui.pushButton_4,
                                                           ui.btnMenu_Min,
                                                           ui.btnMenu_Close,
                                                           ui.With_low_bt,
                                                           ui.professional_bt,
                                                           ui.Honour_enjoy_bt,
                                                           ui.game_library_bt,
                                                           ui.pushButton_10,
                                                           ui.btnMenu_Close_pz,
                                                           ui.btnMenu_Min_pz,
                                                           ui.radioButton_5,
                                                           ui.radioButton_8,
                                                           ui.radioButton_9,
                                                           ui.Solvane_pushConnectWI,
                                                           ui.Solvane_pushConnectWI_3,
                                                           ui.Solvane_pushConnectWI_2,
                                                           ui.pushButton_7,
                                                           ui.pzreturn,
                                                           ui.pushButton_9,
                                                           ui.pushButton_8,
                                                           ui.pushButton_11,
                                                           ui.updatebt,
                                                           ui.comboBox,
                                                           ui.VIP_therules,
                                                           ui.ChongZhi_vip,
                                                           ui.clockin_therules,
                                                           ui.invitation_therules,
                                                           ui.pushTopupx_2,
                                                           ui.pushTopupx_3,
                                                           ui.DuiHuanbt,
                                                           ui.pushButton_fuzhi,
                                                           ui.pushButton_bangding,
                                                           ui.ZhouKabt,
                                                           ui.radioButton_weixin_3,
                                                           ui.radioButton_zhifubao_3,
                                                           ui.Confirmprepaid_3,
                                                           ui.pushButton_yuekashuoming,
                                                           ui.radioButton_10})
        widget->setCursor(Qt::PointingHandCursor);

    MaskWidget::instance()->setMainWidget(this);
    MaskWidget::instance()->setDialogNames({QStringLiteral("frmTest")});

    // These calls do more than compute a size: screenScaled() also stores scaleFactor, the base
    // that onLogicalDotsPerInchChanged() divides by. They therefore have to come before that slot
    // is connected. At 120 dpi the factor is 1.25, and 62 by 26 becomes 77 by 32, fractions cut
    // off.
    ui.pushTopupx->resize(screenScaled(62), screenScaled(26));
    ui.pushButton_3->resize(screenScaled(62), screenScaled(26));
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui.my_game, ui.delete_my_game, ui.QianDaobt, ui.RW_bt, ui.SC_bt})
        widget->setCursor(Qt::PointingHandCursor);

    // Only the first screen of the list is watched, the same one screenScaled() reads. DPI changes
    // of other screens do not reach the window through this connection.
    const QList<QScreen*> screens = QGuiApplication::screens();
    if (!screens.isEmpty())
        connect(screens.first(), &QScreen::logicalDotsPerInchChanged, this,
                &Brevanta::onLogicalDotsPerInchChanged);

    // U+3000 is the full-width space; thirteen of them put a blank stretch ahead of the caption's
    // text.
    tickerText = QString(13, QChar(0x3000)) + QStringLiteral("温馨提示，您当前正在包时上机");
    // This timer, productRefreshTimer and topupLabelTimer get only their interval and slot here
    // and stay stopped until something starts them. inviteLabelTimer below is the exception and
    // runs from now on.
    tickerTimer = new QTimer(this);
    tickerTimer->setInterval(500);
    connect(tickerTimer, &QTimer::timeout, this, &Brevanta::scrollCaption);
    productRefreshTimer = new QTimer(this);
    productRefreshTimer->setInterval(60000);
    connect(productRefreshTimer, &QTimer::timeout, this, &Brevanta::getBaoShition);
    topupLabelTimer = new QTimer(this);
    topupLabelTimer->setInterval(500);
    connect(topupLabelTimer, &QTimer::timeout, this, &Brevanta::getlabel);
    inviteLabelTimer = new QTimer(this);
    connect(inviteLabelTimer, &QTimer::timeout, this, &Brevanta::bing_yaoqing_label);
    // Timers fire from the event loop, so starting one in the constructor does not call its slot
    // at once; the first tick comes after about four seconds.
    inviteLabelTimer->start(4000);
    wireMachineLink();

    cleanUpLeftovers();
    uploadCrashDump();
    // Has to run before initConnect(), which connects the signals of streamProcess and expects the
    // process object that initUi() creates.
    initUi();
    // requestInitialData() reads the proxy code and customize id from DataMgr, so they are loaded
    // here, before the first requests are marked as due.
    qob::DataMgr::instance()->loadAgentData();
    initConnect();
    setCoinIcon();
    showFirstPage();

    // The first call also starts watching the network; later changes arrive
    // through restartnet() and restartnet2().
    if (qob::HttpMgr::instance()->isNetWorkOnline()) {
        // Set before the initial requests go out, since requestInitialData() asks for the game
        // library only when this flag is true.
        qob::AsynMgr::instance()->setNetworkOnline(true);
        // Sent once the first frame is on the screen (paintEvent): the
        // network and TLS set-up of the first request would delay it.
        initialRequestsDue = true;
    }
    hide_login_in_btn();
    on_pushCloudgame(false);
    ui.scrollArea->setFrameShape(QFrame::NoFrame);
}

// Stops the processes first, then frees what has no parent, then the form's pointer record. The
// window's child widgets, timers and the QProcess objects themselves are deleted afterwards by the
// base classes.
Brevanta::~Brevanta()
{
    // The processes are children, deleted after this body: a program still
    // running would end into the slots of a window half taken down.
    for (QProcess* process : {streamProcess, spareProcess}) {
        if (!process)
            continue;
        // Has to precede the kill: waitForFinished() can emit finished() and stateChanged(), which
        // would otherwise call onGame_finished() and onGame_stateChanged() on a window being
        // destroyed.
        process->disconnect(this);
        if (process->state() != QProcess::NotRunning) {
            process->kill();
            // The wait is bounded to five seconds for each process, so two processes that refuse
            // to end can hold up closing for about ten seconds.
            process->waitForFinished(5000);
        }
    }
    // The local link server and these dialogs have no parent; the window holds them.
    delete localServer;
    // Deleting a null pointer does nothing, so a dialog pointer that is still null needs no check.
    // vipRulesDialog must not join this list: vipRules() makes it with the window as parent, and
    // Qt deletes it with the other children.
    delete profileDialog;
    delete phoneLoginDialog;
    delete queueDialog;
    delete closeOptionsDialog;
    delete lowBalanceDialog;
    // Only the form's pointers; the widgets are the window's children.
    delete &ui;
}

// Completes the form with what is made in code: the two processes, the loading movies, the top-up
// page's badges and amount field, validators and the initial page and visibility states. It runs
// once, after setupUi(), and before initConnect(), which uses what it creates.
void Brevanta::initUi()
{
    streamProcess = new QProcess(this);
    spareProcess = new QProcess(this);

    // The game detail makes a web view of its own when it plays a video.
    delete ui.m_Video;
    // Deleting the widget leaves the form's pointer dangling; null makes the absence testable.
    ui.m_Video = nullptr;

    ui.Free_time->setIcon(QIcon(QStringLiteral(":/ui/icon_home_free.png")));
    ui.Free_time->setIconSize(QSize(22, 22));
    ui.Free_time->setText(QStringLiteral("免费时长"));
    ui.Free_time_2->setIcon(QIcon(QStringLiteral(":/ui/图层 1012.png")));
    ui.Free_time_2->setIconSize(QSize(29, 30));
    ui.Free_time_2->setText(QStringLiteral("周卡时长"));
    ui.lineEdit->setPlaceholderText(QStringLiteral("搜索您喜欢的游戏"));

    // Not the window's: they live until the program ends, when the
    // application object takes them down.
    for (QLabel* label : {ui.label_50, ui.label_134}) {
        auto* movie =
            new QMovie(QStringLiteral(":/ui/游戏库加载动画.gif"), QByteArray(), QCoreApplication::instance());
        label->setMovie(movie);
        // Started before the watcher is attached, because the watcher's pause has no effect on a
        // movie that is not running. The order start, then pause leaves it ready to resume on the
        // first Show.
        movie->start();
        new MovieWhileShown(label, movie);
    }

    // Exactly six digits are acceptable input. Fewer, such as 12345, can stand in the field while
    // typing but do not count as acceptable; a letter or a seventh digit is refused as it is
    // typed.
    ui.textEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]{6}"), Qt::CaseSensitive), this));
    ui.textEdit->setAlignment(Qt::AlignHCenter);
    ui.textEdit->setPlaceholderText(QStringLiteral("请输入邀请码"));
    ui.stackedWidget_9->setCurrentIndex(0);

    ui.my_game->setIcon(QIcon(QStringLiteral(":/ui/xingxing2.png")));
    ui.my_game->setIconSize(QSize(15, 15));
    ui.my_game->setText(QStringLiteral("收藏游戏"));
    ui.delete_my_game->setIcon(QIcon(QStringLiteral(":/ui/xingxing.png")));
    ui.delete_my_game->setIconSize(QSize(15, 15));
    ui.delete_my_game->setText(QStringLiteral("已收藏"));

    // Three columns 216 pixels apart and two rows 110 apart, numbered left to right and then down.
    // Key 4, for example, is the middle badge of the lower row at (341, 384). The key under which
    // a badge is stored in firstTopupBadges is its index here, so reordering the places changes
    // which badge a key finds.
    const QPoint badgePlaces[] = {{125, 274}, {341, 274}, {557, 274}, {125, 384}, {341, 384}, {557, 384}};
    for (int key = 0; key < 6; ++key) {
        auto* badge = new QLabel(ui.page_4);
        badge->setGeometry(QRect(badgePlaces[key], QSize(69, 15)));
        badge->setStyleSheet(QStringLiteral("border-image: url(:/ui/xinrenshouchong.png);"));
        firstTopupBadges.insert(key, badge);
    }

    // The radio button's indicator is enlarged to 165 by 65 so that it serves as the whole picture
    // of the button, and the checked state merely swaps the image. Here the checked picture is w2,
    // while in the sheet below it is z1: the numbering runs the other way round.
    const QString wechat = QStringLiteral(
        "QRadioButton::indicator {width:165px;height:65px;border-radius:0px}QRadioButton::indicator:checked "
        "{background-image: url(:/ui/w2.png);}QRadioButton::indicator:unchecked {background-image: "
        "url(:/ui/w1.png);}");
    const QString alipay = QStringLiteral(
        "QRadioButton::indicator {width:165px;height:65px;border-radius:0px}QRadioButton::indicator:checked "
        "{background-image: url(:/ui/z1.png);}QRadioButton::indicator:unchecked {background-image: "
        "url(:/ui/z2.png);}");
    for (QRadioButton* button : {ui.radioButton_weixin, ui.radioButton_weixin_2, ui.radioButton_weixin_3})
        button->setStyleSheet(wechat);
    for (QRadioButton* button :
         {ui.radioButton_zhifubao, ui.radioButton_zhifubao_2, ui.radioButton_zhifubao_3})
        button->setStyleSheet(alipay);
    ui.radioButton_9->setStyleSheet(QStringLiteral(
        "QRadioButton::indicator {width:140px;height:34px;border-radius:0px}QRadioButton::indicator:checked "
        "{background-image: url(:/ui/bs_jf_2.png);}QRadioButton::indicator:unchecked {background-image: "
        "url(:/ui/bs_jf_3.png);}"));
    ui.radioButton_8->setStyleSheet(QStringLiteral(
        "QRadioButton::indicator {width:140px;height:34px;border-radius:0px}QRadioButton::indicator:checked "
        "{background-image: url(:/ui/pt_jf_2.png);}QRadioButton::indicator:unchecked {background-image: "
        "url(:/ui/pt_jf_1.png);}"));
    // Both states name the same picture, so this button looks the same whether it is checked or
    // not.
    ui.radioButton->setStyleSheet(QStringLiteral(
        "QRadioButton::indicator {width:248px;height:52px;border-radius:0px}QRadioButton::indicator:checked "
        "{border-image: url(:/ui/icon_new.png);}QRadioButton::indicator:unchecked {border-image: "
        "url(:/ui/icon_new.png);}"));
    // setChecked() emits toggled() but not clicked(), so these defaults do not run slots connected
    // to clicked(), such as on_CheckBtn1().
    ui.radioButton_8->setChecked(true);
    ui.radioButton_weixin->setChecked(true);

    spareAmountLabel = new QLabel(ui.page_4);
    customAmountUnitLabel = new QLabel(ui.page_4);
    hotBadgeLeft = new QLabel(ui.page_4);
    hotBadgeRight = new QLabel(ui.page_4);
    hotBadgeLeft->setGeometry(125, 168, 43, 15);
    hotBadgeRight->setGeometry(255, 168, 43, 15);
    for (QLabel* badge : {hotBadgeLeft, hotBadgeRight}) {
        badge->setStyleSheet(QStringLiteral("border-image: url(:/ui/icon_hot.png);"));
        badge->show();
    }

    // Made in code and given page_4 as parent, so the page owns it and it shows and hides with the
    // page. Its position is in the page's coordinates, left of the unit label placed at x 219.
    customAmountEdit = new mylineedit(ui.page_4);
    customAmountEdit->move(125, 507);
    customAmountEdit->setStyleSheet(
        QStringLiteral("background:transparent;border-width:0;border-style:outset;color: #f7f5e9;"));
    QFont font16(QStringLiteral("Microsoft YaHei"));
    font16.setPixelSize(16);
    QFont font14(QStringLiteral("Microsoft YaHei"));
    font14.setPixelSize(14);
    customAmountUnitLabel->setGeometry(219, 510, 140, 25);
    customAmountUnitLabel->setText(QStringLiteral("元"));
    customAmountUnitLabel->setStyleSheet(QStringLiteral("color:#f7f3ea;"));
    customAmountUnitLabel->setFont(font16);
    spareAmountLabel->setStyleSheet(QStringLiteral("color:#f7f3ea;"));
    spareAmountLabel->setFont(font14);
    customAmountEdit->setAlignment(Qt::AlignHCenter);
    // Lets in digits only. An empty field is tolerated while editing but is not acceptable input.
    // The pattern takes 0 and leading zeros such as 007 and sets no upper bound, so a valid field
    // says nothing about the size of the amount.
    customAmountEdit->setValidator(
        new QRegExpValidator(QRegExp(QStringLiteral("[0-9]+$"), Qt::CaseSensitive), customAmountEdit));
    customAmountEdit->setFont(font16);
    customAmountEdit->setPlaceholderText(QStringLiteral("其他金额"));

    connect(ui.radioButton, &QAbstractButton::clicked, this, &Brevanta::onRadioClickFruits);
    connect(customAmountEdit, &mylineedit::clicked, this, &Brevanta::onEditClickFruits);
    // textEdited() comes only from the user's own editing; a setText() from code does not call
    // onEditChanged().
    connect(customAmountEdit, &QLineEdit::textEdited, this, &Brevanta::onEditChanged);

    ui.widget_20->hide();
    ui.free_time_label->hide();
    ui.stackedWidget_2->setCurrentIndex(1);
    for (QWidget* widget :
         std::initializer_list<QWidget*>{ui.pushButton_2, ui.pushButton_13, ui.DuiHuanbt, ui.RW_bt, ui.SC_bt,
                                         ui.QianDaobt, ui.ZhouKabt, ui.zhece_error_label})
        widget->hide();
}

// Sets the palette and style sheet for the whole application, not just this window, which is why
// the constructor calls it before any widget of the form exists.
void Brevanta::loadStyleSheet()
{
    QFile file(QStringLiteral(":/qss/black.css"));
    // When the resource cannot be opened, palette and sheet both stay as they were and start-up
    // goes on without them.
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Latin-1 turns each byte into one character, so only ASCII text in the sheet survives a UTF-8
    // file unchanged. A picture path with Chinese characters, as some resources here have, would
    // no longer match its file.
    const QString qss = QLatin1String(file.readAll());
    // The sheet names no colour at that place; the palette then comes from
    // the panels' dark brown, which the forms' own sheets paint over.
    QColor base(qss.mid(20, 7));
    // Seven characters from offset 20 have room for a colour written as #rrggbb. Anything that is
    // not a colour name, or a sheet too short to reach that offset, gives an invalid QColor and
    // the fallback applies.
    if (!base.isValid())
        base = QColor(0x1d, 0x1b, 0x17);
    // QPalette derives its other colours from this one button colour, so the single value tints
    // every role.
    qApp->setPalette(QPalette(base));
    qApp->setStyleSheet(qss);
    file.close();
}

// Meant to run once: these connections are not unique, and a second call would run each slot twice
// per signal. It also creates the polling timers, so code that uses them, such as
// startBillRestartTimer(), may run only afterwards.
void Brevanta::initConnect()
{
    using Button = QAbstractButton;
    connect(ui.pzreturn, &Button::clicked, this, &Brevanta::on_returnmaininterface);
    connect(ui.With_low_bt, &Button::clicked, this, &Brevanta::on_change_moduleType1);
    connect(ui.professional_bt, &Button::clicked, this, &Brevanta::on_change_moduleType2);
    connect(ui.Honour_enjoy_bt, &Button::clicked, this, &Brevanta::on_change_moduleType3);
    connect(ui.pushTopupx, &Button::clicked, this, &Brevanta::on_pushTopup);
    connect(ui.pushButton_fuzhi, &Button::clicked, this, &Brevanta::on_ctrl_c);
    connect(ui.pushButton_bangding, &Button::clicked, this, &Brevanta::show_binding_yaoqing_box);
    connect(ui.pushButton_11, &Button::clicked, this, &Brevanta::on_pushSetup);
    connect(ui.viprulesbt, &Button::clicked, this, &Brevanta::show_on_vipinit);
    connect(ui.m_pVipBt, &Button::clicked, this, &Brevanta::show_on_vipinit);
    connect(ui.SC_bt, &Button::clicked, this, &Brevanta::on_show_mall);
    connect(ui.RW_bt, &Button::clicked, this, &Brevanta::on_RW_list);
    connect(ui.VIP_therules, &Button::clicked, this, &Brevanta::show_on_viprulesbt);
    connect(ui.ChongZhi_vip, &Button::clicked, this, &Brevanta::show_on_viprulesbt);
    connect(ui.DuiHuanbt, &Button::clicked, this, &Brevanta::on_show_DuiHuan);
    connect(ui.clockin_therules, &Button::clicked, this, &Brevanta::on_show_clockin_therules);
    connect(ui.ZhouKabt, &Button::clicked, this, &Brevanta::on_jumpCycle_card);
    connect(ui.invitation_therules, &Button::clicked, this, &Brevanta::on_invitation_therules);
    connect(ui.pushTopupx_3, &Button::clicked, this, &Brevanta::on_invitation_url);
    connect(ui.pushTopupx_2, &Button::clicked, this, &Brevanta::on_show_sign_today);
    connect(ui.pushButton_13, &Button::clicked, this, &Brevanta::on_show_mail2);
    connect(ui.Fandedbt, &Button::clicked, this, &Brevanta::game_fanded_box);
    connect(ui.pushButton_7, &Button::clicked, this, &Brevanta::on_beforLogoutWI);
    connect(ui.pushButton_8, &Button::clicked, this, &Brevanta::on_mian_minimize);
    // clicked() passes on the checked state, which is false for a button that is not checkable.
    // handleUnlockGameReply() calls the same slot directly with false.
    connect(ui.pushButton_9, &Button::clicked, this, &Brevanta::on_pushConnectWI_1);
    connect(ui.Solvane_pushConnectWI_3, &Button::clicked, this, &Brevanta::on_pushConnectWI_1);
    connect(ui.game_library_bt, &Button::clicked, this, &Brevanta::on_jumpgamelibrary);
    connect(ui.radioButton_5, &Button::clicked, this, &Brevanta::on_game_select);
    // The second slot on this button: on_btnMenu_Min_clicked(), connected in the constructor, runs
    // first, since Qt calls slots in the order of their connection.
    connect(ui.btnMenu_Min, &Button::clicked, this, &Brevanta::on_hidden_main);
    connect(ui.btnMenu_Min_pz, &Button::clicked, this, &Brevanta::on_hidden_main);
    connect(ui.btnMenu_Close_pz, &Button::clicked, this, &Brevanta::on_close_main);
    connect(ui.pushButton_3, &Button::clicked, this, &Brevanta::on_login_main);
    connect(ui.pushButton_2, &Button::clicked, this, &Brevanta::on_show_email);
    // During a restart this slot shows the restart notice instead of the options dialog.
    connect(ui.pushButton_4, &Button::clicked, this, &Brevanta::on_show_bootup);
    connect(ui.updatebt, &Button::clicked, this, &Brevanta::on_updateb_netserver);
    connect(ui.pushButton_6, &Button::clicked, this, &Brevanta::on_updateb_netserverTWO);
    connect(ui.agreementbtn, &Button::clicked, this, &Brevanta::on_pushagreement);
    connect(ui.agreementbtn_2, &Button::clicked, this, &Brevanta::on_pushagreement);
    connect(ui.agreementbtn_3, &Button::clicked, this, &Brevanta::on_pushagreement);
    connect(ui.Solvane_pushConnectWI, &Button::clicked, this, &Brevanta::on_pushConnectWI_1);
    connect(ui.pushButton_10, &Button::clicked, this, &Brevanta::on_pushConnectWI_ComOn);
    connect(ui.Solvane_pushConnectWI_2, &Button::clicked, this, &Brevanta::on_pushConnectWI_YunGame);
    connect(ui.radioButton_8, &Button::clicked, this, &Brevanta::on_CheckBtn1);
    connect(ui.radioButton_9, &Button::clicked, this, &Brevanta::on_CheckBtn2);
    connect(ui.my_game, &Button::clicked, this, &Brevanta::Collection_game);
    connect(ui.delete_my_game, &Button::clicked, this, &Brevanta::Delete_collection_game);
    // The text overload is deprecated; the index one comes with it on every change.
    connect(ui.comboBox, qOverload<int>(&QComboBox::currentIndexChanged), this, &Brevanta::on_setSelectType);
    connect(ui.comboBox_2, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &Brevanta::on_setSelectTypeTwo);

    qob::HttpMgr* http = qob::HttpMgr::instance();
    connect(http, &qob::HttpMgr::handleMessage, this, &Brevanta::on_receiveUrlData);
    connect(http, &qob::HttpMgr::pictureMessage, this, &Brevanta::on_pictureMessage);
    connect(http, &qob::HttpMgr::pictureErrorMessage, this, &Brevanta::on_pictureError);
    connect(http, &qob::HttpMgr::restartnet, this, &Brevanta::on_restartNetWork);
    connect(http, &qob::HttpMgr::restartnet2, this, &Brevanta::on_restartNetWork2);
    connect(qob::AsynMgr::instance(), &qob::AsynMgr::changeBalance, this, &Brevanta::changeBalanceUpdate);

    queuePollTimer = new QTimer(this);
    connect(queuePollTimer, &QTimer::timeout, this, &Brevanta::handleWaitTimeout);
    // Created idle. startBillRestartTimer() starts it with a one-second interval once the service
    // has accepted a restart, and stopBillRestartTimer() ends it when the new machine data arrive
    // or the restart is abandoned. Both use the pointer unchecked.
    restartPollTimer = new QTimer(this);
    connect(restartPollTimer, &QTimer::timeout, this, &Brevanta::handleBillrestartTimeout);
    balanceTimer = new QTimer(this);
    connect(balanceTimer, &QTimer::timeout, this, &Brevanta::show_balance);
    showRequest = new platform::WatchedUserValue(QStringLiteral("test"), QStringLiteral("error"), this);
    maskCheckTimer = new QTimer(this);
    connect(maskCheckTimer, &QTimer::timeout, this, &Brevanta::chek_hide_zheZhao);
    // An interval of 11 ms means about 90 calls a second from here on, and gameTableCheckTimer
    // below adds as many again. Their slots run on the GUI thread, so anything slow in them is
    // felt throughout the window.
    maskCheckTimer->start(11);
    gameTableCheckTimer = new QTimer(this);
    connect(gameTableCheckTimer, &QTimer::timeout, this, &Brevanta::chek_hide_zheZhao_gameTable);
    gameTableCheckTimer->start(11);
    gameListPageTimer = new QTimer(this);
    connect(gameListPageTimer, &QTimer::timeout, this, &Brevanta::m_ScrollBar_Mix);
    gameListPageTimer->start(1000);
    mailListPageTimer = new QTimer(this);
    connect(mailListPageTimer, &QTimer::timeout, this, &Brevanta::m_Email_Mix);
    mailListPageTimer->start(1000);
    errorLabelTimer = new QTimer(this);
    connect(errorLabelTimer, &QTimer::timeout, this, &Brevanta::m_phoneErro);
    errorLabelTimer->start(1000);

    connect(ui.Confirmprepaid, &Button::clicked, this, &Brevanta::onPayAmountClicked);
    connect(ui.Confirmprepaid_2, &Button::clicked, this, &Brevanta::onPayCycleCardClicked);
    connect(ui.Confirmprepaid_3, &Button::clicked, this, &Brevanta::onPayMonthCardClicked);
    watchPaymentRequests();
    connect(ui.pushButton_chongzhi, &Button::clicked, this, &Brevanta::openAmountTopup);
    connect(ui.pushButton_yueka, &Button::clicked, this, &Brevanta::showCycleCardPage);
    connect(ui.QianDaobt, &Button::clicked, this, &Brevanta::show_Qiandaoyueke);
    connect(ui.pushButton_yuekashuoming, &Button::clicked, this, &Brevanta::show_Qdao_shuoming);
    connect(streamProcess, &QProcess::started, this, &Brevanta::onGame_started);
    // finished() is overloaded, so qOverload names the variant with the exit status. The
    // destructor cuts this connection before it kills the process.
    connect(streamProcess, qOverload<int, QProcess::ExitStatus>(&QProcess::finished), this,
            &Brevanta::onGame_finished);
    connect(streamProcess, &QProcess::stateChanged, this, &Brevanta::onGame_stateChanged);
    connect(http, &qob::HttpMgr::getFileMessage, this, &Brevanta::updateDataReadProgress);
    // The package's transfer failing in the network ends the update road too.
    connect(http, &qob::HttpMgr::errorMessage, this, &Brevanta::handleUpdateDownloadError);
}

// Sends the start-up requests; nothing here guards against a second call, which would send them
// again. The answers come back later through HttpMgr's signals, so initConnect() has to have run
// before.
void Brevanta::requestInitialData()
{
    qob::DataMgr* data = qob::DataMgr::instance();
    const QString proxyCode = QString::fromLocal8Bit(data->agentProxyCode());
    const QString customizeId = QString::fromLocal8Bit(data->agentCustomizeId());
    qob::HttpMgr* http = qob::HttpMgr::instance();
    http->postProductProducts(QString());
    http->getIndexVersion(QStringLiteral("1"), proxyCode, customizeId);
    // Only the game library depends on the online flag; the other three requests are sent either
    // way.
    if (qob::AsynMgr::instance()->isNetworkOnline())
        http->getGameLibraryFirstDirectory();
    http->getIndexBanner(QStringLiteral("1"));
}

// Maps a DPI to one of five steps, with 96 dpi as 1.0. The bounds lie between the steps, so an odd
// value snaps to a near one: 110 / 96 is about 1.15 and gives 1.25, 144 / 96 is exactly 1.5.
// Everything from a ratio of 1.8 up gives 2.0, even 240 dpi, whose ratio is 2.5.
double Brevanta::scaleStep(double logicalDpi)
{
    const double ratio = logicalDpi / 96;
    if (ratio < 1.1)
        return 1.0;
    if (ratio < 1.4)
        return 1.25;
    if (ratio < 1.6)
        return 1.5;
    if (ratio < 1.8)
        return 1.75;
    return 2.0;
}

// Rereads the first screen's DPI on each call and overwrites scaleFactor with the stepped value. A
// call after a DPI change therefore also moves the base from which the next change is measured.
int Brevanta::screenScaled(int length)
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    // Without a screen nothing is scaled.
    scaleFactor = screens.isEmpty() ? 1.0 : scaleStep(screens.first()->logicalDotsPerInch());
    return static_cast<int>(length * scaleFactor);
}

// Resizing works on current sizes, so it needs the ratio between new and old scale, taken before
// scaleFactor is overwritten. Going from 120 to 144 dpi gives 1.5 / 1.25 = 1.2. Unlike
// screenScaled(), this stores the exact quotient without steps. The division relies on scaleFactor
// not being 0, which the constructor's screenScaled() calls ensure.
void Brevanta::onLogicalDotsPerInchChanged(qreal dpi)
{
    rescaleRatio = (dpi / 96) / scaleFactor;
    scaleFactor = dpi / 96;
    // Kept in order of arrival, so that vipRules() can repeat the same steps on a dialog created
    // later.
    appliedRescales.append(rescaleRatio);
    resizeChildren(this);
}

// Walks the whole tree below the widget and multiplies each size by the member rescaleRatio; the
// widget passed in keeps its own size. Only width and height change, not positions or fonts. Child
// dialogs are included, since children() lists them too.
void Brevanta::resizeChildren(QWidget* widget)
{
    for (QObject* child : widget->children()) {
        auto* childWidget = qobject_cast<QWidget*>(child);
        if (!childWidget)
            continue;
        childWidget->resize(static_cast<int>(childWidget->width() * rescaleRatio),
                            static_cast<int>(childWidget->height() * rescaleRatio));
        resizeChildren(childWidget);
    }
}

// Creates the dialog on the first call and returns the same one afterwards. The window is its
// parent and owns it, so callers must not delete it.
viprules* Brevanta::vipRules()
{
    if (vipRulesDialog)
        return vipRulesDialog;
    vipRulesDialog = new viprules(this);
    // Made at construction, it would have been rescaled with the window's
    // other children at each DPI change: replay those steps, so that the
    // truncations match too.
    const double currentRatio = rescaleRatio;
    // The steps are repeated one by one because their product would round differently. A width of
    // 33 taken through 1.5 and then back through 2/3 becomes 49 and then 32, whereas the product 1
    // would leave 33.
    for (const double ratio : qAsConst(appliedRescales)) {
        // resizeChildren() takes its ratio from this member, not from an argument, so each step
        // has to be put there first.
        rescaleRatio = ratio;
        // resizeChildren() leaves out the widget it is given, so the dialog's own size is scaled
        // here.
        vipRulesDialog->resize(static_cast<int>(vipRulesDialog->width() * ratio),
                               static_cast<int>(vipRulesDialog->height() * ratio));
        resizeChildren(vipRulesDialog);
    }
    rescaleRatio = currentRatio;
    // Hands over the fill kept from before the dialog existed and leaves an empty one behind, so
    // it is applied once. vipRulesDialog is already set, so a nested call of vipRules() would
    // return at its top instead of building a second dialog.
    fillVipRules(std::exchange(pendingVipRules, VipRulesFill()));
    return vipRulesDialog;
}

void Brevanta::openAmountTopup(bool)
{
    // Set before on_pushTopup() runs, so that the mode is in place by then. The button pushTopupx
    // is connected to on_pushTopup() directly and leaves topupPageMode as it finds it.
    topupPageMode = 0;
    on_pushTopup(false);
}
