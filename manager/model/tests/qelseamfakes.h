// Recording stand-ins for the user-interface functions that model code
// calls by name (QELApp's message and log helpers).  The model's test
// programs link qelseamfakes.cpp instead of the user interface, so a test
// can assert which message, text or log line an operation produced.
//
// This is the one place that lists those functions; a model change that
// calls another user-interface function adds its stand-in here.
#ifndef QELSEAMFAKES_H
#define QELSEAMFAKES_H

#include <string>
#include <vector>

struct QELSeamMessage {
    enum Kind { Message, MessageResult, Text } kind;
    unsigned number;        // the "QELW" number; 0 for a text
    unsigned style;         // as passed (0 is the default warning)
    std::string errorText;  // the PimoResult's error text (MessageResult only)
    std::string text;       // the text of DisplayText
};

class QELSeam {
public:
    // Forgets everything recorded and the queued answers.
    static void Reset();
    static const std::vector<QELSeamMessage>& Messages();
    static const std::vector<std::string>& LogLines();
    // The numbers of the messages shown so far, in order.
    static std::vector<unsigned> MessageNumbers();
    // The answer of the next message box (IDOK when none is queued).
    static void PushAnswer(int nAnswer);
};

#endif
