# With TAVRO_HARDENED the program carries the protections every program of the
# distribution carries: it loads at a random address, its relocations are
# read-only before main runs, and the objects check their stack frames, their
# stack growth and the bounds of the C library's copies.
#
# Adds the compile options of every object in the build and sets, for the
# program's link, TAVRO_STATIC_LINK_OPTION (the option that makes it static)
# and TAVRO_HARDENED_LINK_OPTIONS. A flag the compiler or the linker does not
# take for the target is left out rather than warned about, so that a cross
# build stays clean under -Werror.
include(CheckCXXCompilerFlag)
include(CheckLinkerFlag)

set(TAVRO_STATIC_LINK_OPTION -static)
set(TAVRO_HARDENED_LINK_OPTIONS "")
if(NOT TAVRO_HARDENED)
  return()
endif()

# Each flag is tried with warnings fatal, as in the build: a compiler often
# only warns about a flag it does not support for the target, and the linker
# about an option it ignores.
function(tavro_compile_with flag variable)
  set(CMAKE_REQUIRED_FLAGS "-Werror")
  check_cxx_compiler_flag("${flag}" ${variable})
  if(${variable})
    add_compile_options(${flag})
  endif()
endfunction()

function(tavro_check_link_flag flag variable)
  set(CMAKE_REQUIRED_FLAGS "-Werror -fPIE")
  check_linker_flag(CXX "LINKER:--fatal-warnings;${flag}" ${variable})
endfunction()

# Only position independent objects make a position independent program, so
# without them the link stays fixed-address.
tavro_compile_with(-fPIE TAVRO_HAS_PIE)
if(TAVRO_HAS_PIE AND TAVRO_STATIC_RUNTIME)
  tavro_check_link_flag(-static-pie TAVRO_HAS_STATIC_PIE)
  if(TAVRO_HAS_STATIC_PIE)
    set(TAVRO_STATIC_LINK_OPTION -static-pie)
  endif()
elseif(TAVRO_HAS_PIE)
  tavro_check_link_flag(-pie TAVRO_HAS_LINK_PIE)
  if(TAVRO_HAS_LINK_PIE)
    list(APPEND TAVRO_HARDENED_LINK_OPTIONS -pie)
  endif()
endif()

tavro_compile_with(-fstack-protector-strong TAVRO_HAS_STACK_PROTECTOR)
tavro_compile_with(-fstack-clash-protection TAVRO_HAS_STACK_CLASH_PROTECTION)
# No -fcf-protection: the static C library and GMP are not built with it, so
# the program never carries the property that turns the processor's branch
# and return checks on, and the markers it adds to every function would
# protect nothing while costing the search one instruction in forty.

# The C library's checked copies need the optimiser, and its header warns
# without it; -U first, since some compilers already define the level.
add_compile_options("$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")

# With every relocation resolved at start-up (now), all of them can be made
# read-only before main runs (relro).
foreach(keyword IN ITEMS relro now)
  tavro_check_link_flag(LINKER:-z,${keyword} TAVRO_HAS_Z_${keyword})
  if(TAVRO_HAS_Z_${keyword})
    list(APPEND TAVRO_HARDENED_LINK_OPTIONS LINKER:-z,${keyword})
  endif()
endforeach()
