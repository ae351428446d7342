#pragma once
// Screen readers name a field by the label tied to it (QLabel::setBuddy). The
// walk ties each label of a page to the field that stands right after it in
// its row, and where one label text names several fields of the page ("Make"
// in every part box), names each field with its box's title in front
// ("Front Derailleur Make").
//
// A chooser (combo box) is heard on this system by the choice it shows alone
// ("Left"); one given a name of its own ("Camera one") is heard by that name,
// with the choice as its value and description.

class QWidget;

namespace quarn::platform {

// Ties and names the fields of `page` and of everything in it. Fields that
// already carry a name of their own, and labels that already have a buddy,
// keep them. Call once the page's layouts are built.
void nameFieldsByLabels(QWidget& page);

// Makes choosers with a name of their own heard by it. Call once, after the
// application object exists.
void hearChoosersByTheirNames();

}  // namespace quarn::platform
