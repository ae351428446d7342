#pragma once
// Picks a stored Kro activity of the active session's client: first one of the
// client's bike frames, then one of its sessions, then one of the session's Kro
// activities, each a column of buttons read straight from the client's folders.
//
// The window owns every record it reads. The chosen activity and its bike frame
// are handed to the receiver of sigKroActivitySelected, which then owns both.
// Callers connect the signal, run exec() and delete the window afterwards.

#include <QDialog>

#include <memory>
#include <vector>

class QAbstractButton;
class QGridLayout;
class QLabel;
class QScrollArea;

namespace quarn {

class ActivityKroData;
class BikeFrame;
class ButtonSelectionWidget;
class Session;

class KroSelectionWindow : public QDialog {
    Q_OBJECT

public:
    // Builds the window and lists the client's bike frames.
    explicit KroSelectionWindow(QWidget* parent = nullptr);
    ~KroSelectionWindow() override;

    // Fill the columns from the files; a null argument is logged and ignored.
    void loadAndDisplayBikeFrames();
    void loadSessions(BikeFrame* bikeFrame);
    void loadKroActivities(Session* session);

signals:
    // Emitted once, with the chosen activity and the chosen bike frame, both
    // the receiver's from now on; the window then closes and takes no further
    // choice.
    void sigKroActivitySelected(ActivityKroData* kroData, BikeFrame* bikeFrame);

private slots:
    void slotBikeFrameSelected(QAbstractButton* button);
    void slotSessionSelected(QAbstractButton* button);
    void slotKroActivitySelected(QAbstractButton* button);

private:
    void buildUi();
    // Shows `widget` in `area`. A column the area showed stays with the window
    // for later use; a placeholder is deleted.
    void showInArea(QScrollArea* area, QWidget* widget);
    ButtonSelectionWidget* makeColumn(const QString& kind, void (KroSelectionWindow::*chosen)(QAbstractButton*));

    QLabel* selectBikeFrameLabel;
    QLabel* selectSessionLabel;
    QLabel* selectKroLabel;
    ButtonSelectionWidget* bikeFrameColumn;
    ButtonSelectionWidget* sessionColumn;
    ButtonSelectionWidget* kroColumn;
    QScrollArea* bikeFrameArea;
    QScrollArea* sessionArea;
    QScrollArea* kroArea;
    QGridLayout* gridLayout;

    BikeFrame* chosenBikeFrame = nullptr;
    bool handedOver = false;

    // The records the columns show, freed with their column's next filling or
    // with the window.
    std::vector<std::unique_ptr<BikeFrame>> bikeFrames;
    std::vector<std::unique_ptr<Session>> sessions;
    std::vector<std::unique_ptr<ActivityKroData>> kroActivities;
};

}  // namespace quarn
