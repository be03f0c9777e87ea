#include "dialogs/payment/PaymentResources.h"

#include "dialogs/notice/NoticeResources.h"

#include "framework/FrameworkResources.h"

#include <QtGlobal>

static void registerPaymentQrc()
{
    Q_INIT_RESOURCE(payment);
}

void ensurePaymentResources()
{
    // The pager arrows and radio indicators are shared pictures.
    ensureFrameworkResources();
    static const bool done = (registerPaymentQrc(), ensureNoticeResources(), true);
    Q_UNUSED(done)
}
