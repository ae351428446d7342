#pragma once
// Spaces out the saves of a record that changes on every key stroke: the first
// change after a quiet spell saves at once, later ones at most once per interval,
// and the last change is always saved. Time comes from the program's clock, so
// tests can drive it.

#include <QObject>
#include <QTimer>

#include <cstdint>
#include <functional>

namespace quarn {

class CoalescedSave : public QObject {
    Q_OBJECT

public:
    CoalescedSave(std::function<void()> save, int intervalMs, QObject* parent = nullptr);

    // Something changed: saves now, or once the interval since the last save is over.
    void request();
    // Saves a waiting change now; nothing when none waits.
    void flush();
    bool pending() const { return pending_; }

private:
    void saveNow();
    void onTimer();

    std::function<void()> save_;
    int intervalMs_;
    bool pending_ = false;
    bool saved_ = false;  // a save happened; lastSaveMs_ holds its time
    std::int64_t lastSaveMs_ = 0;
    QTimer timer_;
};

}  // namespace quarn
