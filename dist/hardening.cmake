# The optimised builds (Release, RelWithDebInfo, MinSizeRel, and so the
# Debian package) take the hardening flags Debian builds its own packages
# with: fortified string and memory functions, stack protection, the
# program's relocations read-only and bound at start (full RELRO), and a
# position-independent program. They come from dpkg-buildflags where it is
# installed, with every hardening feature asked for, and are the same flags
# written out here where it is not. The build type keeps its own
# optimisation and debug information. The sanitizer build goes without:
# its own checks cover the same ground, and fortified functions would hide
# calls from them.
option(ORBALON_HARDEN "Build the optimised build types with Debian's hardening flags" ON)
set(CMAKE_POSITION_INDEPENDENT_CODE ON)
include(CheckPIESupported)
check_pie_supported()

if(ORBALON_HARDEN AND NOT ORBALON_SANITIZE)
  find_program(DPKG_BUILDFLAGS dpkg-buildflags)
  if(DPKG_BUILDFLAGS)
    foreach(kind CPPFLAGS CXXFLAGS LDFLAGS)
      execute_process(
        COMMAND ${CMAKE_COMMAND} -E env DEB_BUILD_MAINT_OPTIONS=hardening=+all
                ${DPKG_BUILDFLAGS} --get ${kind}
        OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE
        COMMAND_ERROR_IS_FATAL ANY)
      separate_arguments(flags UNIX_COMMAND "${flags}")
      list(FILTER flags EXCLUDE REGEX "^-(O|g|ffile-prefix-map=)")
      set(hardening_${kind} ${flags})
    endforeach()
  else()
    set(hardening_CPPFLAGS -D_FORTIFY_SOURCE=2)
    set(hardening_CXXFLAGS -fstack-protector-strong -Wformat -Werror=format-security)
    set(hardening_LDFLAGS -Wl,-z,relro -Wl,-z,now)
  endif()
  message(STATUS "Hardening the optimised builds with: "
          "${hardening_CPPFLAGS} ${hardening_CXXFLAGS} ${hardening_LDFLAGS}")
  set(optimised $<CONFIG:Release,RelWithDebInfo,MinSizeRel>)
  add_compile_options("$<${optimised}:${hardening_CPPFLAGS};${hardening_CXXFLAGS}>")
  add_link_options("$<${optimised}:${hardening_LDFLAGS}>")
endif()
