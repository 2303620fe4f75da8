// The model tests' fake of the user-interface seam (kopmessage.h): every
// message the model shows is recorded, none waits for an answer.
#ifndef KOPSEAMFAKES_H
#define KOPSEAMFAKES_H

#include "kopmessage.h"

#include <string>
#include <vector>

namespace kopfake {

struct Message {
    std::string text;
    KopMessageButtons buttons;
};

// The messages shown since the last Reset, in order.
const std::vector<Message>& Messages();
void Reset();

}  // namespace kopfake

#endif
