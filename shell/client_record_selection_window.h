#pragma once
// Picks a stored record of the active session's client in three columns: one of
// the client's bike frames, then one of that frame's sessions, then one of the
// session's records of one kind, each a column of buttons read straight from the
// client's folders. A record whose file does not read whole keeps its place in
// its column as a damaged row, which cannot be chosen.
//
// The window owns every bike frame and session it reads; a subclass lists and
// owns the records of the third column and decides what it hands over. Callers
// connect the subclass's signal, run exec() and delete the window afterwards.

#include "core/records/record_io.h"
#include "shell/damaged_row.h"

#include <QDebug>
#include <QDialog>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QScrollArea;

namespace quarn {

class BikeFrame;
class ButtonSelectionWidget;
class Session;

class ClientRecordSelectionWindow : public QDialog {
    Q_OBJECT

public:
    // What differs between the windows built on this one.
    struct Shape {
        QString recordKind;     // the third column's kind, "Kro Activity"
        QString recordHeading;  // its heading, "Select Kro Activity"
        int areaHeight = 200;   // the smallest height of each column's area
        // Logs every file of the bike-frame walk under this name; empty: quiet.
        QString walkLogName;
        // The third column's hint before a session is chosen; empty: "Please
        // select a Session first".
        QString recordHint;
        // A frame without sessions says so in the third column rather than the
        // second, which keeps what it showed.
        bool noSessionsInRecordArea = false;
        // What a frame without sessions shows; empty: "No Sessions Available".
        QString noSessionsText;
    };

    ~ClientRecordSelectionWindow() override;

    // Fill the first two columns from the files; a null bike frame is logged
    // and ignored.
    void loadAndDisplayBikeFrames();
    void loadSessions(BikeFrame* bikeFrame);

protected:
    // Builds the columns; the subclass's constructor lists the bike frames
    // once it is ready.
    ClientRecordSelectionWindow(const Shape& shape, QWidget* parent);

    // Empties the third column and lists the records of the chosen session
    // into it, ending with showRecords.
    virtual void listRecords(Session* session) = 0;
    // Empties the third column and frees the records it listed.
    virtual void forgetRecords() = 0;
    // Called for a click on a third-column button while no choice is made.
    virtual void recordChosen(QAbstractButton* button) = 0;

    ButtonSelectionWidget* recordColumn() const { return recordColumn_; }
    // Shows the third column when it lists anything, else `noneText`.
    void showRecords(bool any, const QString& noneText);

    BikeFrame* chosenBikeFrame() const { return chosenBikeFrame_; }
    // Hands the chosen bike frame to the caller: the window no longer frees it.
    BikeFrame* releaseChosenBikeFrame();

    // Called before the one choice is handed over: later clicks, even those
    // handled while the receiver runs, are ignored.
    void markChoiceMade() { choiceMade_ = true; }

    // A record read for a column, and its damaged row when its file did not
    // read whole (the record then holds what could be read).
    template <class Record>
    struct Listed {
        std::unique_ptr<Record> record;
        std::optional<DamagedRow> damage;
    };

    // Reads a new record, made from `args`, from `path`.
    template <class Record, class... Args>
    static Listed<Record> readRecord(const QString& path, Args... args) {
        Listed<Record> listed{std::make_unique<Record>(args...), std::nullopt};
        listed.record->set_file_name(toString8(path));
        listed.damage = DamagedRow::read(*listed.record);
        return listed;
    }

    // Takes `record` out of `owned`, handing it to the caller; null when it is
    // not there.
    template <class Record>
    static Record* release(std::vector<std::unique_ptr<Record>>& owned, Record* record) {
        const auto found =
            std::find_if(owned.begin(), owned.end(), [record](const auto& r) { return r.get() == record; });
        if (found == owned.end()) return nullptr;
        Record* released = found->release();
        owned.erase(found);
        return released;
    }

private slots:
    void slotBikeFrameSelected(QAbstractButton* button);
    void slotSessionSelected(QAbstractButton* button);
    void slotRecordSelected(QAbstractButton* button);

private:
    ButtonSelectionWidget* makeColumn(const QString& kind,
                                      void (ClientRecordSelectionWindow::*chosen)(QAbstractButton*));
    // Shows `widget` in `area`. A column the area showed stays with the window
    // for later use; a placeholder is deleted.
    void showInArea(QScrollArea* area, QWidget* widget);

    Shape shape;
    QLabel* selectBikeFrameLabel;
    QLabel* selectSessionLabel;
    QLabel* selectRecordLabel;
    ButtonSelectionWidget* bikeFrameColumn;
    ButtonSelectionWidget* sessionColumn;
    ButtonSelectionWidget* recordColumn_;
    QScrollArea* bikeFrameArea;
    QScrollArea* sessionArea;
    QScrollArea* recordArea;
    QGridLayout* gridLayout;

    BikeFrame* chosenBikeFrame_ = nullptr;
    bool choiceMade_ = false;

    // The records the first two columns show, freed with their column's next
    // filling or with the window.
    std::vector<std::unique_ptr<BikeFrame>> bikeFrames;
    std::vector<std::unique_ptr<Session>> sessions;
};

}  // namespace quarn
