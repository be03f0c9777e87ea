/*
 * Draws one sign-in day from the three strings given to setDay() and posts the sign-in requests
 * for it. The state code selects the background picture and a row of StateLooks with the label and
 * colours, and it also decides whether a press sends anything. Both requests carry the session
 * token and the cell's own date, so setDay() must come first. The cell does not change its state
 * after posting; a new look needs another setDay().
 */
#include "dialogs/activities/Qianbtn.h"

#include "core/AsynMgr.h"
#include "dialogs/activities/SignInResources.h"
#include "net/HttpMgr.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

namespace {

// How one state code looks. The label holds UTF-8 text and is read with fromUtf8; the other
// strings are plain ASCII and are read as Latin-1.
struct StateLook
{
    const char* code;
    const char* label;
    const char* dayTextColor;
    const char* rewardColor;
    const char* labelColor;
};

const StateLook StateLooks[] = {
    {"1", "已签", "#717D99", "#8E96AA", "#8E96AA"}, {"2", "漏签", "#717D99", "#8E96AA", "#8E96AA"},
    {"3", "补签", "#FFFFFF", "#B57400", "#EE8600"}, {"4", "已补签", "#717D99", "#8E96AA", "#FFA800"},
    {"5", "待签", "#FEFEFF", "#333333", "#333333"}, {"6", "?", "#FFFFFF", "#FFA800", "#FEFEFF"},
};

const QString WaitingCode = QStringLiteral("5");

QFont cellFont(int pixelSize)
{
    QFont font(QStringLiteral("Microsoft YaHei"));
    font.setPixelSize(pixelSize);
    return font;
}

} // namespace

Qianbtn::Qianbtn(QWidget* parent)
    : QPushButton(parent)
{
    ensureSignInResources();
    setCursor(Qt::PointingHandCursor);
    setFixedSize(70, 75);
}

void Qianbtn::setDay(QString dayNumber, QString signDate, QString stateCode)
{
    m_dayNumber = std::move(dayNumber);
    m_signDate = std::move(signDate);
    m_stateCode = std::move(stateCode);
    update();
}

void Qianbtn::mousePressEvent(QMouseEvent* event)
{
    // Never handed to the push button: no pressed look, no clicked().
    event->accept();
    // Cells in any other state swallow the press without a request.
    if (m_stateCode != WaitingCode)
        return;
    qob::HttpMgr::instance()->postSignActivityInsertNowSignData(
        qob::AsynMgr::instance()->sessionToken(), m_signDate, QStringLiteral("1"), QStringLiteral("0"));
}

// Posts without looking at the state code, so the caller decides whether this day can be made up.
void Qianbtn::Qdao_buqian()
{
    qob::HttpMgr::instance()->postSignActivityInsertNowSignData(
        qob::AsynMgr::instance()->sessionToken(), m_signDate, QStringLiteral("4"), QStringLiteral("1"));
}

void Qianbtn::paintEvent(QPaintEvent*)
{
    QPainter painter(this);

    painter.save();
    painter.setPen(Qt::NoPen);
    // A made-up day wears the signed day's picture; there is none of its own.
    const QString code = m_stateCode == QLatin1String("4") ? QStringLiteral("1") : m_stateCode;
    // Code "2" loads beij2.png and code "4" loads beij1.png. A code without a picture gives a null
    // pixmap, and the cell then has no background.
    const QPixmap background(QStringLiteral(":/ui/beij%1.png").arg(code));
    if (!background.isNull())
        painter.drawPixmap(QRect(0, 0, width(), height()), background);
    painter.restore();

    painter.save();
    m_dayText = QStringLiteral("第%1天").arg(m_dayNumber);
    m_rewardText = QStringLiteral("180");
    // The label still compares the real code, not the one swapped for the picture, so "4" keeps
    // its own text and colours.
    for (const StateLook& look : StateLooks) {
        if (m_stateCode == QLatin1String(look.code)) {
            m_stateLabel = QString::fromUtf8(look.label);
            m_dayTextColor = QLatin1String(look.dayTextColor);
            m_rewardColor = QLatin1String(look.rewardColor);
            m_labelColor = QLatin1String(look.labelColor);
            break;
        }
    }
    // The rectangles start at the top-left corner; only their centres matter.
    painter.setFont(cellFont(12));
    painter.setPen(QColor(m_dayTextColor));
    // At the fixed height of 75 the three text rectangles are 24, 95 and 125 high, which centres
    // the lines near y 12, 47 and 62.
    painter.drawText(QRect(0, 0, width(), height() - 51), Qt::AlignCenter, m_dayText);
    painter.setFont(cellFont(14));
    painter.setPen(QColor(m_rewardColor));
    painter.drawText(QRect(0, 0, width(), height() + 20), Qt::AlignCenter, m_rewardText);
    painter.restore();

    painter.setFont(cellFont(12));
    painter.setPen(QColor(m_labelColor));
    painter.drawText(QRect(0, 0, width(), height() + 50), Qt::AlignCenter, m_stateLabel);
}
