# ravo_add_test(NAME <name> SOURCES <files...> LIBS <targets...>)
# One GoogleTest program per group of related tests; it runs under Wine from the
# deliverables' folder, so it finds Tarnel.dll, 7z.dll and the others there.
# Each program is one ctest test: a Wine process costs a second or more to start, far
# more than most test cases, so the cases of a program run in one process.
enable_testing()

add_library(ravo_testsupport STATIC ${CMAKE_SOURCE_DIR}/tests/support/TestSupport.cpp)
target_include_directories(ravo_testsupport PUBLIC ${CMAKE_SOURCE_DIR}/tests/support ${CMAKE_SOURCE_DIR}/shared)
target_link_libraries(ravo_testsupport PUBLIC ravo_gtest)

function(ravo_add_test)
  cmake_parse_arguments(T "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${RAVO_TEST_DIR})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} ravo_testsupport
                        ole32 oleaut32 uuid shell32 shlwapi comctl32 comdlg32 user32 gdi32 advapi32 bcrypt)
  add_test(NAME ${T_NAME} COMMAND ${T_NAME} --gtest_brief=1 WORKING_DIRECTORY ${RAVO_BIN_DIR})
  set_tests_properties(${T_NAME} PROPERTIES TIMEOUT 600)
endfunction()
