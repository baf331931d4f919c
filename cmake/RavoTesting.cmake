# ravo_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per group of related tests; it runs under Wine from the
# deliverables' folder, so it finds Tarnel.dll, 7z.dll and the others there.
# Each program is one ctest test: a Wine process costs a second or more to start, far
# more than most test cases, so the cases of a program run in one process.
enable_testing()

add_library(ravo_testsupport STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestSupport.cpp)
target_include_directories(ravo_testsupport PUBLIC ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/shared)
target_link_libraries(ravo_testsupport PUBLIC ravo_gtest)

# The desktop of the test session is shared like a lock for readers and a writer: a program
# that shows windows takes one of its slots, and a program whose tests need the focus and the
# active window to stay where they put them (menus, label editing, typed keys) takes them all,
# since another program's window coming up takes the activation and ends its menu or edit.
# Programs that show no window take none. run-tests.sh hands ctest the slots.
set(RAVO_DESKTOP_SLOTS 8)
file(WRITE ${CMAKE_BINARY_DIR}/desktop-slots.json
     "{\"version\": {\"major\": 1, \"minor\": 0}, \"local\": [{\"desktop\": [{\"id\": \"session\", \"slots\": ${RAVO_DESKTOP_SLOTS}}]}]}\n")
set(RAVO_WINDOWLESS_TESTS "^(engine_.*|shared_.*|settings_.*|lexorn_tests|cmdline_parse_tests)$")

function(ravo_needs_desktop_alone)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_GROUPS "desktop:${RAVO_DESKTOP_SLOTS}")
endfunction()

function(ravo_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RAVO_TEST_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ravo_testsupport
                        ole32 oleaut32 uuid shell32 shlwapi comctl32 comdlg32 user32 gdi32 advapi32 bcrypt)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1 WORKING_DIRECTORY ${RAVO_BIN_DIR})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
  if(NOT T_NAME MATCHES "${RAVO_WINDOWLESS_TESTS}")
    set_tests_properties(${T_NAME} PROPERTIES RESOURCE_GROUPS "desktop:1")
  endif()
endfunction()
