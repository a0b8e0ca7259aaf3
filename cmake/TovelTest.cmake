include(GoogleTest)

# add_tovel_test(NAME sources... LIBS libs... [GUI] [LABELS labels...])
# One GoogleTest binary. GUI tests get a QApplication (offscreen unless a display is asked for).
# LABELS let scripts/test run a binary's tests once more under other conditions (ctest -L).
function(add_tovel_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  if(T_GUI)
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/gui_test_main.cpp)
    target_link_libraries(${name} PRIVATE Qt6::Widgets Qt6::Test)
  else()
    target_sources(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests/support/core_test_main.cpp)
  endif()
  # gtest_discover_tests splits an ENVIRONMENT list at every ';', so the source folder comes
  # in as a definition that the test main exports when the caller has not set it.
  target_compile_definitions(${name} PRIVATE TOVEL_SOURCE_DIR_DEFAULT="${CMAKE_SOURCE_DIR}")
  target_link_libraries(${name} PRIVATE tovel_flags tovel_test_support ${T_LIBS} GTest::gtest GTest::gmock Qt6::Core)
  set(labels)
  if(T_LABELS)
    set(labels LABELS "${T_LABELS}")
  endif()
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    TIMEOUT 300
    ${labels}
    NO_PRETTY_VALUES)
endfunction()
