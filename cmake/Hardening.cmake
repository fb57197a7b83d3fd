# Built as the distribution builds its own packages: the level and player files the programs
# parse are the user's to write, so the code that reads them gets the same protection as
# Debian's. The flags are those dpkg-buildflags gives for the release in use (with every
# hardening feature on, so that the programs are also bound at start-up), or, where there is no
# dpkg-buildflags, the set Debian 13 gives. Only the hardening flags are taken: the build type
# keeps choosing optimisation and debugging information, and the exact-value options stay.
option(QUORVIN_HARDEN "Build with the distribution's hardening flags" ON)
if(NOT QUORVIN_HARDEN)
  return()
endif()

include(CheckCXXCompilerFlag)
find_program(QUORVIN_DPKG_BUILDFLAGS dpkg-buildflags)
mark_as_advanced(QUORVIN_DPKG_BUILDFLAGS)

set(_harden_compile "")
set(_harden_link "")
if(QUORVIN_DPKG_BUILDFLAGS)
  foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
    execute_process(COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
        ${QUORVIN_DPKG_BUILDFLAGS} --get ${kind}
      OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "dpkg-buildflags --get ${kind} failed")
    endif()
    separate_arguments(flags UNIX_COMMAND "${flags}")
    foreach(flag ${flags})
      if(flag MATCHES "^-Wl,-z,(relro|now)$")
        list(APPEND _harden_link ${flag})
      elseif(flag MATCHES "^-(fstack-protector|fstack-clash-protection|fcf-protection|mbranch-protection|Wformat|Werror=format-security|[DU]_FORTIFY_SOURCE)")
        list(APPEND _harden_compile ${flag})
      endif()
    endforeach()
  endforeach()
  set(_harden_from "dpkg-buildflags")
else()
  set(_harden_compile -fstack-protector-strong -fstack-clash-protection -fcf-protection
    -Wformat -Werror=format-security -D_FORTIFY_SOURCE=2)
  set(_harden_link -Wl,-z,relro -Wl,-z,now)
  set(_harden_from "the built-in set (no dpkg-buildflags)")
endif()
list(REMOVE_DUPLICATES _harden_compile)
list(REMOVE_DUPLICATES _harden_link)

set(QUORVIN_HARDENING_FLAGS "")
foreach(flag ${_harden_compile})
  if(flag MATCHES "^-[DU]_FORTIFY_SOURCE")
    # The fortified functions need the optimiser, and under the sanitizers they would only hide
    # the accesses that AddressSanitizer checks.
    if(NOT QUORVIN_SANITIZE AND NOT QUORVIN_FUZZ)
      add_compile_options($<$<AND:$<COMPILE_LANGUAGE:C,CXX>,$<NOT:$<CONFIG:Debug>>>:${flag}>)
      list(APPEND QUORVIN_HARDENING_FLAGS ${flag})
    endif()
    continue()
  endif()
  # One compiler's flag may be unknown to the other (or to another processor). Each is tried
  # after those taken before it: -Werror=format-security means nothing without -Wformat.
  string(MAKE_C_IDENTIFIER "QUORVIN_CXX_HAS${flag}" known)
  list(JOIN QUORVIN_HARDENING_FLAGS " " CMAKE_REQUIRED_FLAGS)
  check_cxx_compiler_flag(${flag} ${known})
  unset(CMAKE_REQUIRED_FLAGS)
  if(${known})
    add_compile_options($<$<COMPILE_LANGUAGE:C,CXX>:${flag}>)
    list(APPEND QUORVIN_HARDENING_FLAGS ${flag})
  endif()
endforeach()
add_link_options(${_harden_link})
list(APPEND QUORVIN_HARDENING_FLAGS ${_harden_link})
list(JOIN QUORVIN_HARDENING_FLAGS " " _shown)
message(STATUS "Hardening from ${_harden_from}: ${_shown}")
