// The editor's state: the global event list, item list and event-set list
// and the current event set, which exist only while the facility property
// sheet runs (on the main thread; no locking).
//
//   none --CreateFacilEditorState--> three empty lists, no current set
//        --DeleteFacilEditorState--> none (every event, item and set deleted)
//
// The sheet's constructor and destructor call the pair; model tests call it
// around each case.
#ifndef FACILEDITORSTATE_H
#define FACILEDITORSTATE_H

// Creates the three empty lists (the state must not exist yet).
void CreateFacilEditorState();
// Deletes every event, item and event set with their lists and sets the
// lists and the current set to null; nothing happens without a state.
void DeleteFacilEditorState();

#endif
