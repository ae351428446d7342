#pragma once
// Where the shell gets the pages that live in libraries above it.
//
// The shell cannot name the activity pages, the free-measure page or the
// measurement-group editor, so it makes them through makers that start-up hands
// to the main window, which hands them on to the session tabs and the profile
// page. Every maker starts as a plain stand-in; start-up replaces it with the
// real page's maker (one line per page) once that page exists. Tests hand in
// pages of their own the same way.
//
// The makers' types say what each page offers the tabs: the Kro, pose and video
// pages capture (their capture signals lock the other tabs), the video page runs
// a frame loop and the report page refreshes.

#include "shell/activity_pages.h"

#include <functional>

class QDialog;

namespace quarn {

class MeasurementGroup;

// The makers of the session's pages; each makes a page without parent.
struct ActivityPageMakers {
    std::function<ActivityWidgetBase*()> assessmentCurrent;  // works on "pelk.assessment"
    std::function<ActivityWidgetBase*()> assessmentLegacy;   // works on "info.assessment"
    std::function<ActivityCapturePage*()> kro;
    std::function<ActivityCapturePage*()> pose;
    std::function<ActivityVideoPage*()> video;
    std::function<ActivityReportPage*()> report;
};

// Makes the modal editor of one of the current operator's measurement groups;
// a null group makes the editor create a new one. The caller runs and deletes it.
using MeasurementGroupEditorMaker = std::function<QDialog*(MeasurementGroup* group, QWidget* parent)>;

// Everything the main window makes through a maker.
struct ShellPageMakers {
    ActivityPageMakers activities;
    // The main window's "Free Measure" page, made with the window as parent; its
    // captures lock the other main tabs.
    std::function<ActivityCapturePage*(QWidget* parent)> freeMeasure;
    // Unset while no editor exists: the profile page then says it is not available.
    MeasurementGroupEditorMaker groupEditor;
};

// The makers of the stand-in pages.
ActivityPageMakers standInPageMakers();

// The stand-ins for every page and no group editor: what the program shows
// before the real pages are plugged in.
ShellPageMakers standInShellPageMakers();

}  // namespace quarn
