# cmake -DSOURCE_DIR=<repository> -DCLANG_FORMAT=<program> -P check_format.cmake
# Fails, naming the files, when a C++ file under git does not follow .clang-format.
execute_process(COMMAND git ls-files -- "*.cpp" "*.h" WORKING_DIRECTORY ${SOURCE_DIR}
  OUTPUT_VARIABLE listed RESULT_VARIABLE git_failed OUTPUT_STRIP_TRAILING_WHITESPACE)
if(git_failed)
  message(FATAL_ERROR "git ls-files failed in ${SOURCE_DIR}")
endif()
string(REPLACE "\n" ";" files "${listed}")
execute_process(COMMAND ${CLANG_FORMAT} --dry-run --Werror ${files} WORKING_DIRECTORY ${SOURCE_DIR}
  ERROR_VARIABLE findings RESULT_VARIABLE failed)
if(failed)
  string(REGEX MATCHALL "[^\n:]+\\.(cpp|h):[0-9]+" places "${findings}")
  list(REMOVE_DUPLICATES places)
  list(JOIN places "\n  " named)
  message(FATAL_ERROR "Not laid out as .clang-format says (run clang-format -i on them):\n  ${named}")
endif()
