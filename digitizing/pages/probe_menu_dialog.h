#pragma once
// The Accept / Redo / Skip menu that the fitter answers with the Kro probe
// itself: tilting the probe moves the focus between the buttons and releasing
// its button picks the focused one. A mouse click works as well; Escape and
// closing the window pick Skip. The retry menu has no Accept.

#include <QDialog>
#include <QPixmap>

class QHBoxLayout;
class QPushButton;

namespace quarn {

class KroProbe;

// The answers of the menu; undecided while it is open. A menu whose tracker
// went away ends with probeMenuTrackerLost.
enum ProbeMenuChoice : int {
    probeMenuSkip = 0,
    probeMenuRedo = 1,
    probeMenuAccept = 2,
    probeMenuUndecided = 3,
    probeMenuTrackerLost = 4
};

class ProbeMenuDialog : public QDialog {
    Q_OBJECT

public:
    ProbeMenuDialog(KroProbe& probe, bool retryOnly, QWidget* parent = nullptr);

    // Shows the menu and polls the probe until a release or a click decides;
    // returns the ProbeMenuChoice.
    int exec() override;
    // Escape and the window's close: Skip while undecided.
    void reject() override;

    // The menu arrow turned by `degrees`.
    static QPixmap arrowPixmap(int degrees);

    bool choiceMade = false;
    const bool retryOnly;
    int choice = probeMenuUndecided;
    QHBoxLayout* buttonLayout;
    QPushButton* acceptButton;
    QPushButton* skipButton;
    QPushButton* redoButton;

public slots:
    void acceptSelected();
    void redoSelected();
    void skipSelected();

protected:
    // Icons give way where the menu is narrow, so every button's text reads whole.
    void resizeEvent(QResizeEvent* event) override;

private:
    void select(int chosen);
    // The button of a probe position: 0 Skip, 1 Redo, 2 Accept.
    QPushButton* buttonAt(int position) const;

    KroProbe& probe_;
};

}  // namespace quarn
