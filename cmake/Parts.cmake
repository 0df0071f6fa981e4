# Which parts of the project a build makes, decided here and nowhere else. The four choices a
# builder makes are options; every folder tests the KL_PART_* names below (never an option, a
# folder's existence or another folder's target), and the top-level and tools/ lists add the
# folders of the parts that are on.
option(KL_WITH_TUTOR "Build the typing tutor" ON)
option(KL_WITH_CHESS "Build the chess game" ON)
option(KL_WIDGETS "Build windows and programs (OFF: logic libraries and their tests only)" ON)
option(KL_WITH_DATA "Run the data generators (needs the packages scripts/setup.sh installs)" ON)

# kl_part(NAME condition...): NAME is ON when the condition holds; the configure log lists each.
function(kl_part name)
  if(${ARGN})
    set(${name} ON PARENT_SCOPE)
    message(STATUS "Part ${name}: on")
  else()
    set(${name} OFF PARENT_SCOPE)
    message(STATUS "Part ${name}: off")
  endif()
endfunction()

# The tutor's logic libraries and their tests (tutor/); with windows, the tutor's windows and the
# keyloom program.
kl_part(KL_PART_TUTOR KL_WITH_TUTOR)
kl_part(KL_PART_TUTOR_WINDOWS KL_WITH_TUTOR AND KL_WIDGETS)
# The same for the chess game (chess/) and the boardwise program.
kl_part(KL_PART_CHESS KL_WITH_CHESS)
kl_part(KL_PART_CHESS_WINDOWS KL_WITH_CHESS AND KL_WIDGETS)
# Windows of either program: Qt Widgets, and the test main's support for windows.
kl_part(KL_PART_WINDOWS KL_WIDGETS AND (KL_WITH_TUTOR OR KL_WITH_CHESS))
# The tutor's generated data files (word frequencies, Wubi tables, input-method tables, hollow
# mode, articles, explosion and hand pictures) and the tests that read them.
kl_part(KL_PART_TUTOR_DATA KL_WITH_TUTOR AND KL_WITH_DATA)
# Background music and feedback sounds (need nothing but a compiler).
kl_part(KL_PART_SOUND_DATA KL_WITH_DATA)
# Tests that load the browser engine: not in a sanitizer build, where the engine's own allocator
# mismatches would stop them (they are not ours to mend).
kl_part(KL_PART_BROWSER_TESTS NOT KL_SANITIZE)
# Installation, menu entries and the Debian package: both programs, with their windows.
kl_part(KL_PART_PACKAGE KL_WIDGETS AND KL_WITH_TUTOR AND KL_WITH_CHESS)
