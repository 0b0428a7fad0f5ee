# What a Windows program carries besides its code, so that Explorer, its
# shortcuts and Properties show it for what it is: the icon, drawn from
# data/zorvik.svg at the sizes Windows picks from (16 to 256 px) and packed
# into one .ico; version information from the project's version and the
# holder in LICENSE; and an application manifest. Included by the top-level
# CMakeLists.txt in a Windows build;
#   zorvik_windows_resources(TARGET DESCRIPTION)
# compiles them (with windres) into one program.
enable_language(RC)

file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZORVIK_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
string(REGEX REPLACE "^Copyright \\([cC]\\) [0-9, -]+ " "" ZORVIK_COPYRIGHT_HOLDER
  "${ZORVIK_COPYRIGHT}")
if(NOT ZORVIK_COPYRIGHT OR ZORVIK_COPYRIGHT_HOLDER STREQUAL ZORVIK_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no line \"Copyright (c) YEAR HOLDER\"")
endif()

# The 256 px picture stays PNG inside the icon, as Windows reads it since
# Vista; the smaller ones become bitmaps, which every version reads.
find_program(ZORVIK_RSVG_CONVERT rsvg-convert)
find_program(ZORVIK_ICOTOOL icotool)
set(ZORVIK_ICO "")
if(ZORVIK_RSVG_CONVERT AND ZORVIK_ICOTOOL)
  set(folder ${CMAKE_BINARY_DIR}/windows-icon)
  set(svg ${PROJECT_SOURCE_DIR}/data/zorvik.svg)
  set(pictures "")
  foreach(size 16 24 32 48 64 256)
    add_custom_command(OUTPUT ${folder}/${size}.png
      COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
      COMMAND ${ZORVIK_RSVG_CONVERT} -w ${size} -h ${size} -o ${folder}/${size}.png ${svg}
      DEPENDS ${svg}
      COMMENT "Drawing the ${size} px icon for Windows")
    if(size EQUAL 256)
      list(APPEND pictures -r ${folder}/${size}.png)
    else()
      list(APPEND pictures ${folder}/${size}.png)
    endif()
  endforeach()
  set(ZORVIK_ICO ${folder}/zorvik.ico)
  add_custom_command(OUTPUT ${ZORVIK_ICO}
    COMMAND ${ZORVIK_ICOTOOL} -c -o ${ZORVIK_ICO} ${pictures}
    DEPENDS ${folder}/16.png ${folder}/24.png ${folder}/32.png ${folder}/48.png ${folder}/64.png
      ${folder}/256.png
    COMMENT "Packing the Windows icon")
  add_custom_target(zorvik_windows_icon DEPENDS ${ZORVIK_ICO})
else()
  message(${ZORVIK_MISSING_PART} "rsvg-convert or icotool not found: the Windows programs "
    "are built without their icon (scripts/install-deps.sh windows installs them)")
endif()

# zorvik_windows_resources(TARGET DESCRIPTION): the icon, the version
# information (DESCRIPTION is what Explorer shows as the file's description)
# and the manifest, compiled into the program TARGET.
function(zorvik_windows_resources target description)
  set(name ${target})
  set(version ${PROJECT_VERSION_MAJOR},${PROJECT_VERSION_MINOR},${PROJECT_VERSION_PATCH},0)
  set(version4 ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}.0)
  set(icon_line "")
  if(ZORVIK_ICO)
    set(icon_line "1 ICON \"${ZORVIK_ICO}\"")
  endif()
  set(manifest ${CMAKE_CURRENT_BINARY_DIR}/${target}.manifest)
  set(rc ${CMAKE_CURRENT_BINARY_DIR}/${target}.rc)
  set(templates ${PROJECT_SOURCE_DIR}/packaging/windows)
  configure_file(${templates}/program.manifest.in ${manifest} @ONLY)
  configure_file(${templates}/program.rc.in ${rc} @ONLY)
  target_sources(${target} PRIVATE ${rc})
  # Microsoft's linker would add a manifest of its own beside ours.
  if(MSVC)
    target_link_options(${target} PRIVATE /MANIFEST:NO)
  endif()
  # windres reads the files the script names; CMake does not look into it.
  set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS "${manifest};${ZORVIK_ICO}")
  if(ZORVIK_ICO)
    add_dependencies(${target} zorvik_windows_icon)
  endif()
endfunction()
