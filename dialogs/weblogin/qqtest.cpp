/*
 * Builds the form and leaves set-up and painting to the weblogin functions. The form has to exist
 * first, because its web view and buttons are passed on.
 */
#include "dialogs/weblogin/qqtest.h"

#include "dialogs/weblogin/WebLoginResources.h"
#include "dialogs/weblogin/WebLoginWindow.h"

qqtest::qqtest(const QString& url, QWidget* parent)
    : CFramelessWindow(parent)
{
    ensureWebLoginResources();
    ui.setupUi(this);
    // No title bar: the QQ window cannot be dragged.
    weblogin::setUpWindow(this, ui.webEngineView, url, nullptr, ui.btnPhoneLogin, ui.pushButton);
}

qqtest::~qqtest() = default;

// close() hides the window and deletes it only if Qt::WA_DeleteOnClose is set.
void qqtest::killThis()
{
    close();
}

void qqtest::killThis2() {}

void qqtest::killThis3()
{
    close();
}

void qqtest::paintEvent(QPaintEvent*)
{
    weblogin::paintTranslucent(this);
}

void qqtest::resizeEvent(QResizeEvent*) {}
