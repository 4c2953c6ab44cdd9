# Runs the example generator into WORK_DIR and compares every file it writes with the one
# committed under resources/examples, and the other way round.
file(REMOVE_RECURSE "${WORK_DIR}")
execute_process(
    COMMAND "${PYTHON}" -B "${SOURCE_DIR}/tools/examples/make_examples.py"
            "${SOURCE_DIR}/resources/bodies/man.body" "${WORK_DIR}"
    RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
    message(FATAL_ERROR "the generator failed: ${result}")
endif()
file(GLOB remade RELATIVE "${WORK_DIR}" "${WORK_DIR}/*")
file(GLOB committed RELATIVE "${SOURCE_DIR}/resources/examples" "${SOURCE_DIR}/resources/examples/*")
if(NOT remade STREQUAL committed)
    message(FATAL_ERROR "the generator writes ${remade}, the repository holds ${committed}")
endif()
foreach(name ${remade})
    file(SHA256 "${WORK_DIR}/${name}" made)
    file(SHA256 "${SOURCE_DIR}/resources/examples/${name}" kept)
    if(NOT made STREQUAL kept)
        message(FATAL_ERROR "${name} differs from the generator's output")
    endif()
endforeach()
message(STATUS "${remade}: as the generator makes them")
