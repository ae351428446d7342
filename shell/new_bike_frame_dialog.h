#pragma once
// Creates a bike frame of a client (its folder in the client's folder, named
// make_model_year_size_type, and "info.bike" in it) or edits one, moving its
// folder when the name changes. The frame's type never changes in an edit.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLineEdit;

namespace quarn {

class BikeFrame;
class UserClient;

class NewBikeFrameDialog : public QDialog {
    Q_OBJECT

public:
    // Create mode: the owning client and a null frame. Edit mode: a null client
    // and the frame. The dialog never frees a record.
    NewBikeFrameDialog(UserClient* client, BikeFrame* bikeFrame, QWidget* parent = nullptr);

signals:
    // A new bike frame was written; it belongs to the receiver from now on.
    void sigBikeFrameCreated(BikeFrame* bikeFrame);

private slots:
    void slotSaveClicked();
    void slotCancelClicked();

private:
    QString clientFolder() const;
    QString bikeFrameName() const;
    bool bikeFrameExists() const;
    QString bikeFrameDirectory() const;
    void copyFieldsInto(BikeFrame& record) const;
    bool createBikeFrame(const QString& folder);
    bool editBikeFrame(const QString& folder);

    UserClient* client;
    BikeFrame* bikeFrame;
    QGridLayout* layout;
    QComboBox* typeBox;
    QLineEdit* makeField;
    QLineEdit* modelField;
    QComboBox* yearBox;
    QLineEdit* sizeField;
    QCheckBox* fitBikeBox;
};

}  // namespace quarn
