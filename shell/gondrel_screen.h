#pragma once
// The page of the main window's Gondrel tab: tells the fitter where to get a
// session's bike file for the gondrel frame-matching service. The program does
// not talk to that service itself.

#include <QWidget>

class QGridLayout;
class QLabel;

namespace quarn {

class GondrelScreen : public QWidget {
    Q_OBJECT

public:
    explicit GondrelScreen(QWidget* parent = nullptr);

private:
    QGridLayout* gridLayout;
    QLabel* textLabel;
};

}  // namespace quarn
