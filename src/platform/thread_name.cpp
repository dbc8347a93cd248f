/*
 * Names the calling thread after cutting the name to 15 bytes.
 */
#include "platform/thread_name.h"

#include <pthread.h>

#include <string>

namespace velmora::platform {

void NameCurrentThread(const char* name) {
  constexpr size_t kKernelNameLength = 15;
  // The kernel limit is 16 bytes including the terminating NUL.
  const std::string cut = std::string(name).substr(0, kKernelNameLength);
  pthread_setname_np(pthread_self(), cut.c_str());
}

}  // namespace velmora::platform
