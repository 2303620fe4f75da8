// Recording fake of the viewer model's message seam.
#include "kopseamfakes.h"

namespace kopfake {
namespace {
std::vector<Message>& Store()
{
    static std::vector<Message> messages;
    return messages;
}
}  // namespace

const std::vector<Message>& Messages() { return Store(); }
void Reset() { Store().clear(); }

}  // namespace kopfake

void KopShowMessage(const KYST_String& text, KopMessageButtons buttons)
{
    kopfake::Store().push_back({text.Str(), buttons});
}
