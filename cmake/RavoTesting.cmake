# ravo_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per group of related tests; it runs under Wine from the
# deliverables' folder, so it finds Tarnel.dll, 7z.dll and the others there.
# Each program is one ctest test: a Wine process costs a second or more to start, far
# more than most test cases, so the cases of a program run in one process.
enable_testing()

add_library(ravo_testsupport STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestSupport.cpp
            ${CMAKE_SOURCE_DIR}/tests/support/ProcessStart.cpp)
target_include_directories(ravo_testsupport PUBLIC ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/shared)
target_link_libraries(ravo_testsupport PUBLIC ravo_gtest)

# The desktop of the test session is shared like a lock for readers and a writer: a program
# that shows windows takes one of its eight slots (a lock of its own, handed out in turn), and a
# program whose tests need the focus and the active window to stay where they put them (menus,
# label editing, typed keys) takes them all, since another program's window coming up takes the
# activation and ends its menu or edit. Programs that show no window take none.
set(RAVO_DESKTOP_LOCKS desktop_1 desktop_2 desktop_3 desktop_4 desktop_5 desktop_6 desktop_7 desktop_8)
set(RAVO_WINDOWLESS_TESTS "^(engine_.*|shared_.*|settings_.*|lexorn_tests|cmdline_parse_tests)$")

function(ravo_needs_desktop_alone)
  foreach(test ${ARGN})
    get_property(locks TEST ${test} PROPERTY RESOURCE_LOCK)
    list(APPEND locks ${RAVO_DESKTOP_LOCKS})
    list(REMOVE_DUPLICATES locks)
    set_property(TEST ${test} PROPERTY RESOURCE_LOCK ${locks})
  endforeach()
endfunction()

function(ravo_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RAVO_TEST_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ravo_testsupport
                        ole32 oleaut32 uuid shell32 shlwapi comctl32 comdlg32 user32 gdi32 advapi32 bcrypt)
  # A program whose tests read its own image as GNU ld lays it out (its symbol table after the
  # last section) names itself in RAVO_GNU_LD_TESTS.
  if(NOT T_NAME IN_LIST RAVO_GNU_LD_TESTS)
    target_link_options(${T_NAME} PRIVATE ${RAVO_TOOL_LINK_OPTIONS})
  endif()
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1 WORKING_DIRECTORY ${RAVO_BIN_DIR})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
  if(NOT T_NAME MATCHES "${RAVO_WINDOWLESS_TESTS}")
    get_property(handed GLOBAL PROPERTY RAVO_DESKTOP_SLOTS_HANDED)
    if(NOT handed)
      set(handed 0)
    endif()
    list(LENGTH RAVO_DESKTOP_LOCKS slots)
    math(EXPR slot "${handed} % ${slots}")
    list(GET RAVO_DESKTOP_LOCKS ${slot} lock)
    math(EXPR handed "${handed} + 1")
    set_property(GLOBAL PROPERTY RAVO_DESKTOP_SLOTS_HANDED ${handed})
    set_property(TEST ${T_NAME} APPEND PROPERTY RESOURCE_LOCK ${lock})
  endif()
endfunction()
