// The model tests' fakes of the user-interface seams (kopmessage.h,
// koppreprocui.h): every message, progress text and dialog the model shows
// is recorded; the dialogs answer what the test set beforehand.
#ifndef KOPSEAMFAKES_H
#define KOPSEAMFAKES_H

#include "kopmessage.h"
#include "koppreprocui.h"

#include <functional>
#include <string>
#include <vector>

namespace kopfake {

struct Message {
    std::string text;       // empty for a string resource
    KopMessageButtons buttons;
    unsigned id = 0;        // the string resource, 0 for a text
};

// The messages shown since the last Reset, in order (read it once the
// pre-processing thread has ended).
const std::vector<Message>& Messages();
// The ids of the string messages shown, in order.
std::vector<unsigned> MessageIds();
// The progress log: "#<id>" for a string resource, the text for a line.
std::vector<std::string> Progress();
int ProgressSteps();
// How the next work-in-progress windows are made: false makes none.
void SetWindowsCanOpen(bool can);
// The answer to Yes/No questions (message 377): true Yes.
void SetAnswerYes(bool yes);
// What the Compute Statistics dialog does with the candidates (default:
// OK with every flag as it was); names offered are recorded.
void SetChoose(std::function<void(KYLI_List*)> choose);
std::vector<std::string> Offered();
int ComputeDialogs();
// Called on the pre-processing thread for each progress text, with the
// thread's handle (a test cancels there).
void SetOnProgress(std::function<void(int id, int thread)> hook);
// The last pre-processing thread's final status and messages.
int ThreadStatus();
std::string ThreadMessages();
int ProgressDialogs();
// The running pre-processing thread's handle, 0 before it is known.
int CurrentThread();
void Reset();

}  // namespace kopfake

#endif
