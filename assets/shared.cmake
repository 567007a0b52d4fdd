# What the desktop's build (assets/) and the browser's (web/) both make from the same sources,
# each rule once: the core's facts, the text faces cut to what the core shows, and the burst
# picture's size. Both include this file after the core's targets exist.
set(U235_ASSETS_ROOT "${CMAKE_CURRENT_LIST_DIR}/..")

# The sans faces stand in for "MS Sans Serif". They are taken from the installed Debian package
# (fonts-liberation2) at build time and never committed.
set(U235_FONT_DIR "/usr/share/fonts/truetype/liberation2" CACHE PATH
    "Folder holding LiberationSans-Regular.ttf and LiberationSans-Bold.ttf")
set(U235_FACES LiberationSans-Regular LiberationSans-Bold)
# Liberation Sans has no Arabic letters: Noto Sans Arabic (fonts-noto-core) gives them, as u235 Sans
# Arabic beside u235 Sans. Both editions draw a text with u235 Sans and take from the Arabic face
# only the characters u235 Sans lacks, so a text without them is drawn exactly as before.
set(U235_ARABIC_FONT_DIR "/usr/share/fonts/truetype/noto" CACHE PATH
    "Folder holding NotoSansArabic-Regular.ttf and NotoSansArabic-Bold.ttf")
set(U235_ARABIC_FACES NotoSansArabic-Regular NotoSansArabic-Bold)
foreach(face IN LISTS U235_FACES)
    if(NOT EXISTS "${U235_FONT_DIR}/${face}.ttf")
        message(FATAL_ERROR
                "${U235_FONT_DIR}/${face}.ttf is missing: install the Debian package fonts-liberation2")
    endif()
endforeach()
foreach(face IN LISTS U235_ARABIC_FACES)
    if(NOT EXISTS "${U235_ARABIC_FONT_DIR}/${face}.ttf")
        message(FATAL_ERROR
                "${U235_ARABIC_FONT_DIR}/${face}.ttf is missing: install the Debian package fonts-noto-core")
    endif()
endforeach()
# Cut to Latin-1 and every other character the core and the page show (German quotation marks,
# dashes, the arrow). Latin-1 stays whole for what no run shows, such as a run-time error's
# report, which names elements and operations. The tests check the faces against the same range.
set(U235_FACE_UNICODES "U+0020-007E,U+00A0-00FF")
# Debian's python, which has Debian's fonttools.
find_program(U235_PYTHON NAMES python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)
find_program(U235_PYFTSUBSET NAMES pyftsubset REQUIRED)

# The burst picture is carried at this fraction of its own size (1/2), which the JPEG decoder
# produces directly: the window shows it at 125 x 129 logical pixels, so it stays sharp up to a
# device pixel ratio of 4 while start-up, memory and the page spare three quarters of the pixels.
set(U235_BURST_SCALE 2)

# u235_core_facts(TARGET OUTPUT [RUN command...]) builds TARGET, a build of the core that prints
# what the build takes from it (tools/core_facts/core_facts.cpp), and has it write OUTPUT, run by RUN. The
# target TARGET_written stands for OUTPUT, for targets of other folders that read it.
function(u235_core_facts target output)
    cmake_parse_arguments(F "" "" "RUN" ${ARGN})
    add_executable(${target} "${U235_ASSETS_ROOT}/tools/core_facts/core_facts.cpp")
    target_link_libraries(${target} PRIVATE animation runtime scene)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${F_RUN} $<TARGET_FILE:${target}> > "${output}"
        DEPENDS ${target}
        COMMENT "Writing the core's facts"
        VERBATIM)
    add_custom_target(${target}_written DEPENDS "${output}")
endfunction()

# u235_face_characters(OUTPUT JSON...) writes every character of the texts in the JSON files.
function(u235_face_characters output)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${U235_PYTHON} "${U235_ASSETS_ROOT}/web/characters.py" "${output}" ${ARGN}
        DEPENDS "${U235_ASSETS_ROOT}/web/characters.py" ${ARGN}
        VERBATIM)
endfunction()

# u235_cut_face(FACE CHARACTERS OUTPUT [pyftsubset options...]) cuts the face FACE of U235_FACES
# to U235_FACE_UNICODES and the characters in the file CHARACTERS. The faces' copyright and
# licence stay in; their names are their own (assets/name_face.py), as the licence asks of a cut
# face.
function(u235_cut_face face characters output)
    u235_cut_any_face("${U235_FONT_DIR}/${face}.ttf" "u235 Sans" "${characters}" "${output}"
                      --unicodes=${U235_FACE_UNICODES} ${ARGN})
endfunction()

# u235_cut_arabic_face(FACE CHARACTERS OUTPUT [pyftsubset options...]) cuts the face FACE of
# U235_ARABIC_FACES to the characters in the file CHARACTERS, as u235 Sans Arabic. It keeps the
# layout features a shaper applies unasked (the Arabic forms, ligatures, marks, kerning): the
# discretionary ones, which nothing here asks for, would keep a third of the face's glyphs.
function(u235_cut_arabic_face face characters output)
    u235_cut_any_face("${U235_ARABIC_FONT_DIR}/${face}.ttf" "u235 Sans Arabic" "${characters}"
                      "${output}" ${ARGN})
endfunction()

function(u235_cut_any_face source family characters output)
    get_filename_component(face "${source}" NAME_WE)
    add_custom_command(
        OUTPUT "${output}"
        COMMAND ${U235_PYFTSUBSET} "${source}" --text-file=${characters} --name-IDs=*
                --drop-tables+=FFTM ${ARGN} --output-file=${output}.subset
        COMMAND ${U235_PYTHON} "${U235_ASSETS_ROOT}/assets/name_face.py" "${output}.subset" "${output}"
                "${family}"
        DEPENDS "${source}" "${characters}" "${U235_ASSETS_ROOT}/assets/name_face.py"
        COMMENT "Cutting ${face} to the characters the program shows"
        VERBATIM)
endfunction()
