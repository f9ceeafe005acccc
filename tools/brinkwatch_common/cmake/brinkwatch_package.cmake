# SPDX-License-Identifier: Apache-2.0
# brinkwatch_package()
#
# Build settings shared by every C++ package of the workspace; call it right after project().
# It sets C++17, one warning set treated as errors (our own code only: the compiler flags apply to
# the calling package's targets, never to headers of other packages, which are found as system
# includes), and the sanitizers chosen with BRINKWATCH_SANITIZERS, e.g.
#   colcon build --cmake-args -DBRINKWATCH_SANITIZERS=address,undefined
# BRINKWATCH_WERROR=OFF keeps the warnings but lets them pass, for compilers newer than ours.
macro(brinkwatch_package)
  if(NOT CMAKE_CXX_STANDARD)
    set(CMAKE_CXX_STANDARD 17)
  endif()
  set(CMAKE_CXX_STANDARD_REQUIRED ON)
  set(CMAKE_CXX_EXTENSIONS OFF)

  option(BRINKWATCH_WERROR "Treat compiler warnings as errors" ON)
  set(BRINKWATCH_SANITIZERS "" CACHE STRING
    "Sanitizers for every target, as -fsanitize takes them (e.g. address,undefined); empty: none")

  add_compile_options(
    -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wnull-dereference -Wconversion)
  if(BRINKWATCH_WERROR)
    # GCC 12 at -O2 and above reports null dereferences inside libstdc++'s own inlined streambuf
    # code that cannot happen; the warning stays visible without failing an optimised build.
    add_compile_options(-Werror -Wno-error=null-dereference)
  endif()
  # Log lines and assertions name files relative to the package (./src/file.cpp), not the
  # machine that built them.
  add_compile_options(-fmacro-prefix-map=${CMAKE_CURRENT_SOURCE_DIR}/=./)

  if(BRINKWATCH_SANITIZERS)
    # A sanitizer that finds a fault stops the test there, instead of printing and going on.
    add_compile_options(
      -fsanitize=${BRINKWATCH_SANITIZERS} -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=${BRINKWATCH_SANITIZERS})
  endif()
endmacro()
