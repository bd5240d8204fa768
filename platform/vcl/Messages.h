#pragma once
// Stand-in for the window message loop: long loops call processMessages()
// after each element. It does nothing unless a hook is installed (tests count).
#include <functional>

namespace platform {

void processMessages();
void setProcessMessagesHook(std::function<void()> hook); // empty function removes it

} // namespace platform
