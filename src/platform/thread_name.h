// Names the calling thread as process listings and debuggers show it.
#pragma once

namespace velmora::platform {

// name is cut to the 15 characters the kernel keeps.
void NameCurrentThread(const char* name);

}  // namespace velmora::platform
