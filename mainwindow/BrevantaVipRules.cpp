// The VIP rules dialog and the upgrade progress: its opening and pages, the
// level table (MsgUserViprules) and the progress to the next level
// (MsgUserUpgradeInfo), shown
// in the dialog and on the main window's VIP panel.

#include "mainwindow/Brevanta.h"
#include "ui_Brevanta.h"

#include "dialogs/login/ForgetpwdDialog.h"
#include "dialogs/vip/viprules.h"
#include "framework/VIPpar.h"
#include "mainwindow/BrevantaRecords.h"
#include "net/ReplyEnvelope.h"
#include "net/ReplyLists.h"
#include "ui_vip_rules.h"

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

// The reply when its status is "success"; a "fail" goes to the window's
// reply codes. Anything else: nothing.
std::optional<qob::ReplyEnvelope> successfulReply(Brevanta& window, const QByteArray& bytes)
{
    const qob::ReplyEnvelope reply = qob::readEnvelope(bytes);
    // passOnFailure has to stand first: it is the call that hands a "fail" on. With the two tests
    // swapped, such a reply would be dropped before the window's reply codes saw it.
    if (window.passOnFailure(reply) || !reply.succeeded)
        return std::nullopt;
    return reply;
}

// The progress in whole percent: the fraction to two decimals, times 100,
// rounded (0.29 is 28.999… times 100 and must not come out as 28).
double progressPercent(double fraction)
{
    // Going through text rounds to two decimals: 0.456 becomes 0.46 and then 46, and -0.001
    // becomes -0.00, which leaves here as a plain 0.
    const double twoDecimals = QString::number(fraction, 'f', 2).toDouble();
    // Adding zero turns a rounded -0 into 0.
    return std::round(twoDecimals * 100.0) + 0.0;
}

} // namespace

// Opens the rules dialog on its first page. The same dialog is used for later openings, so what
// fillVipRules wrote into it is still there.
void Brevanta::show_on_viprulesbt()
{
    viprules* dialog = vipRules();
    // The buttons are connected at the first opening; connecting again each time would run their
    // slots several times for one click.
    if (!vipRulesWired) {
        vipRulesWired = true;
        connect(dialog->ui->pushButton, &QAbstractButton::clicked, this, &Brevanta::on_pushTopup);
        connect(dialog->ui->pushButton_2, &QAbstractButton::clicked, this, &Brevanta::on_vip_close);
        connect(dialog->ui->radioButton, &QAbstractButton::clicked, this, &Brevanta::on_viprulesbt_change1);
        connect(dialog->ui->radioButton_2, &QAbstractButton::clicked, this, &Brevanta::on_viprulesbt_change2);
    }
    if (accountInfoDialog)
        accountInfoDialog->hide();
    placePopup(dialog, true);
    // The page is set by hand because setChecked() does not emit clicked(), so
    // on_viprulesbt_change1 is not run by the next line.
    dialog->ui->stackedWidget->setCurrentIndex(0);
    dialog->ui->radioButton->setChecked(true);
    showMask();
    dialog->show();
}

void Brevanta::on_vip_close()
{
    // Hidden, not deleted: its rows, labels and connections stay for the next opening.
    if (vipRulesDialog)
        vipRulesDialog->hide();
}

void Brevanta::on_viprulesbt_change1()
{
    vipRules()->ui->stackedWidget->setCurrentIndex(0);
}

void Brevanta::on_viprulesbt_change2()
{
    vipRules()->ui->stackedWidget->setCurrentIndex(1);
}

// The dialog's rows and tiers past these are never shown.
constexpr int kLevelRows = 12;
// Tier keys therefore run from 0 to 8, as row keys run from 0 to 11.
constexpr int kTierSlots = 9;

// Takes a partial update: an unset field means "leave as it is", not "empty". With a dialog the
// values go straight to its widgets; without one they are gathered in pendingVipRules.
void Brevanta::fillVipRules(const VipRulesFill& fill)
{
    if (!vipRulesDialog) {
        // The level table and the upgrade progress come in separate replies, in either order, and
        // each fills just its own part. Merging keeps what the other brought; assigning the whole
        // fill would wipe it.
        VipRulesFill& kept = pendingVipRules;
        // A row with the same key is replaced and others stay: after a fill of ten rows, one of
        // eight leaves rows 8 and 9 as they were.
        for (auto row = fill.levelRows.begin(); row != fill.levelRows.end(); ++row)
            kept.levelRows.insert(row.key(), row.value());
        for (auto tier = fill.tiers.begin(); tier != fill.tiers.end(); ++tier)
            kept.tiers.insert(tier.key(), tier.value());
        // Walks the three optional texts as pairs of target and source. The bar is handled apart
        // because its type differs.
        for (auto [text, from] : {std::pair{&kept.level, &fill.level}, std::pair{&kept.needed, &fill.needed},
                                  std::pair{&kept.percent, &fill.percent}})
            if (*from)
                *text = *from;
        if (fill.bar)
            kept.bar = fill.bar;
        return;
    }
    viprules* dialog = vipRulesDialog;
    for (auto row = fill.levelRows.begin(); row != fill.levelRows.end(); ++row) {
        const QStringList& cells = row.value();
        // value() gives an empty string for a cell the list lacks, where at() would fail on a
        // short row.
        dialog->setLevelRow(row.key(), cells.value(0), cells.value(1), cells.value(2), cells.value(3),
                            cells.value(4));
    }
    for (auto tier = fill.tiers.begin(); tier != fill.tiers.end(); ++tier)
        dialog->setOneOffTier(tier.key(), tier.value());
    Ui_vip_rules* rules = dialog->ui;
    if (fill.level)
        rules->label_7->setText(*fill.level);
    if (fill.needed)
        rules->label_10->setText(*fill.needed);
    if (fill.percent)
        rules->parVIPlabel->setText(*fill.percent);
    if (fill.bar)
        rules->progressBar->setValue(*fill.bar);
}

// Turns the level list into rows of five texts, one row per level up to kLevelRows, and passes
// them to fillVipRules. The other fields of the fill stay unset, so the progress shown is
// untouched.
void Brevanta::handleVipRulesReply(const QByteArray& bytes)
{
    const std::optional<qob::ReplyEnvelope> reply = successfulReply(*this, bytes);
    if (!reply)
        return;
    const QJsonArray levels = qob::listEntries(reply->data);
    VipRulesFill fill;
    // The row follows the element's place, not its "vip".
    for (int i = 0; i < std::min(int(levels.size()), kLevelRows); ++i) {
        const QJsonObject level = levels.at(i).toObject();
        // The five cells follow the order of setLevelRow's arguments. The discount keeps one
        // decimal, so 9 is shown as "9.0折" and 9.5 as "9.5折".
        fill.levelRows.insert(i, {records::numberText(level, QStringLiteral("vip")),
                                  QString::number(level.value(QStringLiteral("discount")).toDouble(), 'f', 1)
                                      + QStringLiteral("折"),
                                  records::numberText(level, QStringLiteral("luckyDraw")),
                                  records::numberText(level, QStringLiteral("presentIntegral")),
                                  records::text(level, QStringLiteral("commodityName"))});
    }
    fillVipRules(fill);
}

// Shows the progress in two places: the main window's panel is written directly, while the same
// values are collected in a fill for the dialog, which may not exist yet.
void Brevanta::handleUpgradeInfoReply(const QByteArray& bytes)
{
    const std::optional<qob::ReplyEnvelope> reply = successfulReply(*this, bytes);
    if (!reply)
        return;
    const QJsonObject data = reply->data.toObject();
    VipRulesFill fill;

    fill.level = records::text(data, QStringLiteral("nowVipLevel"));
    fill.needed = records::numberText(data, QStringLiteral("distanceAmount")) + QStringLiteral("元");
    ui.label_87->setText(*fill.level);
    ui.label_86->setText(*fill.needed);

    // This format drops trailing zeros, so 9.0 gives "9" and 9.5 gives "9.5". A missing or
    // non-numeric discount reads as 0 and is shown as "无".
    const QString discount = QString::number(data.value(QStringLiteral("discount")).toDouble(), 'g', 6);
    ui.label_89->setText(discount == QLatin1String("0") ? QStringLiteral("无")
                                                        : discount + QStringLiteral("折"));

    // A percentage of 0.46 gives 46 for both bars and labels. With 1.2 the result is 120: the
    // labels read "120%" and the bars are not moved.
    const double percent = progressPercent(data.value(QStringLiteral("percentage")).toDouble());
    // Out of 0 to 100 the bars stay as they were; the labels still tell.
    if (percent >= 0 && percent <= 100) {
        // The value is already whole, so the cast cuts nothing off.
        fill.bar = int(percent);
        ui.progressBar->setValue(int(percent));
    }
    fill.percent = QString::number(percent, 'f', 0) + QStringLiteral("%");
    ui.parVIPlabel->setText(*fill.percent);

    const QJsonArray tiers = qob::listEntries(data.value(QStringLiteral("vipRules")));
    for (int i = 0; i < std::min(int(tiers.size()), kTierSlots); ++i) {
        const QString amounts = records::text(tiers.at(i).toObject(), QStringLiteral("singleRecharge"));
        // Takes the part before the first comma: "100,200" gives "100", and a text without a comma
        // is taken whole.
        fill.tiers.insert(i, amounts.section(QLatin1Char(','), 0, 0));
    }
    // Called once at the end, so the dialog or the pending record gets the texts, bar and tiers of
    // one reply together.
    fillVipRules(fill);
}
