if(VELMORA_SANITIZE STREQUAL "address")
  add_compile_options(-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=address,undefined)
elseif(VELMORA_SANITIZE STREQUAL "thread")
  add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
  add_link_options(-fsanitize=thread)
elseif(NOT VELMORA_SANITIZE STREQUAL "")
  message(FATAL_ERROR "VELMORA_SANITIZE must be empty, address or thread")
endif()
if(NOT CMAKE_BUILD_TYPE)
  set(CMAKE_BUILD_TYPE RelWithDebInfo)
endif()
# The fuzz build: every object carries the fuzzer's coverage hooks with AddressSanitizer and
# UBSan; the fuzz executables link the fuzzer runtime themselves (tests/fuzz).
if(VELMORA_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "VELMORA_FUZZ needs clang: configure with CC=clang CXX=clang++")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer
                      -fno-sanitize-recover=undefined)
  add_link_options(-fsanitize=fuzzer-no-link,address,undefined)
endif()
# Sanitizer and fuzz builds keep line tables only: their reports need files and lines, not
# variables, and full debugging information makes every object and test executable several
# times larger and its compile and link slower.
if(VELMORA_FUZZ OR NOT VELMORA_SANITIZE STREQUAL "")
  add_compile_options(-g1)
endif()
# lld links the many test executables in a fraction of the time the default linker takes.
find_program(VELMORA_LLD ld.lld)
if(VELMORA_LLD)
  add_link_options(-fuse-ld=lld)
endif()
