#include "dialogs/payment/PaymentResources.h"

#include "dialogs/notice/NoticeResources.h"

#include <QtGlobal>

static void registerPaymentQrc()
{
    Q_INIT_RESOURCE(payment);
}

void ensurePaymentResources()
{
    static const bool done = (registerPaymentQrc(), ensureNoticeResources(), true);
    Q_UNUSED(done)
}
