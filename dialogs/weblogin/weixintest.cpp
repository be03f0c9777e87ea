/*
 * Builds the form, then hands its web view, buttons and drag panel to the shared weblogin set-up,
 * which therefore has to run after setupUi. Painting goes to the same helpers.
 */
#include "dialogs/weblogin/weixintest.h"

#include "dialogs/weblogin/WebLoginResources.h"
#include "dialogs/weblogin/WebLoginWindow.h"

weixintest::weixintest(const QString& url, QWidget* parent)
    : CFramelessWindow(parent)
{
    ensureWebLoginResources();
    ui.setupUi(this);
    // The panel over the page's top edge drags the window, the heading too.
    weblogin::setUpWindow(this, ui.webEngineView, url, ui.widget_3, ui.btnPhoneLogin, ui.pushButton);
}

weixintest::~weixintest() = default;

// close() hides the window and deletes it only if Qt::WA_DeleteOnClose is set.
void weixintest::killThis()
{
    close();
}

void weixintest::killThis2() {}

void weixintest::killThis3()
{
    close();
}

void weixintest::paintEvent(QPaintEvent*)
{
    weblogin::paintTranslucent(this);
}

void weixintest::resizeEvent(QResizeEvent*) {}
