#include "platform/headless/HeadlessPlatform.h"

#include "platform/Errors.h"

namespace zorvin {

HeadlessPlatform::HeadlessPlatform(std::istream& keys, std::ostream& screenOut,
                                   std::ostream* events)
    : keys_(keys), screenOut_(screenOut), events_(events) {}

void HeadlessPlatform::setMode(int) {}
int HeadlessPlatform::readKey() { throw ScriptEnded{}; }
bool HeadlessPlatform::keyWaiting() { return false; }
void HeadlessPlatform::delay(int ms) { clock_ += static_cast<std::uint32_t>(ms); }
void HeadlessPlatform::playTone(int, int ms) { clock_ += static_cast<std::uint32_t>(ms); }
void HeadlessPlatform::bell() {}
void HeadlessPlatform::finish(int) {}

}  // namespace zorvin
