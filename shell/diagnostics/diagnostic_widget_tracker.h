#pragma once
// The tracker page of the diagnostics screen: open, close and reset the tracker
// connection by hand, and on the Norvale read, change and suggest the radio
// channel. A glowing lamp behind the page shows the state of the connection.

#include <QColor>
#include <QWidget>

class QGridLayout;
class QLabel;
class QPushButton;
class QSpinBox;
class QTimer;

namespace quarn {

class tracker_Quarn;

class DiagWidgetTracker : public QWidget {
    Q_OBJECT

public:
    explicit DiagWidgetTracker(tracker_Quarn& tracker, QWidget* parent = nullptr);

    QColor statusColor() const { return statusColor_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private slots:
    void slotOpenConnectionButtonClicked();
    void slotCloseConnectionButtonClicked();
    void slotResetConnectionButtonClicked();
    void slotChangeChannel();
    void slotSuggestChannel();
    void slotConnectionLost();

private:
    // Open enabled only without a connection, Close only with one.
    void setButtonStates();
    // Shows the label changes before a slow step and lets pending events through.
    void refreshNow();
    // The suggestion from a noise scan of the Norvale.
    QString suggestedChannels();
    // The advice shown whenever the tracker cannot be reached.
    void showPlugInAdvice();

    tracker_Quarn& tracker_;
    QColor statusColor_ = Qt::transparent;
    QPushButton* resetButton_;
    QPushButton* closeButton_;
    QPushButton* openButton_;
    QPushButton* changeChannelButton_;
    QPushButton* suggestChannelButton_;
    QLabel* suggestionLabel_;
    QSpinBox* channelSpinBox_;
    QLabel* statusLabel_;
    QLabel* channelLabel_;
    QGridLayout* layout_;
    // While the page shows a connection, asks now and then whether the device is still there.
    QTimer* connectionCheck_;
};

}  // namespace quarn
