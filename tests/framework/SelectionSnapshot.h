#pragma once

#include "core/AsynMgr.h"
#include "core/SelectionState.h"

#include <QStringList>
#include <QVariantMap>

// The whole shared selection and the store's named flags as one map, so a
// test can prove that a press wrote exactly what it should and nothing else.
namespace selection {

inline QList<QPair<const char*, QString*>> texts()
{
    return {{"g_payActivityType", &g_payActivityType},
            {"g_payMoney", &g_payMoney},
            {"g_selectedProductId", &g_selectedProductId},
            {"g_firstDirectoryId", &g_firstDirectoryId},
            {"g_selectedGameId", &g_selectedGameId},
            {"g_gameMenuId", &g_gameMenuId},
            {"g_noticeId", &g_noticeId},
            {"g_activityCode", &g_activityCode},
            {"g_activityLink", &g_activityLink},
            {"g_payBaseAmount", &g_payBaseAmount},
            {"g_wxPayCode", &g_wxPayCode},
            {"g_aliPayCode", &g_aliPayCode}};
}

// Every text gets a marker value, g_payWorth -1; of the flags only
// "onPrefectInfo" is set, so a write of "moneyLine" (true or false) shows.
inline void plant()
{
    for (const auto& t : texts())
        *t.second = QStringLiteral("before:") + QLatin1String(t.first);
    g_payWorth = -1;
    auto& flags = qob::AsynMgr::instance()->flagMap;
    flags.clear();
    flags.insert(QStringLiteral("onPrefectInfo"), true);
}

inline QVariantMap read()
{
    QVariantMap state;
    for (const auto& t : texts())
        state.insert(QLatin1String(t.first), *t.second);
    state.insert(QStringLiteral("g_payWorth"), g_payWorth);
    const auto& flags = qob::AsynMgr::instance()->flagMap;
    for (auto it = flags.cbegin(); it != flags.cend(); ++it)
        state.insert(QStringLiteral("flag:") + it.key(), it.value());
    return state;
}

// The planted state with the given changes.
inline QVariantMap plantedWith(const QVariantMap& changes)
{
    plant();
    QVariantMap expected = read();
    for (auto it = changes.cbegin(); it != changes.cend(); ++it)
        expected.insert(it.key(), it.value());
    return expected;
}

inline QString differences(const QVariantMap& actual, const QVariantMap& expected)
{
    QStringList out;
    QStringList keys = actual.keys() + expected.keys();
    keys.removeDuplicates();
    for (const QString& key : keys) {
        const QVariant a = actual.value(key);
        const QVariant e = expected.value(key);
        if (a != e || a.userType() != e.userType() || actual.contains(key) != expected.contains(key))
            out << QStringLiteral("%1: got %2, expected %3")
                       .arg(key, actual.contains(key) ? a.toString() : QStringLiteral("(absent)"),
                            expected.contains(key) ? e.toString() : QStringLiteral("(absent)"));
    }
    return out.join(QStringLiteral("; "));
}

} // namespace selection

#define COMPARE_SELECTION(expected)                                                                          \
    do {                                                                                                     \
        const QString diff = selection::differences(selection::read(), expected);                            \
        QVERIFY2(diff.isEmpty(), qPrintable(diff));                                                          \
    } while (false)
