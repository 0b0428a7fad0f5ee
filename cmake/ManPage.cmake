# Makes a program's manual page from its own --help and --version with
# help2man, so that the page says what the program says. Run as
#   cmake -DPROGRAM=... -DPAGE=... -DNAME=... -DHELP2MAN=... -DWORK=...
#         [-DCOMMANDS=a,b] [-DSEE_ALSO=x,y] -P ManPage.cmake
# COMMANDS are the program's commands, whose own help (PROGRAM help COMMAND)
# goes into a COMMANDS section; SEE_ALSO names the pages to refer to.
#
# The program runs from a folder of its own, with HOME set to "~" and no
# XDG_CONFIG_HOME, so that the settings file it names is the user's, written
# as ~/.config/..., and never a path of the machine that built the page.
cmake_minimum_required(VERSION 3.25)

get_filename_component(program_name "${PROGRAM}" NAME)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
file(COPY "${PROGRAM}" DESTINATION "${WORK}")
set(copy "${WORK}/${program_name}")
set(run ${CMAKE_COMMAND} -E env --unset=XDG_CONFIG_HOME HOME=~ LC_ALL=C.UTF-8)

# Plain text as roff that prints it as it is.
function(as_roff text out)
  string(REPLACE "\\" "\\e" text "${text}")
  string(REPLACE "-" "\\-" text "${text}")
  string(REGEX REPLACE "(^|\n)([.'])" "\\1\\\\&\\2" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

set(include "")
if(COMMANDS)
  string(APPEND include "[COMMANDS]\n")
  string(REPLACE "," ";" commands "${COMMANDS}")
  foreach(command IN LISTS commands)
    execute_process(COMMAND ${run} "${copy}" help ${command}
      OUTPUT_VARIABLE help RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
      message(FATAL_ERROR "${program_name} help ${command} failed: ${status}")
    endif()
    as_roff("${help}" help)
    string(APPEND include ".SS ${command}\n.nf\n${help}.fi\n")
  endforeach()
endif()
if(SEE_ALSO)
  string(APPEND include "[SEE ALSO]\n")
  string(REPLACE "," ";" pages "${SEE_ALSO}")
  list(LENGTH pages count)
  set(index 0)
  foreach(page IN LISTS pages)
    math(EXPR index "${index} + 1")
    set(comma ",")
    if(index EQUAL count)
      set(comma "")
    endif()
    string(APPEND include ".BR ${page} (1)${comma}\n")
  endforeach()
endif()
set(include_option "")
if(include)
  set(include_file "${WORK}/${program_name}.h2m")
  file(WRITE "${include_file}" "${include}")
  set(include_option "--include=${include_file}")
endif()

# In help2man's own locale, C, every letter outside ASCII would become "?":
# the window's Russian texts among them.
execute_process(COMMAND ${run} "${HELP2MAN}" --no-info --locale=C.UTF-8 --section=1
    "--name=${NAME}" ${include_option} "--output=${PAGE}" "${copy}"
  RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "help2man failed for ${program_name}: ${errors}")
endif()

# The help's last part before its files, the exit status, is a section of
# its own in a manual page; and man reads the page as UTF-8 whatever locale
# it runs in.
file(READ "${PAGE}" page)
string(REPLACE ".SS \"Exit status:\"" ".SH \"EXIT STATUS\"" page "${page}")
file(WRITE "${PAGE}" "'\\\" -*- coding: UTF-8 -*-\n${page}")
file(REMOVE_RECURSE "${WORK}")
