#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QWidget>

// The kept dialogs that count as open for the mask check: each is watched
// from the moment a member points at it, and its show and hide events keep
// the count of those shown, so that the 11 ms check reads one number.
class KeptDialogs : public QObject
{
public:
    int shownCount() const { return int(m_shown.size()); }
    // One more member points at dialog (null: none).
    void hold(QWidget* dialog);
    // One member fewer points at dialog.
    void release(QWidget* dialog);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void recount(QWidget* dialog);
    void forget(QObject* dialog);

    // dialog -> members that point at it
    QHash<QObject*, int> m_holders;
    QSet<QObject*> m_shown;
};

// A member that points at a kept dialog: as QPointer, and every assignment
// tells the window's count which dialog it now holds.
template <class T>
class Kept
{
public:
    explicit Kept(KeptDialogs* dialogs)
        : m_dialogs(dialogs)
    {
    }
    Kept(const Kept&) = delete;
    ~Kept() = default;

    Kept& operator=(T* dialog)
    {
        T* before = m_pointer.data();
        if (before == dialog)
            return *this;
        m_pointer = dialog;
        m_dialogs->release(before);
        m_dialogs->hold(dialog);
        return *this;
    }
    Kept& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }
    // Safe on itself: the pointer's assignment returns early when nothing changes.
    // NOLINTNEXTLINE(bugprone-unhandled-self-assignment)
    Kept& operator=(const Kept& other) { return *this = other.data(); }

    T* data() const { return m_pointer.data(); }
    T* get() const { return m_pointer.data(); }
    bool isNull() const { return m_pointer.isNull(); }
    void clear() { *this = nullptr; }
    // Also where T is only declared.
    explicit operator bool() const { return !m_pointer.isNull(); }
    operator T*() const { return m_pointer.data(); }
    T* operator->() const { return m_pointer.data(); }
    T& operator*() const { return *m_pointer; }

private:
    KeptDialogs* m_dialogs;
    QPointer<T> m_pointer;
};
