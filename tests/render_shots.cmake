# Renders the reference pictures with render_frames --shots into OUT and compares each with the
# committed one in PICTURES, pixel for pixel, for every moment that PICTURES/moments.json lists
# (the list render_frames is built with): the pictures are what the window shows, and any
# change to what a pupil sees shows up here. A deliberate change is committed by regenerating
# them with tools/make_pictures.sh.
file(REMOVE_RECURSE "${OUT}")
execute_process(COMMAND "${RENDER}" "${OUT}" --shots RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "render_frames failed with ${rc}")
endif()
file(READ "${PICTURES}/moments.json" moments)
string(JSON count LENGTH "${moments}")
math(EXPR last "${count} - 1")
set(failed "")
foreach(i RANGE ${last})
    string(JSON name GET "${moments}" ${i} picture)
    if(NOT EXISTS "${OUT}/${name}.png")
        message(FATAL_ERROR "${name}.png is missing")
    endif()
    execute_process(COMMAND "${COMPARE}" -metric AE "${PICTURES}/${name}.png" "${OUT}/${name}.png"
                            "${OUT}/${name}-difference.png"
                    RESULT_VARIABLE rc ERROR_VARIABLE differing OUTPUT_QUIET)
    if(NOT rc EQUAL 0)
        message(SEND_ERROR "${name}.png: ${differing} pixels differ from ${PICTURES}/${name}.png "
                           "(marked in ${OUT}/${name}-difference.png)")
        set(failed "${failed} ${name}")
    endif()
endforeach()
if(failed)
    message(FATAL_ERROR "The window no longer shows what the reference pictures show:${failed}. "
                        "If the change is meant, regenerate them with tools/make_pictures.sh and "
                        "look at them before committing.")
endif()
