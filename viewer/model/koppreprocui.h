// The road from statistics pre-processing to its windows.
//
// The model includes no window header.  The viewer's user-interface library
// defines these functions with the real dialogs (the work-in-progress log,
// Compute Statistics, the pre-processing progress dialog that runs the
// "Pre-processing Thread"); the model's tests link recording fakes.
#ifndef KOPPREPROCUI_H
#define KOPPREPROCUI_H

#include "kyel.h"
#include "kyst.h"

// A window that shows pre-processing's progress: a log of numbered texts
// (string resources of the viewer, 4 blanks of indent per level) and a
// progress bar of 20 steps.  Its calls may come from a worker thread; they
// return once the window has been updated.  Deleting it destroys the
// window.
class KopProgressWindow {
public:
    virtual ~KopProgressWindow() = default;
    // Adds string resource id to the log at that indent level.
    virtual void AddMessage(int id, int indent) = 0;
    // Adds text (line feeds allowed) to the log at that indent level.
    virtual void AddLine(const KYST_String& text, int indent) = 0;
    // Steps the bar once; past its end it starts again at 1.
    virtual void StepProgress() = 0;
    // Shows the bar at 1; withTimer also steps it every 3.5 seconds.
    virtual void StartProgress(int withTimer) = 0;
    // Stops the step timer and fills the bar.
    virtual void StopProgress() = 0;
};

// The modeless work-in-progress window of a collection load, without
// Cancel; null when its window cannot be made (pre-processing then goes on
// silently).  The caller deletes it.
KopProgressWindow* KopCreateWorkInProgress();

// Shows the Compute Statistics dialog modally over candidates (a list of
// KopStatCandidate): OK stores the user's choices into the candidates'
// checked flags, Cancel clears every flag.
void KopRunComputeStatsDlg(KYLI_List* candidates);

// Shows the modal pre-processing progress dialog over candidates: it runs
// KopComputeCandidates on the "Pre-processing Thread" and ends when the
// thread has ended, showing what failed.
void KopRunPreProcProgressDlg(KYLI_List* candidates);

#endif
