# cmake -DSOURCE_DIR=<repository> -P check_layers.cmake
# Fails, naming file and line, when an include runs up the layers: core below everything, the
# generators, the documents and the platform parts over core only, the screen kit below every
# screen, and the shell the only code that the screens do not include.

# folder | the include prefixes, comma-separated, that it must not use
set(rules
  "src/core|platform/,app/,custom_generators/,documents/"
  "src/custom_generators|platform/,app/,documents/"
  "src/documents|platform/,app/,custom_generators/"
  "src/platform|app/,custom_generators/,documents/"
  "src/app/kit|app/shell/,app/billing/,app/dayclose/,app/employees/,app/inventory/,app/invoices/,app/returns/,app/settings/,app/signin/"
  "src/app/billing|app/shell/"
  "src/app/dayclose|app/shell/"
  "src/app/employees|app/shell/"
  "src/app/inventory|app/shell/"
  "src/app/invoices|app/shell/"
  "src/app/returns|app/shell/"
  "src/app/settings|app/shell/"
  "src/app/signin|app/shell/"
  "src/app/layouts|app/shell/,app/kit/,app/pictures/"
  "src/app/pictures|app/shell/,app/kit/,app/billing/,app/dayclose/,app/employees/,app/inventory/,app/invoices/,app/returns/,app/settings/,app/signin/")

set(faults "")
foreach(rule ${rules})
  string(REPLACE "|" ";" parts "${rule}")
  list(GET parts 0 folder)
  list(GET parts 1 forbidden)
  string(REPLACE "," ";" forbidden "${forbidden}")
  file(GLOB_RECURSE files "${SOURCE_DIR}/${folder}/*.h" "${SOURCE_DIR}/${folder}/*.cpp")
  foreach(file ${files})
    file(STRINGS "${file}" lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]")
    foreach(line ${lines})
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]*)[\">].*" "\\1" target "${line}")
      foreach(prefix ${forbidden})
        string(FIND "${target}" "${prefix}" at)
        if(at EQUAL 0)
          file(RELATIVE_PATH rel "${SOURCE_DIR}" "${file}")
          string(APPEND faults "  ${rel} includes ${target}\n")
        endif()
      endforeach()
    endforeach()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "Includes that run up the layers:\n${faults}")
endif()
