#pragma once
// How the keyboard walks the program's windows. Tab always leaves a text box:
// a tab typed into a client's notes would go into the report. A scroll area is
// never a stop of its own, only the controls in it are. A page is walked in
// the order its layouts show its controls: a grid row by row, left to right, a
// box along its direction, and what a scroll area shows where the area stands.
// Ctrl+Tab and Ctrl+PageDown turn to the next tab from any control of a tab,
// Ctrl+Shift+Tab and Ctrl+PageUp to the one before, in the window the key was
// pressed in only: in a dialog they never turn the page behind it. The focus
// stays where the fitter works: a modal dialog or message box gives it back,
// when it closes, to the control that held it when it opened. A control that
// is shut while it holds the focus (Save turning into "Saved") hands it to the
// next control of its page, or at the page's end to the one before it, never
// out of the page to the tabs around it: the program's tab widgets see to that
// (handOnFocusOfShutControl). A control that starts a run hands it straight to
// the control that ends the run, and back (passFocus).

class QApplication;
class QWidget;

namespace quarn::platform {

// Applies the text box and scroll area rules to every widget as the program
// first polishes it, dialogs too, and to every window the tab-turning keys and
// the modal dialogs' giving back of the focus. Call once, after the application
// object exists; the rules go with the application.
void installKeyboardRules(QApplication& app);

// For a widget that holds pages, called first in its focusNextPrevChild: when
// the control that holds its window's focus is one of its own that is being
// shut, gives the focus straight to the next control of the shut one's page,
// or at the page's end to the one before, and answers true. Qt alone would
// hand it to the window's next control, past the page's end a tab bar, which
// a screen reader would then be told of.
bool handOnFocusOfShutControl(QWidget& holder);

// Gives the focus that `from` holds in its window straight to `to`: a control
// shut as a run starts (Start) to the one that ends the run (Stop), and back as
// the run ends. Call after `to` is enabled and before `from` is shut; shut
// alone, `from` would hand the focus to the next control still open, past the
// others the run shuts with it, and a key meant for Stop would go there.
// Whether `to` took the focus.
bool passFocus(QWidget& from, QWidget& to);

// Leaves Tab typed into `textBox` as a character, for a text whose tabs are
// part of what it holds (the fitter's summary templates). Call before the box
// is first shown.
void keepTabsTyped(QWidget& textBox);

// Chains the tab stops inside `page` in the order its layouts show them. Call
// once the page's layouts are built, and again after controls were placed anew
// (a scroll area given another widget, buttons inserted).
void orderTabsByLayout(QWidget& page);

}  // namespace quarn::platform
