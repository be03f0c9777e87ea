/*
 * Sets up a frameless, application-modal window around the generated form and writes the given
 * texts into its labels. The constructor registers the pictures and builds the form before
 * anything touches its widgets. After that the two setters map an index to fixed labels and change
 * nothing when the index has none, and every paint renews the backdrop.
 */
#include "dialogs/vip/viprules.h"

#include "dialogs/activities/ActivitiesResources.h"
#include "framework/Backdrop.h"
#include "ui_vip_rules.h"

#include <iterator>

namespace {
const QString kNone = QStringLiteral("无");

// Only the exact text "0" is replaced; "0.0" or an empty string comes back as it was.
QString zeroAsNone(const QString& text)
{
    return text == QLatin1String("0") ? kNone : text;
}
} // namespace

viprules::viprules(QWidget* parent)
    : CFramelessDialog(parent)
    , ui(new Ui_vip_rules)
{
    ensureActivitiesResources();
    ui->setupUi(this);
    setResizeableAreaWidth(8);
    setTitleBar(ui->widget);
    setWindowOpacity(1.0);
    // This replaces the flags set by the base constructor, so the frameless hint has to be given
    // again.
    setWindowFlags(Qt::FramelessWindowHint | Qt::Tool);
    setWindowModality(Qt::ApplicationModal);
    setAttribute(Qt::WA_TranslucentBackground);
    // The casts give push and radio buttons one common type; without them the braced list has no
    // element type to deduce.
    for (QWidget* w : {static_cast<QWidget*>(ui->pushButton_2), static_cast<QWidget*>(ui->radioButton),
                       static_cast<QWidget*>(ui->radioButton_2), static_cast<QWidget*>(ui->pushButton)})
        w->setCursor(Qt::PointingHandCursor);
}

viprules::~viprules()
{
    delete ui;
}

void viprules::setLevelRow(int index, const QString& level, const QString& discount, const QString& draws,
                           const QString& points, const QString& reward)
{
    struct Row
    {
        QLabel* level;
        QLabel* discount;
        QLabel* draws;
        QLabel* points;
        QLabel* reward;
    };
    // The labels are listed by hand because their numbers have a gap: index 9 uses label_61, but
    // index 10 uses label_67.
    const Row rows[] = {
        {ui->label_52, ui->discount1, ui->smoke1, ui->integral1, ui->reward1},
        {ui->label_53, ui->discount2, ui->smoke2, ui->integral2, ui->reward2},
        {ui->label_54, ui->discount3, ui->smoke3, ui->integral3, ui->reward3},
        {ui->label_55, ui->discount4, ui->smoke4, ui->integral4, ui->reward4},
        {ui->label_56, ui->discount5, ui->smoke5, ui->integral5, ui->reward5},
        {ui->label_57, ui->discount6, ui->smoke6, ui->integral6, ui->reward6},
        {ui->label_58, ui->discount7, ui->smoke7, ui->integral7, ui->reward7},
        {ui->label_59, ui->discount8, ui->smoke8, ui->integral8, ui->reward8},
        {ui->label_60, ui->discount9, ui->smoke9, ui->integral9, ui->reward9},
        {ui->label_61, ui->discount10, ui->smoke10, ui->integral10, ui->reward10},
        {ui->label_67, ui->discount11, ui->smoke11, ui->integral11, ui->reward11},
        {ui->label_68, ui->discount12, ui->smoke12, ui->integral12, ui->reward12},
    };
    if (index < 0 || index >= int(std::size(rows)))
        return;
    const Row& row = rows[index];
    row.level->setText(zeroAsNone(level));
    row.discount->setText(zeroAsNone(discount));
    row.draws->setText(zeroAsNone(draws));
    row.points->setText(zeroAsNone(points));
    // The reward follows another rule than the four columns before it: empty text becomes kNone,
    // while "0" stays "0".
    row.reward->setText(reward.isEmpty() ? kNone : reward);
}

void viprules::setOneOffTier(int index, const QString& amount)
{
    QLabel* label = nullptr;
    // Index 4 with amount "50" makes label_19 show "50元"; an index without a label, such as 1 or
    // 9, returns with nothing changed.
    switch (index) {
    case 0:
        label = ui->label_16;
        break;
    case 2:
        label = ui->label_18;
        break;
    case 4:
        label = ui->label_19;
        break;
    case 8:
        label = ui->label_20;
        break;
    default:
        return;
    }
    label->setText(amount + QStringLiteral("元"));
}

void viprules::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    refreshBackdrop(this, kOpaquePanel);
}
