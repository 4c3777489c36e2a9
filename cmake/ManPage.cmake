# Writes the manual page quercula.1 from the program's own --help (in
# English), so that the page lists exactly the options the program takes.
#
#   cmake -DPROGRAM=<quercula> -DVERSION=<x.y.z> -DDATE=<YYYY-MM-DD> -DOUTPUT=<quercula.1> -P ManPage.cmake
#
# The help's layout is QCommandLineParser's: "Usage: ...", the
# description, then "Options:" and "Arguments:" with one entry per option,
# its text indented and wrapped.

execute_process(COMMAND ${PROGRAM} --help --lang en
                OUTPUT_VARIABLE help RESULT_VARIABLE result
                ENCODING UTF-8)
if(NOT result EQUAL 0 OR help STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help failed (${result})")
endif()

# Text for roff: backslashes and hyphens escaped, no line starting with a
# dot or an apostrophe.
function(roff_text out text)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "^([.'])" "\\\\&\\1" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

string(REPLACE ";" "\\;" help "${help}")
string(REPLACE "\n" ";" lines "${help}")
set(section "")
set(description "")
set(entries "")
set(entry_name "")
set(entry_text "")
macro(flush_entry)
  if(NOT entry_name STREQUAL "")
    roff_text(name "${entry_name}")
    roff_text(body "${entry_text}")
    string(APPEND entries ".TP\n\\fB${name}\\fR\n${body}\n")
  endif()
  set(entry_name "")
  set(entry_text "")
endmacro()
foreach(line IN LISTS lines)
  if(line MATCHES "^Usage: [^ ]+ (.*)$")
    set(usage "${CMAKE_MATCH_1}")
  elseif(line STREQUAL "Options:")
    set(section options)
    set(options_section "")
  elseif(line STREQUAL "Arguments:")
    flush_entry()
    set(options_entries "${entries}")
    set(entries "")
    set(section arguments)
  elseif(line STREQUAL "")
  elseif(section STREQUAL "")
    string(APPEND description "${line}")
  elseif(line MATCHES "^  ([^ ].*[^ ])  +([^ ].*)$")
    flush_entry()
    set(entry_name "${CMAKE_MATCH_1}")
    set(entry_text "${CMAKE_MATCH_2}")
  elseif(line MATCHES "^ +([^ ].*)$")
    string(APPEND entry_text " ${CMAKE_MATCH_1}")
  endif()
endforeach()
flush_entry()
if(section STREQUAL "options")
  set(options_entries "${entries}")
  set(entries "")
endif()
if(NOT DEFINED usage OR options_entries STREQUAL "")
  message(FATAL_ERROR "${PROGRAM} --help has no usage line or no options")
endif()

roff_text(usage "${usage}")
roff_text(description "${description}")
file(WRITE ${OUTPUT}
".TH QUERCULA 1 \"${DATE}\" \"Quercula ${VERSION}\" \"User Commands\"
.SH NAME
quercula \\- root loss of a tree caused by building work, drawn to scale
.SH SYNOPSIS
.B quercula
${usage}
.SH DESCRIPTION
${description}
.PP
Without \\-\\-report, \\-\\-pdf, \\-\\-plan or \\-\\-export the program opens its window, with the drawing named (if any).
.SH OPTIONS
${options_entries}.SH ARGUMENTS
${entries}.SH EXIT STATUS
0 when everything was written, 1 when a drawing could not be read or written,
2 for a command line that cannot be carried out.
.SH FILES
.TP
.I ~/.config/Tannwell/Quercula.conf
the user's settings
")
